#include "Classes/data/DataManager.h"

#include <cmath>
#include <map>

#include "engine/base/Json.h"
#include "engine/base/Log.h"
#include "protocol/Envelope.h"
#include "protocol/GameReplay.h"

namespace {

constexpr const char* kTag = "DataManager";

// Indexed by DataManager::Section, so the order must match the enum: kItem is 3 and "item" is the
// fourth name. A list shorter than kSectionCount still compiles, leaving null pointers at its end.
constexpr const char* kSectionKeys[DataManager::kSectionCount] = {
    "char",        "gemshop",          "goldshop",   "item",   "level",
    "mission",     "monster",          "setting",    "string", "tip",
    "creature",    "creatureshop",     "cookieshop", "invite", "otherappinstall",
    "ingameevent", "support_language",
};

// Defaults used when the document lacks a setting: a 60 s game that plays well on its own.
const std::map<std::string, float>& floatDefaults() {
    // A key belongs in the table of the getter that reads it: the default of kFeverDurationTime is
    // 7 through getSettingFloat(), but getSettingInt() looks in intDefaults() and would fall back
    // to 0.
    static const std::map<std::string, float> d = {
        {SettingKey::kGamePlayTimeSec, 60.0f},       {SettingKey::kBonusStagePlayTimeSec, 20.0f},
        {SettingKey::kComboDurationTime, 2.0f},      {SettingKey::kBigCloudDurationTime, 5.0f},
        {SettingKey::kSmallCloudDurationTime, 3.0f}, {SettingKey::kFeverDurationTime, 7.0f},
        {SettingKey::kGameGolddropTimes, 0.0f},      {SettingKey::kGameExpTimes, 0.0f},
        {SettingKey::kMagictimeRatio, 0.9f},
    };
    return d;
}

const std::map<std::string, int>& intDefaults() {
    static const std::map<std::string, int> d = {
        {SettingKey::kGameBonusGameGold, 50},
        {SettingKey::kGameBonusGameBubble, 10},
        {SettingKey::kCreatureBallReadyCount, 30},
        {SettingKey::kFeverfireCount, 12},
        {SettingKey::kMagictimeGem, 5},
        {SettingKey::kSendCookieRewardSoul, 10},
        {SettingKey::kMigrationBonusGem, 10},
        {SettingKey::kGameShare, 5},
    };
    return d;
}

const std::map<std::string, std::string>& stringDefaults() {
    static const std::map<std::string, std::string> d = {{SettingKey::kCouponVisible, "off"}};
    return d;
}

}  // namespace

const char* DataManager::sectionKey(Section s) {
    return (s >= 0 && s < kSectionCount) ? kSectionKeys[s] : "";
}

void DataManager::clearAll() {
    Singleton<DataManager>::destroy();
}

// Leaves warnedSettings_ alone, so a key already reported is not logged again after a reload.
void DataManager::clearSections() {
    for (auto& s : sections_) s = eng::Value();
}

bool DataManager::makeGameDataFromJSon(const std::string& json) {
    eng::Value root;
    std::string error;
    if (!eng::parseJson(json, root, &error)) {
        clearSections();
        ENG_LOGE(kTag, "game data is not JSON: %s", error.c_str());
        return false;
    }
    // Replays name the document they were played on; the server and its verifier compute it alike.
    Json::Value document;
    gameDataVersion_ = protocol::parseJson(json.data(), json.size(), &document) ? protocol::gameDataVersionOf(document) : "";
    return makeGameDataFromValue(root);
}

bool DataManager::makeGameDataFromValue(const eng::Value& root) {
    clearSections();
    if (!root.isDictionary()) {
        ENG_LOGE(kTag, "game data root is not an object");
        return false;
    }
    // Each slot shares its section with the tree; the root itself is not kept.
    for (int s = 0; s < kSectionCount; ++s) {
        if (const eng::Value* section = root.find(kSectionKeys[s])) sections_[s] = *section;
    }
    return true;
}

const eng::Value& DataManager::getItemOrder() const {
    return sections_[kItem]["order"];
}

// The reference points into the section tree; do not hold it across a reload or clearAll().
const eng::Value& DataManager::getItemData(const std::string& uid) const {
    return sections_[kItem]["data"][uid];
}

void DataManager::warnSettingOnce(const std::string& key, const char* why) const {
    // insert() reports true just for a new key. The set is shared by the three getters, so a key
    // logged by one is not logged again by another.
    if (warnedSettings_.insert(key).second)
        ENG_LOGW(kTag, "setting %s %s; using its default", key.c_str(), why);
}

