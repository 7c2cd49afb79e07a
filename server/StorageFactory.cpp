#include "server/StorageFactory.h"

#include "server/PostgresStorage.h"
#include "server/SqliteStorage.h"

namespace devserver {

bool isPostgresUrl(const std::string& database) {
    return database.rfind("postgresql://", 0) == 0 || database.rfind("postgres://", 0) == 0;
}

const MigrationList& defaultMigrations(const std::string& database) {
    return isPostgresUrl(database) ? postgresMigrations() : sqliteMigrations();
}

std::unique_ptr<Storage> openStorage(const std::string& database, const std::string& dataDir,
                                     std::string* error, const MigrationList* migrations) {
    if (database.empty()) {
        auto sqlite = std::make_unique<SqliteStorage>();
        if (migrations) sqlite->useMigrations(migrations);
        if (!sqlite->open(dataDir + "/bubbleclimb.db", error)) return nullptr;
        return sqlite;
    }
    if (isPostgresUrl(database)) {
        auto postgres = std::make_unique<PostgresStorage>();
        if (migrations) postgres->useMigrations(migrations);
        if (!postgres->open(database, error)) return nullptr;
        return postgres;
    }
    // Only the scheme is named: the rest may hold a password.
    *error = "--db takes a postgresql:// URI (or nothing for SQLite in the data folder), not '" +
             database.substr(0, database.find(':')) + ":...'";
    return nullptr;
}

}  // namespace devserver
