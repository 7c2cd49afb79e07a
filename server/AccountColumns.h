// The account's scalar columns, listed once: each column's name beside the Account field it holds. Both
// storage backends build their load and save statements from this table, so a new field is one line here
// (and one migration that adds its column).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "server/Account.h"

namespace devserver {

struct AccountColumn {
    enum class Type {
        Text,
        KeyText,  ///< text stored as NULL when empty, so the UNIQUE index ignores accounts without one
        Integer,
        Flag,  ///< a bool stored as 0/1
    };
    const char* name;
    Type type;
    std::string Account::*text = nullptr;
    int64_t Account::*integer = nullptr;
    bool Account::*flag = nullptr;
};

/// Every scalar column but the row id, in statement order.
const std::vector<AccountColumn>& accountColumns();

/// How a backend writes bind parameter n (1-based): "?n" for SQLite, "$n" for PostgreSQL.
using ParameterMark = char;

/// "user_id, private_key_hash, ...": every column name, comma-separated.
std::string accountColumnList();
/// "SELECT id, <columns> FROM accounts WHERE <keyColumn> = <mark>1" (`suffix` appended, e.g. a lock).
std::string accountSelectSql(ParameterMark mark, const char* keyColumn, const char* suffix = "");
/// "INSERT INTO accounts (<columns>) VALUES (<mark>1, ...)" (`suffix` appended, e.g. RETURNING id).
std::string accountInsertSql(ParameterMark mark, const char* suffix = "");
/// "UPDATE accounts SET <column> = <mark>n, ... WHERE id = <mark>(columns + 1)".
std::string accountUpdateSql(ParameterMark mark);

}  // namespace devserver