float DataManager::defaultSettingFloat(const std::string& key) {
    auto it = floatDefaults().find(key);
    return it == floatDefaults().end() ? 0.0f : it->second;
}

int DataManager::defaultSettingInt(const std::string& key) {
    auto it = intDefaults().find(key);
    return it == intDefaults().end() ? 0 : it->second;
}

std::string DataManager::defaultSettingString(const std::string& key) {
    auto it = stringDefaults().find(key);
    return it == stringDefaults().end() ? std::string() : it->second;
}

float DataManager::getSettingFloat(const std::string& key) const {
    const eng::Value* v = sections_[kSetting].find(key);
    if (!v) {
        warnSettingOnce(key, "is missing");
        return defaultSettingFloat(key);
    }
    // A value of the wrong kind is not converted; it is treated like a missing one.
    if (!v->isNumber()) {
        warnSettingOnce(key, "is not a number");
        return defaultSettingFloat(key);
    }
    return v->asFloat();
}

int DataManager::getSettingInt(const std::string& key) const {
    const eng::Value* v = sections_[kSetting].find(key);
    if (!v) {
        warnSettingOnce(key, "is missing");
        return defaultSettingInt(key);
    }
    if (!v->isNumber()) {
        warnSettingOnce(key, "is not a number");
        return defaultSettingInt(key);
    }
    return v->asInt();
}

std::string DataManager::getSettingString(const std::string& key) const {
    const eng::Value* v = sections_[kSetting].find(key);
    if (!v) {
        warnSettingOnce(key, "is missing");
        return defaultSettingString(key);
    }
    if (!v->isString()) {
        warnSettingOnce(key, "is not a string");
        return defaultSettingString(key);
    }
    return v->stringRef();
}

void DataManager::setResultValues(int score, int bonusScore, int gold, int exp, int floor, int rewardSoul) {
    resultScore_ = score;
    resultBonusScore_ = bonusScore;
    resultGold_ = gold;
    resultExp_ = exp;
    resultFloor_ = floor;
    resultRewardSoul_ = rewardSoul;
}

void DataManager::addCheckedItem(const std::string& uid, const eng::Value& itemRow) {
    checkedItems_.set(uid, itemRow);
}

void DataManager::removeCheckedItem(const std::string& uid) {
    checkedItems_.erase(uid);
}

void DataManager::clearCheckedItems() {
    // An empty dictionary rather than a null Value, as in a new instance, so addCheckedItem() has
    // a dictionary to write to.
    checkedItems_ = eng::Value::makeDictionary();
}

// Reading uses the flag up, so a caller that needs the answer more than once must keep it.
bool DataManager::isBonusStage() {
    bool was = bonusStage_;
    bonusStage_ = false;
    return was;
}

// Row height: half a bubble times the square root of 3, taken in double precision and narrowed.
float DataManager::getBubbleLineDHeight() {
    // 33 * 1.7320508 gives about 57.16 points, the distance between rows of touching bubbles that
    // sit in each other's gaps. The halving is done in integers and is exact while the size is
    // even.
    return static_cast<float>(getBubbleSize() / 2) * static_cast<float>(std::sqrt(3.0));
}

float DataManager::getBubblePositionUpdateSpeed() {
    // About 714.5: at this speed one row height takes 0.1 / 1.25 = 0.08 time units.
    return getBubbleLineDHeight() / 0.1f * 1.25f;
}

float DataManager::getMaginotLineForBubblesMoveUpSide() {
    // Nine rows off the layer height, and one point more: 771 - 514.42 - 1, about 255.58.
    return static_cast<float>(getBubbleLayerHeight()) - 9.0f * getBubbleLineDHeight() - 1.0f;
}

float DataManager::getMaginotLineForBubbleShotTouchArea() {
    // Two bubble sizes less: 255.58 - 132, about 123.58.
    return getMaginotLineForBubblesMoveUpSide() - static_cast<float>(2 * getBubbleSize());
}

float DataManager::getMaginotLineForAddDefaultBubbleAndBubblesMoveDownSide() {
    // Three rows off the layer height, with a point added back: 771 - 171.47 + 1, about 600.53.
    return static_cast<float>(getBubbleLayerHeight()) - 3.0f * getBubbleLineDHeight() + 1.0f;
}
