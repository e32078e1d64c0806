#include "platform/DeviceIdentity.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <random>

#include "engine/OutputFile.h"

namespace platform {

namespace {

constexpr std::size_t IDENTITY_DIGITS = 32;

std::string Reason(const std::string& what, const std::string& path) {
    return what + " " + path + ": " + std::strerror(errno);
}

struct Kept {
    enum class State { Missing, Good, Damaged, Unusable } state = State::Missing;
    std::string identity;
    std::string reason;  // why it is damaged or unusable
};

// What is at `path`, looked at before anything is done to it: only a regular file of ours is
// read, or made private again.
Kept ReadIdentity(const std::string& path) {
    Kept kept;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return kept;
        kept.state = errno == ELOOP ? Kept::State::Damaged : Kept::State::Unusable;
        kept.reason = errno == ELOOP ? "is a link, not the identifier file"
                                     : std::string("cannot be read: ") + std::strerror(errno);
        return kept;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        // A folder is someone's, not a damaged file: it is left as it is.
        kept.state = S_ISDIR(info.st_mode) ? Kept::State::Unusable : Kept::State::Damaged;
        kept.reason = S_ISDIR(info.st_mode) ? "is a folder" : "is not a regular file";
        return kept;
    }
    // A file someone made open to others (an old copy, a restored backup) is closed again.
    if ((info.st_mode & 077) != 0) ::fchmod(fd, 0600);
    char buffer[IDENTITY_DIGITS + 2] = {};
    const ssize_t count = ::read(fd, buffer, sizeof(buffer));
    ::close(fd);
    if (count < 0) {
        kept.state = Kept::State::Unusable;
        kept.reason = std::string("cannot be read: ") + std::strerror(errno);
        return kept;
    }
    std::string text(buffer, static_cast<std::size_t>(count));
    if (!text.empty() && text.back() == '\n') text.pop_back();
    if (!IsDeviceIdentity(text)) {
        kept.state = Kept::State::Damaged;
        kept.reason = count == 0 ? "is empty" : "does not hold an identifier";
        return kept;
    }
    kept.state = Kept::State::Good;
    kept.identity = text;
    return kept;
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
    const bool closed = ::close(fd) == 0;
    if (!written || !synced || !closed) {
        error = Reason("cannot write", path);
        ::unlink(path.c_str());
        return false;
    }
    return true;
}

// Temporaries of the earlier naming ("device-id.tmp.PID.XXXX") left by a crash.
void RemoveOldStyleTemporaries(const std::string& folder) {
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) return;
    const std::string prefix = std::string(DEVICE_ID_FILE) + ".tmp.";
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name.rfind(prefix, 0) != 0) continue;
        const long pid = std::strtol(name.c_str() + prefix.size(), nullptr, 10);
        if (pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)
            ::unlinkat(::dirfd(dir), name.c_str(), 0);
    }
    ::closedir(dir);
}

// The damaged file under a name of its own beside it; the name it was moved to, or empty.
std::string KeepAside(const std::string& path) {
    std::string aside = path + ".corrupt";
    struct stat info {};
    for (int n = 1; ::lstat(aside.c_str(), &info) == 0 && n < 1000; ++n)
        aside = path + ".corrupt." + std::to_string(n);
    if (::rename(path.c_str(), aside.c_str()) != 0) return {};
    return aside;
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
    std::string notice;
    return LoadOrCreateDeviceIdentity(folder, error, notice);
}

std::optional<std::string> LoadOrCreateDeviceIdentity(const std::string& folder, std::string& error,
                                                      std::string& notice) {
    notice.clear();
    if (folder.empty()) {
        error = "no data folder";
        return std::nullopt;
    }
    if (!engine::MakePrivateFolders(folder, error)) return std::nullopt;
    const std::string path = folder + "/" + DEVICE_ID_FILE;
    engine::RemoveStaleTemporaries(path);
    RemoveOldStyleTemporaries(folder);
    Kept kept = ReadIdentity(path);
    if (kept.state == Kept::State::Good) return kept.identity;
    if (kept.state == Kept::State::Unusable) {
        error = "the identifier file " + path + " " + kept.reason;
        return std::nullopt;
    }
    if (kept.state == Kept::State::Damaged) {
        // The old value stays on the disk for the player or a maintainer to look at.
        const std::string aside = KeepAside(path);
        notice = "the identifier file " + path + " " + kept.reason + "; a new identifier is made" +
                 (aside.empty() ? std::string(" (the damaged file could not be moved aside)")
                                : ", the damaged file is kept as " + aside);
    }

    // Written whole under a private name, then linked into place: a reader never sees half an
    // identifier, and when two games start at once the first link wins and both use it.
    const std::string temporary = engine::TemporaryNameFor(path);
    if (!WriteFileOnce(temporary, NewIdentity(), error)) return std::nullopt;
    if (::link(temporary.c_str(), path.c_str()) != 0) {
        const int linkError = errno;
        // A file system without hard links (the browser's, where one game runs per page) takes
        // the private file by renaming it instead.
        const bool noLinks = linkError == EPERM || linkError == ENOSYS || linkError == EOPNOTSUPP ||
                             linkError == EMLINK;
        if (noLinks && ::rename(temporary.c_str(), path.c_str()) == 0) {
            kept = ReadIdentity(path);
            if (kept.state == Kept::State::Good) return kept.identity;
        }
        ::unlink(temporary.c_str());
        if (linkError != EEXIST) {
            errno = linkError;
            error = Reason("cannot keep the identifier in", path);
            return std::nullopt;
        }
        // Someone else's identifier got there first.
    } else {
        ::unlink(temporary.c_str());
    }
    kept = ReadIdentity(path);
    if (kept.state == Kept::State::Good) return kept.identity;
    error = "cannot read back the identifier in " + path +
            (kept.reason.empty() ? std::string() : ": it " + kept.reason);
    return std::nullopt;
}

std::string KeptOrRunOnlyIdentity(const std::string& folder, std::string& error,
                                  const std::function<void(const std::string&)>& report) {
    error.clear();
    std::string notice;
    std::optional<std::string> kept = LoadOrCreateDeviceIdentity(folder, error, notice);
    if (!notice.empty() && report) report("Device identifier: " + notice);
    if (kept) return *kept;
    if (report) {
        report("Device identifier: " + error +
               "; this run uses an identifier of its own, not kept");
    }
    return NewIdentity();
}

}  // namespace platform
