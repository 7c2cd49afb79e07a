#include "server/PostgresStorage.h"

#include <libpq-fe.h>

#include <atomic>
#include <cstdio>
#include <ctime>
#include <cstdlib>
#include <cstring>
#include <map>

#include "server/AccountColumns.h"

namespace devserver {
namespace {

// Any fixed number: the key of the advisory lock that lets one starting process migrate at a time.
constexpr long long kMigrationLock = 0x6263636c696d62;  // "bcclimb"

constexpr const char* kDeadlock = "40P01";
constexpr const char* kSerialization = "40001";
constexpr const char* kUniqueViolation = "23505";

// Owns one result; PQclear on every path.
struct PgResult {
    PGresult* r = nullptr;
    explicit PgResult(PGresult* result) : r(result) {}
    ~PgResult() {
        if (r) PQclear(r);
    }
    PgResult(const PgResult&) = delete;
    PgResult& operator=(const PgResult&) = delete;
    ExecStatusType status() const { return r ? PQresultStatus(r) : PGRES_FATAL_ERROR; }
    bool ok() const { return status() == PGRES_COMMAND_OK || status() == PGRES_TUPLES_OK; }
    int rows() const { return r ? PQntuples(r) : 0; }
    int changed() const { return r ? std::atoi(PQcmdTuples(r)) : 0; }
    bool null(int row, int col) const { return PQgetisnull(r, row, col) != 0; }
    std::string text(int row, int col) const {
        return std::string(PQgetvalue(r, row, col), static_cast<size_t>(PQgetlength(r, row, col)));
    }
    int64_t integer(int row, int col) const { return std::strtoll(PQgetvalue(r, row, col), nullptr, 10); }
    std::string sqlState() const {
        const char* state = r ? PQresultErrorField(r, PG_DIAG_SQLSTATE) : nullptr;
        return state ? state : "";
    }
};

// Bound parameters in text form; a null entry is SQL NULL.
class Params {
  public:
    Params& text(const std::string& v) {
        values_.push_back(v);
        nulls_.push_back(false);
        return *this;
    }
    Params& integer(int64_t v) { return text(std::to_string(v)); }
    Params& null() {
        values_.emplace_back();
        nulls_.push_back(true);
        return *this;
    }
    int size() const { return static_cast<int>(values_.size()); }
    // Pointers are taken only once every value is in place.
    const std::vector<const char*>& pointers() {
        pointers_.clear();
        for (size_t i = 0; i < values_.size(); ++i)
            pointers_.push_back(nulls_[i] ? nullptr : values_[i].c_str());
        return pointers_;
    }

  private:
    std::vector<std::string> values_;
    std::vector<bool> nulls_;
    std::vector<const char*> pointers_;
};

void ignoreNotice(void*, const char*) {}

std::string oneLine(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    for (char& c : text)
        if (c == '\n' || c == '\r') c = ' ';
    return text;
}

}  // namespace

// One connection with the statements it has prepared.
class PostgresConnection {
  public:
    ~PostgresConnection() {
        if (conn_) PQfinish(conn_);
    }
    bool open(const std::string& url, std::string* error) {
        conn_ = PQconnectdb(url.c_str());
        if (!conn_ || PQstatus(conn_) != CONNECTION_OK) {
            if (error) *error = conn_ ? oneLine(PQerrorMessage(conn_)) : "out of memory";
            return false;
        }
        PQsetNoticeProcessor(conn_, ignoreNotice, nullptr);
        return true;
    }
    bool healthy() const { return conn_ && PQstatus(conn_) == CONNECTION_OK; }
    /// A statement without parameters (transaction control, migrations).
    PGresult* exec(const char* sql) { return PQexec(conn_, sql); }
    /// Runs the statement `sql` (a string that lives for the program), prepared on its first use here.
    PGresult* run(const std::string& sql, Params& params) {
        auto it = prepared_.find(&sql);
        if (it == prepared_.end()) {
            const std::string name = "s" + std::to_string(prepared_.size());
            PgResult made(PQprepare(conn_, name.c_str(), sql.c_str(), params.size(), nullptr));
            if (!made.ok()) return made.r ? std::exchange(made.r, nullptr) : nullptr;
            it = prepared_.emplace(&sql, name).first;
        }
        const auto& values = params.pointers();
        return PQexecPrepared(conn_, it->second.c_str(), params.size(), values.data(), nullptr, nullptr, 0);
    }
    std::string lastError() const { return conn_ ? oneLine(PQerrorMessage(conn_)) : std::string(); }

