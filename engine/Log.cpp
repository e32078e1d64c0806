/*
 * Filters lines by level, stamps them with a frame number and hands each to the sinks in the order
 * they were added. Log::Write is the way in; a sink then either keeps the LogLine or turns it into
 * text with FormatLogLine. That runs the message through Printable, which relies on
 * Utf8SequenceLength to tell whole characters from stray bytes.
 */
#include "engine/Log.h"

#include <algorithm>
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
    // Compares with LogLevelName, so parsing and printing cannot drift apart. `out` is left alone
    // when nothing matches.
    for (LogLevel level : {LogLevel::Debug, LogLevel::Info, LogLevel::Error}) {
        if (text == LogLevelName(level)) {
            out = level;
            return true;
        }
    }
    return false;
}

size_t Utf8SequenceLength(std::string_view text) {
    if (text.empty()) return 0;
    const auto b0 = static_cast<unsigned char>(text[0]);
    if (b0 < 0x80) return 1;
    size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    // The second byte's range excludes overlong forms, surrogates and code points past U+10FFFF.
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        length = 2;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        length = 3;
        if (b0 == 0xE0) low = 0xA0;
        // ED A0 80 would be U+D800, a surrogate; with this bound its second byte fails the check
        // below.
        if (b0 == 0xED) high = 0x9F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        length = 4;
        if (b0 == 0xF0) low = 0x90;
        if (b0 == 0xF4) high = 0x8F;
    } else {
        // Continuation bytes (0x80 to 0xBF) cannot start a character, and C0, C1 and F5 upwards
        // occur in no valid sequence.
        return 0;
    }
    if (text.size() < length) return 0;
    for (size_t i = 1; i < length; ++i) {
        const auto b = static_cast<unsigned char>(text[i]);
        if (b < (i == 1 ? low : 0x80) || b > (i == 1 ? high : 0xBF)) return 0;
    }
    return length;
}

std::string Printable(std::string_view text, size_t limit) {
    std::string out;
    // Taking the smaller value also keeps the default limit, npos, from overflowing when 3 is
    // added for the dots.
    out.reserve(std::min(text.size(), limit) + 3);
    size_t i = 0;
    while (i < text.size()) {
        // The limit counts input bytes and is tested between characters. With limit 4 and
        // three-byte characters, i goes 0, 3, 6: two are kept whole before the cut. Text that ends
        // by then gets no dots.
        if (i >= limit) {
            out += "...";
            break;
        }
        const auto c = static_cast<unsigned char>(text[i]);
        const size_t length = Utf8SequenceLength(text.substr(i));
        // A newline comes out as the four characters \x0a. One byte is consumed at a time, so
        // decoding resumes at the very next byte.
        if (length == 0 || (c < 0x20 && c != '\t') || c == 0x7F) {
            constexpr char HEX[] = "0123456789abcdef";
            out += "\\x";
            out += HEX[c >> 4];
            out += HEX[c & 0x0F];
            ++i;
            continue;
        }
        out.append(text.substr(i, length));
        i += length;
    }
    return out;
}

std::string FormatLogLine(const LogLine& line) {
    std::string out = std::to_string(line.frame);
    out += '\t';
    out += LogLevelName(line.level);
    out += '\t';
    out += Printable(line.text);
    return out;
}

void StreamSink::Write(const LogLine& line) {
    std::string text = FormatLogLine(line);
    text += '\n';
    std::fwrite(text.data(), 1, text.size(), stream_);
    // Flushed per line, so what was logged before a crash has already left the stream's buffer.
    std::fflush(stream_);
}

FileSink::FileSink(const std::string& path) {
    file_.Open(path, error_);
}

FileSink::~FileSink() {
    // A destructor has nobody to report to. After an explicit Finish this call just returns the
    // stored outcome.
    std::string ignored;
    Finish(ignored);
}

void FileSink::Write(const LogLine& line) {
    std::lock_guard lock(mutex_);
    if (finished_) return;
    std::string text = FormatLogLine(line);
    text += '\n';
    file_.Write(text);
}

bool FileSink::Finish(std::string& error) {
    std::lock_guard lock(mutex_);
    if (finished_) {
        error = error_;
        return error_.empty();
    }
    // Set before the outcome is known: a failed Finish is not tried again by the destructor, and
    // later lines are dropped.
    finished_ = true;
    // Neither open nor failed means there is nothing to commit, so the stored reason is returned.
    if (!file_.IsOpen() && !file_.Failed()) {
        error = error_;
        return false;
    }
    if (!file_.Commit(error_)) {
        error = error_;
        return false;
    }
    return true;
}

void MemorySink::Write(const LogLine& line) {
    std::lock_guard lock(mutex_);
    lines_.push_back(line);
}

std::vector<LogLine> MemorySink::Lines() const {
    std::lock_guard lock(mutex_);
    // The copy is made under the lock, so the caller can walk it while other threads keep writing.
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
    // Tested before locking, so a filtered line never waits for the mutex.
    if (!Enabled(level)) return;
    // Held across all sinks, so each one gets lines in the same order. The mutex is not recursive:
    // neither a sink nor the frame source may write to this log.
    std::lock_guard lock(mutex_);
    LogLine line{frameSource_ ? frameSource_() : 0, level, std::move(text)};
    for (auto& sink : sinks_)
        sink->Write(line);
}

}  // namespace engine
