/*
 * Fills a player's card from the user, character and creature records of InfoManager. setUserId
 * keeps the id and runs three fillers, each of which looks the user up again by id and so does not
 * depend on the others. An observer set in onEnter can write the texts again later, using the kept
 * id; onExit and the destructor both drop it. A character or creature that cannot be found shows
 * as "?" with a dimmed picture.
 */
#include "Classes/lobby/PopupProfile.h"

#include <vector>

#include "Classes/data/InfoManager.h"
#include "Classes/data/StringTable.h"
#include "Classes/frame/LayoutContracts.h"
#include "Classes/frame/NodeContent.h"
#include "Classes/frame/Utils.h"
#include "Classes/lobby/LocalizedLabels.h"
#include "bridge/KTImageDownloader.h"
#include "bridge/KTImageSprite.h"

namespace L = layout_contract::profile;

namespace {

// About half of the full 255; it dims the picture of a character or creature that was not found.
constexpr uint8_t kUnknownOpacity = 128;

const std::vector<localized_labels::Entry>& texts() {
    static const std::vector<localized_labels::Entry> entries = {
        {"mLblTitle", "str_profile_title"},
        {"mLblScoreTitle", "str_profile_best_score"},
        {"mLblCharTitle", "str_profile_character"},
        {"mLblCreatureTitle", "str_profile_creature"}};
    return entries;
}

}  // namespace

PopupProfile* PopupProfile::create() {
    return eng::autoreleased(new PopupProfile());
}

PopupProfile::~PopupProfile() {
    // The observer's callback captures this, so it must not outlive the popup, even if onExit did
    // not run.
    localized_labels::forget(this);
}

std::string PopupProfile::gradeFrame(int grade) {
    static const char* const frames[] = {"mtype_C.png", "mtype_B.png", "mtype_A.png", "mtype_S.png"};
    // Grades count from 1: grade 3 reads frames[2], "mtype_A.png", while 0 and 5 give an empty
    // name, which setCreatureInfo takes as no frame to set.
    return grade >= 1 && grade <= 4 ? frames[grade - 1] : "";
}

std::string PopupProfile::attributeFrame(int attribute) {
    static const char* const frames[] = {"monster_type_no.png", "monster_type_fire.png",
                                         "monster_type_water.png", "monster_type_ground.png"};
    // Attributes count from 0, so the value is the index itself: 2 gives "monster_type_water.png".
    return attribute >= 0 && attribute <= 3 ? frames[attribute] : "";
}

void PopupProfile::onEnter() {
    DlgMessageBox::onEnter();
    localized_labels::apply(members_, texts());
    localized_labels::observe(this, [this] {
        localized_labels::apply(members_, texts());
        // The character and creature names also come from StringTable, so the whole card is filled
        // again. Until setUserId has run there is no id, and just the titles are written.
        if (!userId_.empty()) setUserId(userId_);
    });
}

void PopupProfile::onExit() {
    localized_labels::forget(this);
    KTImageDownloader::Inst()->cancelAllDownloads();
    DlgMessageBox::onExit();
}

void PopupProfile::setUserId(const std::string& userId) {
    // The observer passes userId_ itself back in here; assigning a string to itself leaves it
    // unchanged.
    userId_ = userId;
    setUserInfo(userId);
    setCharInfo(userId);
    setCreatureInfo(userId);
}

void PopupProfile::setUserInfo(const std::string& userId) {
    const AppUserInfo& user = InfoManager::Inst()->getAppUserInfoById(userId);
    if (eng::Node* photo = getMemberNode(L::mSprPhoto)) {
        // The layout's silhouette stays under the picture, for a friend who has none.
        KTImageSprite::replaceIn(photo, KTImageSprite::photoUrl(userId));
    }
    node_content::setText(getMemberNode(L::mLblUserName), user.name);
    node_content::setText(getMemberNode(L::mLblScore),
                          Utils::convertToMoney(static_cast<int>(user.topScore)));
}

void PopupProfile::setCharInfo(const std::string& userId) {
    const AppUserInfo& user = InfoManager::Inst()->getAppUserInfoById(userId);
    const ShopCharacterItem& character = InfoManager::Inst()->getCharacterItemById(user.selectedChar);
    eng::Node* sprite = getMemberNode(L::mSprChar);
    // The lookup returns a reference, so there is no null to test: an empty uid is the sign of a
    // character that was not found.
    if (!character.uid.empty()) {
        // Undoes the dimming that an earlier fill may have left on the same sprite.
        if (sprite) sprite->setOpacity(255);
        node_content::setFrame(sprite, character.image);
        node_content::setText(getMemberNode(L::mLblCharName), StringTable::String(character.name));
        node_content::setText(getMemberNode(L::mLblCharSubName), StringTable::String(character.nickname));
        return;
    }
    if (sprite) sprite->setOpacity(kUnknownOpacity);
    node_content::setText(getMemberNode(L::mLblCharName), "?");
    node_content::setText(getMemberNode(L::mLblCharSubName), "?");
}

void PopupProfile::setCreatureInfo(const std::string& userId) {
    const AppUserInfo& user = InfoManager::Inst()->getAppUserInfoById(userId);
    const CreatureInfo& top = user.getTopCreatureInfo();
    eng::Node* grade = getMemberNode(L::mSprCreatureGrade);
    eng::Node* attribute = getMemberNode(L::mSprEffectType);
    eng::Node* picture = getMemberNode(L::mSprCreature);
    eng::Node* power = getMemberNode(L::mLblPower);
    const ShopCreatureItem& item = InfoManager::Inst()->getCreatureItemById(top.id);
    // Covers both a user without a creature and a creature id that the catalogue lacks.
    if (top.id.empty() || item.uid.empty()) {
        node_content::setText(getMemberNode(L::mLblCreatureName), "?");
        // The badge, icon and power label have nothing to show here; the path below makes them
        // visible again one by one when it has a value for them.
        for (eng::Node* n : {grade, attribute, power})
            if (n) n->setVisible(false);
        if (picture) picture->setOpacity(kUnknownOpacity);
        return;
    }
    node_content::setText(getMemberNode(L::mLblCreatureName), StringTable::String(item.creature_name));
    // A grade or attribute outside the tables leaves its sprite as it was.
    const std::string gradeName = gradeFrame(item.grade);
    if (grade && !gradeName.empty() && node_content::setFrame(grade, gradeName)) grade->setVisible(true);
    const std::string attributeName = attributeFrame(item.effect_type);
    if (attribute && !attributeName.empty() && node_content::setFrame(attribute, attributeName))
        attribute->setVisible(true);
    if (picture) picture->setOpacity(255);
    // Creature image names get their extension here, whereas setCharInfo uses the character's
    // image name unchanged.
    node_content::setFrame(picture, item.image + ".png");
    const int level = top.level;
    if (power) {
        // The label counts the levels gained above the first: level 3 shows "+2", and level 1
        // hides the label.
        power->setVisible(level >= 2);
        if (level >= 2) node_content::setText(power, "+" + std::to_string(level - 1));
    }
}
