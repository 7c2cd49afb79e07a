// The process-wide store of the game data document: its 17 top-level sections as engine Value trees,
// the settings with the defaults used when the document lacks one, the result values of the last game,
// the items checked in the game-ready popup, the one-shot bonus-stage flag and the fixed play-field
// geometry. Reached through Singleton<DataManager>::instance(); DataManager::clearAll() drops it.
#pragma once

#include <array>
#include <set>
#include <string>

#include "Classes/data/EncodeInt.h"
#include "Classes/data/Singleton.h"
#include "engine/base/Ref.h"
#include "engine/base/Value.h"

/// Keys of the "setting" section that the game reads.
namespace SettingKey {
inline constexpr const char* kGamePlayTimeSec = "setting_game_play_time_sec";
inline constexpr const char* kBonusStagePlayTimeSec = "setting_bonus_stage_play_time_sec";
inline constexpr const char* kComboDurationTime = "setting_combo_duration_time";
inline constexpr const char* kBigCloudDurationTime = "setting_big_cloud_duration_time";
inline constexpr const char* kSmallCloudDurationTime = "setting_small_cloud_duration_time";
inline constexpr const char* kGameBonusGameGold = "setting_game_bonus_game_gold";
inline constexpr const char* kGameBonusGameBubble = "setting_game_bonus_game_bubble";
inline constexpr const char* kCreatureBallReadyCount = "setting_creature_ball_ready_count";
inline constexpr const char* kFeverfireCount = "setting_feverfire_count";
inline constexpr const char* kFeverDurationTime = "setting_fever_duration_time";
inline constexpr const char* kGameGolddropTimes = "setting_game_golddrop_times";
inline constexpr const char* kGameExpTimes = "setting_game_exp_times";
inline constexpr const char* kMagictimeGem = "setting_magictime_gem";
inline constexpr const char* kMagictimeRatio = "setting_magictime_ratio";
inline constexpr const char* kSendCookieRewardSoul = "setting_send_cookie_reward_soul";
inline constexpr const char* kMigrationBonusGem = "setting_migration_bonus_gem";
inline constexpr const char* kGameShare = "setting_game_share";
inline constexpr const char* kCouponVisible = "setting_coupon_visible";
}  // namespace SettingKey

class DataManager : public eng::Ref {
  public:
    /// The top-level sections in the order they are taken from the document.
    enum Section {
        kChar,
        kGemShop,
        kGoldShop,
        kItem,
        kLevel,
        kMission,
        kMonster,
        kSetting,
        kString,
        kTip,
        kCreature,
        kCreatureShop,
        kCookieShop,
        kInvite,
        kOtherAppInstall,
        kInGameEvent,
        kSupportLanguage,
        kSectionCount
    };
    static const char* sectionKey(Section s);

    DataManager() = default;

    /// Drops the instance; the next Singleton<DataManager>::instance() is an empty store.
    static void clearAll();

    /// Parses the document and takes its sections. A text that is not a JSON object leaves every section
    /// null (one log line) and answers false.
    bool makeGameDataFromJSon(const std::string& json);
    /// Takes the sections from a tree that is already parsed (the root must be a dictionary).
    bool makeGameDataFromValue(const eng::Value& root);
    /// The version of the document makeGameDataFromJSon took last (a hash of its content), or "".
    const std::string& gameDataVersion() const { return gameDataVersion_; }

