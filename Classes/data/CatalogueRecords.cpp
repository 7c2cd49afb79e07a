#include "Classes/data/CatalogueRecords.h"

#include <cstdio>

#include "Classes/data/StringTable.h"

namespace {

std::string str(const eng::Value& row, const char* key) {
    const eng::Value& v = row[key];
    return v.isString() ? v.stringRef() : v.asString();
}
// The record keeps the text found now, not the key, so after a change of the string table the
// record has to be built again.
std::string localized(const eng::Value& row, const char* key) {
    return StringTable::String(str(row, key));
}
int num(const eng::Value& row, const char* key) {
    return row[key].asInt();
}

}  // namespace

// The row says nothing about ownership: owned stays false until
// InfoManager::updateCharacterFromServer() sets it.
ShopCharacterItem ShopCharacterItem::fromRow(const eng::Value& row) {
    ShopCharacterItem c;
    c.uid = str(row, "uid");
    c.name = localized(row, "name");
    c.nickname = localized(row, "nickname");
    c.desc = localized(row, "desc");
    c.ccbi = str(row, "ccbi");
    c.image = str(row, "image");
    c.resultimage = str(row, "resultimage");
    c.challengedesc = localized(row, "challengedesc");
    c.challengetask = num(row, "challengetask");
    c.challengetaskcost = str(row, "challengetaskcost");
    c.challengepricetype = str(row, "challengepricetype");
    c.challengeprice = num(row, "challengeprice");
    c.directpricetype = str(row, "directpricetype");
    c.directprice = num(row, "directprice");
    c.power = num(row, "power");
    c.abilitytype = num(row, "abilitytype");
    c.abilityvar = num(row, "abilityvar");
    c.abilitydesc = localized(row, "abilitydesc");
    return c;
}

ShopCreatureItem ShopCreatureItem::fromRow(const eng::Value& row) {
    ShopCreatureItem c;
    c.uid = str(row, "uid");
    c.image = str(row, "image");
    c.shop_image = str(row, "shop_image");
    c.gacha_image = str(row, "gacha_image");
    c.creature_name = str(row, "creature_name");
    c.creature_desc = str(row, "creature_desc");
    c.grade = num(row, "grade");
    c.damage = num(row, "damage");
    c.max_level = num(row, "max_level");
    c.powerup = num(row, "powerup");
    c.prob = num(row, "prob");
    // A row without its own first-draw weight draws the first time like any other (as the server does).
    c.prob_first = row["prob_first"].isNumber() ? num(row, "prob_first") : static_cast<int>(c.prob);
    c.prob_interpolation = num(row, "prob_interpolation");
    c.effect_type = num(row, "effect_type");
    return c;
}

CreatureBuyItemInfo CreatureBuyItemInfo::fromRow(const eng::Value& row) {
    CreatureBuyItemInfo c;
    c.uid = str(row, "uid");
    c.min_grade = num(row, "min_grade");
    c.max_grade = num(row, "max_grade");
    c.price_type = str(row, "price_type");
    c.price = num(row, "price");
    c.discount_tag = str(row, "discount_tag");
    c.discount_percent = num(row, "discount_percent");
    c.item_type = str(row, "item_type");
    return c;
}

MonsterInfo MonsterInfo::fromRow(const eng::Value& row) {
    MonsterInfo m;
    m.uid = str(row, "uid");
    m.image = str(row, "image");
    m.name = localized(row, "name");
    m.nickname = localized(row, "nickname");
    m.desc = localized(row, "desc");
    m.grade = str(row, "grade");
    m.slot = num(row, "slot");
    m.attribute = num(row, "attribute");
    m.hp = num(row, "hp");
    const eng::Value& skill = row["skill"];
    // Without a "skill" object these three keep their defaults: an empty type, and 0 for cooltime
    // and chance.
    if (skill.isDictionary()) {
        m.type = str(skill, "type");
        m.cooltime = num(skill, "cooltime");
        m.chance = num(skill, "chance");
    }
    m.exp = num(row, "exp");
    m.gold = num(row, "gold");
    m.soul = num(row, "soul");
    m.point = num(row, "point");
    return m;
}

