#include "protocol/InstallLayout.h"

#include <limits.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>

namespace protocol {

std::string executableDir() {
    char buffer[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0) return "";
    return std::filesystem::path(std::string(buffer, static_cast<size_t>(n))).parent_path().string();
}

std::string installedShareDir() {
    const std::string exeDir = executableDir();
    if (exeDir.empty()) return "";
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path exe(exeDir);
    // Only an executable in a bin/ folder is installed: a build folder never has share/bubbleclimb above it.
    if (exe.filename() != "bin") return "";
    const fs::path share = exe.parent_path() / "share" / "bubbleclimb";
    if (!fs::is_directory(share / "resources", ec)) return "";
    return share.lexically_normal().string();
}

std::vector<std::string> resourceRoots(const std::vector<std::string>& buildTreeRoots) {
    const std::string share = installedShareDir();
    if (share.empty()) return buildTreeRoots;
    return {share + "/resources", share + "/generated"};
}

}  // namespace protocol
