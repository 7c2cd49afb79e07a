// Small persistent key/value store: string, bool, integer and double values by key, kept as one JSON
// object in a file. Every setter writes the whole store through at once, atomically (temp file in the same
// folder, fsync, rename over the store, fsync the folder), so a crash never leaves a half-written store.
// A failed write leaves the previous file as it was and keeps the values in memory; `flush()` retries.
// A corrupt store reads as empty and is kept as "<file>.corrupt" when the next write replaces it.
// A failed write is logged, and the save-failure listener hears of the first failure after a success
// (posted to the main thread, so it may use the store and the stage). Thread-safe.
#pragma once

#include <functional>
#include <mutex>
#include <string>

#include "engine/base/Value.h"

namespace eng {

class UserDefaults {
  public:
    /// The steps of a write, in order; a test hook can fail any of them.
    enum class WriteStep { Open, Write, Sync, Rename, SyncFolder };
    /// Asked before each step; answering false makes that step fail (a Write fails after half the bytes).
    using WriteHook = std::function<bool(WriteStep)>;

    /// The store "UserDefault.json" in the data folder (FileUtils::writablePath()); follows the folder
    /// when it changes.
    static UserDefaults& instance();

    /// A store kept in `filePath`, loaded now.
    explicit UserDefaults(std::string filePath);
    UserDefaults(const UserDefaults&) = delete;
    UserDefaults& operator=(const UserDefaults&) = delete;

    /// The store file's full path.
    std::string filePath() const;

    /// Getters answer `def` when the key is absent or holds another type. An integer reads as a double
    /// too; a number with a fraction or beyond int's range is not an integer.
    std::string getStringForKey(const std::string& key, const std::string& def = "") const;
    bool getBoolForKey(const std::string& key, bool def = false) const;
    int getIntegerForKey(const std::string& key, int def = 0) const;
    double getDoubleForKey(const std::string& key, double def = 0) const;

    /// Setters return true when the value is on disk. A non-finite double is refused (JSON cannot hold it).
    bool setStringForKey(const std::string& key, const std::string& value);
    bool setBoolForKey(const std::string& key, bool value);
    bool setIntegerForKey(const std::string& key, int value);
    bool setDoubleForKey(const std::string& key, double value);

    /// Whether the key holds a value of any type.
    bool hasKey(const std::string& key) const;
    /// Removes the key; true when the store on disk no longer has it.
    bool removeKey(const std::string& key);
    /// Writes the store when an earlier write failed; true when the disk holds what memory holds.
    bool flush();

    /// Told, on the main thread, of the first failed write after a success: the store's file and why.
    using SaveFailureListener = std::function<void(const std::string& file, const std::string& why)>;
    /// Installs (or, empty, removes) the listener for every store.
    static void setSaveFailureListener(SaveFailureListener listener);

    /// Installs (or, empty, removes) the hook that can fail write steps.
    void setWriteHookForTesting(WriteHook hook);

  private:
    void loadLocked();
    bool setLocked(const std::string& key, Value value);
    bool writeLocked();
    void reopen(const std::string& filePath);

    mutable std::mutex mutex_;
    std::string path_;
    Value values_;
    bool dirty_ = false;            // memory holds what the file does not
    bool failing_ = false;          // the last write failed: the listener has been told
    bool keepCorruptFile_ = false;  // the file on disk is unreadable: move it aside before replacing it
    WriteHook hook_;
};

}  // namespace eng
