/*
 * Reads a character's challenge and prices from its catalogue record and checks them against the
 * player's data, storing nothing itself. The field challengetaskcost holds an application id for
 * kOtherAppInstalled and a number for the other goals, so isMet() and challengeText() treat that
 * goal apart. priceOf() does not test the goal but takes the answer as a flag, and the Price it
 * returns is what shortage() compares with the player's balances.
 */
#include "Classes/lobby/CharacterChallenge.h"

#include <climits>

#include "Classes/data/CatalogueRecords.h"
#include "Classes/data/InfoManager.h"
#include "Classes/data/LevelTable.h"
#include "Classes/lobby/ShopTexts.h"
#include "Classes/server/MyUserInfo.h"
#include "bridge/KwGameAppLaunch.h"

namespace character_challenge {
namespace {

int ownedCreaturesOfGrade(int grade) {
    int count = 0;
    for (const auto& [id, creature] : MyUserInfo::Inst()->creatures)
        if (InfoManager::Inst()->getCreatureItemById(id).grade == grade) ++count;
    return count;
}

bool otherAppInstalled(const std::string& appId) {
    const OtherAppInstallInfo& app = InfoManager::Inst()->getOtherAppInstallInfoById(appId);
    if (app.intid.empty()) return false;  // an offer the catalogue does not have
    KwGameAppLaunch::AppLaunchInfo info{app.market, app.pkgname, app.urlscheme, app.appid};
    return KwGameAppLaunch::sharedInstance()->isInstalled(info);
}

}  // namespace

int goalAmount(const std::string& cost) {
    long long n = 0;
    for (char c : cost) {
        if (c < '0' || c > '9') break;
        n = n * 10 + (c - '0');
        // Checking after each digit also keeps n * 10 within long long, however long the text is.
        // "2147483648" gives INT_MAX, "30x5" gives 30 and "-5" gives 0.
        if (n > INT_MAX) return INT_MAX;  // a goal nobody reaches, not a wrapped small one
    }
    return static_cast<int>(n);
}

// A goal without leading digits gives n = 0, which the count goals reach at once. A task not
// listed here is never met.
bool isMet(const ShopCharacterItem& character) {
    MyUserInfo* me = MyUserInfo::Inst();
    const int n = goalAmount(character.challengetaskcost);
    switch (static_cast<int>(character.challengetask)) {
        case kPlayerLevel:
            return LevelTable::Inst()->expToLevel(me->exp) >= n;
        case kInvitedFriends:
            return static_cast<int>(me->getInviteFriend().size()) >= n;
        case kFruitLevel:
            return me->getFruitLevel() >= n;
        case kGradeACreatures:
            return ownedCreaturesOfGrade(3) >= n;
        case kGradeBCreatures:
            return ownedCreaturesOfGrade(2) >= n;
        case kOtherAppInstalled:
            return otherAppInstalled(character.challengetaskcost);
        default:
            return false;
    }
}

std::string challengeText(const ShopCharacterItem& character) {
    if (character.challengetask == kOtherAppInstalled)
        return shop_texts::formatWithOne(
            character.challengedesc,
            InfoManager::Inst()->getOtherAppInstallInfoById(character.challengetaskcost).appname);
    return shop_texts::formatWithInts(character.challengedesc, {goalAmount(character.challengetaskcost)});
}

// For 50 of type "soul", soul becomes 50 while gold and jewel stay 0. An unknown type leaves all
// three at 0, for which shortage() can report nothing lacking, so known has to be checked before
// paying.
Price priceOf(const ShopCharacterItem& character, bool challengeMet) {
    Price price;
    price.type = challengeMet ? character.challengepricetype : character.directpricetype;
    price.amount = challengeMet ? character.challengeprice : character.directprice;
    if (price.amount < 0) price.amount = 0;
    price.known = true;
    if (price.type == "gold") {
        price.gold = price.amount;
    } else if (price.type == "soul") {
        price.soul = price.amount;
    } else if (price.type == "gem") {
        price.jewel = price.amount;
    } else {
        price.known = false;
    }
    return price;
}

std::string priceTypeFrame(const std::string& type) {
    if (type == "gold") return "gold.png";
    if (type == "soul") return "creature_ghost.png";
    if (type == "gem") return "icon_jewel.png";
    return "";
}

// priceOf() fills at most one currency, so a player without a negative balance can fail only one
// of these checks.
int shortage(const Price& price) {
    MyUserInfo* me = MyUserInfo::Inst();
    if (me->getGold() < price.gold) return 1;
    if (me->getSoul() < price.soul) return 2;
    if (me->getDiamond() < price.jewel) return 3;
    return 0;
}

}  // namespace character_challenge
