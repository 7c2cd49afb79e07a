// One process-wide logger with levels and tags. Thread-safe: the HTTP worker logs too.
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

}  // namespace eng

#define ENG_LOGD(tag, ...) ::eng::logFormat(::eng::LogLevel::Debug, tag, __VA_ARGS__)
#define ENG_LOGI(tag, ...) ::eng::logFormat(::eng::LogLevel::Info, tag, __VA_ARGS__)
#define ENG_LOGW(tag, ...) ::eng::logFormat(::eng::LogLevel::Warn, tag, __VA_ARGS__)
#define ENG_LOGE(tag, ...) ::eng::logFormat(::eng::LogLevel::Error, tag, __VA_ARGS__)
