#include "server/SqliteStorage.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <map>

#include "server/AccountColumns.h"
#include "server/StorageMigrations.h"

namespace devserver {

const std::vector<const char*>& SqliteStorage::migrations() {
    return sqliteMigrations();
}

// One open database handle with its prepared statements.
class SqliteConnection {
  public:
    // Statements go first, because sqlite3_close refuses a handle that still has unfinalized ones.
    // db_ can be set even after a failed open, and is closed here in that case too.
    ~SqliteConnection() {
        for (auto& s : statements_) sqlite3_finalize(s.second);
        if (db_) sqlite3_close(db_);
    }
    // SQLITE_OPEN_NOMUTEX drops SQLite's own locking of the handle, so only one thread at a time
    // may use a connection; the pool keeps to this by moving it to a single owner. Without create,
    // an absent file is an error. error may be null.
    bool open(const std::string& path, std::string* error, bool create = false) {
        int rc = sqlite3_open_v2(
            path.c_str(), &db_,
            SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0) | SQLITE_OPEN_NOMUTEX, nullptr);
        if (rc != SQLITE_OK) {
            if (error) *error = db_ ? sqlite3_errmsg(db_) : "cannot open the database";
            return false;
        }
        // A statement waits up to 10 seconds for a lock held elsewhere before it gives up. This
        // matters for other processes, as writer_ only orders the writers of this one.
        sqlite3_busy_timeout(db_, 10000);
        // WAL mode is stored in the file, but synchronous and foreign_keys belong to the
        // connection and must be set on each one. SQLite ignores foreign_keys inside a
        // transaction, so it has to come before any BEGIN.
        for (const char* pragma :
             {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=NORMAL", "PRAGMA foreign_keys=ON"}) {
            if (sqlite3_exec(db_, pragma, nullptr, nullptr, nullptr) != SQLITE_OK) {
                if (error) *error = sqlite3_errmsg(db_);
                return false;
            }
        }
        return true;
    }
    // Runs the statements in sql one after the other up to the first failure, which lets one
    // migration text create several tables. Nothing is cached, so the text may be temporary.
    bool exec(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }
    /// The statement for `sql`, prepared on first use and reset for binding.
    sqlite3_stmt* statement(const char* sql) {
        // The lookup compares addresses, not text. Callers must pass a literal or the c_str() of a
        // static string; a temporary buffer could be reused for other SQL and would then fetch the
        // wrong statement.
        auto it = statements_.find(sql);
        if (it != statements_.end()) {
            // A reset keeps the bound values, so clearing them is a step of its own.
            sqlite3_reset(it->second);
            sqlite3_clear_bindings(it->second);
            return it->second;
        }
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr) != SQLITE_OK) {
            std::fprintf(stderr, "bubbleclimb-server: storage: %s\n", sqlite3_errmsg(db_));
            return nullptr;
        }
        statements_[sql] = stmt;
        return stmt;
    }
    sqlite3* db() { return db_; }

  private:
    sqlite3* db_ = nullptr;
    std::map<const char*, sqlite3_stmt*> statements_;  // keyed by the literal's address
};

namespace {

// Parameters count from 1. SQLITE_TRANSIENT makes SQLite copy the bytes at once, so v may change
// or go away before the step.
void bindText(sqlite3_stmt* s, int i, const std::string& v) {
    sqlite3_bind_text(s, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
}
// Columns count from 0. Taking the length from sqlite3_column_bytes keeps embedded zero bytes.
// NULL comes back as an empty string, which undoes the NULL that bindAccount writes for an empty
// privateKeyHash.
std::string columnText(sqlite3_stmt* s, int i) {
    const unsigned char* t = sqlite3_column_text(s, i);
    return t ? std::string(reinterpret_cast<const char*>(t), static_cast<size_t>(sqlite3_column_bytes(s, i)))
             : std::string();
}

// The account whose `keyColumn` is ?1 and its entries: the row id and the account's columns in order,
// then kind, key, ival and sval of one entry (null for an account without entries).
std::string accountWithEntriesSql(const char* keyColumn) {
    std::string columns;
    for (const AccountColumn& c : accountColumns()) columns += std::string(", a.") + c.name;
    return "SELECT a.id" + columns +
           ", e.kind, e.key, e.ival, e.sval FROM accounts a "
           "LEFT JOIN account_entries e ON e.account_id = a.id WHERE a." +
           keyColumn + " = ?1";
}

}  // namespace

class SqliteTransaction : public StorageTransaction {
  public:
    SqliteTransaction(SqliteStorage* owner, std::unique_ptr<SqliteConnection> c, bool write)
        : owner_(owner), c_(std::move(c)), write_(write) {
        // A read runs without BEGIN: each of its statements reads one snapshot of its own (an account
        // comes with its entries in one statement), and no transaction is left to roll back.
        if (write) writer_ = std::unique_lock<std::mutex>(owner->writer_);
        failed_ = !c_ || (write && !c_->exec("BEGIN IMMEDIATE"));
        open_ = write && !failed_;
    }
    ~SqliteTransaction() override {
        if (open_) c_->exec("ROLLBACK");
        if (c_) owner_->release(std::move(c_));
    }  // the writer lock goes last, after the transaction ended