MissionInfo MissionInfo::fromRow(const eng::Value& row) {
    MissionInfo m;
    m.uid = str(row, "uid");
    m.missiontype = str(row, "missiontype");
    m.goalvalue = num(row, "goalvalue");
    // goalvalue has to be read before this line, because it is the number put into the text: "Pop
    // %d" with a goalvalue of 30 becomes "Pop 30".
    m.desc = formatWithInt(StringTable::String(str(row, "desc")), m.goalvalue);
    return m;
}

TipInfo TipInfo::fromRow(const eng::Value& row) {
    TipInfo t;
    t.uid = str(row, "uid");
    t.text = localized(row, "text");
    t.image = str(row, "image");
    t.ccbi = str(row, "ccbi");
    return t;
}

OtherAppInstallInfo OtherAppInstallInfo::fromRow(const eng::Value& row) {
    OtherAppInstallInfo o;
    o.intid = str(row, "intid");
    o.appname = localized(row, "appname");
    o.market = str(row, "market");
    o.pkgname = str(row, "pkgname");
    o.urlscheme = str(row, "urlscheme");
    o.appid = str(row, "appid");
    return o;
}

InGameEventInfo InGameEventInfo::fromRow(const eng::Value& row) {
    InGameEventInfo e;
    e.uid = str(row, "uid");
    e.starttime = str(row, "starttime");
    e.endtime = str(row, "endtime");
    e.condition = str(row, "condition");
    e.conditionlimit = num(row, "conditionlimit");
    e.sellprice = str(row, "sellprice");
    e.goods = str(row, "goods");
    e.goodscount = num(row, "goodscount");
    e.getlimit = num(row, "getlimit");
    e.originalprice = str(row, "originalprice");
    e.saleratio = num(row, "saleratio");
    e.blockday = num(row, "blockday");
    e.storeuid = str(row, "storeuid");
    return e;
}

// Walks the text once, copying plain characters and replacing the conversions it recognises.
// "%05d" with 42: 0 is taken as a flag, 5 as the width, d ends it, and the output is "00042".
std::string formatWithInt(const std::string& format, int value) {
    std::string out;
    out.reserve(format.size() + 8);
    size_t i = 0;
    while (i < format.size()) {
        char c = format[i];
        if (c != '%') {
            out += c;
            ++i;
            continue;
        }
        // Tested before the conversion scan, so "50%%" gives "50%"; a lone % at the end of the
        // text fails this test and is copied below.
        if (i + 1 < format.size() && format[i + 1] == '%') {
            out += '%';
            i += 2;
            continue;
        }
        // %[flags][width]d: flags from "-+ 0#", width at most two digits.
        size_t j = i + 1;
        // j starts one past the %, so the limit of 6 admits five flag characters. A leading 0 is
        // taken here, not as part of the width.
        while (j < format.size() && std::string("-+ 0#").find(format[j]) != std::string::npos && j - i < 6)
            ++j;
        size_t widthStart = j;
        while (j < format.size() && j - widthStart < 2 && format[j] >= '0' && format[j] <= '9') ++j;
        if (j < format.size() && (format[j] == 'd' || format[j] == 'i')) {
            // Ends in d for %i too, which prints the same. The piece holds exactly one conversion,
            // matching the one int argument.
            std::string spec = format.substr(i, j - i) + 'd';
            char buf[64];
            std::snprintf(buf, sizeof buf, spec.c_str(), value);
            out += buf;
            i = j + 1;
        } else {
            // Copies just the % and moves on by one, so what follows is scanned again: "%s" comes
            // out unchanged, and in "%x %d" the second conversion is still filled.
            out += c;
            ++i;
        }
    }
    return out;
}
