#include "Classes/lobby/CreatureFrames.h"

#include "Classes/frame/LayoutContracts.h"
#include "Classes/frame/NodeContent.h"
#include "Classes/lobby/PopupMonsterList.h"
#include "engine/scene/Node.h"

namespace creature_frames {

namespace {
// Null marks a grade outside 1 to 4. Callers test it before building a name, because a std::string
// must not be made from a null pointer.
const char* gradeLetter(int grade) {
    switch (grade) {
        case 1:
            return "C";
        case 2:
            return "B";
        case 3:
            return "A";
        case 4:
            return "S";
        default:
            return nullptr;
    }
}
}  // namespace

std::string boxGradeFrame(int grade) {
    const char* letter = gradeLetter(grade);
    // Grade 4 gives "creature_it_S.png".
    return letter ? std::string("creature_it_") + letter + ".png" : std::string();
}

std::string cardGradeFrame(int grade) {
    const char* letter = gradeLetter(grade);
    return letter ? PopupMonsterList::topGradeFrame(letter) : std::string();
}

std::string effectFrame(int effectType) {
    // The monster list's attribute icons are the same pictures.
    return PopupMonsterList::attributeFrame(effectType);
}

Currency currencyOf(const std::string& priceType) {
    if (priceType == "gem") return {"creature_jewel.png", 0.85f};
    if (priceType == "gold") return {"creature_gold.png", 0.85f};
    if (priceType == "soul") return {"creature_ghost.png", 0.5f};
    // An unknown type gets the struct's defaults: an empty frame name and scale 1.
    return {};
}

std::string ballLayout(const std::string& itemType) {
    namespace L = layout_contract::creature_shop;
    if (itemType == "red") return L::ballRedFile;
    if (itemType == "yellow") return L::ballYellowFile;
    if (itemType == "green") return L::ballGreenFile;
    return {};
}

std::string resultCardLayout(int grade) {
    namespace L = layout_contract::creature_shop;
    switch (grade) {
        case 1:
            return L::cardCFile;
        case 2:
            return L::cardBFile;
        case 3:
            return L::cardAFile;
        case 4:
            return L::cardSFile;
        default:
            return {};
    }
}

std::string levelText(int level) {
    return level > 1 ? "+" + std::to_string(level - 1) : std::string();
}

std::string powerText(int baseDamage, int damage) {
    // Damage at or below the base shows the base alone: 30 and 25 give an extra of -5 and the text
    // "30".
    const int extra = damage - baseDamage;
    if (extra > 0) return std::to_string(baseDamage) + "+" + std::to_string(extra);
    return std::to_string(baseDamage);
}

std::string pictureFrame(const std::string& image) {
    // An empty name stays empty instead of becoming ".png", so callers can still tell that there
    // is no picture.
    return image.empty() ? std::string() : image + ".png";
}

std::string detailPictureFrame(const std::string& image) {
    return image.empty() ? std::string() : image + "_detail.png";
}

void showLevel(eng::Node* label, int level) {
    if (!label) return;
    // One text decides both visibility and content. Levels below 1 also give "", so the label is
    // hidden for them too.
    const std::string text = levelText(level);
    label->setVisible(!text.empty());
    node_content::setText(label, text);
}

}  // namespace creature_frames
