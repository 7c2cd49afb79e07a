/*
 * Resolves resource names to full paths, maps names into the data folder and reads whole files. A
 * name first passes a check of its text, then is joined to a root and resolved through symlinks,
 * and the result must still lie inside that root. Successful lookups are kept in cache_, which is
 * cleared whenever the roots change. One non-recursive mutex guards the roots, the cache and the
 * data folder path, so a method holding it must not call another that locks it; file contents are
 * read without it.
 */
#include "engine/io/FileUtils.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "engine/base/Log.h"

namespace eng {
namespace fs = std::filesystem;

namespace {

const char* const kTag = "FileUtils";

// Names are printed escaped and shortened: they may come from the server and hold anything.
std::string printable(const std::string& name) {
    std::string out;
    const size_t limit = 200;
    for (size_t i = 0; i < name.size() && i < limit; ++i) {
        unsigned char c = static_cast<unsigned char>(name[i]);
        if (c < 0x20 || c == 0x7f || c == '"' || c == '\\') {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02x", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    if (name.size() > limit) out += "...";
    return out;
}

void warnRefused(const std::string& name, const char* why) {
    ENG_LOGW(kTag, "refused resource name \"%s\" (%s)", printable(name).c_str(), why);
}

// Checks the name's text alone. Returns the reason for a refusal, or nullptr when it may be looked up.
const char* syntacticRefusal(const std::string& name) {
    // Comes first because C file functions stop at a NUL and would open a shorter name than the
    // one checked.
    if (name.find('\0') != std::string::npos) return "contains NUL";
    if (name[0] == '/') return "absolute";
    size_t start = 0;
    // Compares whole components, so "a/.." is refused while "..a" passes. The last component sets
    // end to the size and start to one past it, which ends the loop.
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        if (name.compare(start, end - start, "..") == 0) return "parent component";
        start = end + 1;
    }
    return nullptr;
}

// True when the canonical path `p` is `root` or lies below it (compared by components, so "/a/bc" is not
// inside "/a/b").
bool isInside(const fs::path& p, const fs::path& root) {
    // Walks both paths in step: root "/a/b" accepts "/a/b/c", fails at the second name for "/a/bc"
    // and runs out of components for "/a". A trailing slash on root would add an empty component
    // and break the match.
    auto i = p.begin();
    for (auto r = root.begin(); r != root.end(); ++r, ++i) {
        if (i == p.end() || *i != *r) return false;
    }
    return true;
}

// Gives one spelling per folder so that duplicates can be found by comparing strings: "/a/x/../b/"
// becomes "/a/b". Symlinks are not resolved here, and an empty name means the current folder.
std::string normalizeDir(const std::string& dir) {
    std::error_code ec;
    fs::path p = fs::absolute(dir.empty() ? fs::path(".") : fs::path(dir), ec);
    if (ec) p = fs::path(dir);
    std::string s = p.lexically_normal().string();
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    return s;
}

}  // namespace

FileUtils& FileUtils::instance() {
    static FileUtils shared;
    return shared;
}

FileUtils::FileUtils() : writablePath_(normalizeDir(defaultWritablePath())) {}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    std::lock_guard<std::mutex> lock(mutex_);
    searchPaths_.clear();
    for (const std::string& p : paths) {
        std::string dir = normalizeDir(p);
        // A repeated root keeps its first, higher place.
        if (std::find(searchPaths_.begin(), searchPaths_.end(), dir) == searchPaths_.end())
            searchPaths_.push_back(dir);
    }
    cache_.clear();
}

void FileUtils::addSearchPath(const std::string& path, bool front) {
    std::lock_guard<std::mutex> lock(mutex_);
    std::string dir = normalizeDir(path);
    // Erased first, so a root that is already listed moves instead of appearing twice.
    searchPaths_.erase(std::remove(searchPaths_.begin(), searchPaths_.end(), dir), searchPaths_.end());
    if (front) {
        searchPaths_.insert(searchPaths_.begin(), dir);
    } else {
        searchPaths_.push_back(dir);
    }
    cache_.clear();
}

std::vector<std::string> FileUtils::searchPaths() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return searchPaths_;
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    if (name.empty()) return "";
    if (const char* why = syntacticRefusal(name)) {
        warnRefused(name, why);
        return "";
    }
    std::lock_guard<std::mutex> lock(mutex_);
    auto hit = cache_.find(name);
    // A hit is returned without looking at the disk, so purgeCachedEntries must be called after
    // files change.
    if (hit != cache_.end()) return hit->second;
    for (const std::string& root : searchPaths_) {
        std::error_code ec;
        fs::path candidate = fs::path(root) / name;
        if (!fs::is_regular_file(candidate, ec)) continue;  // follows symlinks; a dangling one is a miss
        fs::path resolved = fs::canonical(candidate, ec);
        if (ec) continue;
        // The root is resolved too, since it may itself be reached through a symlink and would
        // then not match the file's canonical path.
        fs::path rootResolved = fs::canonical(root, ec);
        if (ec) continue;
        if (!isInside(resolved, rootResolved)) {
            warnRefused(name, "resolves outside its root");
            // Ends the search: later roots are not tried for a name that led outside this one.
            return "";
        }
        // Only hits are cached: a miss may turn into a hit when a patch lands.
        std::string full = resolved.string();
        cache_.emplace(name, full);
        return full;
    }
    return "";
}

