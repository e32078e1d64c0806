#include "engine/Log.h"

#include <cstdio>

namespace engine {

std::string_view LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Info:
            return "info";
        case LogLevel::Error:
            return "error";
    }
    return "info";
}

bool ParseLogLevel(std::string_view text, LogLevel& out) {
    for (LogLevel level : {LogLevel::Debug, LogLevel::Info, LogLevel::Error}) {
        if (text == LogLevelName(level)) {
            out = level;
            return true;
        }
    }
    return false;
}

std::string FormatLogLine(const LogLine& line) {
    std::string out = std::to_string(line.frame);
    out += '\t';
    out += LogLevelName(line.level);
    out += '\t';
    out += line.text;
    return out;
}

void StreamSink::Write(const LogLine& line) {
    std::string text = FormatLogLine(line);
    text += '\n';
    std::fwrite(text.data(), 1, text.size(), stream_);
    std::fflush(stream_);
}

FileSink::FileSink(const std::string& path) : file_(std::fopen(path.c_str(), "wb")) {}

FileSink::~FileSink() {
    if (file_ != nullptr) std::fclose(file_);
}

void FileSink::Write(const LogLine& line) {
    if (file_ == nullptr) return;
    std::string text = FormatLogLine(line);
    text += '\n';
    std::fwrite(text.data(), 1, text.size(), file_);
    std::fflush(file_);
}

void MemorySink::Write(const LogLine& line) {
    std::lock_guard lock(mutex_);
    lines_.push_back(line);
}

std::vector<LogLine> MemorySink::Lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
}

int MemorySink::Count(std::string_view text) const {
    std::lock_guard lock(mutex_);
    int n = 0;
    for (const auto& line : lines_)
        n += line.text == text ? 1 : 0;
    return n;
}

int MemorySink::CountLevel(LogLevel level) const {
    std::lock_guard lock(mutex_);
    int n = 0;
    for (const auto& line : lines_)
        n += line.level == level ? 1 : 0;
    return n;
}

bool MemorySink::Contains(std::string_view fragment) const {
    std::lock_guard lock(mutex_);
    for (const auto& line : lines_) {
        if (line.text.find(fragment) != std::string::npos) return true;
    }
    return false;
}

void MemorySink::Clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
}

void Log::AddSink(std::shared_ptr<LogSink> sink) {
    std::lock_guard lock(mutex_);
    sinks_.push_back(std::move(sink));
}

void Log::SetFrameSource(std::function<int64_t()> source) {
    std::lock_guard lock(mutex_);
    frameSource_ = std::move(source);
}

void Log::Write(LogLevel level, std::string text) {
    if (!Enabled(level)) return;
    std::lock_guard lock(mutex_);
    LogLine line{frameSource_ ? frameSource_() : 0, level, std::move(text)};
    for (auto& sink : sinks_)
        sink->Write(line);
}

}  // namespace engine
