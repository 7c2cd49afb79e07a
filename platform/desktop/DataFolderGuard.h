// The player's data folder, held by one game at a time and checked before anything is kept there.
// Two games on one folder would each write the whole store in turn, the last one winning, so the first
// takes an advisory lock (flock on ".lock" in the folder) for as long as it runs; a second is refused and
// told which folder is in use. A folder the game cannot write is refused too, before the game registers a
// guest on the server whose identity it could never keep. The lock ends with the process, however it ends.
// Main thread only.
#pragma once

#include <string>

namespace host {

class DataFolderGuard {
  public:
    DataFolderGuard() = default;
    DataFolderGuard(const DataFolderGuard&) = delete;
    DataFolderGuard& operator=(const DataFolderGuard&) = delete;
    ~DataFolderGuard();

    /// Makes the folder when it is absent, checks a file can be written, synced and removed there, and
    /// takes the lock. False with `error` set to a sentence for the player that names the folder.
    bool acquire(const std::string& folder, std::string* error);

  private:
    int fd_ = -1;
};

}  // namespace host