  private:
    PGconn* conn_ = nullptr;
    std::map<const std::string*, std::string> prepared_;  // keyed by the statement text's address
};

namespace {

const std::string& selectSql(const char* key) {
    // The account and all its entries in one statement: one round trip, one snapshot.
    auto build = [](const char* key) {
        return "SELECT id, " + accountColumnList() +
               ", e.kind, e.key, e.ival, e.sval FROM accounts a LEFT JOIN account_entries e ON "
               "e.account_id = a.id WHERE a." +
               key + " = $1";
    };
    static const std::string byHash = build("private_key_hash");
    static const std::string byUser = build("user_id");
    return std::strcmp(key, "user_id") == 0 ? byUser : byHash;
}

// Locks the account row before anything of it is read. Under READ COMMITTED each statement reads a
// snapshot of its own start: the read that follows the granted lock sees every entry the transaction
// ahead of it wrote, where a locking join would keep the entries it read before it waited.
const std::string& lockSql(const char* key) {
    auto build = [](const char* key) {
        return std::string("SELECT id FROM accounts WHERE ") + key + " = $1 FOR UPDATE";
    };
    static const std::string byHash = build("private_key_hash");
    static const std::string byUser = build("user_id");
    return std::strcmp(key, "user_id") == 0 ? byUser : byHash;
}

const std::string kInsertAccount = accountInsertSql('$', " RETURNING id");
const std::string kUpdateAccount = accountUpdateSql('$');
const std::string kDeleteAccount = "DELETE FROM accounts WHERE id = $1";
const std::string kUpsertEntry =
    "INSERT INTO account_entries (account_id, kind, key, ival, sval) VALUES ($1, $2, $3, $4, $5) "
    "ON CONFLICT (account_id, kind, key) DO UPDATE SET ival = excluded.ival, sval = excluded.sval";
const std::string kDeleteEntry =
    "DELETE FROM account_entries WHERE account_id = $1 AND kind = $2 AND key = $3";
// A store order is credited once whichever account shows it. Two servers crediting the same order at
// once meet at the lock (held to the end of the transaction); the later one's insert then sees the
// earlier one's row.
const std::string kLockReceipt = "SELECT pg_advisory_xact_lock(hashtext($1))";
const std::string kAddReceipt =
    "INSERT INTO receipts (account_id, receipt, product, amount, credited_at) "
    "SELECT $1::bigint, $2::text, $3::text, $4::bigint, $5::bigint "
    "WHERE NOT EXISTS (SELECT 1 FROM receipts WHERE receipt = $2::text) "
    "ON CONFLICT (account_id, receipt) DO NOTHING";
const std::string kClaimReceipt =
    "UPDATE receipts SET claimed_by = $3 WHERE account_id = $1 AND receipt = (SELECT receipt FROM receipts "
    "WHERE account_id = $1 AND product = $2 AND claimed_by = '' ORDER BY credited_at, seq LIMIT 1)";
const std::string kAddLedger =
    "INSERT INTO ledger (account_id, at, pt, diamond, gold, soul, cookie) VALUES ($1, $2, $3, $4, $5, $6, "
    "$7)";

void bindAccount(Params& p, const Account& a) {
    for (const AccountColumn& c : accountColumns()) {
        switch (c.type) {
            case AccountColumn::Type::KeyText:
                if ((a.*c.text).empty()) {
                    p.null();
                    break;
                }
                [[fallthrough]];
            case AccountColumn::Type::Text:
                p.text(a.*c.text);
                break;
            case AccountColumn::Type::Integer:
                p.integer(a.*c.integer);
                break;
            case AccountColumn::Type::Flag:
                p.integer((a.*c.flag) ? 1 : 0);
                break;
        }
    }
}

}  // namespace

class PostgresTransaction : public StorageTransaction {
  public:
    PostgresTransaction(PostgresStorage* owner, std::unique_ptr<PostgresConnection> c, bool write)
        : owner_(owner), c_(std::move(c)), write_(write) {
        failed_ = !c_;
        if (!failed_ && write_) {
            PgResult begun(c_->exec("BEGIN"));
            failed_ = !check(begun);
            open_ = !failed_;
        }
    }
    ~PostgresTransaction() override {
        if (open_ && c_->healthy()) PgResult(c_->exec("ROLLBACK"));
        if (c_) owner_->release(std::move(c_));
    }

    bool findByPrivateKeyHash(const std::string& hash, Account* out) override {
        return findBy("private_key_hash", hash, out);
    }
    bool findByUserId(const std::string& userId, Account* out) override {
        return findBy("user_id", userId, out);
    }

    bool insertAccount(Account* a) override {
        if (!usable()) return false;
        Params p;
        bindAccount(p, *a);
        PgResult r(c_->run(kInsertAccount, p));
        if (!check(r) || r.rows() != 1) return fail();
        a->id = r.integer(0, 0);
        a->markAllDirty();
        return writeEntries(a);
    }