    bool findByPrivateKeyHash(const std::string& hash, Account* out) override {
        static const std::string sql = accountWithEntriesSql("private_key_hash");
        return findBy(sql.c_str(), hash, out);
    }
    bool findByUserId(const std::string& userId, Account* out) override {
        static const std::string sql = accountWithEntriesSql("user_id");
        return findBy(sql.c_str(), userId, out);
    }

    bool insertAccount(Account* a) override {
        static const std::string sql = accountInsertSql('?');
        sqlite3_stmt* s = c_->statement(sql.c_str());
        if (!s) return fail();
        bindAccount(s, *a);
        if (sqlite3_step(s) != SQLITE_DONE) return fail();
        a->id = sqlite3_last_insert_rowid(c_->db());
        a->markAllDirty();
        return writeEntries(a);
    }

    bool saveAccount(Account* a) override {
        static const std::string sql = accountUpdateSql('?');
        sqlite3_stmt* s = c_->statement(sql.c_str());
        if (!s) return fail();
        bindAccount(s, *a);
        sqlite3_bind_int64(s, static_cast<int>(accountColumns().size()) + 1, a->id);
        if (sqlite3_step(s) != SQLITE_DONE || sqlite3_changes(c_->db()) != 1) return fail();
        return writeEntries(a);
    }

    // Entries, receipts and ledger lines go with the row through the cascades. An unknown id
    // deletes nothing and still returns true.
    bool deleteAccount(int64_t accountId) override {
        sqlite3_stmt* s = c_->statement("DELETE FROM accounts WHERE id = ?1");
        if (!s) return fail();
        sqlite3_bind_int64(s, 1, accountId);
        return sqlite3_step(s) == SQLITE_DONE || fail();
    }

    ReceiptResult addReceipt(int64_t accountId, const std::string& receipt, const std::string& product,
                             int64_t amount, int64_t now) override {
        sqlite3_stmt* s = c_->statement(
            "INSERT OR IGNORE INTO receipts (account_id, receipt, product, amount, credited_at) "
            "SELECT ?1, ?2, ?3, ?4, ?5 WHERE NOT EXISTS (SELECT 1 FROM receipts WHERE receipt = ?2)");
        if (!s) {
            fail();
            return ReceiptResult::Error;
        }
        sqlite3_bind_int64(s, 1, accountId);
        bindText(s, 2, receipt);
        bindText(s, 3, product);
        sqlite3_bind_int64(s, 4, amount);
        sqlite3_bind_int64(s, 5, now);
        if (sqlite3_step(s) != SQLITE_DONE) {
            fail();
            return ReceiptResult::Error;
        }
        return sqlite3_changes(c_->db()) == 1 ? ReceiptResult::Added : ReceiptResult::Duplicate;
    }

    // Choosing and marking the receipt is one statement, so no other claim can come between them.
    // Receipts credited at 100, 100 and 90 go in the order 90, then the two at 100 by rowid. When
    // none is left the result is false but failed_ stays unset, so the caller can still commit.
    bool claimReceipt(int64_t accountId, const std::string& product, const std::string& claim) override {
        sqlite3_stmt* s = c_->statement(
            "UPDATE receipts SET claimed_by = ?3 WHERE rowid = (SELECT rowid FROM receipts WHERE account_id "
            "= ?1 "
            "AND product = ?2 AND claimed_by = '' ORDER BY credited_at, rowid LIMIT 1)");
        if (!s) return fail();
        sqlite3_bind_int64(s, 1, accountId);
        bindText(s, 2, product);
        bindText(s, 3, claim);
        if (sqlite3_step(s) != SQLITE_DONE) return fail();
        return sqlite3_changes(c_->db()) == 1;
    }