bool FileUtils::isFileExist(const std::string& name) const {
    return !fullPathForFilename(name).empty();
}

std::string FileUtils::getStringFromFile(const std::string& name) const {
    return getDataFromFile(name);
}

std::string FileUtils::getDataFromFile(const std::string& name, bool* ok) const {
    std::string full = fullPathForFilename(name);
    if (full.empty()) {
        if (ok) *ok = false;
        return "";
    }
    return readFile(full, ok);
}

void FileUtils::purgeCachedEntries() {
    std::lock_guard<std::mutex> lock(mutex_);
    cache_.clear();
}

std::string FileUtils::writablePath() const {
    std::lock_guard<std::mutex> lock(mutex_);
    // The stored path has no trailing slash except for "/" itself, which would otherwise become
    // "//".
    return writablePath_ == "/" ? writablePath_ : writablePath_ + "/";
}

bool FileUtils::setWritablePath(const std::string& dir) {
    std::string normalized = normalizeDir(dir);
    std::error_code ec;
    fs::create_directories(normalized, ec);
    // create_directories returns false without an error when the folder already exists, so success
    // is judged by the error code and by what is there now.
    bool created = !ec && fs::is_directory(normalized, ec);
    if (!created) ENG_LOGW(kTag, "cannot create data folder %s", normalized.c_str());
    std::lock_guard<std::mutex> lock(mutex_);
    // The new path is kept even when creation failed; only the return value tells the caller.
    writablePath_ = normalized;
    return created;
}

std::string FileUtils::fullPathForWritable(const std::string& name) const {
    if (name.empty()) return "";
    if (const char* why = syntacticRefusal(name)) {
        warnRefused(name, why);
        return "";
    }
    std::string dir;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        dir = writablePath_;
    }
    std::error_code ec;
    // The weak form accepts parts that do not exist yet, as with a file about to be written for
    // the first time.
    fs::path rootResolved = fs::weakly_canonical(dir, ec);
    if (ec) return "";
    // weakly_canonical follows every symlink that exists along the way, so a link out of the folder shows.
    fs::path resolved = fs::weakly_canonical(fs::path(dir) / name, ec);
    if (ec) return "";
    if (!isInside(resolved, rootResolved)) {
        warnRefused(name, "resolves outside the data folder");
        return "";
    }
    return resolved.string();
}

std::string FileUtils::defaultWritablePath() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // Relative values are invalid for XDG_DATA_HOME and are ignored.
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/bubbleclimb";
    const char* home = std::getenv("HOME");
    // An empty HOME counts as unset; the user database is asked next, and the current folder is
    // the last resort.
    std::string homeDir = home && home[0] ? home : "";
    if (homeDir.empty()) {
        if (const passwd* pw = getpwuid(getuid())) homeDir = pw->pw_dir ? pw->pw_dir : "";
    }
    if (homeDir.empty()) homeDir = ".";
    return homeDir + "/.local/share/bubbleclimb";
}

std::string FileUtils::readFile(const std::string& fullPath, bool* ok) {
    // Set to false up front so that each early return reports failure.
    if (ok) *ok = false;
    std::FILE* f = std::fopen(fullPath.c_str(), "rb");
    if (!f) {
        // A missing file is left to the caller without a warning; other errors are logged.
        if (errno != ENOENT) ENG_LOGW(kTag, "cannot open %s: %s", fullPath.c_str(), std::strerror(errno));
        return "";
    }
    std::string data;
    char buf[16384];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) data.append(buf, n);
    // fread returns 0 both at the end and on an error, so the stream is asked which it was before
    // it is closed. Data read before an error is dropped.
    bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) {
        ENG_LOGW(kTag, "cannot read %s", fullPath.c_str());
        return "";
    }
    if (ok) *ok = true;
    return data;
}

}  // namespace eng
