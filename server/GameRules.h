// What the server decides with: the tables of the game data document (prices, rewards, the creature
// table, the level table) and its "server" section (balance limits, cookie regeneration, start balances,
// reward amounts and the bounds of a reported game). Loaded once, read-only afterwards, so request
// threads share it without locks.
#pragma once

#include <json/value.h>

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace devserver {

struct CharacterRule {
    std::string uid;
    std::string directCurrency;  ///< "gold", "soul" or "gem"
    int64_t directPrice = 0;
    int challengeTask = 0;
    std::string challengeCost;
    std::string challengeCurrency;
    int64_t challengePrice = 0;
};

struct CreatureRule {
    std::string uid;
    int grade = 0;
    int maxLevel = 1;
    int64_t prob = 0;
    int64_t probFirst = 0;
};

struct CreatureBoxRule {
    std::string uid;
    int minGrade = 0;
    int maxGrade = 0;
    std::string currency;  ///< "gem", "gold" or "soul"
    int64_t price = 0;
};

struct ShopItemRule {
    std::string uid;
    bool paidInSoul = false;
    int64_t price = 0;
};

struct InGameEventRule {
    std::string uid;
    std::string start, end;  ///< minute stamps yyyymmddhhmm
    std::string condition;   ///< "daily_connection", "daily_play_game", "sale"
    int64_t conditionLimit = 0;
    std::string goods;       ///< "diamond", "gold", "soul"
    int64_t goodsCount = 0;
    int64_t getLimit = 0;
    int64_t blockDays = 0;
    std::string storeUid;    ///< gem shop row of a sale
};

/// One monster of the game's floor list, in floor order: what defeating it (or meeting it) yields.
struct MonsterRule {
    int64_t hp = 0, exp = 0, gold = 0, soul = 0, point = 0;
};

/// Balance limits and timings that "gameInfo" reports, plus the server's own amounts.
struct ServerParams {
    int64_t maxCookie = 99, maxGold = 99999999, maxDiamond = 999999, maxSoul = 999999;
    int64_t rechargableCookie = 5, cookieRegenInterval = 480, cookieSendInterval = 3600;
    int64_t messageExpireDay = 604800, messageLimit = 50, invitationExpireDay = 2592000;
    int64_t invitePresentGold = 100;
    int64_t startGold = 0, startDiamond = 0, startSoul = 0, startCookie = 5;
    std::string startChar = "char_01";
    /// Equipped in the first slot of a new account, so the first (guided) game has a creature to strike with.
    std::string startCreature;
    int64_t levelUpRewardDiamond = 1, todayRewardDiamond = 1;
    int64_t resultMaxScore = 10000000, resultMaxGold = 100000, resultMaxExp = 100000, resultMaxSoul = 1000;
    /// Invitations and sent cookies that earn their reward per account and server day.
    int64_t inviteRewardsPerDay = 20, cookieRewardsPerDay = 30;
};

class GameRules {
  public:
    /// Reads the document; false (with `error`) when it is not a usable game data document.
    bool load(const std::string& documentText, std::string* error);

    /// The document as "settingData" serves it: compact JSON text.
    const std::string& documentText() const { return documentText_; }
    const ServerParams& params() const { return params_; }

    const CharacterRule* character(const std::string& uid) const;
    const CreatureRule* creature(const std::string& uid) const;
    const std::vector<CreatureRule>& creatures() const { return creatures_; }
    const CreatureBoxRule* creatureBox(const std::string& uid) const;
    /// The box of the tutorial's free draw: the last in the creature shop's order ("" when none).
    const std::string& tutorialCreatureBox() const { return tutorialBox_; }
    const std::vector<ShopItemRule>& items() const { return items_; }
    const ShopItemRule* item(const std::string& uid) const;
    const InGameEventRule* inGameEvent(const std::string& uid) const;
    /// Jewels of the gem-shop row sold under this store product id; 0 when none.
    int64_t gemsOfStoreProduct(const std::string& storeId) const;
    /// Store product id of a gem-shop row key; "" when none.
    std::string storeIdOfGemRow(const std::string& rowUid) const;
    /// Diamonds paid for `gold` in the gold shop; -1 when no row sells exactly that amount.
    int64_t goldShopPrice(int64_t gold) const;
    /// Gold paid for `cookies` in the cookie shop; -1 when no row sells exactly that count.
    int64_t cookieShopPrice(int64_t cookies) const;
    /// Invitation tiers: reward key, friends needed, jewels granted.
    struct InviteTier {
        std::string uid;
        int64_t count = 0;
        int64_t diamond = 0;
    };
    const std::vector<InviteTier>& inviteTiers() const { return inviteTiers_; }

    /// A cookie gift a sandbox friend has sent to a local player, waiting for that player's account.
    struct SandboxGift {
        std::string from;
        std::string to;
    };
    void setSandboxGifts(std::vector<SandboxGift> gifts) { sandboxGifts_ = std::move(gifts); }
    const std::vector<SandboxGift>& sandboxGifts() const { return sandboxGifts_; }

    /// Level of a total experience (levels from 1; the last row's level at most).
    int levelOfExp(int64_t exp) const;
    /// The highest level of the table, which is also the highest fruit level.
    int maxLevel() const;
    /// Gold price of raising the fruit to `level`; -1 for a level the table lacks.
    int64_t fruitPrice(int level) const;
    int64_t settingInt(const std::string& key, int64_t fallback = 0) const;
    double settingFloat(const std::string& key, double fallback = 0) const;
    size_t monsterCount() const { return monsters_.size(); }
    /// The floor list: entry f is the monster of floor f + 1.
    const std::vector<MonsterRule>& monsters() const { return monsters_; }
    /// The largest "abilityvar" among the characters whose "abilitytype" is `type` (0 when none).
    int64_t maxAbility(int type) const;
    /// The largest level bonus of the level table (the bonus score ratio).
    double maxLevelBonus() const { return maxLevelBonus_; }

    /// The social sandbox: its player and that player's friends, who have the game and who have not.
    struct SandboxFriends {
        std::string me;
        std::vector<std::string> installed;
        std::vector<std::string> notInstalled;
    };
    void setSandboxFriends(SandboxFriends friends) { sandboxFriends_ = std::move(friends); }
    const SandboxFriends& sandboxFriends() const { return sandboxFriends_; }
    /// True when the two accounts are friends in the sandbox and both have the game.
    bool arePlayingFriends(const std::string& a, const std::string& b) const;
    /// True when `friendId` is a friend of `userId` in the sandbox who has not joined the game.
    bool isInvitableFriend(const std::string& userId, const std::string& friendId) const;

  private:
    std::string documentText_;
    ServerParams params_;
    Json::Value settings_;
    std::map<std::string, CharacterRule> characters_;
    std::vector<CreatureRule> creatures_;
    std::map<std::string, CreatureBoxRule> boxes_;
    std::string tutorialBox_;
    std::vector<ShopItemRule> items_;
    std::map<std::string, InGameEventRule> events_;
    std::map<std::string, int64_t> gemsByStoreId_;
    std::map<std::string, std::string> storeIdByGemRow_;
    std::map<int64_t, int64_t> goldShop_;    // gold -> diamonds
    std::map<int64_t, int64_t> cookieShop_;  // cookies -> gold
    std::vector<InviteTier> inviteTiers_;
    static constexpr int64_t kMaxTableLevel = 10000;
    std::map<int, int64_t> levelExp_;  // level -> experience threshold
    std::map<int, int64_t> levelPay_;  // level -> gold to raise the fruit to it
    std::vector<SandboxGift> sandboxGifts_;
    SandboxFriends sandboxFriends_;
    std::vector<MonsterRule> monsters_;
    std::map<int, int64_t> maxAbility_;  // ability type -> largest value
    double maxLevelBonus_ = 0;
};

}  // namespace devserver
