// Picks and opens the storage backend from the server's --db setting: empty for the embedded SQLite
// file in the data folder, a postgresql:// (or postgres://) URI for a shared PostgreSQL database.
#pragma once

#include <memory>
#include <string>

#include "server/Storage.h"
#include "server/StorageMigrations.h"

namespace devserver {

bool isPostgresUrl(const std::string& database);
/// The migrations the backend of `database` runs.
const MigrationList& defaultMigrations(const std::string& database);
/// The opened storage, or null with `error`. `migrations` replaces the backend's list (tests only).
std::unique_ptr<Storage> openStorage(const std::string& database, const std::string& dataDir,
                                     std::string* error, const MigrationList* migrations = nullptr);

}  // namespace devserver
