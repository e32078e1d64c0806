#pragma once
// The files the windowed game leaves for the player: the last run's log, in the state folder, to
// attach to a bug report; and a word on where the game writes when HOME cannot say.

#include <memory>

namespace engine {
class LogSink;
}

namespace app {

/// The file, inside the state folder, that holds the last windowed run's log.
inline constexpr const char* LAST_LOG_FILE = "last.log";

/// Tells stderr where the game's files go when they cannot go under $HOME (once per folder). The
/// windowed game uses every folder; other runs only the data folder (the device identifier).
void SayWhereFilesGo(bool windowed);

/// A sink writing the run's log to last.log in the state folder (made 0700); null, with one line
/// on stderr, when the file cannot be written. The game runs on either way.
std::shared_ptr<engine::LogSink> LastLogSink();

}  // namespace app
