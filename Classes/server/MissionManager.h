// The daily mission: drawn once a day from the mission catalogue, its progress counted on the device and
// kept in the platform's persistent store, its completion recorded once the server confirms the day.
#pragma once

#include <string>

#include "Classes/data/EncodeInt.h"
#include "Classes/server/MissionValues.h"

class MissionManager {
  public:
    /// Persistent keys.
    static constexpr const char* kKeyUid = "missionuid";
    static constexpr const char* kKeyLastDate = "missionlastdate";
    static constexpr const char* kKeyProcessCnt = "missionprocesscnt";
    static constexpr const char* kKeyCleared = "missioncleared";

    static MissionManager* Inst();
    /// Drops the instance; the next Inst() starts empty (the stored state is kept).
    static void clearAll();
    virtual ~MissionManager() = default;

    /// Loads today's mission, or draws a new one on a new day or when none is stored. True when a new
    /// mission was drawn and it is not cleared yet.
    bool loadMissionAndIsNewMission();

    std::string getNowMissionUid() const { return uid_; }
    std::string getNowMissionDate() const { return date_; }
    int getNowMissionProcessCnt() const { return processCnt_; }
    bool isMissionCleared() const { return cleared_; }

    /// Adds the counter that the mission's type takes, up to the goal; nothing once cleared.
    void updateMissionState(const MissionValues& values);
    /// Not cleared and the progress has reached the goal.
    bool todayMissionIsNowComplete() const;
    /// Marks the mission cleared and stores it (after the server confirmed the day).
    void setTodayMissionCleared();

    /// Today as yyyymmdd, from the platform's local time.
    static std::string getNowDate();
    static bool isTodayDate(const std::string& date) { return date == getNowDate(); }

  private:
    MissionManager() = default;
    void store() const;

    std::string uid_;
    std::string date_;
    EncodeInt processCnt_;
    bool cleared_ = false;
};
