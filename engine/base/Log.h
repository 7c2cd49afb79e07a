// One process-wide logger with levels and tags. Thread-safe: the HTTP worker logs too. The default sink
// is spdlog's: each line carries its time stamp (local time, milliseconds) and level letter, goes to
// stderr and, once setLogFile has been given a file, is appended there too. Writing never throws: a file
// that cannot be opened is answered as an error and logging goes on to stderr alone.
#pragma once

#include <functional>
#include <string>

namespace eng {

enum class LogLevel { Debug = 0, Info = 1, Warn = 2, Error = 3 };

/// Receives every message at or above the minimum level. The default sink writes to stderr.
using LogSink = std::function<void(LogLevel level, const std::string& tag, const std::string& message)>;

/// Replaces the sink; an empty function restores the stderr sink. Returns the previous sink.
LogSink setLogSink(LogSink sink);
/// Messages below this level are dropped (default Debug).
void setLogLevel(LogLevel minimum);
/// The current minimum level.
LogLevel logLevel();

/// Sends one message to the sink when `level` reaches the minimum. The sink runs under a lock, so it must
/// not log itself.
void logMessage(LogLevel level, const std::string& tag, const std::string& message);
/// printf-style logMessage(); a null tag logs as "". The ENG_LOG* macros below call it.
void logFormat(LogLevel level, const char* tag, const char* fmt, ...) __attribute__((format(printf, 3, 4)));

/// The level's one-letter name ("D", "I", "W", "E").
const char* logLevelName(LogLevel level);
/// Reads "debug", "info", "warn" or "error"; false for anything else.
bool parseLogLevel(const std::string& name, LogLevel* out);

/// Appends every line of the default sink to `path` as well (the folder must exist). False with
/// `error` set when the file cannot be opened for appending.
bool setLogFile(const std::string& path, std::string* error);
/// Writes out what the default sink holds (before a quick exit).
void flushLog();

}  // namespace eng

#define ENG_LOGD(tag, ...) ::eng::logFormat(::eng::LogLevel::Debug, tag, __VA_ARGS__)
#define ENG_LOGI(tag, ...) ::eng::logFormat(::eng::LogLevel::Info, tag, __VA_ARGS__)
#define ENG_LOGW(tag, ...) ::eng::logFormat(::eng::LogLevel::Warn, tag, __VA_ARGS__)
#define ENG_LOGE(tag, ...) ::eng::logFormat(::eng::LogLevel::Error, tag, __VA_ARGS__)
