// Resource lookup against ordered search roots (a patch folder first, then the resources) and the
// writable data folder. Resource names come partly from server data, so a name that is absolute, has a
// ".." component, contains a NUL or resolves (through symlinks) outside the root it was found under is
// refused: the caller sees "not found" and one Warn line names the refused name. Thread-safe.
#pragma once

#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace eng {

class FileUtils {
  public:
    /// The process-wide instance.
    static FileUtils& instance();

    /// A fresh instance with no search paths and the default data folder.
    FileUtils();
    FileUtils(const FileUtils&) = delete;
    FileUtils& operator=(const FileUtils&) = delete;

    /// Replaces the search roots (tried in order). Relative roots are made absolute now. Clears the cache.
    void setSearchPaths(const std::vector<std::string>& paths);
    /// Adds a root at the end, or at the front when `front` (a root already present moves). Clears the cache.
    void addSearchPath(const std::string& path, bool front = false);
    /// The roots in the order they are tried (absolute).
    std::vector<std::string> searchPaths() const;

    /// The full path of the regular file `name` under the first root that has it; "" when not found or
    /// refused.
    std::string fullPathForFilename(const std::string& name) const;
    /// Whether fullPathForFilename finds `name`.
    bool isFileExist(const std::string& name) const;
    /// The file's content; "" when not found.
    std::string getStringFromFile(const std::string& name) const;
    /// The file's bytes; `ok` (when given) tells an empty file from a missing or unreadable one.
    std::string getDataFromFile(const std::string& name, bool* ok = nullptr) const;
    /// Forgets cached resolutions (after files appear in or vanish from a root).
    void purgeCachedEntries();

    /// The data folder, always ending in '/'. Asking does not create it; setting does, and so do the writers.
    std::string writablePath() const;
    /// Sets the data folder and creates it; false (and a Warn) when it cannot be created.
    bool setWritablePath(const std::string& dir);
    /// Where `name` lives in the data folder (whether or not it exists yet); "" when the name is refused.
    std::string fullPathForWritable(const std::string& name) const;

    /// `$XDG_DATA_HOME/bubbleclimb`, else `~/.local/share/bubbleclimb`.
    static std::string defaultWritablePath();
    /// Reads a file by its full path; "" and `ok` false when it cannot be read.
    static std::string readFile(const std::string& fullPath, bool* ok = nullptr);

  private:
    mutable std::mutex mutex_;
    std::vector<std::string> searchPaths_;
    std::string writablePath_;
    mutable std::unordered_map<std::string, std::string> cache_;
};

}  // namespace eng
