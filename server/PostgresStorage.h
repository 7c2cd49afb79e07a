// The shared backend: one PostgreSQL database that any number of server processes use at once. Each
// request runs in one transaction on a pooled connection; every statement with request data is a prepared
// statement (prepared once per connection) with bound parameters. A write transaction locks the account
// rows it reads (SELECT ... FOR UPDATE), so two requests on one account, from any process, run one after
// the other and never both spend the last jewel. Read-only requests read with one statement and take no
// lock. A connection the database dropped (a restart) is replaced on the next request.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "server/Storage.h"
#include "server/StorageMigrations.h"

namespace devserver {

class PostgresConnection;

class PostgresStorage : public Storage {
  public:
    PostgresStorage();
    ~PostgresStorage() override;
    /// Connects to `url` (a libpq connection URI, postgresql://user@host:port/dbname) and brings the schema
    /// up to date under a database-wide lock, so processes starting together migrate once. A schema newer
    /// than this server's is refused. False with `error` on failure.
    bool open(const std::string& url, std::string* error);
    /// Another migration list for the next open() (tests of older and newer schemas).
    void useMigrations(const MigrationList* list) { migrations_ = list; }

    std::unique_ptr<StorageTransaction> begin(bool write) override;
    int schemaVersion() override;

  private:
    friend class PostgresTransaction;
    std::unique_ptr<PostgresConnection> acquire();
    void release(std::unique_ptr<PostgresConnection> connection);

    std::string url_;
    const MigrationList* migrations_ = &postgresMigrations();
    std::mutex mutex_;
    std::vector<std::unique_ptr<PostgresConnection>> idle_;
};

}  // namespace devserver
