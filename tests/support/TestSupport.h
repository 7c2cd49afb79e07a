// Small helpers shared by the test suites: captured log lines, scratch folders, files and ports.
#pragma once

#include <string>
#include <vector>

#include "engine/base/Log.h"

namespace testing_support {

/// Captures every log line while alive; restores the previous sink on destruction.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    struct Line {
        eng::LogLevel level;
        std::string tag;
        std::string message;
    };
    std::vector<Line> lines() const;
    /// Lines whose tag or message contains `needle`.
    size_t count(const std::string& needle) const;
    size_t countAtLeast(eng::LogLevel level) const;
    std::string joined() const;

private:
    struct Shared;
    Shared* shared_;
    eng::LogSink previous_;
};

/// A fresh folder under the system temp dir, removed with its contents on destruction.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }
    /// Writes `content` to `name` (creating parent folders) and returns the full path.
    std::string write(const std::string& name, const std::string& content) const;

private:
    std::string path_;
};

std::string readFile(const std::string& path);

/// A loopback port that nothing listens on at the moment of the call (bound once, then released): for a
/// server the test is about to start there, or for connections that are to be refused.
int unusedLoopbackPort();

/// A socket listening on a free loopback port, whose number goes to `port`; -1 (and `port` 0) when none
/// could be opened. The caller closes it.
int listenOnLoopback(int* port);

}  // namespace testing_support
