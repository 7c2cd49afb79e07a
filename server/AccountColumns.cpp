#include "server/AccountColumns.h"

namespace devserver {
namespace {

using T = AccountColumn::Type;

AccountColumn text(const char* name, std::string Account::*field, T type = T::Text) {
    return {name, type, field, nullptr, nullptr};
}
AccountColumn integer(const char* name, int64_t Account::*field) {
    return {name, T::Integer, nullptr, field, nullptr};
}
AccountColumn flag(const char* name, bool Account::*field) {
    return {name, T::Flag, nullptr, nullptr, field};
}

std::string parameter(ParameterMark mark, size_t n) {
    return mark + std::to_string(n);
}

}  // namespace

const std::vector<AccountColumn>& accountColumns() {
    static const std::vector<AccountColumn> columns = {
        text("user_id", &Account::userId),
        text("private_key_hash", &Account::privateKeyHash, T::KeyText),
        text("public_key", &Account::publicKey),
        text("fb_user_name", &Account::fbUserName),
        flag("is_guest", &Account::guest),
        flag("is_sandbox", &Account::sandbox),
        integer("diamond", &Account::diamond),
        integer("gold", &Account::gold),
        integer("soul", &Account::soul),
        integer("cookie", &Account::cookie),
        integer("cookie_last_used_at", &Account::cookieLastUsedAt),
        integer("exp", &Account::exp),
        integer("fruit_level", &Account::fruitLevel),
        integer("tutorial_step", &Account::tutorialStep),
        integer("migrated", &Account::migrated),
        text("selected_char", &Account::selectedChar),
        text("game_msg", &Account::gameMsg),
        text("mission_clear_date", &Account::missionClearDate),
        text("today_reward_date", &Account::todayRewardDate),
        text("latest_gacha_creature", &Account::latestGachaCreature),
        integer("top_score", &Account::topScore),
        integer("top_floor", &Account::topFloor),
        integer("score_week", &Account::scoreWeek),
        integer("rewarded_level", &Account::rewardedLevel),
        text("play_day", &Account::playDay),
        integer("plays_today", &Account::playsToday),
        integer("draws", &Account::draws),
        integer("game_tickets", &Account::gameTickets),
        integer("created_at", &Account::createdAt),
    };
    return columns;
}

std::string accountColumnList() {
    std::string list;
    for (const AccountColumn& c : accountColumns()) list += (list.empty() ? "" : ", ") + std::string(c.name);
    return list;
}

std::string accountSelectSql(ParameterMark mark, const char* keyColumn, const char* suffix) {
    return "SELECT id, " + accountColumnList() + " FROM accounts WHERE " + keyColumn + " = " +
           parameter(mark, 1) + suffix;
}

std::string accountInsertSql(ParameterMark mark, const char* suffix) {
    std::string names, values;
    size_t n = 0;
    for (const AccountColumn& c : accountColumns()) {
        if (n++) {
            names += ", ";
            values += ", ";
        }
        names += c.name;
        values += parameter(mark, n);
    }
    return "INSERT INTO accounts (" + names + ") VALUES (" + values + ")" + suffix;
}

std::string accountUpdateSql(ParameterMark mark) {
    std::string sql = "UPDATE accounts SET ";
    size_t n = 0;
    for (const AccountColumn& c : accountColumns()) {
        if (n++) sql += ", ";
        sql += std::string(c.name) + " = " + parameter(mark, n);
    }
    return sql + " WHERE id = " + parameter(mark, n + 1);
}

}  // namespace devserver
