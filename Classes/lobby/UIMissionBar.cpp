/*
 * Shows one of three states, tested in this order: mission cleared, no mission known, mission
 * under way. The text and the bar are set together in each state, and a layout without the bar
 * still gets its text.
 */
#include "Classes/lobby/UIMissionBar.h"

#include <cstdio>

#include "Classes/data/InfoManager.h"
#include "Classes/data/StringTable.h"
#include "Classes/frame/LayoutContracts.h"
#include "Classes/frame/NodeContent.h"
#include "Classes/server/MissionManager.h"
#include "engine/scene/Scale9Sprite.h"

namespace L = layout_contract::mission_bar;

UIMissionBar* UIMissionBar::create() {
    return eng::autoreleased(new UIMissionBar());
}

std::string UIMissionBar::describe(const MissionInfo& info) {
    std::string text = info.desc;
    const size_t at = text.find("%d");
    // Only the first "%d" is replaced, as plain text and not through printf, so other marks in the
    // catalogue's text stay as written. "Pop %d bubbles" with goal 30 becomes "Pop 30 bubbles".
    if (at != std::string::npos) text.replace(at, 2, std::to_string(static_cast<int>(info.goalvalue)));
    return text;
}

void UIMissionBar::updateMissionInfo() {
    const MissionManager* missions = MissionManager::Inst();
    eng::Node* label = getMemberNode(L::mMissionLabel);
    auto* bar = dynamic_cast<eng::Scale9Sprite*>(getMemberNode(L::mMissionProgressSprite));
    if (missions->isMissionCleared()) {
        node_content::setText(label, StringTable::String("str_today_mission_clear"));
        if (bar) {
            // An earlier call may have hidden the bar for lack of progress, so it has to be shown
            // again here.
            bar->setVisible(true);
            bar->setScaleX(1.0f);
        }
        return;
    }
    const MissionInfo& info = InfoManager::Inst()->getMissionInfoById(missions->getNowMissionUid());
    if (info.uid.empty()) {
        // No mission drawn yet (or one the catalogue no longer has): nothing to show rather than "(0/0)".
        node_content::setText(label, "");
        if (bar) bar->setVisible(false);
        return;
    }
    const int count = missions->getNowMissionProcessCnt();
    const int goal = info.goalvalue;
    char progress[48];
    std::snprintf(progress, sizeof progress, " (%d/%d)", count, goal);
    node_content::setText(label, describe(info) + progress);
    if (!bar) return;
    // A goal of 0 counts as no progress.
    const float width = goal > 0 ? static_cast<float>(count) / static_cast<float>(goal) * kFullWidth : 0.0f;
    // With a goal of 50, a count of 1 gives 1 / 50 * 430 = 8.6 and hides the bar, while 2 gives
    // 17.2 and shows it.
    if (width < kMinWidth) {
        bar->setVisible(false);
        return;
    }
    bar->setVisible(true);
    bar->setContentSize(eng::Size(width, kHeight));
}
