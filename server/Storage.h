// The storage interface of the dev server. Every request runs in exactly one transaction: begin(),
// reads and writes through the transaction, commit(); a transaction dropped without commit() rolls
// back, so a rejected or failed request changes nothing. A read transaction promises only that each
// find() sees one consistent account with its entries (the backends run reads without BEGIN). SQLite
// is the embedded backend (SqliteStorage); PostgresStorage is the shared one that several server
// processes use at once.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "server/Account.h"

namespace devserver {

class StorageTransaction {
  public:
    virtual ~StorageTransaction() = default;

    /// False when no account matches (or on a storage fault, see failed()).
    virtual bool findByPrivateKeyHash(const std::string& hash, Account* out) = 0;
    virtual bool findByUserId(const std::string& userId, Account* out) = 0;
    /// Inserts the account with all its entries and sets its id.
    virtual bool insertAccount(Account* account) = 0;
    /// Writes the scalar fields and the changed entries, then clears the change marks.
    virtual bool saveAccount(Account* account) = 0;
    virtual bool deleteAccount(int64_t accountId) = 0;

    enum class ReceiptResult { Added, Duplicate, Error };
    /// Records a store receipt once: a receipt that any account has recorded before is a Duplicate.
    virtual ReceiptResult addReceipt(int64_t accountId, const std::string& receipt,
                                     const std::string& product, int64_t amount, int64_t now) = 0;
    /// Ties the oldest receipt of `product` that no offer has claimed yet to `claim`; false when none.
    virtual bool claimReceipt(int64_t accountId, const std::string& product, const std::string& claim) = 0;
    virtual bool addLedger(int64_t accountId, const LedgerLine& line, int64_t now) = 0;

    /// True once any statement of this transaction failed: the request must not commit.
    virtual bool failed() const = 0;
    /// True when the failure left nothing behind and may pass (a deadlock with a concurrent transaction,
    /// two registrations of one id at once, a connection lost before the commit): the whole request may
    /// run again from the start.
    virtual bool mayRetry() const { return false; }
    virtual bool commit() = 0;
};

class Storage {
  public:
    virtual ~Storage() = default;
    /// A read transaction, or a write transaction that holds the write lock from the start.
    virtual std::unique_ptr<StorageTransaction> begin(bool write) = 0;
    /// The schema version the database has after migrations.
    virtual int schemaVersion() = 0;
};

}  // namespace devserver
