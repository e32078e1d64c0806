#pragma once
// The engine's log: every line carries the frame it was written in, so a headless run's log reads
// as a timeline and two runs with the same inputs give the same bytes.

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/OutputFile.h"

namespace engine {

enum class LogLevel { Debug = 0, Info = 1, Error = 2 };

/// "debug", "info" or "error".
std::string_view LogLevelName(LogLevel level);
/// Parses "debug", "info" or "error"; false for anything else.
bool ParseLogLevel(std::string_view text, LogLevel& out);

struct LogLine {
    int64_t frame = 0;
    LogLevel level = LogLevel::Info;
    std::string text;
};

/// Receives each line that passes the log's level filter.
class LogSink {
  public:
    virtual ~LogSink() = default;
    virtual void Write(const LogLine& line) = 0;
};

/// Writes "FRAME<TAB>LEVEL<TAB>TEXT" lines to a stream opened by the caller (stdout, stderr).
class StreamSink : public LogSink {
  public:
    explicit StreamSink(std::FILE* stream) : stream_(stream) {}
    void Write(const LogLine& line) override;

  private:
    std::FILE* stream_;
};

/// Same line format, to a file ("-": standard output) that appears under its name whole, at
/// Finish; Ok() is false when it could not be started (Error() says why).
class FileSink : public LogSink {
  public:
    explicit FileSink(const std::string& path);
    /// Finishes the file when Finish was not called.
    ~FileSink() override;
    FileSink(const FileSink&) = delete;
    FileSink& operator=(const FileSink&) = delete;
    bool Ok() const { return file_.IsOpen(); }
    const std::string& Error() const { return error_; }
    void Write(const LogLine& line) override;
    /// Puts the whole log in place; false with the reason when any of it could not be written,
    /// and then nothing is left under the name.
    bool Finish(std::string& error);

  private:
    std::mutex mutex_;
    OutputFile file_;
    std::string error_;
    bool finished_ = false;
};

/// Keeps every line in memory; tests read it.
class MemorySink : public LogSink {
  public:
    void Write(const LogLine& line) override;
    std::vector<LogLine> Lines() const;
    /// Lines of exactly this text (any level).
    int Count(std::string_view text) const;
    /// Lines of this level.
    int CountLevel(LogLevel level) const;
    /// True when some line contains the fragment.
    bool Contains(std::string_view fragment) const;
    void Clear();

  private:
    mutable std::mutex mutex_;
    std::vector<LogLine> lines_;
};

/// `text` as one line of a log or a message can show it: bytes that are not UTF-8 and control
/// characters other than the tab are written as \xNN, so that a line never splits and a strict
/// reader never chokes; longer than `limit` bytes, it is cut at a character and ends in "...".
std::string Printable(std::string_view text, size_t limit = std::string_view::npos);
/// The length of the valid UTF-8 sequence at the start of `text`, or 0 when it is not one.
size_t Utf8SequenceLength(std::string_view text);

/// Formats one line as the log file has it (no newline), made Printable.
std::string FormatLogLine(const LogLine& line);

/// The log. Thread-safe: the ad network and background scene builds may write from other threads.
class Log {
  public:
    void AddSink(std::shared_ptr<LogSink> sink);
    void SetMinLevel(LogLevel level) { minLevel_ = level; }
    LogLevel MinLevel() const { return minLevel_; }
    /// The frame number stamped on each line; the world sets this to its frame counter.
    void SetFrameSource(std::function<int64_t()> source);

    void Write(LogLevel level, std::string text);
    void Debug(std::string text) { Write(LogLevel::Debug, std::move(text)); }
    void Info(std::string text) { Write(LogLevel::Info, std::move(text)); }
    void Error(std::string text) { Write(LogLevel::Error, std::move(text)); }
    bool Enabled(LogLevel level) const { return level >= minLevel_; }

  private:
    std::mutex mutex_;
    std::vector<std::shared_ptr<LogSink>> sinks_;
    std::function<int64_t()> frameSource_;
    LogLevel minLevel_ = LogLevel::Info;
};

}  // namespace engine
