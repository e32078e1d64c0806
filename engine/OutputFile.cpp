/*
 * Writes a file by filling a hidden temporary in the target's folder and renaming it over the
 * target. Open picks one of three routes: standard output, a device opened in place, or a new
 * temporary. Write appends to whichever descriptor was chosen, and Commit flushes if asked,
 * closes, then renames. The first failure is kept in error_, which stops later writes and makes
 * Commit delete the temporary instead of renaming it. An empty temporary_ means there is nothing
 * to rename or delete.
 */
#include "engine/OutputFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <random>

namespace engine {

namespace {

std::string Describe(int code) {
    return std::strerror(code);
}

bool IsDevice(mode_t mode) {
    return S_ISCHR(mode) || S_ISFIFO(mode) || S_ISSOCK(mode) || S_ISBLK(mode);
}

}  // namespace

// The process id separates running processes, the salt separates runs that reuse an id, and the
// counter separates calls within one run. For "a/b.txt" the first call gives
// "a/.b.txt.tmp-PID-SALT-0". The folder is kept in front because rename works only within one file
// system.
std::string TemporaryNameFor(const std::string& path) {
    static std::atomic<unsigned> counter{0};
    static const unsigned salt = std::random_device{}();
    const size_t slash = path.rfind('/');
    const std::string folder =
        slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    // Hidden, so that a folder listing during the write shows only finished files.
    return folder + "." + base + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(salt) +
           "-" + std::to_string(counter.fetch_add(1));
}

namespace {

// The process id in a temporary's name, after "PREFIX"; 0 when there is none.
long ProcessOf(const std::string& name, const std::string& prefix) {
    // For prefix ".b.txt.tmp-" the name ".b.txt.tmp-123-9-0" gives 123, as reading stops at the
    // first character that is not a digit. A number above 1,000,000,000 counts as no id, so the
    // result fits a 32-bit pid_t.
    if (name.rfind(prefix, 0) != 0) return 0;
    long pid = 0;
    for (size_t i = prefix.size(); i < name.size() && name[i] >= '0' && name[i] <= '9'; ++i) {
        pid = pid * 10 + (name[i] - '0');
        if (pid > 1'000'000'000) return 0;
    }
    return pid;
}

}  // namespace

void RemoveStaleTemporaries(const std::string& path) {
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash);
    const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::string prefix = "." + base + ".tmp-";
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) return;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        const long pid = ProcessOf(name, prefix);
        // Zero must not reach kill, where it stands for the caller's own process group instead of
        // one process.
        if (pid <= 0) continue;
        // Signal 0 delivers nothing and only asks whether the process exists. ESRCH alone proves
        // it is gone; EPERM means it runs under another user, so its temporary stays.
        if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) {
            ::unlinkat(::dirfd(dir), name.c_str(), 0);
        }
    }
    ::closedir(dir);
}

bool MakePrivateFolders(const std::string& folder, std::string& error) {
    if (folder.empty()) {
        error = "no folder";
        return false;
    }
    size_t start = 0;
    // Makes one level per pass: "a/b" tries "a", then "a/b". A leading slash gives an empty first
    // part, which is skipped. A level that already exists is accepted and keeps its permissions.
    while (start <= folder.size()) {
        const size_t slash = folder.find('/', start);
        const size_t end = slash == std::string::npos ? folder.size() : slash;
        const std::string partial = folder.substr(0, end);
        if (!partial.empty() && ::mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST) {
            error = "cannot make the folder " + partial + ": " + Describe(errno);
            return false;
        }
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    // EEXIST is also what mkdir reports for a plain file of that name, so the loop alone does not
    // prove a folder is there. stat follows links, so a link to a folder passes.
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        error = "not a folder: " + folder;
        return false;
    }
    return true;
}

OutputFile::~OutputFile() {
    Abandon();
}

// Keeps only the first failure, since later ones are often its consequences. Open clears it for
// the next file.
void OutputFile::Fail(const std::string& what, int code) {
    if (error_.empty())
        error_ = what + " " + (path_ == "-" ? "standard output" : path_) + ": " + Describe(code);
}

