// Text from outside (names, paths, replay words) on its way into a log line or a JSON dump: the
// log line stays one line and the dump stays valid UTF-8 whatever bytes came in.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Json.h"
#include "engine/Log.h"

namespace {

TEST(TextOutTest, JsonStringsAreValidUtf8WhateverCameIn) {
    struct Case {
        const char* what;
        std::string in;
        std::string out;  // between the quotes
    };
    const std::string replacement = "\xEF\xBF\xBD";
    const std::vector<Case> cases = {
        {"plain", "Weapon1", "Weapon1"},
        {"two- and four-byte characters", "caf\xC3\xA9 \xF0\x9F\x94\xAB",
         "caf\xC3\xA9 \xF0\x9F\x94\xAB"},
        {"a stray byte", "a\xFFz", "a" + replacement + "z"},
        {"a cut sequence at the end", "ab\xC3", "ab" + replacement},
        {"a cut sequence inside", "\xE2\x82z", replacement + replacement + "z"},
        {"an overlong slash", "\xC0\xAF", replacement + replacement},
        {"a surrogate", "\xED\xA0\x80", replacement + replacement + replacement},
        {"past U+10FFFF", "\xF4\x90\x80\x80",
         replacement + replacement + replacement + replacement},
        {"controls", "a\nb\x01\"\\", "a\\nb\\u0001\\\"\\\\"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(engine::JsonWriter::Quote(c.in), "\"" + c.out + "\"");
    }
}

TEST(TextOutTest, ALogLineStaysOneLineAndMessagesQuoteAShortPrefix) {
    const engine::LogLine line{12, engine::LogLevel::Error,
                               "Settings file /home/a\nb/settings.txt\r cannot be read \xFF"};
    const std::string formatted = engine::FormatLogLine(line);
    EXPECT_EQ(formatted,
              "12\terror\tSettings file /home/a\\x0ab/settings.txt\\x0d cannot be read \\xff");
    EXPECT_EQ(engine::Printable("tab\tstays"), "tab\tstays");
    EXPECT_EQ(engine::Printable(std::string(100, 'x'), 10), std::string(10, 'x') + "...");
    // A cut never splits a character.
    EXPECT_EQ(engine::Printable("aaaa\xC3\xA9\xC3\xA9", 5), "aaaa\xC3\xA9...");
}

}  // namespace
