#include "engine/base/Log.h"

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <filesystem>
#include <memory>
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

constexpr const char* kPattern = "%Y-%m-%d %H:%M:%S.%e [%L] %v";

// The default sink's logger; its own level stays at the lowest, the minimum level above filters.
spdlog::logger& defaultLogger() {
    static std::shared_ptr<spdlog::logger> logger = [] {
        auto made = std::make_shared<spdlog::logger>("bubbleclimb",
                                                     std::make_shared<spdlog::sinks::stderr_sink_mt>());
        made->set_pattern(kPattern);
        made->set_level(spdlog::level::trace);
        made->flush_on(spdlog::level::warn);
        return made;
    }();
    return *logger;
}

spdlog::level::level_enum toSpdlog(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return spdlog::level::debug;
        case LogLevel::Info:
            return spdlog::level::info;
        case LogLevel::Warn:
            return spdlog::level::warn;
        case LogLevel::Error:
            return spdlog::level::err;
    }
    return spdlog::level::info;
}

void writeDefault(LogLevel level, const std::string& tag, const std::string& message) {
    try {
        defaultLogger().log(toSpdlog(level), "{}: {}", tag, message);
    } catch (...) {
        // A sink that fails (a full disk) drops the line rather than the caller's work.
    }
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

bool parseLogLevel(const std::string& name, LogLevel* out) {
    static const std::pair<const char*, LogLevel> kNames[] = {{"debug", LogLevel::Debug},
                                                              {"info", LogLevel::Info},
                                                              {"warn", LogLevel::Warn},
                                                              {"error", LogLevel::Error}};
    for (const auto& [text, level] : kNames) {
        if (name == text) {
            *out = level;
            return true;
        }
    }
    return false;
}

bool setLogFile(const std::string& path, std::string* error) {
    // spdlog would make missing folders; a mistyped path is the caller's to hear about instead.
    std::error_code ec;
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    if (!folder.empty() && !std::filesystem::is_directory(folder, ec)) {
        if (error) *error = "its folder " + folder.string() + " does not exist";
        return false;
    }
    try {
        auto file = std::make_shared<spdlog::sinks::basic_file_sink_mt>(path, false);
        file->set_pattern(kPattern);
        std::lock_guard<std::mutex> lock(sinkMutex());
        defaultLogger().sinks().push_back(std::move(file));
        return true;
    } catch (const std::exception& e) {
        if (error) *error = e.what();
        return false;
    }
}

void flushLog() {
    std::lock_guard<std::mutex> lock(sinkMutex());
    try {
        defaultLogger().flush();
    } catch (...) {
    }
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
    if (currentSink()) {
        currentSink()(level, tag, message);
    } else {
        writeDefault(level, tag, message);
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
