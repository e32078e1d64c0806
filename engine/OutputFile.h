#pragma once
// Files the game writes for the player (logs, state dumps, pictures, settings): whole or not at
// all. The bytes go to a temporary beside the final name, renamed over it once every one is out,
// so a full disk, a crash or a signal never leaves part of a file under the name, and a link
// sitting at the name is replaced, never written through. A device or a pipe at the name
// ("/dev/stdout", a FIFO) is written directly, since there is nothing to replace; "-" is standard
// output. Every write is checked to the end: a failure is kept and reported by Commit.

#include <string>
#include <string_view>

namespace engine {

struct OutputFileRules {
    /// A device or a pipe at the name is written directly; when false it is refused.
    bool allowDevices = true;
    /// Permissions of a new file, before the umask.
    unsigned mode = 0666;
    /// Flush to the disk before the rename (files the game must find again after a power cut).
    bool sync = false;
};

class OutputFile {
  public:
    OutputFile() = default;
    /// An output that was never committed leaves nothing behind.
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    /// Starts the file; false with the reason in `error` ("cannot write PATH: why").
    bool Open(const std::string& path, std::string& error, const OutputFileRules& rules = {});
    /// Appends; false once anything has failed (the first reason is kept).
    bool Write(std::string_view data);
    /// Ends the file and puts it under its name; false with the reason, and then nothing is left
    /// under the name that was not there before.
    bool Commit(std::string& error);
    /// Drops a file that was not committed.
    void Abandon();

    bool IsOpen() const { return fd_ >= 0; }
    bool Failed() const { return !error_.empty(); }
    const std::string& Path() const { return path_; }

  private:
    void Fail(const std::string& what, int code);

    std::string path_;
    std::string temporary_;  // empty when writing straight to the name
    int fd_ = -1;
    bool ownsFd_ = false;
    bool sync_ = false;
    std::string error_;
};

/// Writes `data` as the whole of `path` through an OutputFile.
bool WriteWholeFile(const std::string& path, std::string_view data, std::string& error,
                    const OutputFileRules& rules = {});

/// A name unique to this process and call, for a temporary file beside `path`.
std::string TemporaryNameFor(const std::string& path);

/// Removes the temporaries of `path` that a process which is gone left behind (a crash, a kill);
/// those of a running one are its save in progress and stay.
void RemoveStaleTemporaries(const std::string& path);

/// mkdir -p, each level it makes private to the user (0700); false with the reason.
bool MakePrivateFolders(const std::string& folder, std::string& error);

}  // namespace engine
