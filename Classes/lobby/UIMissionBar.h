// Today's mission in one line: its description with the progress, or the cleared notice, over a bar that
// fills with the progress. The lobby and the result popup embed it.
#pragma once

#include <string>

#include "Classes/frame/GameObject.h"

struct MissionInfo;

class UIMissionBar : public GameObject {
  public:
    /// Width of the full bar; a bar narrower than the minimum is hidden rather than drawn squashed.
    static constexpr float kFullWidth = 430.0f;
    static constexpr float kMinWidth = 10.0f;
    static constexpr float kHeight = 50.0f;

    static UIMissionBar* create();
    const char* className() const override { return "UIMissionBar"; }

    /// Shows the mission of the day from the mission state and the catalogue.
    void updateMissionInfo();

    /// The description with its goal filled in ("Pop %d bubbles" names the goal itself).
    static std::string describe(const MissionInfo& info);
};
