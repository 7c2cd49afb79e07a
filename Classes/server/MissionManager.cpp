/*
 * Draws one mission per local day, adds game results to its progress and mirrors the state in the
 * platform store so that it outlives the process. loadMissionAndIsNewMission() has to run first on
 * each new instance, because until then uid_ is empty and the progress methods would look up no
 * real mission. After that, results go through updateMissionState(), and setTodayMissionCleared()
 * closes the day.
 */
#include "Classes/server/MissionManager.h"

#include <algorithm>
#include <vector>

#include "Classes/data/InfoManager.h"
#include "Classes/server/MyUserInfo.h"
#include "bridge/KwGameProperty.h"
#include "bridge/KwGameUtils.h"
#include "engine/base/Random.h"

namespace {

MissionManager* gInstance = nullptr;

// The counter of `values` that a mission type takes; 0 for a type no counter feeds.
int counterFor(const std::string& type, const MissionValues& values) {
    // The spelling of these strings is part of the data: a type that matches none of them earns no
    // progress.
    if (type == "misson_bubble_blast") return values.bubbleBlast;
    if (type == "misson_get_gold") return values.getGold;
    if (type == "misson_play_count") return values.playCount;
    if (type == "misson_20combo_count") return values.combo20Count;
    if (type == "misson_10bubble_blast") return values.bubble10Blast;
    if (type == "misson_invite_friend") return values.inviteFriend;
    return 0;
}

}  // namespace

MissionManager* MissionManager::Inst() {
    if (!gInstance) gInstance = new MissionManager();
    return gInstance;
}

void MissionManager::clearAll() {
    // Pointers obtained from Inst() earlier are dangling after this, so callers should fetch the
    // instance anew.
    delete gInstance;
    gInstance = nullptr;
}

std::string MissionManager::getNowDate() {
    return KwGameUtils::sharedInstance()->getLocalTimeWithDelta(0).substr(0, 8);
}

bool MissionManager::loadMissionAndIsNewMission() {
    KwGameProperty* props = KwGameProperty::sharedInstance();
    uid_ = props->getString(kKeyUid, "");
    date_ = props->getString(kKeyLastDate, "");
    processCnt_ = props->getInt(kKeyProcessCnt, -1);
    // With nothing stored the mission reads as cleared, so if the catalogue is empty too,
    // updateMissionState() does nothing.
    cleared_ = props->getBool(kKeyCleared, true);

    const std::string today = getNowDate();
    // Tests for a different date, not a later one, so setting the clock back also causes a draw.
    if (date_ == today && !uid_.empty()) return false;

    const std::vector<const MissionInfo*>& missions = InfoManager::Inst()->getMissionInfoList();
    if (missions.empty()) return false;
    const std::string previous = uid_;
    const MissionInfo* drawn = missions.front();
    if (missions.size() > 1) {
        // Redraw while the draw repeats yesterday's mission; with two or more distinct keys this ends.
        bool anyOther = std::any_of(missions.begin(), missions.end(),
                                    [&](const MissionInfo* m) { return m && m->uid != previous; });
        // With missions A, B and C and B stored, the loop ends on A or C. If all entries share the
        // stored uid, anyOther is false and one draw is enough.
        do {
            drawn = missions[eng::random::below(static_cast<uint32_t>(missions.size()))];
        } while (anyOther && (!drawn || drawn->uid == previous));
    }
    if (!drawn) return false;

    uid_ = drawn->uid;
    date_ = today;
    processCnt_ = 0;
    // Dates as yyyymmdd compare correctly as text. If the profile already records today as
    // cleared, for instance after the local store was lost, the fresh draw starts out cleared and
    // the method returns false.
    cleared_ = today <= MyUserInfo::Inst()->getMissionClearDate();
    store();
    return !cleared_;
}

void MissionManager::updateMissionState(const MissionValues& values) {
    if (cleared_) return;
    const MissionInfo& mission = InfoManager::Inst()->getMissionInfoById(uid_);
    const int goal = mission.goalvalue;
    // In 64 bits: the counters come from a whole game and may be large.
    long long progress =
        static_cast<long long>(processCnt_) + std::max(0, counterFor(mission.missiontype, values));
    // With progress 45, goal 50 and a counter of 12, the sum 57 is stored as 50. A negative
    // counter was already raised to 0, so it cannot take progress away.
    processCnt_ = static_cast<int>(std::min<long long>(progress, goal));
    KwGameProperty::sharedInstance()->setInt(kKeyProcessCnt, processCnt_);
}

bool MissionManager::todayMissionIsNowComplete() const {
    // The result stays true from reaching the goal until setTodayMissionCleared(), even across a
    // restart on the same day, because the count and the flag are both stored.
    if (cleared_) return false;
    return processCnt_ >= InfoManager::Inst()->getMissionInfoById(uid_).goalvalue;
}

void MissionManager::setTodayMissionCleared() {
    // The uid and date stay as they are, so the next load today finds this mission and does not
    // draw another.
    cleared_ = true;
    KwGameProperty::sharedInstance()->setBool(kKeyCleared, true);
}

void MissionManager::store() const {
    KwGameProperty* props = KwGameProperty::sharedInstance();
    props->setString(kKeyUid, uid_);
    props->setString(kKeyLastDate, date_);
    props->setInt(kKeyProcessCnt, processCnt_);
    props->setBool(kKeyCleared, cleared_);
}
