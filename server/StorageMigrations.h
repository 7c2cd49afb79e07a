// The schema of both backends, as one migration list each: version i + 1 is reached by running entry i.
// The two lists are kept side by side in StorageMigrations.cpp and always have the same length and
// meaning; only the dialect differs (row ids, 64-bit integers, clustered tables).
#pragma once

#include <string>
#include <vector>

namespace devserver {

using MigrationList = std::vector<const char*>;

const MigrationList& sqliteMigrations();
const MigrationList& postgresMigrations();

/// The refusal for a database whose schema is newer than this server knows (empty when it is not).
std::string newerSchemaError(const std::string& where, int version, size_t known);

}  // namespace devserver
