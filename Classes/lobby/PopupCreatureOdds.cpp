#include "Classes/lobby/PopupCreatureOdds.h"

#include "Classes/data/InfoManager.h"
#include "Classes/data/StringTable.h"
#include "Classes/frame/LayoutContracts.h"
#include "Classes/frame/NodeContent.h"
#include "Classes/lobby/CreatureOdds.h"
#include "Classes/lobby/ShopTexts.h"
#include "engine/scene/Label.h"

namespace L = layout_contract::creature_odds;

namespace {
constexpr const char* kFont = "font/NanumGothicBold.ttf";
constexpr float kFontSize = 20;
constexpr float kChanceX = 305, kFirstX = 415;  // the columns' centres
const char* const kGradeLetters[] = {"", "C", "B", "A", "S"};

std::string gradeName(int grade) {
    const char* letter = grade >= 1 && grade <= 4 ? kGradeLetters[grade] : "?";
    return shop_texts::formatWithOne(StringTable::String("str_creature_odds_grade"), letter);
}
}  // namespace

PopupCreatureOdds* PopupCreatureOdds::create() {
    return eng::autoreleased(new PopupCreatureOdds());
}

void PopupCreatureOdds::setBox(const CreatureBuyItemInfo& box) {
    using creature_odds::percentText;
    node_content::setText(getMemberNode(L::mLblTitle), StringTable::String("str_creature_odds_title"));
    const creature_odds::BoxOdds odds = creature_odds::oddsOf(box);
    const bool twoColumns = odds.firstDiffers();
    node_content::setText(
        getMemberNode(L::mLblInfo),
        StringTable::String(twoColumns ? "str_creature_odds_info_first" : "str_creature_odds_info"));

    rows_.clear();
    rows_.push_back({"", StringTable::String("str_creature_odds_chance"),
                     twoColumns ? StringTable::String("str_creature_odds_first") : std::string(), true});
    for (const creature_odds::Chance& g : odds.grades) {
        rows_.push_back({gradeName(g.grade), percentText(g.weight, odds.total),
                         twoColumns ? percentText(g.firstWeight, odds.firstTotal) : std::string(), true});
        for (const creature_odds::Chance& c : odds.creatures) {
            if (c.grade != g.grade) continue;
            const ShopCreatureItem& item = InfoManager::Inst()->getCreatureItemById(c.uid);
            rows_.push_back(
                {"  " + StringTable::String(item.creature_name), percentText(c.weight, odds.total),
                 twoColumns ? percentText(c.firstWeight, odds.firstTotal) : std::string(), false});
        }
    }

    eng::Node* root = getMemberNode(L::mOddsRoot);
    if (!root) return;
    root->removeAllChildren();
    float y = 0;
    for (const Row& row : rows_) {
        addRow(row, y);
        y -= kRowHeight;
    }
}

void PopupCreatureOdds::addRow(const Row& row, float y) {
    eng::Node* root = getMemberNode(L::mOddsRoot);
    const eng::Color3B ink = row.grade ? eng::Color3B(130, 74, 30) : eng::Color3B(70, 60, 50);
    auto put = [&](const std::string& text, float x, float width, eng::TextAlign align) {
        if (text.empty()) return;
        eng::Label* label = eng::Label::create(text, kFont, kFontSize, eng::Size(width, kRowHeight), align,
                                               eng::TextVAlign::Center);
        label->setColor(ink);
        label->setPosition(x, y);
        root->addChild(label);
    };
    put(row.name, 135, 230, eng::TextAlign::Left);
    put(row.chance, kChanceX, 100, eng::TextAlign::Right);
    put(row.firstChance, kFirstX, 100, eng::TextAlign::Right);
}