    // The line shares the fate of the transaction: it is kept or dropped together with a balance
    // change saved in the same one.
    bool addLedger(int64_t accountId, const LedgerLine& l, int64_t now) override {
        sqlite3_stmt* s = c_->statement(
            "INSERT INTO ledger (account_id, at, pt, diamond, gold, soul, cookie) VALUES (?1, ?2, ?3, ?4, "
            "?5, ?6, ?7)");
        if (!s) return fail();
        sqlite3_bind_int64(s, 1, accountId);
        sqlite3_bind_int64(s, 2, now);
        bindText(s, 3, l.pt);
        sqlite3_bind_int64(s, 4, l.diamond);
        sqlite3_bind_int64(s, 5, l.gold);
        sqlite3_bind_int64(s, 6, l.soul);
        sqlite3_bind_int64(s, 7, l.cookie);
        return sqlite3_step(s) == SQLITE_DONE || fail();
    }

    bool failed() const override { return failed_; }

    bool commit() override {
        if (!write_) return !failed_;  // nothing was begun, nothing to commit
        if (!open_ || failed_) return false;
        if (!c_->exec("COMMIT")) return fail();
        open_ = false;
        if (writer_.owns_lock()) writer_.unlock();
        return true;
    }

  private:
    bool fail() {
        failed_ = true;
        return false;
    }

    static void bindAccount(sqlite3_stmt* s, const Account& a) {
        int i = 0;
        for (const AccountColumn& c : accountColumns()) {
            ++i;
            switch (c.type) {
                case AccountColumn::Type::KeyText:
                    if ((a.*c.text).empty()) {
                        sqlite3_bind_null(s, i);
                        break;
                    }
                    [[fallthrough]];
                case AccountColumn::Type::Text:
                    bindText(s, i, a.*c.text);
                    break;
                case AccountColumn::Type::Integer:
                    sqlite3_bind_int64(s, i, a.*c.integer);
                    break;
                case AccountColumn::Type::Flag:
                    sqlite3_bind_int(s, i, (a.*c.flag) ? 1 : 0);
                    break;
            }
        }
    }

    // Column 0 is the row id, the table's columns follow in order.
    static void loadAccount(sqlite3_stmt* s, Account* a) {
        a->id = sqlite3_column_int64(s, 0);
        int i = 0;
        for (const AccountColumn& c : accountColumns()) {
            ++i;
            switch (c.type) {
                case AccountColumn::Type::KeyText:
                case AccountColumn::Type::Text:
                    a->*c.text = columnText(s, i);
                    break;
                case AccountColumn::Type::Integer:
                    a->*c.integer = sqlite3_column_int64(s, i);
                    break;
                case AccountColumn::Type::Flag:
                    a->*c.flag = sqlite3_column_int(s, i) != 0;
                    break;
            }
        }
    }

    // One statement reads the account and all its entries (one row per entry, or one row with no entry),
    // so the two always come from one snapshot, even outside a transaction.
    bool findBy(const char* sql, const std::string& key, Account* out) {
        sqlite3_stmt* s = c_->statement(sql);
        if (!s) return fail();
        bindText(s, 1, key);
        int rc = sqlite3_step(s);
        if (rc == SQLITE_DONE) return false;
        if (rc != SQLITE_ROW) return fail();
        Account a;
        loadAccount(s, &a);
        const int entry = static_cast<int>(accountColumns().size()) + 1;
        for (; rc == SQLITE_ROW; rc = sqlite3_step(s)) {
            if (sqlite3_column_type(s, entry) == SQLITE_NULL) continue;  // an account without entries
            a.loadEntry(columnText(s, entry), columnText(s, entry + 1),
                        {sqlite3_column_int64(s, entry + 2), columnText(s, entry + 3)});
        }
        sqlite3_reset(s);
        if (rc != SQLITE_DONE) return fail();
        a.clearDirty();
        *out = std::move(a);
        return true;
    }

