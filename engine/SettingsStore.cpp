/*
 * Holds typed settings in a map in memory and carries them to and from a text file with a header
 * line and one escaped line per key. Load reads the file, checks it and fills the map; when either
 * step fails it empties the map and renames the file out of the way. The setters and DeleteKey
 * touch the map alone, so their changes reach the disk with the next Save. Serialize and Parse
 * must change together, since Parse is strict and one line it refuses rejects the whole file.
 */
#include "engine/SettingsStore.h"

#include "engine/Log.h"
#include "engine/OutputFile.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

namespace {
// Parse compares the whole first line with this, so changing the text makes Load treat every file
// saved before as damaged.
constexpr std::string_view HEADER = "gunsim-settings 1";

// Tab and newline separate fields and lines in the file, so neither may appear raw inside a key or
// string. The backslash is doubled so that Unescape can tell a real one from the start of an
// escape: a backslash followed by t is written as two backslashes and a t, not read back as a tab.
std::string Escape(std::string_view text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// Reverses Escape and is false for a backslash at the very end or before an unknown letter. On
// false, `out` holds the part decoded so far and must not be used.
bool Unescape(std::string_view text, std::string& out) {
    out.clear();
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
            continue;
        }
        if (++i >= text.size()) return false;
        switch (text[i]) {
            case '\\':
                out += '\\';
                break;
            case 't':
                out += '\t';
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            default:
                return false;
        }
    }
    return true;
}

// The whole file, or false with the reason. Only a regular file of a sane size: a link to a
// device would be read for ever.
bool ReadWhole(const std::string& path, std::string& text, std::string& error) {
    // The kind of file is checked only after opening, on the descriptor, so the check and the
    // reads concern the same file even if the path changes meanwhile. O_NONBLOCK keeps the open
    // itself from waiting on a pipe that has no writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = std::string("cannot be read: ") + std::strerror(errno);
        return false;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        error = "is not a regular file";
        ::close(fd);
        return false;
    }
    text.clear();
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            // A signal arrived before any data was read; nothing is lost by asking again.
            if (errno == EINTR) continue;
            error = std::string("cannot be read: ") + std::strerror(errno);
            ::close(fd);
            return false;
        }
        text.append(buffer, static_cast<size_t>(n));
        // Checked after every chunk, so memory stays bounded whatever size the file grows to: at
        // most 4096 bytes over the limit. A file of exactly 1048576 bytes still passes.
        if (text.size() > SettingsStore::MAX_FILE_BYTES) {
            error = "is larger than " + std::to_string(SettingsStore::MAX_FILE_BYTES) + " bytes";
            ::close(fd);
            return false;
        }
    }
    ::close(fd);
    return true;
}

// Without a precision, to_chars gives the shortest text that reads back as the same float, in any
// locale: 0.1f becomes 0.1. It writes no terminating zero, so the length comes from result.ptr.
std::string FloatText(float value) {
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}
}  // namespace

// The map is sorted by key, so equal contents give equal text. An empty map gives the header line
// alone, which Parse accepts as an empty store.
std::string SettingsStore::Serialize(const std::map<std::string, Value, std::less<>>& values) {
    std::string out(HEADER);
    out += '\n';
    for (const auto& [key, value] : values) {
        if (const int* i = std::get_if<int>(&value)) {
            out += "int\t" + Escape(key) + '\t' + std::to_string(*i);
        } else if (const float* f = std::get_if<float>(&value)) {
            out += "float\t" + Escape(key) + '\t' + FloatText(*f);
        } else {
            out += "string\t" + Escape(key) + '\t' + Escape(std::get<std::string>(value));
        }
        out += '\n';
    }
    return out;
}

// On false, `values` may still hold the entries before the bad line, so the caller must discard
// them. When a key occurs twice, the later line wins, even with another type.
bool SettingsStore::Parse(std::string_view text, std::map<std::string, Value, std::less<>>& values,
                          std::string& error) {
    values.clear();
    size_t lineNumber = 0;
    size_t start = 0;
    bool sawHeader = false;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        // Serialize ends every line with a newline, so a missing one means the text was cut short.
        // Otherwise a value of 123 cut after two digits would pass for 12.
        if (end == std::string_view::npos) {
            error = "line " + std::to_string(lineNumber + 1) + ": the file ends inside a line";
            return false;
        }
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        const std::string where = "line " + std::to_string(lineNumber) + ": ";
        if (!sawHeader) {
            if (line != HEADER) {
                error = where + "not a settings file (expected \"" + std::string(HEADER) + "\")";
                return false;
            }
            sawHeader = true;
            continue;
        }
        const size_t tab1 = line.find('\t');
        // A missing first tab is passed on as npos, so the one test below covers both tabs.
        const size_t tab2 = tab1 == std::string_view::npos ? tab1 : line.find('\t', tab1 + 1);
        if (tab2 == std::string_view::npos) {
            error = where + "expected TYPE<TAB>KEY<TAB>VALUE";
            return false;
        }
        const std::string_view type = line.substr(0, tab1);
        std::string key;
        if (!Unescape(line.substr(tab1 + 1, tab2 - tab1 - 1), key) || key.empty()) {
            error = where + "bad key";
            return false;
        }
        const std::string_view raw = line.substr(tab2 + 1);
        if (type == "int") {
            int v = 0;
            auto r = std::from_chars(raw.data(), raw.data() + raw.size(), v);
            // from_chars stops quietly at the first character it can't use: 12x yields 12 with
            // r.ptr at the x. Comparing r.ptr with the end refuses such leftovers, while r.ec
            // catches empty and out-of-range numbers.
            if (r.ec != std::errc() || r.ptr != raw.data() + raw.size()) {
                error = where + "bad integer \"" + std::string(raw) + "\"";
                return false;
            }
            values[key] = v;
        } else if (type == "float") {
            float v = 0.0f;
            auto r = std::from_chars(raw.data(), raw.data() + raw.size(), v);
            if (r.ec != std::errc() || r.ptr != raw.data() + raw.size()) {
                error = where + "bad number \"" + std::string(raw) + "\"";
                return false;
            }
            values[key] = v;
        } else if (type == "string") {
            std::string v;
            if (!Unescape(raw, v)) {
                error = where + "bad escape in string value";
                return false;
            }
            values[key] = std::move(v);
        } else {
            error = where + "unknown type \"" + std::string(type) + "\"";
            return false;
        }
    }
    if (!sawHeader && !text.empty()) {
        error = "line 1: not a settings file";
        return false;
    }
    // A file of no bytes counts as damaged, because even an empty store is saved with its header.
    if (text.empty()) {
        error = "line 1: the file is empty";
        return false;
    }
    return true;
}

