// The settings file is whatever is on the player's disk. Beyond not crashing: an error names its
// line, and whatever parses writes back to text that parses to the very same values.

#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <string_view>

#include "engine/SettingsStore.h"
#include "fuzz/FuzzCheck.h"

namespace {

using Values = std::map<std::string, engine::SettingsStore::Value, std::less<>>;

bool SameValue(const engine::SettingsStore::Value& a, const engine::SettingsStore::Value& b) {
    if (a.index() != b.index()) return false;
    if (const float* fa = std::get_if<float>(&a)) {
        const float fb = std::get<float>(b);
        // A NaN's payload is not kept in the text, only that it is one.
        if (std::isnan(*fa) || std::isnan(fb)) return std::isnan(*fa) && std::isnan(fb);
        return std::memcmp(fa, &fb, sizeof fb) == 0;  // tells 0 from -0
    }
    return a == b;
}

bool SameValues(const Values& a, const Values& b) {
    if (a.size() != b.size()) return false;
    for (auto ia = a.begin(), ib = b.begin(); ia != a.end(); ++ia, ++ib) {
        if (ia->first != ib->first || !SameValue(ia->second, ib->second)) return false;
    }
    return true;
}

bool NamesALine(const std::string& error) {
    // "line N: what"
    constexpr std::string_view prefix = "line ";
    if (error.compare(0, prefix.size(), prefix) != 0) return false;
    size_t i = prefix.size();
    const size_t digits = i;
    while (i < error.size() && error[i] >= '0' && error[i] <= '9')
        ++i;
    if (i == digits || error[digits] == '0') return false;
    return error.compare(i, 2, ": ") == 0 && error.size() > i + 2;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Values values;
    std::string error;
    if (!engine::SettingsStore::Parse(text, values, error)) {
        fuzzcheck::Check(NamesALine(error), "an error names its line", error);
        return 0;
    }
    for (const auto& entry : values)
        fuzzcheck::Check(!entry.first.empty(), "no empty key");

    const std::string written = engine::SettingsStore::Serialize(values);
    Values again;
    fuzzcheck::Check(engine::SettingsStore::Parse(written, again, error), "what was written parses",
                     error + "\n  text: " + written);
    fuzzcheck::Check(SameValues(values, again), "written values read back the same", written);
    fuzzcheck::Check(engine::SettingsStore::Serialize(again) == written, "writing is stable",
                     written);
    return 0;
}
