#include "server/GameRules.h"

#include <algorithm>
#include <functional>

#include "protocol/GameDataLanguage.h"
#include "server/ServerJson.h"

namespace devserver {
namespace {

// Walks an ordered catalogue {"order": [...], "data": {...}}: rows named in "order" that "data" has.
void forEachRow(const Json::Value& section, const std::function<void(const Json::Value&)>& fn) {
    const Json::Value* order = member(section, "order");
    const Json::Value* data = member(section, "data");
    // A missing or malformed section counts as an empty catalogue, not as an error. Only an empty
    // creature table is refused, at the end of load().
    if (!order || !order->isArray() || !data || !data->isObject()) return;
    for (const Json::Value& key : *order) {
        if (!key.isString()) continue;
        // A key listed twice in "order" is visited twice: a map keeps one entry for it, a vector
        // gets two.
        const Json::Value* row = member(*data, key.asCString());
        if (row && row->isObject()) fn(*row);
    }
}

}  // namespace

const std::string& GameRules::documentTextFor(const std::string& language) const {
    auto it = languageTexts_.find(language);
    if (it == languageTexts_.end()) it = languageTexts_.find("");
    return it == languageTexts_.end() ? documentText_ : it->second;
}

bool GameRules::load(const std::string& text, std::string* error) {
    Json::Value root;
    if (!parseJsonText(text.data(), text.size(), &root) || !root.isObject()) {
        *error = "the game data document is not a JSON object";
        return false;
    }
    documentText_ = writeCompact(root);
    languageTexts_.clear();
    languageTexts_[""] = writeCompact(protocol::documentForLanguage(root, ""));
    if (root["string"].isObject())
        for (const std::string& code : root["string"].getMemberNames())
            languageTexts_[code] = writeCompact(protocol::documentForLanguage(root, code));

    const Json::Value& server = root["server"];
    ServerParams& p = params_;
    auto param = [&server](const char* key, int64_t& field) { field = intOr(server, key, field); };
    param("maxCookie", p.maxCookie);
    param("maxGold", p.maxGold);
    param("maxDiamond", p.maxDiamond);
    param("maxSoul", p.maxSoul);
    param("rechargableCookie", p.rechargableCookie);
    param("cookieRegenInterval", p.cookieRegenInterval);
    param("cookieSendInterval", p.cookieSendInterval);
    param("messageExpireDay", p.messageExpireDay);
    param("messageLimit", p.messageLimit);
    param("invitationExpireDay", p.invitationExpireDay);
    param("invitePresentGold", p.invitePresentGold);
    param("start_gold", p.startGold);
    param("start_diamond", p.startDiamond);
    param("start_soul", p.startSoul);
    param("start_cookie", p.startCookie);
    p.startChar = stringOr(server, "start_char", p.startChar);
    p.startCreature = stringOr(server, "start_creature", p.startCreature);
    param("levelup_reward_diamond", p.levelUpRewardDiamond);
    param("today_reward_diamond", p.todayRewardDiamond);
    param("result_max_score", p.resultMaxScore);
    param("result_max_gold", p.resultMaxGold);
    param("result_max_exp", p.resultMaxExp);
    param("result_max_soul", p.resultMaxSoul);
    param("invite_rewards_per_day", p.inviteRewardsPerDay);
    param("cookie_rewards_per_day", p.cookieRewardsPerDay);
    if (p.cookieRegenInterval < 1) p.cookieRegenInterval = 1;

    settings_ = root["setting"];

    forEachRow(root["char"], [this](const Json::Value& row) {
        CharacterRule c;
        c.uid = stringOr(row, "uid");
        c.directCurrency = stringOr(row, "directpricetype");
        c.directPrice = intOr(row, "directprice");
        c.challengeTask = static_cast<int>(intOr(row, "challengetask"));
        c.challengeCost = stringOr(row, "challengetaskcost");
        c.challengeCurrency = stringOr(row, "challengepricetype");
        c.challengePrice = intOr(row, "challengeprice");
        characters_[c.uid] = c;
        const int ability = static_cast<int>(intOr(row, "abilitytype"));
        maxAbility_[ability] = std::max(maxAbility_[ability], intOr(row, "abilityvar"));
    });
    forEachRow(root["creature"], [this](const Json::Value& row) {
        CreatureRule c;
        c.uid = stringOr(row, "uid");
        c.grade = static_cast<int>(intOr(row, "grade"));
        c.maxLevel = static_cast<int>(intOr(row, "max_level", 1));
        c.prob = intOr(row, "prob");
        c.probFirst = intOr(row, "prob_first", c.prob);
        creatures_.push_back(c);
    });
    forEachRow(root["creatureshop"], [this](const Json::Value& row) {
        CreatureBoxRule b;
        b.uid = stringOr(row, "uid");
        b.minGrade = static_cast<int>(intOr(row, "min_grade"));
        b.maxGrade = static_cast<int>(intOr(row, "max_grade"));
        b.currency = stringOr(row, "price_type");
        b.price = intOr(row, "price");
        boxes_[b.uid] = b;
        tutorialBox_ = b.uid;  // the last box in the shop's order
    });
    forEachRow(root["item"], [this](const Json::Value& row) {
        ShopItemRule i;
        i.uid = stringOr(row, "uid");
        i.paidInSoul = stringOr(row, "paytype") == "soul";
        i.price = intOr(row, "price");
        items_.push_back(i);
    });
    forEachRow(root["ingameevent"], [this](const Json::Value& row) {
        InGameEventRule e;
        e.uid = stringOr(row, "uid");
        e.start = stringOr(row, "starttime");
        e.end = stringOr(row, "endtime");
        e.condition = stringOr(row, "condition");
        e.conditionLimit = intOr(row, "conditionlimit");
        e.goods = stringOr(row, "goods");
        e.goodsCount = intOr(row, "goodscount");
        e.getLimit = intOr(row, "getlimit");
        e.blockDays = intOr(row, "blockday");
        e.storeUid = stringOr(row, "storeuid");
        events_[e.uid] = e;
    });
    forEachRow(root["gemshop"], [this](const Json::Value& row) {
        const std::string storeId = stringOr(row, "store_id");
        gemsByStoreId_[storeId] = intOr(row, "gem");
        storeIdByGemRow_[stringOr(row, "uid")] = storeId;
    });
    forEachRow(root["goldshop"], [this](const Json::Value& row) {
        goldShop_[intOr(row, "gold")] = intOr(row["price"], "price");
    });
    forEachRow(root["cookieshop"], [this](const Json::Value& row) {
        cookieShop_[intOr(row, "cookie")] = intOr(row, "gold");
    });
    forEachRow(root["invite"], [this](const Json::Value& row) {
        inviteTiers_.push_back({stringOr(row, "uid"), intOr(row, "invite_cnt"), intOr(row, "diamond")});
    });
    forEachRow(root["monster"], [this](const Json::Value& row) {
        monsters_.push_back(
            {intOr(row, "hp"), intOr(row, "exp"), intOr(row, "gold"), intOr(row, "soul"), intOr(row, "point")});
    });
    const Json::Value& levels = root["level"];
    if (levels.isArray()) {
        // Rows are placed by their "lev", as the game reads them, whatever their order in the array.
        for (const Json::Value& row : levels) {
            if (!row.isObject()) continue;
            const int64_t level = intOr(row, "lev");
            if (level < 1 || level > kMaxTableLevel) continue;
            levelExp_[static_cast<int>(level)] = intOr(row, "exp");
            levelPay_[static_cast<int>(level)] = intOr(row, "pay");
            const Json::Value* bonus = member(row, "bonus");
            if (bonus && bonus->isNumeric()) maxLevelBonus_ = std::max(maxLevelBonus_, bonus->asDouble());
        }
    }
    if (levelExp_.empty() || creatures_.empty()) {
        *error = "the game data document lacks its level or creature table";
        return false;
    }
    return true;
}

const CharacterRule* GameRules::character(const std::string& uid) const {
    auto it = characters_.find(uid);
    return it == characters_.end() ? nullptr : &it->second;
}

const CreatureRule* GameRules::creature(const std::string& uid) const {
    // A linear search, so the first of two rows with the same uid is found; in the tables held as
    // maps the last one wins.
    for (const CreatureRule& c : creatures_)
        if (c.uid == uid) return &c;
    return nullptr;
}

const CreatureBoxRule* GameRules::creatureBox(const std::string& uid) const {
    auto it = boxes_.find(uid);
    return it == boxes_.end() ? nullptr : &it->second;
}

const ShopItemRule* GameRules::item(const std::string& uid) const {
    for (const ShopItemRule& i : items_)
        if (i.uid == uid) return &i;
    return nullptr;
}

const InGameEventRule* GameRules::inGameEvent(const std::string& uid) const {
    auto it = events_.find(uid);
    return it == events_.end() ? nullptr : &it->second;
}

int64_t GameRules::gemsOfStoreProduct(const std::string& storeId) const {
    auto it = gemsByStoreId_.find(storeId);
    return it == gemsByStoreId_.end() ? 0 : it->second;
}

std::string GameRules::storeIdOfGemRow(const std::string& rowUid) const {
    auto it = storeIdByGemRow_.find(rowUid);
    return it == storeIdByGemRow_.end() ? std::string() : it->second;
}

int64_t GameRules::goldShopPrice(int64_t gold) const {
    auto it = goldShop_.find(gold);
    // -1 and not 0 marks a miss, because a row may hold a price of 0.
    return it == goldShop_.end() ? -1 : it->second;
}

int64_t GameRules::cookieShopPrice(int64_t cookies) const {
    auto it = cookieShop_.find(cookies);
    return it == cookieShop_.end() ? -1 : it->second;
}

int GameRules::levelOfExp(int64_t exp) const {
    int level = 1;
    // The map runs through the levels in ascending order, and the last threshold reached decides.
    // With thresholds 0, 100 and 250 for levels 1 to 3, an experience of 100 or 180 gives level 2,
    // and 9000 gives level 3. Below every threshold the result stays 1.
    for (const auto& [lev, threshold] : levelExp_)
        if (exp >= threshold) level = lev;
    return level;
}

int GameRules::maxLevel() const {
    // The map is sorted by level, so its last key is the highest, whatever the order of the rows.
    // Before load() it is 0.
    return levelExp_.empty() ? 0 : levelExp_.rbegin()->first;
}

int64_t GameRules::fruitPrice(int level) const {
    // Filled in the same step as levelExp_, so both tables hold the same levels, and a gap in one
    // is a gap in the other.
    auto it = levelPay_.find(level);
    return it == levelPay_.end() ? -1 : it->second;
}

int64_t GameRules::settingInt(const std::string& key, int64_t fallback) const {
    return intOr(settings_, key.c_str(), fallback);
}

double GameRules::settingFloat(const std::string& key, double fallback) const {
    const Json::Value* v = member(settings_, key.c_str());
    return v && v->isNumeric() ? v->asDouble() : fallback;
}

int64_t GameRules::maxAbility(int type) const {
    auto it = maxAbility_.find(type);
    return it == maxAbility_.end() ? 0 : it->second;
}

bool GameRules::arePlayingFriends(const std::string& a, const std::string& b) const {
    const SandboxFriends& f = sandboxFriends_;
    if (f.me.empty() || a == b) return false;
    const std::string& other = a == f.me ? b : b == f.me ? a : std::string();
    return !other.empty() && std::find(f.installed.begin(), f.installed.end(), other) != f.installed.end();
}

bool GameRules::isInvitableFriend(const std::string& userId, const std::string& friendId) const {
    const SandboxFriends& f = sandboxFriends_;
    return !f.me.empty() && userId == f.me &&
           std::find(f.notInstalled.begin(), f.notInstalled.end(), friendId) != f.notInstalled.end();
}

}  // namespace devserver
