// Purchases: every price is the game data's, every amount the client names must equal it, and a balance
// that would go below zero refuses the purchase.
#include <cstdlib>

#include "protocol/GF.h"
#include "server/CreatureDraw.h"
#include "server/HandlerSupport.h"
#include "server/OpenGames.h"
#include "server/ProfileJson.h"
#include "server/RequestHandlers.h"
#include "server/StoreReceipt.h"

namespace devserver {
namespace {

namespace K = GF::Key;

// Name of the grant entry that marks the free tutorial draw as taken.
constexpr const char* kTutorialDrawUsed = "tutorial_draw_used";
// The tutorial step at which the free draw is allowed, neither earlier nor later.
constexpr int64_t kTutorialDrawStep = 3;

// Copies the current balances, so call it after every charge and credit of the request.
void putBalances(RequestContext& c) {
    c.response[K::diamond] = Json::Int64(c.me->diamond);
    c.response[K::gold] = Json::Int64(c.me->gold);
    c.response[K::soul] = Json::Int64(c.me->soul);
}

// The currency and amount a request pays with: exactly one of "gold", "diamond", "soul" above zero, or
// none (a free purchase). False when amounts are missing, negative or name two currencies.
bool paidAmount(const RequestContext& c, std::string* currency, int64_t* amount) {
    int64_t gold = 0, diamond = 0, soul = 0;
    // All three members must be present, with 0 for the currencies not used.
    if (!requestInt(c, K::gold, &gold) || !requestInt(c, K::diamond, &diamond) || !requestInt(c, K::soul, &soul))
        return false;
    if (gold < 0 || diamond < 0 || soul < 0) return false;
    // Each comparison adds 0 or 1, so a sum above 1 means two currencies were named.
    if ((gold > 0) + (diamond > 0) + (soul > 0) > 1) return false;
    *currency = gold > 0 ? "gold" : diamond > 0 ? "gem" : soul > 0 ? "soul" : "";
    *amount = gold + diamond + soul;
    // At most one amount is above zero, so their sum is the payment: gold 0, diamond 30, soul 0
    // gives "gem" and 30.
    return true;
}

// Jewels go by both "diamond" and "gem"; paidAmount answers "gem", so both spellings are brought
// to that before comparing.
bool sameCurrency(const std::string& a, const std::string& b) {
    auto norm = [](const std::string& s) { return s == "diamond" ? std::string("gem") : s; };
    return norm(a) == norm(b);
}

// Counts different creatures, not draws, since a repeated draw raises the level of the same entry.
// Creatures the rules do not know are left out.
int ownedOfGrade(const RequestContext& c, int grade) {
    int n = 0;
    for (const auto& entry : c.me->entries(EntryKind::creature)) {
        const CreatureRule* rule = c.rules.creature(entry.first);
        if (rule && rule->grade == grade) ++n;
    }
    return n;
}

// The meaning of the cost depends on the task: a player level for 1, invited friends for 2, a
// fruit level for 3, owned creatures of grade 3 or 2 for 4 and 5. With task 2 and cost "3", three
// invite entries are enough.
bool challengeMet(const RequestContext& c, const CharacterRule& ch) {
    const int64_t n = std::atoll(ch.challengeCost.c_str());
    switch (ch.challengeTask) {
        case 1: return c.rules.levelOfExp(c.me->exp) >= n;
        case 2: return static_cast<int64_t>(c.me->entries(EntryKind::invite).size()) >= n;
        case 3: return c.me->fruitLevel >= n;
        case 4: return ownedOfGrade(c, 3) >= n;
        case 5: return ownedOfGrade(c, 2) >= n;
        case 6: return true;  // another app installed on the device: only the device can tell
        // An unknown task is never met, which leaves the direct price as the only way to buy.
        default: return false;
    }
}

}  // namespace

// Raises the fruit by one level for the price of the level being reached: at level 4 the price of
// level 5 is looked up, and the client's gold must equal it.
int upgradeFruit(RequestContext& c) {
    int64_t gold = 0;
    if (!requestInt(c, K::gold, &gold)) return Result::invalid;
    if (c.me->fruitLevel >= c.rules.maxLevel()) return Result::alreadyOwned;
    const int next = static_cast<int>(c.me->fruitLevel) + 1;
    const int64_t price = c.rules.fruitPrice(next);
    // Must come before the comparison below, or a negative amount in the request could match the
    // negative price.
    if (price < 0) return Result::unavailable;  // a gap in the level table
    if (gold != price) return Result::invalid;
    // Charged before the level changes; a refusal is passed on to the client as it is.
    if (int r = charge(c.me, "gold", gold); r != Result::ok) return r;
    c.me->fruitLevel = next;
    c.response[K::fruitLevel] = Json::Int64(c.me->fruitLevel);
    c.response[K::gold] = Json::Int64(c.me->gold);
    return Result::ok;
}

// A character can be bought in two ways, at the direct price or at the challenge price once its
// challenge is met. The client does not say which it means; the amount and currency decide.
int buyChar(RequestContext& c) {
    std::string uid, currency;
    int64_t amount = 0;
    if (!requestText(c, K::uid, &uid) || !paidAmount(c, &currency, &amount)) return Result::invalid;
    const CharacterRule* ch = c.rules.character(uid);
    if (!ch) return Result::unavailable;
    if (c.me->has(EntryKind::character, uid)) return Result::alreadyOwned;
    // A free purchase has an empty currency, so the currency is compared only when something is
    // paid.
    const bool direct = amount == ch->directPrice && (amount == 0 || sameCurrency(currency, ch->directCurrency));
    const bool challenge = amount == ch->challengePrice &&
                           (amount == 0 || sameCurrency(currency, ch->challengeCurrency)) && challengeMet(c, *ch);
    // Example: with a direct price of 500 gold and a challenge price of 100 gold, paying 100
    // passes only if the challenge is met.
    if (!direct && !challenge) return Result::invalid;
    // A free purchase has no currency to charge, so the charge is skipped.
    if (amount > 0) {
        if (int r = charge(c.me, currency, amount); r != Result::ok) return r;
    }
    // Creating the entry is what grants the character; the has check above looks for the same
    // entry.
    c.me->entry(EntryKind::character, uid);
    c.response[K::charList] = charListObject(*c.me);
    putBalances(c);
    return Result::ok;
}

// Pays for the draw first, or uses up the free one, then draws. The refusals further down rely on
// the processor not saving after a failed result, so neither the payment nor the free draw is
// lost.
int gachaCreature(RequestContext& c) {
    std::string uid, currency;
    int64_t amount = 0;
    if (!requestText(c, K::uid, &uid) || !paidAmount(c, &currency, &amount)) return Result::invalid;
    const CreatureBoxRule* box = c.rules.creatureBox(uid);
    if (!box) return Result::unavailable;
    if (amount == 0) {
        // The one free draw of the tutorial, from the box the game gives it from.
        if (c.me->tutorialStep != kTutorialDrawStep || c.me->has(EntryKind::grant, kTutorialDrawUsed) ||
            uid != c.rules.tutorialCreatureBox())
            return Result::invalid;
        c.me->entry(EntryKind::grant, kTutorialDrawUsed).ival = 1;
    } else {
        if (amount != box->price || !sameCurrency(currency, box->currency)) return Result::invalid;
        if (int r = charge(c.me, currency, amount); r != Result::ok) return r;
    }
    // Read before the draw counter is raised. The weight total and the draw must get the same
    // value, or the random number would not fit the weights.
    const bool first = c.me->draws == 0;
    const int64_t total = drawWeightTotal(c.rules, *box, first);
    // Also guards the modulo in the next step, which is undefined for 0.
    if (total <= 0) return Result::unavailable;
    // The remainder lies between 0 and total - 1.
    const CreatureRule* drawn = drawCreature(c.rules, *box, first, c.random() % static_cast<uint64_t>(total));
    if (!drawn) return Result::unavailable;
    Entry& owned = c.me->entry(EntryKind::creature, drawn->uid);
    // A new creature starts at level 1 and a repeated one gains a level up to its maximum: with a
    // maximum of 5, level 4 becomes 5 and then stays there.
    owned.ival = owned.ival <= 0 ? 1 : std::min<int64_t>(owned.ival + 1, drawn->maxLevel);
    c.me->latestGachaCreature = drawn->uid;
    ++c.me->draws;
    putBalances(c);
    c.response[K::latestGachaCreature] = drawn->uid;
    c.response[K::creature] = creatureObject(*c.me);
    return Result::ok;
}

int updateCookieCnt(RequestContext& c) {
    int64_t cookies = 0, gold = 0;
    if (!requestInt(c, K::cookie, &cookies) || !requestInt(c, K::gold, &gold) || cookies <= 0) return Result::invalid;
    if (c.rules.cookieShopPrice(cookies) != gold) return Result::invalid;
    // A pack that would pass the maximum is refused, not cut down, and before gold is taken: with
    // a maximum of 100 and 95 held, a pack of 10 fails.
    if (c.me->cookie + cookies > c.rules.params().maxCookie) return Result::invalid;
    if (int r = charge(c.me, "gold", gold); r != Result::ok) return r;
    c.me->cookie += cookies;
    putCookies(*c.me, &c.response);
    c.response[K::gold] = Json::Int64(c.me->gold);
    return Result::ok;
}

// Here "gold" names the pack and "diamond" the price the client expects. Jewels are charged before
// gold is credited, so a short balance gives nothing.
int updateGoldByShop(RequestContext& c) {
    int64_t diamond = 0, gold = 0;
    if (!requestInt(c, K::diamond, &diamond) || !requestInt(c, K::gold, &gold) || gold <= 0) return Result::invalid;
    if (c.rules.goldShopPrice(gold) != diamond) return Result::invalid;
    if (int r = charge(c.me, "gem", diamond); r != Result::ok) return r;
    credit(c.rules.params(), c.me, "gold", gold);
    c.response[K::diamond] = Json::Int64(c.me->diamond);
    c.response[K::gold] = Json::Int64(c.me->gold);
    return Result::ok;
}

int updateDiamondByShop(RequestContext& c) {
    std::string uid;
    int64_t diamond = 0;
    if (!requestText(c, K::uid, &uid) || !requestInt(c, K::diamond, &diamond) || diamond == 0)
        return Result::invalid;
    if (diamond > 0) {
        // A store purchase: the jewels of the product, against the store's signed receipt for that
        // product, credited once per order whichever account shows it.
        const int64_t gems = c.rules.gemsOfStoreProduct(uid);
        if (gems <= 0 || gems != diamond) return Result::invalid;
        const Json::Value* forwarded = member(c.data, K::receipt);
        StoreReceipt receipt;
        if (!forwarded || !c.trust || !readSignedReceipt(c.trust->storeKey, *forwarded, &receipt) ||
            receipt.productId != uid)
            return Result::invalid;
        switch (c.tx->addReceipt(c.me->id, receipt.orderId, uid, gems, c.now)) {
            case StorageTransaction::ReceiptResult::Duplicate: return Result::alreadyOwned;
            case StorageTransaction::ReceiptResult::Error: return Result::busy;
            case StorageTransaction::ReceiptResult::Added: break;
        }
        credit(c.rules.params(), c.me, "gem", gems);
    } else {
        // Jewels spent in play, at the game data's price of the reason.
        int64_t price = 0;
        if (uid == "magic_time_gem")
            price = c.rules.settingInt("setting_magictime_gem");
        else if (uid == "bonus_stage")
            price = 1;
        if (price <= 0 || -diamond != price) return Result::invalid;
        // Magic time is sold once for the game being played, and a replay may take only what was sold.
        std::optional<OpenGame> game;
        if (uid == "magic_time_gem" && (game = newestOpenGame(*c.me)) && game->magicTimesSold > 0)
            return Result::alreadyOwned;
        if (int r = charge(c.me, "gem", price); r != Result::ok) return r;
        if (game) {
            ++game->magicTimesSold;
            saveOpenGame(c.me, *game);
        }
    }
    c.response[K::diamond] = Json::Int64(c.me->diamond);
    return Result::ok;
}

// Checks the event's time window, its claim limit, its waiting days and then its condition, and
// only after that credits the goods. The event entry keeps the number of claims in ival and the
// day of the last one in sval.
int updateInGameEvent(RequestContext& c) {
    std::string uid;
    if (!requestText(c, K::uid, &uid)) return Result::invalid;
    const InGameEventRule* e = c.rules.inGameEvent(uid);
    if (!e) return Result::unavailable;
    const std::string minute = minuteStamp(c.now);
    // Compared as text, so the event's start and end must have the same fixed-width form as the
    // stamp, largest unit first. Both ends are inside the window.
    if (minute < e->start || minute > e->end) return Result::unavailable;
    const Entry* before = c.me->find(EntryKind::event, uid);
    const int64_t count = before ? before->ival : 0;
    // A limit of 0 or less means no limit.
    if (e->getLimit > 0 && count >= e->getLimit) return Result::alreadyOwned;
    const int64_t dayNumber = c.now / 86400;
    // At least one day is always required, even with blockDays 0. With blockDays 3, a claim on day
    // 20000 blocks days 20001 and 20002, and day 20003 is open again.
    if (before && !before->sval.empty() && dayNumber - std::atoll(before->sval.c_str()) < std::max<int64_t>(1, e->blockDays))
        return Result::alreadyOwned;

    int64_t goods = e->goodsCount;
    if (e->condition == "daily_play_game") {
        // The play counter belongs to playDay, so it counts only when that day is today.
        if (c.me->playDay != c.today() || c.me->playsToday < e->conditionLimit) return Result::unavailable;
    } else if (e->condition == "sale") {
        // The offer is the store purchase made just before; its jewels count towards the goods.
        const std::string product = c.rules.storeIdOfGemRow(e->storeUid);
        // The claim ties the purchase to this event. A failed claim means busy if storage broke,
        // otherwise that no matching purchase was available.
        if (product.empty() || !c.tx->claimReceipt(c.me->id, product, uid))
            return c.tx->failed() ? Result::busy : Result::unavailable;
        // The jewels already credited by the purchase are taken off: goods of 100 with a product
        // of 60 leave 40 to credit, and never less than 0.
        if (e->goods == "diamond") goods = std::max<int64_t>(0, goods - c.rules.gemsOfStoreProduct(product));
    } else if (e->condition != "daily_connection") {
        // An unknown condition gives nothing; "daily_connection" passes with no further check.
        return Result::unavailable;
    }
    credit(c.rules.params(), c.me, e->goods, goods);
    Entry& after = c.me->entry(EntryKind::event, uid);
    // Uses the count read before the claim; together with the day below, this is what the limit
    // and waiting checks read next time.
    after.ival = count + 1;
    after.sval = std::to_string(dayNumber);
    putBalances(c);
    c.response[K::inGameEvent] = inGameEventObject(*c.me);
    return Result::ok;
}

}  // namespace devserver
