// Replay files are written by hand. Beyond not crashing: an error reads "FILE:LINE: what" with a
// line that exists, and a script that parses can be written out again, command by command, and
// parses to the same commands.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "app/Replay.h"
#include "fuzz/FuzzCheck.h"

namespace {

constexpr const char* FILE_NAME = "fuzz.replay";

// The line the message names, or 0 when it does not start with "FILE:LINE: ".
long NamedLine(const std::string& error) {
    // With FILE_NAME as it stands the prefix is "fuzz.replay:", 12 characters, so digits are read
    // from index 12: "fuzz.replay:7: bad" gives 7.
    const std::string prefix = std::string(FILE_NAME) + ":";
    if (error.compare(0, prefix.size(), prefix) != 0) return 0;
    size_t i = prefix.size();
    long line = 0;
    // The cap keeps line below 1000000000 after the multiply, so it fits even a 32-bit long. A
    // longer number stops on a digit, fails the ": " test below and gives 0.
    while (i < error.size() && error[i] >= '0' && error[i] <= '9' && line < 100000000) {
        line = line * 10 + (error[i] - '0');
        ++i;
    }
    if (error.compare(i, 2, ": ") != 0 || error.size() <= i + 2) return 0;
    return line;
}

long LineCount(const std::string& text) {
    const auto breaks = static_cast<long>(std::count(text.begin(), text.end(), '\n'));
    // A last line without a newline still counts: "a\nb" has 2 lines, "a\n" has 1. Empty text has
    // 0, so a parse error on it can never pass the caller's range check.
    return breaks + (!text.empty() && text.back() != '\n' ? 1 : 0);
}

// Puts one command on each line with single spaces between arguments, so the spacing and line
// numbers of the input are not carried over.
std::string Render(const app::ReplayScript& script) {
    std::string out;
    for (const auto& command : script.commands) {
        out += command.name;
        for (const auto& arg : command.args)
            out += ' ' + arg;
        out += '\n';
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    app::ReplayScript script;
    std::string error;
    if (!app::ParseReplay(FILE_NAME, text, script, error)) {
        const long line = NamedLine(error);
        fuzzcheck::Check(line >= 1 && line <= LineCount(text),
                         "an error reads FILE:LINE: with a line of the file", error);
        return 0;
    }
    fuzzcheck::Check(error.empty(), "no error text on success", error);
    int previous = 0;
    for (const auto& command : script.commands) {
        // Starting from 0, this demands line numbers of at least 1 and no two commands on one
        // line.
        fuzzcheck::Check(command.line > previous, "commands in line order", command.name);
        previous = command.line;
        fuzzcheck::Check(!command.name.empty(), "a command has a name");
        fuzzcheck::Check(command.numbers.size() == command.args.size(),
                         "one number slot per argument", command.name);
        for (double n : command.numbers)
            fuzzcheck::Check(std::isfinite(n), "numbers are finite", command.name);
    }
    // Lines only rise, so testing the last command's line covers them all.
    fuzzcheck::Check(previous <= LineCount(text), "no command past the last line");

    const std::string written = Render(script);
    app::ReplayScript again;
    fuzzcheck::Check(app::ParseReplay(FILE_NAME, written, again, error),
                     "a parsed script written out parses", error + "\n  text: " + written);
    // Must come before the loop, which indexes both lists by the first one's size.
    fuzzcheck::Check(again.commands.size() == script.commands.size(), "same command count",
                     written);
    for (size_t i = 0; i < script.commands.size(); ++i) {
        const auto& a = script.commands[i];
        const auto& b = again.commands[i];
        // Line numbers are left out because Render closes up gaps. Comparing doubles with == works
        // here since the numbers were found finite above, and a NaN would differ from itself.
        fuzzcheck::Check(a.name == b.name && a.args == b.args && a.numbers == b.numbers,
                         "same commands after writing out", written);
    }
    return 0;
}
