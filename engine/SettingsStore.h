#pragma once
// The persisted key-value store (integers, floats, strings) in the user's data folder.
// Saving writes a temporary file and renames it over the old one, so a crash or a full disk never
// leaves half a file. A file that cannot be read gives the defaults and one error line, and is kept
// beside the new one as "<file>.corrupt" rather than overwritten.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

class Log;

class SettingsStore {
  public:
    using Value = std::variant<int, float, std::string>;
    /// A settings file larger than this is damaged (a handful of keys is a few hundred bytes).
    static constexpr size_t MAX_FILE_BYTES = 1 << 20;

    /// An in-memory store that never touches a file.
    SettingsStore() = default;
    /// A store backed by `path`; nothing is read until Load().
    SettingsStore(std::string path, Log* log) : path_(std::move(path)), log_(log) {}

    /// Reads the file. A missing file is an empty store; a damaged one is moved aside.
    void Load();
    /// Writes the file atomically; false (and one error line) on failure, the old file intact.
    bool Save();

    bool HasKey(std::string_view key) const;
    /// The value under `key` as it is kept, whatever its kind; nothing when there is none.
    std::optional<Value> Get(std::string_view key) const;
    int GetInt(std::string_view key, int fallback = 0) const;
    float GetFloat(std::string_view key, float fallback = 0.0f) const;
    std::string GetString(std::string_view key, std::string fallback = {}) const;
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string value);
    void DeleteKey(std::string_view key);
    /// Removes every key and saves the empty store.
    void DeleteAll();

    const std::string& Path() const { return path_; }
    size_t Size() const { return values_.size(); }

    /// The file's text for a set of values, and the reverse; exposed for tests and fuzzing.
    static std::string Serialize(const std::map<std::string, Value, std::less<>>& values);
    /// False with `error` set to "line N: what" when the text is not a valid store.
    static bool Parse(std::string_view text, std::map<std::string, Value, std::less<>>& values,
                      std::string& error);

  private:
    std::string path_;
    Log* log_ = nullptr;
    std::map<std::string, Value, std::less<>> values_;
};

}  // namespace engine