    // A marked entry that find no longer returns was removed, so its row is deleted; any other is
    // inserted or, if its key exists, overwritten. The marks are cleared only after the last
    // write, so a failure leaves them in place.
    bool writeEntries(Account* a) {
        for (const auto& [kind, key] : a->dirtyEntries()) {
            const Entry* value = a->find(kind, key);
            sqlite3_stmt* s =
                value ? c_->statement(
                            "INSERT INTO account_entries (account_id, kind, key, ival, sval) "
                            "VALUES (?1, ?2, ?3, ?4, ?5) ON CONFLICT (account_id, kind, key) "
                            "DO UPDATE SET ival = excluded.ival, sval = excluded.sval")
                      : c_->statement(
                            "DELETE FROM account_entries WHERE account_id = ?1 AND kind = ?2 AND key = ?3");
            if (!s) return fail();
            sqlite3_bind_int64(s, 1, a->id);
            bindText(s, 2, kind);
            bindText(s, 3, key);
            if (value) {
                sqlite3_bind_int64(s, 4, value->ival);
                bindText(s, 5, value->sval);
            }
            if (sqlite3_step(s) != SQLITE_DONE) return fail();
        }
        a->clearDirty();
        return true;
    }

    SqliteStorage* owner_;
    std::unique_lock<std::mutex> writer_;
    std::unique_ptr<SqliteConnection> c_;
    bool write_;
    bool open_ = false;
    bool failed_ = false;
};

SqliteStorage::SqliteStorage() = default;
SqliteStorage::~SqliteStorage() = default;

bool SqliteStorage::open(const std::string& path, std::string* error) {
    path_ = path;
    // A database is made only where none exists: an empty or unreadable file is somebody's data gone
    // wrong, and starting empty over it would hide every account.
    struct stat st {};
    const bool exists = ::stat(path.c_str(), &st) == 0;
    struct stat link {};
    if (!exists && ::lstat(path.c_str(), &link) == 0) {
        // A link to nothing: a database made at its target would be served as if it were this one.
        *error = "the database " + path + " is a symbolic link to a file that does not exist";
        return false;
    }
    if (exists && st.st_size == 0) {
        *error = "the database " + path + " is an empty file; move it away to start a new database";
        return false;
    }
    if (exists && ::access(path.c_str(), R_OK | W_OK) != 0) {
        *error = "the database " + path + " is read-only; the server needs to write it";
        return false;
    }
    auto c = std::make_unique<SqliteConnection>();
    if (!c->open(path, error, !exists)) {
        *error = "the database " + path + " cannot be opened: " + *error;
        return false;
    }
    if (exists && !checkExisting(c.get(), error)) return false;
    if (exists && !holdsOnlyOurTables(c.get(), path, error)) return false;
    if (!c->exec("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)")) {
        *error = sqlite3_errmsg(c->db());
        return false;
    }
    // Each migration and its version mark commit together, or not at all. The version is read inside the
    // write lock, so a second server process starting on the same file at the same time waits and then
    // finds the schema up to date.
    const MigrationList& steps = *migrations_;
    for (;;) {
        if (!c->exec("BEGIN IMMEDIATE")) {
            *error =
                "the database " + path + " cannot be locked for its migrations: " + sqlite3_errmsg(c->db());
            return false;
        }
        sqlite3_stmt* read = c->statement("SELECT MAX(version) FROM schema_version");
        if (!read || sqlite3_step(read) != SQLITE_ROW) {
            *error = "the database " + path +
                     " is damaged: its schema version cannot be read: " + sqlite3_errmsg(c->db());
            c->exec("ROLLBACK");
            return false;
        }
        const int version = sqlite3_column_int(read, 0);
        sqlite3_reset(read);
        *error = newerSchemaError("the database " + path, version, steps.size());
        if (!error->empty()) {
            c->exec("ROLLBACK");
            return false;
        }
        if (version == static_cast<int>(steps.size())) {
            c->exec("COMMIT");
            break;
        }
        bool ok = c->exec(steps[static_cast<size_t>(version)]);
        sqlite3_stmt* mark = ok ? c->statement("INSERT INTO schema_version (version) VALUES (?1)") : nullptr;
        if (mark) {
            sqlite3_bind_int(mark, 1, version + 1);
            ok = sqlite3_step(mark) == SQLITE_DONE;
            sqlite3_reset(mark);
        }
        ok = ok && mark && c->exec("COMMIT");
        if (!ok) {
            *error = std::string("migration ") + std::to_string(version + 1) + ": " + sqlite3_errmsg(c->db());
            c->exec("ROLLBACK");
            return false;
        }
    }
    release(std::move(c));
    return true;
}

bool SqliteStorage::checkExisting(SqliteConnection* c, std::string* error) {
    const std::string where = "the database " + path_;
    sqlite3* db = c->db();
    // quick_check reads every page; its first line is "ok" or the first fault it found.
    sqlite3_stmt* check = nullptr;
    std::string verdict;
    if (sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check, nullptr) == SQLITE_OK &&
        sqlite3_step(check) == SQLITE_ROW)
        verdict = columnText(check, 0);
    else
        verdict = sqlite3_errmsg(db);
    // sqlite3_finalize accepts the null that a failed prepare leaves. verdict holds its own copy
    // of the text by now.
    sqlite3_finalize(check);
    if (verdict != "ok") {
        for (char& c : verdict)
            if (c == '\n' || c == '\r') c = ' ';  // one line on the console
        *error = where + " is damaged (" + verdict + "); restore it from a copy or move it away";
        return false;
    }
    // SQLite can fall back to a read-only handle without failing the open, so the flags given
    // there do not settle this.
    if (sqlite3_db_readonly(db, "main") == 1) {
        *error = where + " is read-only; the server needs to write it";
        return false;
    }
    // A write that reaches the file: the file, its folder (WAL and shared-memory files) and the disk must
    // all take one, or every later request would fail.
    int userVersion = 0;
    sqlite3_stmt* read = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &read, nullptr) == SQLITE_OK &&
        sqlite3_step(read) == SQLITE_ROW)
        userVersion = sqlite3_column_int(read, 0);
    sqlite3_finalize(read);
    const std::string probe = "PRAGMA user_version=" + std::to_string(userVersion);
    if (!c->exec("BEGIN IMMEDIATE") || !c->exec(probe.c_str()) || !c->exec("COMMIT")) {
        *error = where + " cannot be written (" + sqlite3_errmsg(db) + ")";
        c->exec("ROLLBACK");
        return false;
    }
    return true;
}

