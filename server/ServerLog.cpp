#include "server/ServerLog.h"

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>

#include <filesystem>
#include <memory>

namespace devserver {
namespace {

constexpr const char* kPattern = "%Y-%m-%d %H:%M:%S.%e [%L] %v";

std::shared_ptr<spdlog::logger> makeLogger(const char* name, spdlog::sink_ptr sink) {
    auto logger = std::make_shared<spdlog::logger>(name, std::move(sink));
    logger->set_pattern(kPattern);
    logger->set_level(spdlog::level::info);
    logger->flush_on(spdlog::level::trace);  // a line is seen when it is written, as scripts wait for them
    return logger;
}

spdlog::logger& notes() {
    static auto logger = makeLogger("server", std::make_shared<spdlog::sinks::stdout_sink_mt>());
    return *logger;
}

spdlog::logger& lines() {
    static auto logger = makeLogger("requests", std::make_shared<spdlog::sinks::stderr_sink_mt>());
    return *logger;
}

spdlog::level::level_enum toSpdlog(ServerLogLevel level) {
    switch (level) {
        case ServerLogLevel::Debug:
            return spdlog::level::debug;
        case ServerLogLevel::Info:
            return spdlog::level::info;
        case ServerLogLevel::Warn:
            return spdlog::level::warn;
        case ServerLogLevel::Error:
            return spdlog::level::err;
    }
    return spdlog::level::info;
}

void write(spdlog::logger& logger, ServerLogLevel level, const std::string& line) {
    try {
        logger.log(toSpdlog(level), "{}", line);
    } catch (...) {
        // A full disk drops the line, not the request.
    }
}

}  // namespace

bool startServerLog(const std::string& level, const std::string& file, std::string* error) {
    const spdlog::level::level_enum chosen = spdlog::level::from_str(level);
    if (level != "debug" && level != "info" && level != "warn" && level != "error") {
        *error = "unknown log level '" + level + "' (debug, info, warn, error)";
        return false;
    }
    notes().set_level(chosen);
    lines().set_level(chosen);
    if (file.empty()) return true;
    std::error_code ec;
    const std::filesystem::path folder = std::filesystem::path(file).parent_path();
    if (!folder.empty() && !std::filesystem::is_directory(folder, ec)) {
        *error = "the log file's folder " + folder.string() + " does not exist";
        return false;
    }
    try {
        auto sink = std::make_shared<spdlog::sinks::basic_file_sink_mt>(file, false);
        sink->set_pattern(kPattern);
        notes().sinks().push_back(sink);
        lines().sinks().push_back(sink);
    } catch (const std::exception& e) {
        *error = "the log file " + file + " cannot be opened: " + e.what();
        return false;
    }
    return true;
}

void serverNote(ServerLogLevel level, const std::string& line) {
    write(notes(), level, line);
}

void serverLogLine(ServerLogLevel level, const std::string& line) {
    write(lines(), level, line);
}

}  // namespace devserver