void SettingsStore::Load() {
    values_.clear();
    if (path_.empty()) return;
    RemoveStaleTemporaries(path_);
    std::error_code ec;
    // A link that leads nowhere is still something at the name: it is moved aside too.
    if (!std::filesystem::exists(std::filesystem::symlink_status(path_, ec))) return;
    std::string text;
    std::string error;
    // A read that fails part way must not pass for a shorter file: the values it lost would be
    // gone for good with the next save.
    const bool ok = ReadWhole(path_, text, error) && Parse(text, values_, error);
    if (ok) return;
    // Parse may have stored the lines before the bad one; dropping them gives defaults throughout
    // instead of a mixture.
    values_.clear();
    // Keep the damaged file for the player or a maintainer; never write over it.
    std::string aside = path_ + ".corrupt";
    // A rename replaces an existing target, so a free name is sought first: .corrupt, then
    // .corrupt.1, .corrupt.2 and so on, leaving earlier damaged files alone.
    for (int n = 1; std::filesystem::exists(std::filesystem::symlink_status(aside, ec)); ++n) {
        aside = path_ + ".corrupt." + std::to_string(n);
    }
    std::filesystem::rename(path_, aside, ec);
    if (log_ != nullptr) {
        log_->Error("Settings file " + path_ + " " + error + "; starting from defaults" +
                    (ec ? std::string(", and it could not be moved aside: ") + ec.message()
                        : ", the damaged file is kept as " + aside));
    }
}

// A store without a path has nothing to write and reports success. Failure leaves the map as it
// was, so the caller can try again.
bool SettingsStore::Save() {
    if (path_.empty()) return true;
    const std::string text = Serialize(values_);
    std::string error;
    // Empty for a bare file name, which lies in the current folder and needs none made.
    const auto parent = std::filesystem::path(path_).parent_path().string();
    if (!parent.empty() && !MakePrivateFolders(parent, error)) {
        if (log_ != nullptr) log_->Error("Settings file " + path_ + " not saved: " + error);
        return false;
    }
    // The one fixed temporary name of earlier versions, if a crash left it: never reused, it may
    // be open to all or a link to somewhere else.
    ::unlink((path_ + ".tmp").c_str());
    // Each save has a temporary of its own, so that two games saving at once never take each
    // other's; the last whole save wins. Readable by this user only, and on the disk before it
    // replaces the old file.
    OutputFileRules rules;
    rules.allowDevices = false;
    rules.mode = 0600;
    rules.sync = true;
    if (!WriteWholeFile(path_, text, error, rules)) {
        if (log_ != nullptr) log_->Error("Settings file " + path_ + " not saved: " + error);
        return false;
    }
    return true;
}

std::optional<SettingsStore::Value> SettingsStore::Get(std::string_view key) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

bool SettingsStore::HasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

// Kinds are not converted: after SetFloat stores 1.0 under a key, GetInt with fallback 7 returns
// 7, although HasKey is true. GetFloat and GetString follow the same rule.
int SettingsStore::GetInt(std::string_view key, int fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    if (const int* v = std::get_if<int>(&it->second)) return *v;
    return fallback;
}

float SettingsStore::GetFloat(std::string_view key, float fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    if (const float* v = std::get_if<float>(&it->second)) return *v;
    return fallback;
}

std::string SettingsStore::GetString(std::string_view key, std::string fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    if (const std::string* v = std::get_if<std::string>(&it->second)) return *v;
    return fallback;
}

// Replaces the old value together with its kind, so an int set over a string makes GetString
// return its fallback from then on.
void SettingsStore::SetInt(std::string_view key, int value) {
    values_[std::string(key)] = value;
}
void SettingsStore::SetFloat(std::string_view key, float value) {
    values_[std::string(key)] = value;
}
void SettingsStore::SetString(std::string_view key, std::string value) {
    values_[std::string(key)] = std::move(value);
}

void SettingsStore::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it != values_.end()) values_.erase(it);
}

// Unlike DeleteKey, this writes at once. The map is empty afterwards even if the write fails.
void SettingsStore::DeleteAll() {
    values_.clear();
    Save();
}

}  // namespace engine
