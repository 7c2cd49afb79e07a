#include "server/SandboxSeed.h"

#include <algorithm>

#include <fstream>
#include <sstream>

#include "server/ServerJson.h"

namespace devserver {
namespace {

// Reads the whole file, then parses it; on false, `error` names the file and which of the two
// steps failed.
bool readRoot(const std::string& file, Json::Value* root, std::string* error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        *error = "cannot read " + file;
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    const std::string s = text.str();
    if (!parseJsonText(s.data(), s.size(), root) || !root->isObject()) {
        *error = file + " is not a JSON object";
        return false;
    }
    return true;
}

// The first friend with this id decides. A missing or non-boolean "installed" counts as installed;
// only an explicit false does not.
bool isInstalledFriend(const Json::Value& root, const std::string& id) {
    const Json::Value* friends = member(root, "friends");
    if (!friends || !friends->isArray()) return false;
    for (const Json::Value& f : *friends) {
        if (stringOr(f, "id") != id) continue;
        const Json::Value* installed = member(f, "installed");
        return !(installed && installed->isBool() && !installed->asBool());
    }
    return false;
}

}  // namespace

// The error text is dropped on purpose of the signature: a caller cannot tell an unreadable file
// from one without gifts.
std::vector<GameRules::SandboxGift> readSandboxGifts(const std::string& file) {
    std::vector<GameRules::SandboxGift> gifts;
    Json::Value root;
    std::string error;
    if (!readRoot(file, &root, &error)) return gifts;
    const Json::Value* me = member(root, "me");
    const std::string to = me ? stringOr(*me, "id") : std::string();
    const Json::Value* requests = member(root, "requests");
    if (to.empty() || !requests || !requests->isArray()) return gifts;
    for (const Json::Value& r : *requests) {
        const std::string from = stringOr(r, "from");
        // Only friends that exist as accounts can have sent a gift.
        if (from.empty() || from == to || intOr(r, "type") != 0 || !isInstalledFriend(root, from)) continue;
        // Reached only for a named sender other than "me", of type 0, who is listed as installed.
        // A request without a type reads as 0 and so counts as a gift.
        gifts.push_back({from, to});
    }
    return gifts;
}

GameRules::SandboxFriends readSandboxFriends(const std::string& file) {
    GameRules::SandboxFriends out;
    Json::Value root;
    std::string error;
    if (!readRoot(file, &root, &error)) return out;
    const Json::Value* me = member(root, "me");
    out.me = me ? stringOr(*me, "id") : std::string();
    const Json::Value* friends = member(root, "friends");
    if (out.me.empty() || !friends || !friends->isArray()) return out;
    for (const Json::Value& f : *friends) {
        const std::string id = stringOr(f, "id");
        if (id.empty() || id == out.me) continue;
        (isInstalledFriend(root, id) ? out.installed : out.notInstalled).push_back(id);
    }
    return out;
}

namespace {

// One attempt in one transaction. False when it could not commit; `retry` when another server process
// seeded the same friends at the same moment (the next attempt finds them).
bool seedOnce(const Json::Value& friends, const GameRules& rules, Storage& storage, int64_t now,
              int* createdOut, bool* retry) {
    auto tx = storage.begin(true);
    int created = 0;
    const int64_t week = (now + 3 * 86400) / (7 * 86400);
    for (const Json::Value& f : friends) {
        const std::string id = stringOr(f, "id");
        const Json::Value* installed = member(f, "installed");
        if (id.empty() || (installed && installed->isBool() && !installed->asBool())) continue;
        Account existing;
        if (tx->findByUserId(id, &existing)) continue;
        const Json::Value* game = member(f, "game");
        const Json::Value& g = game ? *game : Json::Value::nullSingleton();
        Account a;
        a.userId = id;
        a.sandbox = true;
        a.exp = intOr(g, "exp");
        a.topScore = intOr(g, "topScore");
        a.topFloor = intOr(g, "topFloor");
        a.scoreWeek = week;
        a.gameMsg = stringOr(g, "gameMsg");
        a.selectedChar = stringOr(g, "selectedChar", rules.params().startChar);
        a.cookie = rules.params().startCookie;
        a.cookieLastUsedAt = now;
        a.createdAt = now;
        a.entry(EntryKind::character, a.selectedChar);
        // The creatures a friend plays with, equipped in their order; the board shows the strongest.
        static const char* const kSlots[] = {"slot1", "slot2", "slot3"};
        for (const char* slot : kSlots) a.entry(EntryKind::order, slot);
        const Json::Value* creatures = member(g, "creatures");
        int slot = 0;
        for (const Json::Value& c :
             creatures && creatures->isArray() ? *creatures : Json::Value::nullSingleton()) {
            const std::string uid = stringOr(c, "id");
            if (!rules.creature(uid)) continue;
            a.entry(EntryKind::creature, uid).ival = std::max<int64_t>(1, intOr(c, "level", 1));
            if (slot < 3) a.entry(EntryKind::order, kSlots[slot++]).sval = uid;
        }
        if (!tx->insertAccount(&a)) break;
        ++created;
    }
    *retry = tx->mayRetry();
    if (tx->failed() || !tx->commit()) return false;
    *createdOut = created;
    return true;
}

}  // namespace

int seedSandboxFriends(const std::string& file, const GameRules& rules, Storage& storage, int64_t now,
                       std::string* error) {
    Json::Value root;
    if (!readRoot(file, &root, error)) return -1;
    const Json::Value* friends = member(root, "friends");
    if (!friends || !friends->isArray()) return 0;

    for (int attempt = 0; attempt < 3; ++attempt) {
        int created = 0;
        bool retry = false;
        if (seedOnce(*friends, rules, storage, now, &created, &retry)) return created;
        if (!retry) break;
    }
    *error = "storage failed while seeding the sandbox friends";
    return -1;
}

}  // namespace devserver
