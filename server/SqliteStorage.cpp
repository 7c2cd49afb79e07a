#include "server/SqliteStorage.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <map>

namespace devserver {
namespace {

constexpr const char* kAccountColumns =
    "user_id, private_key_hash, public_key, fb_user_name, is_guest, is_sandbox, diamond, gold, soul, cookie, "
    "cookie_last_used_at, exp, fruit_level, tutorial_step, migrated, selected_char, game_msg, "
    "mission_clear_date, today_reward_date, latest_gacha_creature, top_score, top_floor, score_week, "
    "rewarded_level, play_day, plays_today, draws, game_tickets, created_at";
constexpr int kAccountColumnCount = 29;

}  // namespace

const std::vector<const char*>& SqliteStorage::migrations() {
    static const std::vector<const char*> list = {
        // 1: accounts, their keyed entries, store receipts and the balance ledger.
        "CREATE TABLE accounts ("
        " id INTEGER PRIMARY KEY,"
        " user_id TEXT NOT NULL UNIQUE,"
        " private_key_hash TEXT UNIQUE,"
        " public_key TEXT NOT NULL DEFAULT '',"
        " fb_user_name TEXT NOT NULL DEFAULT '',"
        " is_guest INTEGER NOT NULL DEFAULT 0,"
        " is_sandbox INTEGER NOT NULL DEFAULT 0,"
        " diamond INTEGER NOT NULL DEFAULT 0 CHECK (diamond >= 0),"
        " gold INTEGER NOT NULL DEFAULT 0 CHECK (gold >= 0),"
        " soul INTEGER NOT NULL DEFAULT 0 CHECK (soul >= 0),"
        " cookie INTEGER NOT NULL DEFAULT 0 CHECK (cookie >= 0),"
        " cookie_last_used_at INTEGER NOT NULL DEFAULT 0,"
        " exp INTEGER NOT NULL DEFAULT 0 CHECK (exp >= 0),"
        " fruit_level INTEGER NOT NULL DEFAULT 1,"
        " tutorial_step INTEGER NOT NULL DEFAULT 0,"
        " migrated INTEGER NOT NULL DEFAULT 0,"
        " selected_char TEXT NOT NULL DEFAULT '',"
        " game_msg TEXT NOT NULL DEFAULT '',"
        " mission_clear_date TEXT NOT NULL DEFAULT '',"
        " today_reward_date TEXT NOT NULL DEFAULT '',"
        " latest_gacha_creature TEXT NOT NULL DEFAULT '',"
        " top_score INTEGER NOT NULL DEFAULT 0,"
        " top_floor INTEGER NOT NULL DEFAULT 0,"
        " score_week INTEGER NOT NULL DEFAULT 0,"
        " rewarded_level INTEGER NOT NULL DEFAULT 1,"
        " play_day TEXT NOT NULL DEFAULT '',"
        " plays_today INTEGER NOT NULL DEFAULT 0,"
        " draws INTEGER NOT NULL DEFAULT 0,"
        " game_tickets INTEGER NOT NULL DEFAULT 0,"
        " created_at INTEGER NOT NULL DEFAULT 0);"
        "CREATE TABLE account_entries ("
        " account_id INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,"
        " kind TEXT NOT NULL, key TEXT NOT NULL,"
        " ival INTEGER NOT NULL DEFAULT 0, sval TEXT NOT NULL DEFAULT '',"
        " PRIMARY KEY (account_id, kind, key)) WITHOUT ROWID;"
        "CREATE TABLE receipts ("
        " account_id INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,"
        " receipt TEXT NOT NULL, product TEXT NOT NULL, amount INTEGER NOT NULL,"
        " credited_at INTEGER NOT NULL, claimed_by TEXT NOT NULL DEFAULT '',"
        " PRIMARY KEY (account_id, receipt));"
        "CREATE TABLE ledger ("
        " id INTEGER PRIMARY KEY,"
        " account_id INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,"
        " at INTEGER NOT NULL, pt TEXT NOT NULL,"
        " diamond INTEGER NOT NULL, gold INTEGER NOT NULL, soul INTEGER NOT NULL, cookie INTEGER NOT NULL);"
        "CREATE INDEX ledger_account ON ledger(account_id);",
        // 2: a store order is credited once whichever account shows it, so receipts are found by order.
        "CREATE INDEX receipts_by_receipt ON receipts(receipt);",
    };
    return list;
}

// One open database handle with its prepared statements.
class SqliteConnection {
  public:
    ~SqliteConnection() {
        for (auto& s : statements_) sqlite3_finalize(s.second);
        if (db_) sqlite3_close(db_);
    }
    bool open(const std::string& path, std::string* error, bool create = false) {
        int rc = sqlite3_open_v2(
            path.c_str(), &db_,
            SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0) | SQLITE_OPEN_NOMUTEX, nullptr);
        if (rc != SQLITE_OK) {
            if (error) *error = db_ ? sqlite3_errmsg(db_) : "cannot open the database";
            return false;
        }
        sqlite3_busy_timeout(db_, 10000);
        for (const char* pragma :
             {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=NORMAL", "PRAGMA foreign_keys=ON"}) {
            if (sqlite3_exec(db_, pragma, nullptr, nullptr, nullptr) != SQLITE_OK) {
                if (error) *error = sqlite3_errmsg(db_);
                return false;
            }
        }
        return true;
    }
    bool exec(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }
    /// The statement for `sql`, prepared on first use and reset for binding.
    sqlite3_stmt* statement(const char* sql) {
        auto it = statements_.find(sql);
        if (it != statements_.end()) {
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

void bindText(sqlite3_stmt* s, int i, const std::string& v) {
    sqlite3_bind_text(s, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
}
std::string columnText(sqlite3_stmt* s, int i) {
    const unsigned char* t = sqlite3_column_text(s, i);
    return t ? std::string(reinterpret_cast<const char*>(t), static_cast<size_t>(sqlite3_column_bytes(s, i)))
             : std::string();
}

}  // namespace

class SqliteTransaction : public StorageTransaction {
  public:
    SqliteTransaction(SqliteStorage* owner, std::unique_ptr<SqliteConnection> c, bool write)
        : owner_(owner), c_(std::move(c)) {
        if (write) writer_ = std::unique_lock<std::mutex>(owner->writer_);
        failed_ = !c_ || !c_->exec(write ? "BEGIN IMMEDIATE" : "BEGIN");
        open_ = !failed_;
    }
    ~SqliteTransaction() override {
        if (open_) c_->exec("ROLLBACK");
        if (c_) owner_->release(std::move(c_));
    }  // the writer lock goes last, after the transaction ended

    bool findByPrivateKeyHash(const std::string& hash, Account* out) override {
        return findBy(
            "SELECT id, user_id, private_key_hash, public_key, fb_user_name, is_guest, is_sandbox, "
            "diamond, gold, soul, cookie, cookie_last_used_at, exp, fruit_level, tutorial_step, "
            "migrated, selected_char, game_msg, mission_clear_date, today_reward_date, "
            "latest_gacha_creature, top_score, top_floor, score_week, rewarded_level, play_day, "
            "plays_today, draws, game_tickets, created_at FROM accounts WHERE private_key_hash = ?1",
            hash, out);
    }
    bool findByUserId(const std::string& userId, Account* out) override {
        return findBy(
            "SELECT id, user_id, private_key_hash, public_key, fb_user_name, is_guest, is_sandbox, "
            "diamond, gold, soul, cookie, cookie_last_used_at, exp, fruit_level, tutorial_step, "
            "migrated, selected_char, game_msg, mission_clear_date, today_reward_date, "
            "latest_gacha_creature, top_score, top_floor, score_week, rewarded_level, play_day, "
            "plays_today, draws, game_tickets, created_at FROM accounts WHERE user_id = ?1",
            userId, out);
    }

    bool insertAccount(Account* a) override {
        static const std::string sql =
            std::string("INSERT INTO accounts (") + kAccountColumns +
            ") VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, "
            "?15, ?16, ?17, ?18, ?19, ?20, ?21, ?22, ?23, ?24, ?25, ?26, ?27, ?28, ?29)";
        sqlite3_stmt* s = c_->statement(sql.c_str());
        if (!s) return fail();
        bindAccount(s, *a);
        if (sqlite3_step(s) != SQLITE_DONE) return fail();
        a->id = sqlite3_last_insert_rowid(c_->db());
        a->markAllDirty();
        return writeEntries(a);
    }

    bool saveAccount(Account* a) override {
        static const std::string sql =
            "UPDATE accounts SET user_id = ?1, private_key_hash = ?2, public_key = ?3, fb_user_name = ?4, "
            "is_guest = ?5, is_sandbox = ?6, diamond = ?7, gold = ?8, soul = ?9, cookie = ?10, "
            "cookie_last_used_at = ?11, exp = ?12, fruit_level = ?13, tutorial_step = ?14, migrated = ?15, "
            "selected_char = ?16, game_msg = ?17, mission_clear_date = ?18, today_reward_date = ?19, "
            "latest_gacha_creature = ?20, top_score = ?21, top_floor = ?22, score_week = ?23, "
            "rewarded_level = ?24, play_day = ?25, plays_today = ?26, draws = ?27, game_tickets = ?28, "
            "created_at = ?29 WHERE id = ?30";
        sqlite3_stmt* s = c_->statement(sql.c_str());
        if (!s) return fail();
        bindAccount(s, *a);
        sqlite3_bind_int64(s, kAccountColumnCount + 1, a->id);
        if (sqlite3_step(s) != SQLITE_DONE || sqlite3_changes(c_->db()) != 1) return fail();
        return writeEntries(a);
    }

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
        if (!s) return fail(), ReceiptResult::Error;
        sqlite3_bind_int64(s, 1, accountId);
        bindText(s, 2, receipt);
        bindText(s, 3, product);
        sqlite3_bind_int64(s, 4, amount);
        sqlite3_bind_int64(s, 5, now);
        if (sqlite3_step(s) != SQLITE_DONE) return fail(), ReceiptResult::Error;
        return sqlite3_changes(c_->db()) == 1 ? ReceiptResult::Added : ReceiptResult::Duplicate;
    }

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
        bindText(s, 1, a.userId);
        if (a.privateKeyHash.empty())
            sqlite3_bind_null(s, 2);
        else
            bindText(s, 2, a.privateKeyHash);
        bindText(s, 3, a.publicKey);
        bindText(s, 4, a.fbUserName);
        sqlite3_bind_int(s, 5, a.guest ? 1 : 0);
        sqlite3_bind_int(s, 6, a.sandbox ? 1 : 0);
        const int64_t ints[] = {a.diamond, a.gold,       a.soul,         a.cookie,  a.cookieLastUsedAt,
                                a.exp,     a.fruitLevel, a.tutorialStep, a.migrated};
        for (int i = 0; i < 9; ++i) sqlite3_bind_int64(s, 7 + i, ints[i]);
        bindText(s, 16, a.selectedChar);
        bindText(s, 17, a.gameMsg);
        bindText(s, 18, a.missionClearDate);
        bindText(s, 19, a.todayRewardDate);
        bindText(s, 20, a.latestGachaCreature);
        sqlite3_bind_int64(s, 21, a.topScore);
        sqlite3_bind_int64(s, 22, a.topFloor);
        sqlite3_bind_int64(s, 23, a.scoreWeek);
        sqlite3_bind_int64(s, 24, a.rewardedLevel);
        bindText(s, 25, a.playDay);
        sqlite3_bind_int64(s, 26, a.playsToday);
        sqlite3_bind_int64(s, 27, a.draws);
        sqlite3_bind_int64(s, 28, a.gameTickets);
        sqlite3_bind_int64(s, 29, a.createdAt);
    }

    bool findBy(const char* sql, const std::string& key, Account* out) {
        sqlite3_stmt* s = c_->statement(sql);
        if (!s) return fail();
        bindText(s, 1, key);
        int rc = sqlite3_step(s);
        if (rc == SQLITE_DONE) return false;
        if (rc != SQLITE_ROW) return fail();
        Account a;
        a.id = sqlite3_column_int64(s, 0);
        a.userId = columnText(s, 1);
        a.privateKeyHash = columnText(s, 2);
        a.publicKey = columnText(s, 3);
        a.fbUserName = columnText(s, 4);
        a.guest = sqlite3_column_int(s, 5) != 0;
        a.sandbox = sqlite3_column_int(s, 6) != 0;
        int64_t* ints[] = {&a.diamond, &a.gold,       &a.soul,         &a.cookie,  &a.cookieLastUsedAt,
                           &a.exp,     &a.fruitLevel, &a.tutorialStep, &a.migrated};
        for (int i = 0; i < 9; ++i) *ints[i] = sqlite3_column_int64(s, 7 + i);
        a.selectedChar = columnText(s, 16);
        a.gameMsg = columnText(s, 17);
        a.missionClearDate = columnText(s, 18);
        a.todayRewardDate = columnText(s, 19);
        a.latestGachaCreature = columnText(s, 20);
        a.topScore = sqlite3_column_int64(s, 21);
        a.topFloor = sqlite3_column_int64(s, 22);
        a.scoreWeek = sqlite3_column_int64(s, 23);
        a.rewardedLevel = sqlite3_column_int64(s, 24);
        a.playDay = columnText(s, 25);
        a.playsToday = sqlite3_column_int64(s, 26);
        a.draws = sqlite3_column_int64(s, 27);
        a.gameTickets = sqlite3_column_int64(s, 28);
        a.createdAt = sqlite3_column_int64(s, 29);
        sqlite3_reset(s);

        sqlite3_stmt* e =
            c_->statement("SELECT kind, key, ival, sval FROM account_entries WHERE account_id = ?1");
        if (!e) return fail();
        sqlite3_bind_int64(e, 1, a.id);
        while ((rc = sqlite3_step(e)) == SQLITE_ROW)
            a.loadEntry(columnText(e, 0), columnText(e, 1), {sqlite3_column_int64(e, 2), columnText(e, 3)});
        if (rc != SQLITE_DONE) return fail();
        sqlite3_reset(e);
        a.clearDirty();
        *out = std::move(a);
        return true;
    }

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
    if (!c->exec("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)")) {
        *error = sqlite3_errmsg(c->db());
        return false;
    }
    int version = 0;
    sqlite3_stmt* read = c->statement("SELECT MAX(version) FROM schema_version");
    if (!read || sqlite3_step(read) != SQLITE_ROW) {
        *error = "the database " + path +
                 " is damaged: its schema version cannot be read: " + sqlite3_errmsg(c->db());
        return false;
    }
    version = sqlite3_column_int(read, 0);
    sqlite3_reset(read);
    const auto& steps = migrations();
    for (size_t i = static_cast<size_t>(version); i < steps.size(); ++i) {
        // Each migration and its version mark commit together, or not at all.
        bool ok = c->exec("BEGIN IMMEDIATE") && c->exec(steps[i]);
        sqlite3_stmt* mark = ok ? c->statement("INSERT INTO schema_version (version) VALUES (?1)") : nullptr;
        if (mark) {
            sqlite3_bind_int(mark, 1, static_cast<int>(i + 1));
            ok = sqlite3_step(mark) == SQLITE_DONE;
            sqlite3_reset(mark);
        }
        ok = ok && mark && c->exec("COMMIT");
        if (!ok) {
            *error = std::string("migration ") + std::to_string(i + 1) + ": " + sqlite3_errmsg(c->db());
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
    sqlite3_finalize(check);
    if (verdict != "ok") {
        for (char& c : verdict)
            if (c == '\n' || c == '\r') c = ' ';  // one line on the console
        *error = where + " is damaged (" + verdict + "); restore it from a copy or move it away";
        return false;
    }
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

std::unique_ptr<SqliteConnection> SqliteStorage::acquire() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!idle_.empty()) {
            auto c = std::move(idle_.back());
            idle_.pop_back();
            return c;
        }
    }
    auto c = std::make_unique<SqliteConnection>();
    if (!c->open(path_, nullptr)) return nullptr;
    return c;
}

void SqliteStorage::release(std::unique_ptr<SqliteConnection> connection) {
    std::lock_guard<std::mutex> lock(mutex_);
    idle_.push_back(std::move(connection));
}

std::unique_ptr<StorageTransaction> SqliteStorage::begin(bool write) {
    return std::make_unique<SqliteTransaction>(this, acquire(), write);
}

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
