/*
 * Filters messages by an atomic minimum level and passes the rest to a single sink under a mutex.
 * logFormat() builds the text and hands it to logMessage(), which picks the installed sink or
 * stderr. The level is read without the lock, so a dropped message never waits.
 */
#include "engine/base/Log.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <vector>

namespace eng {
namespace {

// A function-local static is built on first use, so logging works even from another file's static
// initialiser.
std::mutex& sinkMutex() {
    static std::mutex m;
    return m;
}

LogSink& currentSink() {
    static LogSink sink;
    return sink;
}

std::atomic<int> minimumLevel{static_cast<int>(LogLevel::Debug)};

void writeStderr(LogLevel level, const std::string& tag, const std::string& message) {
    std::fprintf(stderr, "[%s] %s: %s\n", logLevelName(level), tag.c_str(), message.c_str());
}

}  // namespace

const char* logLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return "D";
        case LogLevel::Info: return "I";
        case LogLevel::Warn: return "W";
        case LogLevel::Error: return "E";
    }
    return "?";
}

LogSink setLogSink(LogSink sink) {
    std::lock_guard<std::mutex> lock(sinkMutex());
    LogSink previous = std::move(currentSink());
    currentSink() = std::move(sink);
    return previous;
}

void setLogLevel(LogLevel minimum) { minimumLevel = static_cast<int>(minimum); }

LogLevel logLevel() { return static_cast<LogLevel>(minimumLevel.load()); }

void logMessage(LogLevel level, const std::string& tag, const std::string& message) {
    if (static_cast<int>(level) < minimumLevel) return;
    std::lock_guard<std::mutex> lock(sinkMutex());
    // The mutex is not recursive and is held during this call, so a sink must not call
    // setLogSink() either.
    if (currentSink()) {
        currentSink()(level, tag, message);
    } else {
        writeStderr(level, tag, message);
    }
}

void logFormat(LogLevel level, const char* tag, const char* fmt, ...) {
    // Checked here as well as in logMessage() to spare dropped messages the formatting.
    if (static_cast<int>(level) < minimumLevel) return;
    va_list args;
    va_start(args, fmt);
    va_list copy;
    // Measuring consumes a va_list, so the first pass works on a copy and the second on the
    // original.
    va_copy(copy, args);
    int needed = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    std::string text;
    if (needed > 0) {
        // vsnprintf counts without the terminator: "%d" with 42 gives 2 and needs 3 bytes.
        std::vector<char> buffer(static_cast<size_t>(needed) + 1);
        std::vsnprintf(buffer.data(), buffer.size(), fmt, args);
        text.assign(buffer.data(), static_cast<size_t>(needed));
    }
    va_end(args);
    logMessage(level, tag ? tag : "", text);
}

}  // namespace eng