    // Section getters: the section, or the shared null Value when the document lacks it.
    const eng::Value& getSection(Section s) const { return sections_[s]; }
    const eng::Value& getCharacter() const { return sections_[kChar]; }
    const eng::Value& getGemShop() const { return sections_[kGemShop]; }
    const eng::Value& getGoldShop() const { return sections_[kGoldShop]; }
    const eng::Value& getLevel() const { return sections_[kLevel]; }
    const eng::Value& getMissionInfo() const { return sections_[kMission]; }
    const eng::Value& getMonsterInfo() const { return sections_[kMonster]; }
    const eng::Value& getSettings() const { return sections_[kSetting]; }
    const eng::Value& getString() const { return sections_[kString]; }
    const eng::Value& getTip() const { return sections_[kTip]; }
    const eng::Value& getCreature() const { return sections_[kCreature]; }
    const eng::Value& getCreatureShop() const { return sections_[kCreatureShop]; }
    const eng::Value& getCookieShop() const { return sections_[kCookieShop]; }
    const eng::Value& getInvite() const { return sections_[kInvite]; }
    const eng::Value& getOtherAppInstallInfo() const { return sections_[kOtherAppInstall]; }
    const eng::Value& getInGameEventInfo() const { return sections_[kInGameEvent]; }
    const eng::Value& getSupportLanguage() const { return sections_[kSupportLanguage]; }
    /// The "order" array of the "item" section; null when the section or its "order" is missing.
    const eng::Value& getItemOrder() const;
    /// The row "data"[uid] of the "item" section; null when the section, its "data" or the row is missing.
    const eng::Value& getItemData(const std::string& uid) const;

    // Settings. A key missing from the document, or carrying a value of another type, answers the
    // built-in default of that key (logged once per key); unknown keys answer 0 or "".
    float getSettingFloat(const std::string& key) const;
    int getSettingInt(const std::string& key) const;
    std::string getSettingString(const std::string& key) const;
    /// The built-in defaults, also used by tests to check the shipped document against them.
    static float defaultSettingFloat(const std::string& key);
    static int defaultSettingInt(const std::string& key);
    static std::string defaultSettingString(const std::string& key);

    // Result values of the last finished game.
    void setResultValues(int score, int bonusScore, int gold, int exp, int floor, int rewardSoul);
    int getResultScore() const { return resultScore_; }
    int getResultBonusScore() const { return resultBonusScore_; }
    int getResultGold() const { return resultGold_; }
    int getResultExp() const { return resultExp_; }
    int getResultFloor() const { return resultFloor_; }
    int getResultRewardSoul() const { return resultRewardSoul_; }

    // Items checked in the game-ready popup: item key -> that item's row of the "item" section.
    void addCheckedItem(const std::string& uid, const eng::Value& itemRow);
    void removeCheckedItem(const std::string& uid);
    const eng::Value& getCheckedItems() const { return checkedItems_; }
    void clearCheckedItems();

    /// The character the upgrade shop's detail popup shows, stored by the shop just before it opens it.
    void setCharacterInfoId(const std::string& uid) { characterInfoId_ = uid; }
    const std::string& getCharacterInfoId() const { return characterInfoId_; }

    /// One-shot flag: isBonusStage() answers true once after each setBonusStage().
    void setBonusStage() { bonusStage_ = true; }
    bool isBonusStage();

    // Fixed play-field geometry (points of the 640 x 960 design screen).
    static int getMovingBubbleSpeedPerSec() { return 2313; }
    static int getBubbleLayerWidth() { return 640; }
    static int getBubbleLayerHeight() { return 771; }
    static int getBubbleSize() { return 66; }
    static float getBubbleLineDHeight();
    static int getBubbleMinimumPositionY() { return 290; }
    static int getBubbleMinimumTouchAreaHeight() { return 190; }
    static float getBubblePositionUpdateSpeed();
    static int getMaximumBubblesPerLine() { return 9; }
    static float getMaginotLineForBubblesMoveUpSide();
    static float getMaginotLineForBubbleShotTouchArea();
    static float getMaginotLineForAddDefaultBubbleAndBubblesMoveDownSide();

  private:
    ~DataManager() override = default;
    std::string gameDataVersion_;
    void clearSections();
    void warnSettingOnce(const std::string& key, const char* why) const;

    std::array<eng::Value, kSectionCount> sections_;
    EncodeInt resultScore_, resultBonusScore_, resultGold_, resultExp_, resultFloor_, resultRewardSoul_;
    eng::Value checkedItems_ = eng::Value::makeDictionary();
    bool bonusStage_ = false;
    std::string characterInfoId_;
    mutable std::set<std::string> warnedSettings_;
};