    bool saveAccount(Account* a) override {
        if (!usable()) return false;
        Params p;
        bindAccount(p, *a);
        p.integer(a->id);
        PgResult r(c_->run(kUpdateAccount, p));
        if (!check(r) || r.changed() != 1) return fail();
        return writeEntries(a);
    }

    bool deleteAccount(int64_t accountId) override {
        if (!usable()) return false;
        Params p;
        p.integer(accountId);
        PgResult r(c_->run(kDeleteAccount, p));
        return check(r);
    }

    ReceiptResult addReceipt(int64_t accountId, const std::string& receipt, const std::string& product,
                             int64_t amount, int64_t now) override {
        if (!usable()) return ReceiptResult::Error;
        Params lock;
        lock.text(receipt);
        PgResult locked(c_->run(kLockReceipt, lock));
        if (!check(locked)) return ReceiptResult::Error;
        Params p;
        p.integer(accountId).text(receipt).text(product).integer(amount).integer(now);
        PgResult r(c_->run(kAddReceipt, p));
        if (!check(r)) return ReceiptResult::Error;
        return r.changed() == 1 ? ReceiptResult::Added : ReceiptResult::Duplicate;
    }

    bool claimReceipt(int64_t accountId, const std::string& product, const std::string& claim) override {
        if (!usable()) return false;
        Params p;
        p.integer(accountId).text(product).text(claim);
        PgResult r(c_->run(kClaimReceipt, p));
        return check(r) && r.changed() == 1;
    }

    bool addLedger(int64_t accountId, const LedgerLine& l, int64_t now) override {
        if (!usable()) return false;
        Params p;
        p.integer(accountId)
            .integer(now)
            .text(l.pt)
            .integer(l.diamond)
            .integer(l.gold)
            .integer(l.soul)
            .integer(l.cookie);
        PgResult r(c_->run(kAddLedger, p));
        return check(r);
    }

    bool failed() const override { return failed_; }
    bool mayRetry() const override { return mayRetry_; }

    bool commit() override {
        if (failed_) return false;
        if (!open_) return true;  // a read: every statement committed on its own
        committing_ = true;
        PgResult r(c_->exec("COMMIT"));
        open_ = false;
        // A COMMIT of a transaction that failed answers ROLLBACK, which is not a commit.
        if (!check(r) || std::strcmp(PQcmdStatus(r.r), "COMMIT") != 0) return fail();
        return true;
    }

  private:
    bool usable() const { return !failed_; }
    bool fail() {
        failed_ = true;
        return false;
    }
    // Marks the transaction failed on an error result; a clash with another transaction is marked so the
    // request can run again, anything else is logged.
    bool check(const PgResult& r) {
        if (r.ok()) return true;
        const std::string state = r.sqlState();
        if (state == kDeadlock || state == kSerialization || state == kUniqueViolation) {
            mayRetry_ = true;
        } else if (!c_->healthy()) {
            // The database went away: nothing of this transaction was committed, unless this was the
            // COMMIT itself, whose outcome is unknown and must not run twice.
            mayRetry_ = !committing_;
        } else {
            std::fprintf(stderr, "bubbleclimb-server: storage: %s\n",
                         r.r ? oneLine(PQresultErrorMessage(r.r)).c_str() : c_->lastError().c_str());
        }
        return fail();
    }

    bool findBy(const char* column, const std::string& key, Account* out) {
        if (!usable()) return false;
        Params p;
        p.text(key);
        if (write_) {
            PgResult locked(c_->run(lockSql(column), p));
            if (!check(locked) || locked.rows() == 0) return false;
        }
        PgResult r(c_->run(selectSql(column), p));
        if (!check(r)) return false;
        if (r.rows() == 0) return false;
        Account a;
        a.id = r.integer(0, 0);
        int col = 0;
        for (const AccountColumn& c : accountColumns()) {
            ++col;
            switch (c.type) {
                case AccountColumn::Type::KeyText:
                    a.*c.text = r.null(0, col) ? "" : r.text(0, col);
                    break;
                case AccountColumn::Type::Text:
                    a.*c.text = r.text(0, col);
                    break;
                case AccountColumn::Type::Integer:
                    a.*c.integer = r.integer(0, col);
                    break;
                case AccountColumn::Type::Flag:
                    a.*c.flag = r.integer(0, col) != 0;
                    break;
            }
        }
        const int entry = col + 1;
        for (int row = 0; row < r.rows(); ++row) {
            if (r.null(row, entry)) continue;  // an account without entries
            a.loadEntry(r.text(row, entry), r.text(row, entry + 1),
                        {r.integer(row, entry + 2), r.text(row, entry + 3)});
        }
        a.clearDirty();
        *out = std::move(a);
        return true;
    }

