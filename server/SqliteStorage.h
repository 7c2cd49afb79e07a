// The embedded backend: one SQLite file in WAL mode with foreign keys on. Connections are pooled (one
// per concurrent request); every statement is prepared once per connection and bound, never formatted.
// Write transactions take the write lock at BEGIN, so two requests on one account run one after the
// other; read transactions begin nothing and take no lock (each read is one statement, one snapshot).
// synchronous=NORMAL: in WAL mode a commit survives a crash of the process (kill -9); only a power loss
// can drop the newest commits.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "server/Storage.h"
#include "server/StorageMigrations.h"

struct sqlite3;

namespace devserver {

class SqliteConnection;

class SqliteStorage : public Storage {
  public:
    /// The migrations in order: version i + 1 is reached by running kMigrations[i].
    static const std::vector<const char*>& migrations();

    SqliteStorage();
    ~SqliteStorage() override;
    /// Opens the database (creating it only when the file is absent), checks an existing one (every page
    /// readable, a write reaches the file) and brings its schema up to date. False with `error`, which
    /// says what is wrong, on failure.
    bool open(const std::string& path, std::string* error);
    /// Another migration list for the next open() (tests of older and newer schemas).
    void useMigrations(const MigrationList* list) { migrations_ = list; }

    std::unique_ptr<StorageTransaction> begin(bool write) override;
    int schemaVersion() override;

  private:
    friend class SqliteTransaction;
    bool checkExisting(SqliteConnection* c, std::string* error);
    bool holdsOnlyOurTables(SqliteConnection* c, const std::string& path, std::string* error);
    std::unique_ptr<SqliteConnection> acquire();
    void release(std::unique_ptr<SqliteConnection> connection);

    std::string path_;
    const MigrationList* migrations_ = &sqliteMigrations();
    std::mutex mutex_;
    std::mutex writer_;  // one writer at a time in this process: no busy-wait sleeps inside SQLite
    std::vector<std::unique_ptr<SqliteConnection>> idle_;
};

}  // namespace devserver