// True when the file is empty of tables or is this server's (it carries our schema version table, whose
// migrations made the rest); another program's database is never given our schema and served.
bool SqliteStorage::holdsOnlyOurTables(SqliteConnection* c, const std::string& path, std::string* error) {
    sqlite3_stmt* list =
        c->statement("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'");
    if (!list) {
        *error = "the database " + path + " cannot be read: " + sqlite3_errmsg(c->db());
        return false;
    }
    bool versioned = false;
    std::string foreign;
    while (sqlite3_step(list) == SQLITE_ROW) {
        const char* text = reinterpret_cast<const char*>(sqlite3_column_text(list, 0));
        const std::string name = text ? text : "";
        if (name == "schema_version")
            versioned = true;
        else if (foreign.empty())
            foreign = name;
    }
    sqlite3_reset(list);
    if (!foreign.empty() && !versioned) {
        *error = "the database " + path + " holds tables that are not this server's (\"" +
                 foreign.substr(0, 64) + "\", and no schema version); give the server a database of its own";
        return false;
    }
    return true;
}

// Null when no connection can be opened, which makes the transaction failed from the start. The
// pool has no upper limit and grows to the largest number of connections in use at once.
std::unique_ptr<SqliteConnection> SqliteStorage::acquire() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!idle_.empty()) {
            auto c = std::move(idle_.back());
            idle_.pop_back();
            return c;
        }
    }
    // Opened outside the lock, so a slow open does not hold up others. Without the create flag a
    // file that has vanished is an error and not a new, empty database.
    auto c = std::make_unique<SqliteConnection>();
    if (!c->open(path_, nullptr)) return nullptr;
    return c;
}

// The connection must have no open transaction, as its next user begins one.
void SqliteStorage::release(std::unique_ptr<SqliteConnection> connection) {
    std::lock_guard<std::mutex> lock(mutex_);
    idle_.push_back(std::move(connection));
}

std::unique_ptr<StorageTransaction> SqliteStorage::begin(bool write) {
    return std::make_unique<SqliteTransaction>(this, acquire(), write);
}

// Returns 0 when no connection can be had or no version is recorded.
int SqliteStorage::schemaVersion() {
    auto c = acquire();
    if (!c) return 0;
    int version = 0;
    if (sqlite3_stmt* s = c->statement("SELECT MAX(version) FROM schema_version")) {
        if (sqlite3_step(s) == SQLITE_ROW) version = sqlite3_column_int(s, 0);
        sqlite3_reset(s);
    }
    release(std::move(c));
    return version;
}

}  // namespace devserver