    bool writeEntries(Account* a) {
        for (const auto& [kind, key] : a->dirtyEntries()) {
            const Entry* value = a->find(kind, key);
            Params p;
            p.integer(a->id).text(kind).text(key);
            if (value) p.integer(value->ival).text(value->sval);
            PgResult r(c_->run(value ? kUpsertEntry : kDeleteEntry, p));
            if (!check(r)) return false;
        }
        a->clearDirty();
        return true;
    }

    PostgresStorage* owner_;
    std::unique_ptr<PostgresConnection> c_;
    bool write_;
    bool open_ = false;
    bool failed_ = false;
    bool mayRetry_ = false;
    bool committing_ = false;
};

PostgresStorage::PostgresStorage() = default;
PostgresStorage::~PostgresStorage() = default;

bool PostgresStorage::open(const std::string& url, std::string* error) {
    url_ = url;
    auto c = std::make_unique<PostgresConnection>();
    std::string why;
    if (!c->open(url, &why)) {
        *error = "the PostgreSQL database cannot be reached: " + why;
        return false;
    }
    auto run = [&c, error](const char* sql) {
        PgResult r(c->exec(sql));
        if (!r.ok()) *error = oneLine(r.r ? PQresultErrorMessage(r.r) : c->lastError());
        return r.ok();
    };
    // Session lock: held until unlocked below or the connection ends.
    const std::string lock = "SELECT pg_advisory_lock(" + std::to_string(kMigrationLock) + ")";
    const std::string unlock = "SELECT pg_advisory_unlock(" + std::to_string(kMigrationLock) + ")";
    if (!run(lock.c_str()) || !run("CREATE TABLE IF NOT EXISTS schema_version (version BIGINT NOT NULL)")) {
        *error = "the PostgreSQL database cannot be prepared: " + *error;
        return false;
    }
    PgResult read(c->exec("SELECT COALESCE(MAX(version), 0) FROM schema_version"));
    if (!read.ok() || read.rows() != 1) {
        *error = "the PostgreSQL database's schema version cannot be read: " + c->lastError();
        return false;
    }
    const int version = static_cast<int>(read.integer(0, 0));
    const MigrationList& steps = *migrations_;
    *error = newerSchemaError("the PostgreSQL database", version, steps.size());
    if (!error->empty()) return false;
    for (size_t i = static_cast<size_t>(version); i < steps.size(); ++i) {
        // Each migration and its version mark commit together, or not at all.
        const std::string mark =
            "INSERT INTO schema_version (version) VALUES (" + std::to_string(i + 1) + ")";
        if (!run("BEGIN") || !run(steps[i]) || !run(mark.c_str()) || !run("COMMIT")) {
            *error = "migration " + std::to_string(i + 1) + ": " + *error;
            PgResult(c->exec("ROLLBACK"));
            return false;
        }
    }
    run(unlock.c_str());
    release(std::move(c));
    return true;
}

std::unique_ptr<PostgresConnection> PostgresStorage::acquire() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        while (!idle_.empty()) {
            auto c = std::move(idle_.back());
            idle_.pop_back();
            if (c->healthy()) return c;
        }
    }
    auto c = std::make_unique<PostgresConnection>();
    std::string why;
    if (!c->open(url_, &why)) {
        // While the database is down every request fails here: one line a second says so.
        static std::atomic<int64_t> lastLog{0};
        const int64_t second = static_cast<int64_t>(std::time(nullptr));
        if (lastLog.exchange(second) != second)
            std::fprintf(stderr, "bubbleclimb-server: storage: %s\n", why.c_str());
        return nullptr;
    }
    return c;
}

void PostgresStorage::release(std::unique_ptr<PostgresConnection> connection) {
    if (!connection->healthy()) return;  // dropped by the database: the next request connects anew
    std::lock_guard<std::mutex> lock(mutex_);
    idle_.push_back(std::move(connection));
}

std::unique_ptr<StorageTransaction> PostgresStorage::begin(bool write) {
    auto tx = std::make_unique<PostgresTransaction>(this, acquire(), write);
    // A pooled connection may have been cut while idle (a database restart): once more on a fresh one.
    if (tx->failed()) tx = std::make_unique<PostgresTransaction>(this, acquire(), write);
    return tx;
}

int PostgresStorage::schemaVersion() {
    auto c = acquire();
    if (!c) return 0;
    PgResult r(c->exec("SELECT COALESCE(MAX(version), 0) FROM schema_version"));
    const int version = r.ok() && r.rows() == 1 ? static_cast<int>(r.integer(0, 0)) : 0;
    release(std::move(c));
    return version;
}

}  // namespace devserver
