#pragma once
// State dumps read as JSON, with a real parser: a test asks for a key's value, not for a run of
// characters that happens to look like it (key order, spacing and escapes are the writer's own).

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

namespace testsupport {

using Json = nlohmann::json;

/// The dump parsed; a text that is not JSON fails the test and gives null.
inline Json ParseState(const std::string& text) {
    Json parsed = Json::parse(text, nullptr, false);
    if (parsed.is_discarded()) {
        ADD_FAILURE() << "the state dump is not JSON: " << text.substr(0, 200);
        return Json();
    }
    return parsed;
}

/// The value at a JSON pointer ("/gun/ammo"), or null when the dump has no such key.
inline Json At(const Json& dump, const std::string& pointer) {
    const Json::json_pointer where(pointer);
    return dump.contains(where) ? dump.at(where) : Json();
}

}  // namespace testsupport
