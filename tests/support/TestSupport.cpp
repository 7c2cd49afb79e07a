#include "tests/support/TestSupport.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <stdexcept>

namespace testing_support {

// Lives on the heap so that the sink can hold a plain pointer to it instead of to the LogCapture.
struct LogCapture::Shared {
    mutable std::mutex mutex;
    std::vector<Line> lines;
};

LogCapture::LogCapture() : shared_(new Shared) {
    Shared* shared = shared_;
    previous_ = eng::setLogSink([shared](eng::LogLevel level, const std::string& tag, const std::string& message) {
        std::lock_guard<std::mutex> lock(shared->mutex);
        shared->lines.push_back({level, tag, message});
    });
}

// The old sink must be back before the storage is deleted, or a later log line would write to
// freed memory. Nested captures have to end in reverse order.
LogCapture::~LogCapture() {
    eng::setLogSink(previous_);
    delete shared_;
}

std::vector<LogCapture::Line> LogCapture::lines() const {
    std::lock_guard<std::mutex> lock(shared_->mutex);
    return shared_->lines;
}

// A line counts once even when both its tag and its message match.
size_t LogCapture::count(const std::string& needle) const {
    size_t n = 0;
    for (const Line& l : lines())
        if (l.tag.find(needle) != std::string::npos || l.message.find(needle) != std::string::npos) ++n;
    return n;
}

size_t LogCapture::countAtLeast(eng::LogLevel level) const {
    size_t n = 0;
    for (const Line& l : lines())
        if (static_cast<int>(l.level) >= static_cast<int>(level)) ++n;
    return n;
}

std::string LogCapture::joined() const {
    std::string out;
    for (const Line& l : lines()) out += l.tag + ": " + l.message + "\n";
    return out;
}

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "bctest-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so pattern then holds the real folder name.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempDir::~TempDir() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

std::string TempDir::write(const std::string& name, const std::string& content) const {
    std::filesystem::path full = std::filesystem::path(path_) / name;
    std::filesystem::create_directories(full.parent_path());
    std::ofstream out(full, std::ios::binary);
    out << content;
    return full.string();
}

// A file that cannot be opened reads as an empty string.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

int unusedLoopbackPort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    // The port stays 0, which makes the system choose a free one; getsockname then reads it back.
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(fd);
    return ntohs(addr.sin_port);
}

int listenOnLoopback(int* port) {
    *port = 0;
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&addr), len) != 0 || ::listen(fd, 16) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        if (fd >= 0) ::close(fd);
        return -1;
    }
    *port = ntohs(addr.sin_port);
    return fd;
}

}  // namespace testing_support
