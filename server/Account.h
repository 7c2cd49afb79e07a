// One player account as the request rules see it: scalar balances and progress, plus keyed entries by
// kind (owned characters, creatures, equipment, items, cookies sent, invitations, event purchases,
// gifts waiting, reward grants). Entries that a rule touches are marked so storage writes only those.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>

namespace devserver {

/// Entry kinds; each names one keyed map of the account.
namespace EntryKind {
inline constexpr const char* character = "char";        // key: character uid
inline constexpr const char* creature = "creature";     // key: creature uid, ival: level
inline constexpr const char* order = "order";           // key: slot, sval: creature uid
inline constexpr const char* item = "item";             // key: item uid, ival: free uses
inline constexpr const char* sentCookie = "sendCookie"; // key: friend user id, ival: time sent
inline constexpr const char* invite = "invite";         // key: invited user id, ival: time
inline constexpr const char* present = "present";       // key: invite tier uid, ival: 1 when granted
inline constexpr const char* event = "event";           // key: event uid, ival: count, sval: last day
inline constexpr const char* gift = "gift";             // key: sender user id, ival: time sent
inline constexpr const char* grant = "grant";           // key: reward reason, ival: credits outstanding
inline constexpr const char* sandboxGift = "sandboxGift"; // key: sandbox sender id, ival: 1 once delivered
// key: reward kind, ival: rewards earned on the server day in sval (yyyymmdd)
inline constexpr const char* daily = "daily";
// key: "device", sval: SHA-256 of the secret of the guest's installation
inline constexpr const char* guestProof = "guestProof";
// key: the game's nonce, ival: time opened, sval: the record of the game the server opened (OpenGames)
inline constexpr const char* game = "game";
// key: the leaderboard week, ival: the game's score, sval: "<floor>:<seed>:<base64 of the verified replay>"
inline constexpr const char* bestReplay = "bestReplay";
// key: "minute", ival: best replays fetched in the minute of sval (yyyymmddhhmm)
inline constexpr const char* replayFetch = "replayFetch";
}  // namespace EntryKind

struct Entry {
    int64_t ival = 0;
    std::string sval;
};

struct Account {
    int64_t id = 0;  ///< storage row id; 0 before insertion
    std::string userId;
    std::string privateKeyHash;  ///< SHA-256 of the private key; the key itself is never stored
    std::string publicKey;
    std::string fbUserName;
    bool guest = false;
    bool sandbox = false;

    int64_t diamond = 0, gold = 0, soul = 0, cookie = 0, cookieLastUsedAt = 0;
    int64_t exp = 0, fruitLevel = 1, tutorialStep = 0, migrated = 0;
    std::string selectedChar, gameMsg, missionClearDate, todayRewardDate, latestGachaCreature;
    int64_t topScore = 0, topFloor = 0, scoreWeek = 0;
    int64_t rewardedLevel = 1;
    std::string playDay;  ///< server day of the last game, yyyymmdd
    int64_t playsToday = 0;
    int64_t draws = 0;       ///< creature draws so far (the first draw uses the first-draw weights)
    int64_t gameTickets = 0; ///< games started (or bonus stages granted) whose result is not in yet
    int64_t createdAt = 0;

    using EntryMap = std::map<std::string, Entry>;

    /// The entries of one kind (empty when none).
    const EntryMap& entries(const std::string& kind) const {
        static const EntryMap empty;
        auto it = entries_.find(kind);
        return it == entries_.end() ? empty : it->second;
    }
    bool has(const std::string& kind, const std::string& key) const {
        return entries(kind).count(key) > 0;
    }
    /// The entry, created when absent; marked for writing.
    Entry& entry(const std::string& kind, const std::string& key) {
        dirty_.insert({kind, key});
        return entries_[kind][key];
    }
    void erase(const std::string& kind, const std::string& key) {
        auto it = entries_.find(kind);
        if (it != entries_.end()) it->second.erase(key);
        dirty_.insert({kind, key});
    }
    /// Storage fills entries without marking them.
    void loadEntry(const std::string& kind, const std::string& key, Entry value) {
        entries_[kind][key] = std::move(value);
    }
    /// Entries changed since loading: present ones are written, absent ones deleted.
    const std::set<std::pair<std::string, std::string>>& dirtyEntries() const { return dirty_; }
    void markAllDirty() {
        for (const auto& kind : entries_)
            for (const auto& e : kind.second) dirty_.insert({kind.first, e.first});
    }
    void clearDirty() { dirty_.clear(); }
    const Entry* find(const std::string& kind, const std::string& key) const {
        auto it = entries_.find(kind);
        if (it == entries_.end()) return nullptr;
        auto e = it->second.find(key);
        return e == it->second.end() ? nullptr : &e->second;
    }

  private:
    std::map<std::string, EntryMap> entries_;
    std::set<std::pair<std::string, std::string>> dirty_;
};

/// A change of balances recorded beside every write, so a balance can be checked against its history.
struct LedgerLine {
    std::string pt;
    int64_t diamond = 0, gold = 0, soul = 0, cookie = 0;
};

}  // namespace devserver
