// Typed records of the game data catalogues. Each is filled from one catalogue row by fromRow(); a missing
// member, or one of another type, reads as 0 or "". Fields marked localized hold the looked-up text.
#pragma once

#include <string>

#include "Classes/data/EncodeInt.h"
#include "engine/base/Value.h"

/// One playable character ("char").
struct ShopCharacterItem {
    std::string uid;
    std::string name, nickname, desc;  // localized
    std::string ccbi;
    std::string image, resultimage;
    std::string challengedesc;  // localized
    EncodeInt challengetask;
    std::string challengetaskcost;
    std::string challengepricetype;
    EncodeInt challengeprice;
    std::string directpricetype;
    EncodeInt directprice;
    EncodeInt power;
    EncodeInt abilitytype, abilityvar;
    std::string abilitydesc;  // localized
    bool owned = false;

    static ShopCharacterItem fromRow(const eng::Value& row);
};

/// One creature kind ("creature"). Name and description stay text keys.
struct ShopCreatureItem {
    std::string uid;
    std::string image, shop_image, gacha_image;
    std::string creature_name, creature_desc;
    EncodeInt grade, damage, max_level, powerup;
    EncodeInt prob, prob_first, prob_interpolation;
    EncodeInt effect_type;

    static ShopCreatureItem fromRow(const eng::Value& row);
};

/// One creature-shop offer ("creatureshop").
struct CreatureBuyItemInfo {
    std::string uid;
    EncodeInt min_grade, max_grade;
    std::string price_type;
    EncodeInt price;
    std::string discount_tag;
    EncodeInt discount_percent;
    std::string item_type;

    static CreatureBuyItemInfo fromRow(const eng::Value& row);
};

/// One monster ("monster"); the skill fields come from the row's "skill" object.
struct MonsterInfo {
    std::string uid;
    std::string image;
    std::string name, nickname, desc;  // localized
    std::string grade;
    EncodeInt slot, attribute, hp;
    std::string type;
    EncodeInt cooltime, chance;
    EncodeInt exp, gold, soul, point;

    static MonsterInfo fromRow(const eng::Value& row);
};

/// One daily mission ("mission"); desc is the text of the row's "desc" key filled with goalvalue.
struct MissionInfo {
    std::string uid;
    std::string missiontype;
    EncodeInt goalvalue;
    std::string desc;

    static MissionInfo fromRow(const eng::Value& row);
};

/// One loading tip ("tip").
struct TipInfo {
    std::string uid;
    std::string text;  // localized
    std::string image, ccbi;

    static TipInfo fromRow(const eng::Value& row);
};

/// One offer to install another application ("otherappinstall").
struct OtherAppInstallInfo {
    std::string intid;
    std::string appname;  // localized
    std::string market, pkgname, urlscheme, appid;

    static OtherAppInstallInfo fromRow(const eng::Value& row);
};

/// One timed sale event ("ingameevent"); times are yyyymmddhhmm strings compared as strings.
struct InGameEventInfo {
    std::string uid;
    std::string starttime, endtime;
    std::string condition;
    EncodeInt conditionlimit;
    std::string sellprice, goods;
    EncodeInt goodscount, getlimit;
    std::string originalprice;
    EncodeInt saleratio, blockday;
    std::string storeuid;

    static InGameEventInfo fromRow(const eng::Value& row);
};

/// Fills a printf-style text with one integer: %d and %i (with flags and width) take the value, %% is a
/// percent sign; every other conversion is copied as it stands, so a text from the network cannot read
/// arguments that are not there.
std::string formatWithInt(const std::string& format, int value);
