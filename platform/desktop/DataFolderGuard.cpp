#include "platform/desktop/DataFolderGuard.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

namespace host {
namespace {

constexpr const char* kLockFile = ".lock";
constexpr const char* kProbeFile = ".write-check";

std::string reason(int err) {
    return err ? std::strerror(err) : "unknown fault";
}

// Writes, syncs and removes a small file, as every store of the game does on each save.
int probeWrite(const std::string& folder) {
    const std::string probe = folder + "/" + kProbeFile;
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return errno;
    int err = 0;
    if (::write(fd, "ok\n", 3) != 3 || ::fsync(fd) != 0) err = errno ? errno : EIO;
    ::close(fd);
    if (::unlink(probe.c_str()) != 0 && !err) err = errno;
    return err;
}

}  // namespace

DataFolderGuard::~DataFolderGuard() {
    if (fd_ >= 0) ::close(fd_);  // closing releases the lock
}

bool DataFolderGuard::acquire(const std::string& given, std::string* error) {
    std::error_code ec;
    const std::string folder = std::filesystem::absolute(given, ec).lexically_normal().string();
    std::filesystem::create_directories(folder, ec);
    if (ec || !std::filesystem::is_directory(folder, ec)) {
        *error = "the data folder " + folder + " cannot be made (" + (ec ? ec.message() : "not a folder") +
                 "); choose another with --data-dir";
        return false;
    }
    if (const int err = probeWrite(folder)) {
        *error = "the data folder " + folder + " cannot be written (" + reason(err) +
                 "); the game keeps the player's account there, so it does not start. Make the folder "
                 "writable or choose another with --data-dir";
        return false;
    }
    const std::string lockPath = folder + "/" + kLockFile;
    fd_ = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd_ < 0) {
        *error = "the data folder's lock " + lockPath + " cannot be opened (" + reason(errno) + ")";
        return false;
    }
    if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        ::close(fd_);
        fd_ = -1;
        *error = err == EWOULDBLOCK
                     ? "another bubbleclimb is running on the data folder " + folder +
                           "; close it first, or start this one with another --data-dir"
                     : "the data folder's lock " + lockPath + " cannot be taken (" + reason(err) + ")";
        return false;
    }
    return true;
}

}  // namespace host
