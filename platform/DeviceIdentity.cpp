#include "platform/DeviceIdentity.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <random>

namespace platform {

namespace {

constexpr std::size_t IDENTITY_DIGITS = 32;

std::string Reason(const std::string& what, const std::string& path) {
    return what + " " + path + ": " + std::strerror(errno);
}

// mkdir -p, each new level private to the user.
bool MakeFolders(const std::string& folder, std::string& error) {
    std::string partial;
    std::size_t start = 0;
    while (start <= folder.size()) {
        const std::size_t slash = folder.find('/', start);
        const std::size_t end = slash == std::string::npos ? folder.size() : slash;
        partial = folder.substr(0, end);
        if (!partial.empty() && ::mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST) {
            error = Reason("cannot make the folder", partial);
            return false;
        }
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        error = "not a folder: " + folder;
        return false;
    }
    return true;
}

std::optional<std::string> ReadIdentity(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    // A file someone made open to others (an old copy, a restored backup) is closed again.
    struct stat info {};
    if (::fstat(fd, &info) == 0 && (info.st_mode & 077) != 0) ::fchmod(fd, 0600);
    char buffer[IDENTITY_DIGITS + 2] = {};
    const ssize_t count = ::read(fd, buffer, sizeof(buffer));
    ::close(fd);
    if (count < 0) return std::nullopt;
    std::string text(buffer, static_cast<std::size_t>(count));
    if (!text.empty() && text.back() == '\n') text.pop_back();
    if (!IsDeviceIdentity(text)) return std::nullopt;
    return text;
}

std::string NewIdentity() {
    // std::random_device reads the kernel's random source here; the identifier must not be
    // guessable from the time or the seed of a run.
    std::random_device source;
    constexpr char HEX_DIGITS[] = "0123456789abcdef";
    std::string text;
    text.reserve(IDENTITY_DIGITS);
    while (text.size() < IDENTITY_DIGITS) {
        std::uint32_t bits = source();
        for (int i = 0; i < 8 && text.size() < IDENTITY_DIGITS; ++i) {
            text.push_back(HEX_DIGITS[bits & 0x0fu]);
            bits >>= 4;
        }
    }
    return text;
}

bool WriteFileOnce(const std::string& path, const std::string& text, std::string& error) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        error = Reason("cannot create", path);
        return false;
    }
    const std::string line = text + "\n";
    const bool written = ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    if (!written || !synced) {
        error = Reason("cannot write", path);
        ::unlink(path.c_str());
        return false;
    }
    return true;
}

}  // namespace

std::optional<std::string> AndroidIdFromEnvironment() {
    if (const char* value = std::getenv(ANDROID_ID_VARIABLE)) return std::string(value);
    return std::nullopt;
}

bool IsDeviceIdentity(const std::string& text) {
    if (text.size() != IDENTITY_DIGITS) return false;
    for (const char c : text) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

std::optional<std::string> LoadOrCreateDeviceIdentity(const std::string& folder,
                                                      std::string& error) {
    if (folder.empty()) {
        error = "no data folder";
        return std::nullopt;
    }
    if (!MakeFolders(folder, error)) return std::nullopt;
    const std::string path = folder + "/" + DEVICE_ID_FILE;
    if (auto kept = ReadIdentity(path)) return kept;

    // Written whole under a private name, then linked into place: a reader never sees half an
    // identifier, and when two games start at once the first link wins and both use it.
    // The private name is unique to this attempt, so threads and processes never share one.
    const std::string temporary =
        path + ".tmp." + std::to_string(::getpid()) + "." + NewIdentity().substr(0, 8);
    if (!WriteFileOnce(temporary, NewIdentity(), error)) return std::nullopt;
    if (::link(temporary.c_str(), path.c_str()) != 0) {
        if (errno != EEXIST) {
            error = Reason("cannot keep the identifier in", path);
            ::unlink(temporary.c_str());
            return std::nullopt;
        }
        // Someone else's identifier is in place; a damaged one is replaced by ours.
        if (auto kept = ReadIdentity(path)) {
            ::unlink(temporary.c_str());
            return kept;
        }
        if (::rename(temporary.c_str(), path.c_str()) != 0) {
            error = Reason("cannot replace the damaged identifier in", path);
            ::unlink(temporary.c_str());
            return std::nullopt;
        }
    } else {
        ::unlink(temporary.c_str());
    }
    if (auto kept = ReadIdentity(path)) return kept;
    error = "cannot read back the identifier in " + path;
    return std::nullopt;
}

}  // namespace platform
