#include "app/PlayerFiles.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>

#include "engine/Log.h"
#include "platform/UserFolders.h"

namespace app {
namespace {

// mkdir -p, each new level private to the user.
bool MakeFolders(const std::string& folder, std::string& error) {
    for (size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
        const std::string partial = folder.substr(0, slash);
        if (::mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST) {
            error = "cannot make the folder " + partial + ": " + std::strerror(errno);
            return false;
        }
        if (slash == std::string::npos) return true;
    }
}

// Written line by line and flushed: when the game crashes, the lines up to the crash are what a bug
// report needs, so this file is not held back for a rename at the end as the --log-out file is.
class StreamingFile : public engine::LogSink {
  public:
    explicit StreamingFile(std::FILE* file) : file_(file) {}
    ~StreamingFile() override { std::fclose(file_); }
    StreamingFile(const StreamingFile&) = delete;
    StreamingFile& operator=(const StreamingFile&) = delete;
    void Write(const engine::LogLine& line) override {
        const std::lock_guard lock(mutex_);
        const std::string text = engine::FormatLogLine(line) + "\n";
        std::fwrite(text.data(), 1, text.size(), file_);
        std::fflush(file_);
    }

  private:
    std::mutex mutex_;
    std::FILE* file_;
};

}  // namespace

void SayWhereFilesGo(bool windowed) {
    std::string said;
    for (const platform::UserFolderKind kind :
         {platform::UserFolderKind::Data, platform::UserFolderKind::Config,
          platform::UserFolderKind::State}) {
        if (!windowed && kind != platform::UserFolderKind::Data) break;
        const platform::UserFolder folder = platform::ResolveUserFolder(kind);
        if (folder.note.empty() || folder.note == said) continue;
        std::fprintf(stderr, "gunsim: %s\n", folder.note.c_str());
        said = folder.note;
    }
}

std::shared_ptr<engine::LogSink> LastLogSink() {
    const std::string folder = platform::UserStateFolder();
    std::string error;
    if (MakeFolders(folder, error)) {
        const std::string path = folder + "/" + LAST_LOG_FILE;
        if (std::FILE* file = std::fopen(path.c_str(), "w"))
            return std::make_shared<StreamingFile>(file);
        error = "cannot write " + path + ": " + std::strerror(errno);
    }
    std::fprintf(stderr, "gunsim: no last.log: %s\n", error.c_str());
    return nullptr;
}

}  // namespace app
