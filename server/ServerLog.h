// The server process's log: time-stamped, levelled lines through spdlog. What the operator and the
// scripts read to find the server (listening, CA file, schema, stopped) goes to stdout; the request log
// and faults to stderr; with a log file, every line is appended there as well. Thread-safe.
#pragma once

#include <string>

namespace devserver {

enum class ServerLogLevel { Debug, Info, Warn, Error };

/// Sets the lowest level kept ("debug", "info", "warn", "error") and the file every line is appended
/// to (empty for none; its folder must exist). False with `error` set when either cannot be used.
bool startServerLog(const std::string& level, const std::string& file, std::string* error);

/// A line about the server itself (stdout).
void serverNote(ServerLogLevel level, const std::string& line);
/// A line of the request log or a fault (stderr).
void serverLogLine(ServerLogLevel level, const std::string& line);

}  // namespace devserver
