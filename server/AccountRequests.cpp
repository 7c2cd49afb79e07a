// Game data, accounts, and the profile fields the player sets directly.
#include <algorithm>
#include <set>

#include "protocol/GF.h"
#include "protocol/KitSignature.h"
#include "server/HandlerSupport.h"
#include "server/KeyMaker.h"
#include "server/OpenGames.h"
#include "server/ProfileJson.h"
#include "server/RequestHandlers.h"

namespace devserver {
namespace {

namespace K = GF::Key;

constexpr const char* kGuestToken = "lonepilot-markvalue";
constexpr int kMaxTutorialStep = 4;
constexpr size_t kMaxGameMsgBytes = 120;
constexpr size_t kMinGuestSecretBytes = 32;
constexpr const char* kGuestDevice = "device";
// The only slot names equipCreature accepts; a new account gets its start creature in the first.
const char* const kSlots[] = {"slot1", "slot2", "slot3"};

// Facebook user ids are decimal numbers; guest ids always hold a "_", so the two never meet.
bool isFacebookFormId(const std::string& id) {
    return !id.empty() && std::all_of(id.begin(), id.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
}

// A fresh account with the start balances, the start character and the start creature equipped.
Account newAccount(const RequestContext& c, const std::string& userId, bool guest) {
    const ServerParams& p = c.rules.params();
    Account a;
    a.userId = userId;
    a.guest = guest;
    a.gold = p.startGold;
    a.diamond = p.startDiamond;
    a.soul = p.startSoul;
    a.cookie = p.startCookie;
    a.cookieLastUsedAt = c.now;
    a.createdAt = c.now;
    a.scoreWeek = c.week();
    // If the rules do not know the start character, the account begins with none and selectedChar
    // stays empty.
    if (c.rules.character(p.startChar)) {
        a.entry(EntryKind::character, p.startChar);
        a.selectedChar = p.startChar;
    }
    // Creates an empty entry for each slot, so all of them exist and are marked for writing even
    // before a creature is equipped.
    for (const char* slot : kSlots) a.entry(EntryKind::order, slot);
    if (c.rules.creature(p.startCreature)) {
        a.entry(EntryKind::creature, p.startCreature).ival = 1;
        a.entry(EntryKind::order, kSlots[0]).sval = p.startCreature;
    }
    return a;
}

// The sandbox friends' gifts to this player arrive once per account, whatever the number of logins.
void deliverSandboxGifts(RequestContext& c, Account* account) {
    for (const GameRules::SandboxGift& gift : c.rules.sandboxGifts()) {
        // The sandboxGift entry is a marker separate from the gift itself, so delivery is not
        // repeated once the gift entry is gone.
        if (gift.to != account->userId || account->has(EntryKind::sandboxGift, gift.from)) continue;
        account->entry(EntryKind::sandboxGift, gift.from).ival = 1;
        account->entry(EntryKind::gift, gift.from).ival = c.now;
    }
}

}  // namespace

int settingData(RequestContext& c) {
    // The document travels as a JSON text inside the data member.
    c.response = Json::Value(c.rules.documentText());
    return Result::ok;
}

int gameInfo(RequestContext& c) {
    const ServerParams& p = c.rules.params();
    Json::Value& r = c.response;
    r[K::serverTime] = Json::Int64(c.now);
    r[K::maxCookie] = Json::Int64(p.maxCookie);
    r[K::maxGold] = Json::Int64(p.maxGold);
    r[K::maxDiamond] = Json::Int64(p.maxDiamond);
    r[K::maxSoul] = Json::Int64(p.maxSoul);
    r[K::rechargableCookie] = Json::Int64(p.rechargableCookie);
    r[K::cookieSendInterval] = Json::Int64(p.cookieSendInterval);
    r[K::cookieRegenInterval] = Json::Int64(p.cookieRegenInterval);
    r[K::messageExpireDay] = Json::Int64(p.messageExpireDay);
    r[K::messageLimit] = Json::Int64(p.messageLimit);
    r[K::nextScoreResetTimestamp] = Json::Int64(c.secondsToWeeklyReset());
    r[K::invitationExpireDay] = Json::Int64(p.invitationExpireDay);
    r[K::invitePresentGold] = Json::Int64(p.invitePresentGold);
    return Result::ok;
}

int registerUser(RequestContext& c) {
    std::string userId, token, fbUserName, migrateFrom;
    if (!requestText(c, K::userId, &userId) || userId.empty() || !requestText(c, K::accToken, &token) ||
        token.empty() || !requestText(c, K::fbUserName, &fbUserName) ||
        !requestText(c, K::migrateFrom, &migrateFrom))
        return Result::invalid;
    const bool guest = token == kGuestToken;
    std::string secretHash;
    if (guest) {
        // A guest proves its installation by the secret it made there; it never takes a Facebook-form id.
        std::string secret;
        if (isFacebookFormId(userId) || !readString(c.data, K::guestSecret, &secret) ||
            secret.size() < kMinGuestSecretBytes || secret.size() > kMaxTextBytes || !isPlainText(secret))
            return Result::badSession;
        secretHash = sha256Hex(secret);
    } else if (!c.trust || !c.trust->tokens || !c.trust->tokens->verify(userId, token, c.now)) {
        // A Facebook id is entered only with a token the provider issued for it, still valid.
        return Result::badSession;
    }
    Account& account = c.account;
    bool migratedNow = false;

    if (c.tx->findByUserId(userId, &account)) {
        if (account.guest != guest && !account.sandbox) return Result::badSession;
        if (account.sandbox && guest) return Result::badSession;  // a friend's account is a Facebook one
        if (account.sandbox) account.sandbox = false;
        if (guest) {
            const Entry* proof = account.find(EntryKind::guestProof, kGuestDevice);
            if (proof && !protocol::sameBytes(proof->sval, secretHash)) return Result::badSession;
            // A guest made before installations had secrets is bound to the first one it shows.
            if (!proof) account.entry(EntryKind::guestProof, kGuestDevice).sval = secretHash;
        }
    } else if (c.tx->failed()) {
        return Result::busy;
    } else if (!guest && !migrateFrom.empty()) {
        // The guest account becomes this Facebook account, once, with the linking bonus, and only for the
        // holder of the guest's current private key: without the proof nothing moves.
        std::string guestKey;
        if (migrateFrom == userId || !readString(c.data, K::migrateKey, &guestKey) || guestKey.empty() ||
            guestKey.size() > kMaxTextBytes)
            return Result::badSession;
        if (!c.tx->findByUserId(migrateFrom, &account))
            return c.tx->failed() ? Result::busy : Result::badSession;
        if (!account.guest || account.privateKeyHash.empty() ||
            !protocol::sameBytes(account.privateKeyHash, sha256Hex(guestKey)))
            return Result::badSession;
        account.userId = userId;
        account.guest = false;
        account.migrated = 1;
        account.erase(EntryKind::guestProof, kGuestDevice);
        account.diamond = capped(account.diamond, c.rules.settingInt("setting_migration_bonus_gem"),
                                 c.rules.params().maxDiamond);
        migratedNow = true;
    } else {
        account = newAccount(c, userId, guest);
        if (guest) account.entry(EntryKind::guestProof, kGuestDevice).sval = secretHash;
        if (!c.tx->insertAccount(&account)) return Result::busy;
        c.adopt(&account, true);
    }
    if (c.me != &account) c.adopt(&account, false);
    if (migratedNow) c.startDiamond = account.diamond - c.rules.settingInt("setting_migration_bonus_gem");
    account.fbUserName = fbUserName;
    if (!guest) deliverSandboxGifts(c, &account);

    // Fresh keys at every login: the keys of an earlier login stop working.
    const std::string privateKey = randomHex(32);
    const std::string publicKey = randomHex(16);
    if (privateKey.empty() || publicKey.empty()) return Result::busy;
    account.privateKeyHash = sha256Hex(privateKey);
    account.publicKey = publicKey;
    c.response[K::privateKey] = privateKey;
    c.response[K::publicKey] = publicKey;
    c.response[K::migrated] = migratedNow;
    return Result::ok;
}

int myInfo(RequestContext& c) {
    c.response = profileObject(*c.me, c.week());
    return Result::ok;
}

int friendPublicInfo(RequestContext& c) {
    std::string list;
    if (!readString(c.data, K::val, &list) || list.size() > LookupBudget::kPerRequest * (kMaxTextBytes + 1))
        return Result::invalid;
    std::set<std::string> ids;
    for (size_t start = 0; start < list.size();) {
        size_t comma = list.find(',', start);
        if (comma == std::string::npos) comma = list.size();
        const std::string id = list.substr(start, comma - start);
        start = comma + 1;
        if (id.empty()) continue;
        if (id.size() > kMaxTextBytes || !isPlainText(id)) return Result::invalid;
        ids.insert(id);
    }
    if (static_cast<int64_t>(ids.size()) > LookupBudget::kPerRequest) return Result::invalid;
    // The caller's own keys, when it sends them, let it see its own guest record.
    std::string privateKey, publicKey, caller;
    int64_t callerId = 0;
    if (readString(c.data, K::privateKey, &privateKey)) {
        Account me;
        if (privateKey.empty() || !c.tx->findByPrivateKeyHash(sha256Hex(privateKey), &me))
            return c.tx->failed() ? Result::busy : Result::badSession;
        if (!readString(c.data, K::publicKey, &publicKey) || publicKey != me.publicKey)
            return Result::badSession;
        caller = me.userId;
        callerId = me.id;
        c.logUserId = caller;
    }
    if (c.lookups && !c.lookups->take(c.connection, static_cast<int64_t>(ids.size()), callerId, c.now))
        return Result::unavailable;
    Account friendAccount;
    for (const std::string& id : ids) {
        if (c.tx->findByUserId(id, &friendAccount)) {
            // Facebook accounts are public; a guest record only to that guest: no other guest id is
            // confirmed.
            if (!friendAccount.guest || id == caller) c.response[id] = publicRecord(friendAccount, c.week());
        } else if (c.tx->failed()) {
            return Result::busy;
        }
    }
    return Result::ok;
}

int unregisterUser(RequestContext& c) {
    // c.me is cleared only after the deletion succeeded; on failure the account stays attached to
    // the request.
    if (!c.tx->deleteAccount(c.me->id)) return Result::busy;
    c.me = nullptr;  // nothing left to save
    return Result::ok;
}

int gameTutorialFinished(RequestContext& c) {
    int64_t step = 0;
    if (!requestInt(c, K::gameTutorialFinished, &step) || step < 0 || step > kMaxTutorialStep)
        return Result::invalid;
    // The tutorial only moves forward; a repeated step is answered with the stored one.
    if (step > c.me->tutorialStep) {
        // Its last step starts a game straight from the equipment, without "readyGame".
        c.me->tutorialStep = step;
        if (step == kMaxTutorialStep) {
            const OpenGame game = openDealtGame(c.me, c.now, false);
            if (game.nonce.empty()) return Result::busy;
            putDealtGame(game, &c.response);
        }
    }
    c.response[K::gameTutorialFinished] = Json::Int64(c.me->tutorialStep);
    return Result::ok;
}

int myGameMsg(RequestContext& c) {
    std::string msg;
    // Counts bytes, not characters: 40 characters of three UTF-8 bytes each already fill the 120.
    if (!requestText(c, K::gameMsg, &msg) || msg.size() > kMaxGameMsgBytes) return Result::invalid;
    c.me->gameMsg = msg;
    c.response[K::gameMsg] = msg;
    return Result::ok;
}

int changeChar(RequestContext& c) {
    std::string uid;
    if (!requestText(c, K::selectedChar, &uid)) return Result::invalid;
    // The ownership check comes before the assignment, so a refused uid leaves the current
    // selection in place.
    if (!c.me->has(EntryKind::character, uid)) return Result::unavailable;
    c.me->selectedChar = uid;
    c.response[K::selectedChar] = uid;
    return Result::ok;
}

int equipCreature(RequestContext& c) {
    const Json::Value* order = member(c.data, K::order);
    if (!order || !order->isObject()) return Result::invalid;
    std::set<std::string> used;
    std::map<std::string, std::string> slots;
    for (auto it = order->begin(); it != order->end(); ++it) {
        const std::string slot = it.name();
        if (!it->isString()) return Result::invalid;
        const std::string creature = it->asString();
        bool known = false;
        for (const char* s : kSlots) known = known || slot == s;
        if (!known) return Result::invalid;
        if (!creature.empty()) {
            if (!c.me->has(EntryKind::creature, creature)) return Result::unavailable;
            if (!used.insert(creature).second) return Result::invalid;  // one creature, one slot
        }
        slots[slot] = creature;
    }
    // Slots the request leaves out keep their creature, which may then not repeat in another slot.
    for (const char* s : kSlots) {
        if (slots.count(s)) continue;
        const Entry* kept = c.me->find(EntryKind::order, s);
        if (kept && !kept->sval.empty() && !used.insert(kept->sval).second) return Result::invalid;
    }
    for (const auto& [slot, creature] : slots) c.me->entry(EntryKind::order, slot).sval = creature;
    // The tutorial's game opens at its last step and is equipped after: the equipment saved before a
    // game starts is that game's.
    recordEquipment(c.me);
    c.response[K::order] = creatureObject(*c.me)[K::order];
    return Result::ok;
}

}  // namespace devserver