bool OutputFile::Open(const std::string& path, std::string& error, const OutputFileRules& rules) {
    // An object can be reused: whatever an earlier Open left uncommitted is closed and deleted
    // before the path changes.
    Abandon();
    path_ = path;
    error_.clear();
    sync_ = rules.sync;
    if (path.empty()) {
        error = "no file name to write to";
        return false;
    }
    if (path == "-") {
        fd_ = STDOUT_FILENO;
        // Standard output belongs to the process, so Commit and Abandon must leave it open.
        ownsFd_ = false;
        return true;
    }
    struct stat named {};
    // lstat looks at the name itself, not at what a link leads to. Only ENOENT is a fair reason
    // for it to fail, because the file may not exist yet.
    const bool exists = ::lstat(path.c_str(), &named) == 0;
    if (!exists && errno != ENOENT) {
        Fail("cannot write", errno);
        error = error_;
        return false;
    }
    if (exists && S_ISDIR(named.st_mode)) {
        Fail("cannot write", EISDIR);
        error = error_;
        return false;
    }
    // What the name leads to: a link to a terminal or a pipe is how "/dev/stdout" reaches them.
    struct stat target = named;
    // A dangling link does not resolve and so takes the temporary route, where the rename replaces
    // the link itself.
    const bool resolves = exists && (!S_ISLNK(named.st_mode) || ::stat(path.c_str(), &target) == 0);
    if (resolves && IsDevice(target.st_mode)) {
        if (!rules.allowDevices) {
            error = "cannot write " + path + ": not a regular file";
            error_ = error;
            return false;
        }
        // There is no O_CREAT, as the device was just seen to exist, and O_NOCTTY keeps a terminal
        // from becoming the controlling one. temporary_ stays empty, so Commit will not rename
        // anything over the device.
        fd_ = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
        if (fd_ < 0) {
            Fail("cannot write", errno);
            error = error_;
            return false;
        }
        ownsFd_ = true;
        return true;
    }
    // O_EXCL refuses a name that is already taken, and each new attempt gets a fresh counter
    // value. Any error other than EEXIST ends the loop at once, since another name would not help.
    for (int attempt = 0; attempt < 16; ++attempt) {
        temporary_ = TemporaryNameFor(path);
        fd_ = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                     static_cast<mode_t>(rules.mode));
        if (fd_ >= 0 || errno != EEXIST) break;
    }
    if (fd_ < 0) {
        Fail("cannot write", errno);
        temporary_.clear();
        error = error_;
        return false;
    }
    ownsFd_ = true;
    return true;
}

bool OutputFile::Write(std::string_view data) {
    if (fd_ < 0 || !error_.empty()) return false;
    size_t written = 0;
    // write may take fewer bytes than offered: of 10 bytes it may take 4, and the next pass offers
    // the remaining 6. Empty data returns true without a call.
    while (written < data.size()) {
        const ssize_t n = ::write(fd_, data.data() + written, data.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A return of 0 sets no errno, so it is reported as a full disk rather than looping
            // forever.
            Fail("cannot write", n < 0 ? errno : ENOSPC);
            return false;
        }
        written += static_cast<size_t>(n);
    }
    return true;
}

bool OutputFile::Commit(std::string& error) {
    // Without a descriptor or a kept failure, nothing was opened or it was already committed. A
    // failed Open passes this test and has its reason reported below.
    if (fd_ < 0 && error_.empty()) {
        error = "cannot write " + path_ + ": not open";
        return false;
    }
    // The flush has to come before the close, which gives up the descriptor, and before the
    // rename, so that the name does not lead to data still unwritten.
    if (fd_ >= 0 && error_.empty() && sync_ && ::fsync(fd_) != 0) Fail("cannot write", errno);
    if (ownsFd_ && fd_ >= 0) {
        // Some file systems (NFS, quotas) only tell of a full disk at the close.
        if (::close(fd_) != 0 && errno != EINTR) Fail("cannot write", errno);
    }
    // The descriptor is given up even when close failed, because closing the number again could
    // hit a file opened since.
    fd_ = -1;
    ownsFd_ = false;
    if (error_.empty() && !temporary_.empty() && ::rename(temporary_.c_str(), path_.c_str()) != 0) {
        Fail("cannot put the file in place at", errno);
    }
    if (!error_.empty()) {
        if (!temporary_.empty()) ::unlink(temporary_.c_str());
        temporary_.clear();
        error = error_;
        return false;
    }
    temporary_.clear();
    return true;
}

// Can be repeated, and does nothing after a Commit, because both clear the descriptor and the
// temporary's name. error_ is left alone, so Failed still answers afterwards.
void OutputFile::Abandon() {
    if (ownsFd_ && fd_ >= 0) ::close(fd_);
    fd_ = -1;
    ownsFd_ = false;
    if (!temporary_.empty()) ::unlink(temporary_.c_str());
    temporary_.clear();
}

bool WriteWholeFile(const std::string& path, std::string_view data, std::string& error,
                    const OutputFileRules& rules) {
    OutputFile file;
    if (!file.Open(path, error, rules)) return false;
    // The result can be ignored because Write keeps its failure and Commit returns it.
    file.Write(data);
    return file.Commit(error);
}

}  // namespace engine
