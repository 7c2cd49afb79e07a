#include "server/SandboxSeed.h"

#include <fstream>
#include <sstream>

#include "server/ServerJson.h"

namespace devserver {

int seedSandboxFriends(const std::string& file, const GameRules& rules, Storage& storage, int64_t now,
                       std::string* error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        *error = "cannot read " + file;
        return -1;
    }
    std::stringstream text;
    text << in.rdbuf();
    const std::string s = text.str();
    Json::Value root;
    if (!parseJsonText(s.data(), s.size(), &root) || !root.isObject()) {
        *error = file + " is not a JSON object";
        return -1;
    }
    const Json::Value* friends = member(root, "friends");
    if (!friends || !friends->isArray()) return 0;

    auto tx = storage.begin(true);
    int created = 0;
    const int64_t week = (now + 3 * 86400) / (7 * 86400);
    for (const Json::Value& f : *friends) {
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
        if (!tx->insertAccount(&a)) break;
        ++created;
    }
    if (tx->failed() || !tx->commit()) {
        *error = "storage failed while seeding the sandbox friends";
        return -1;
    }
    return created;
}

}  // namespace devserver
