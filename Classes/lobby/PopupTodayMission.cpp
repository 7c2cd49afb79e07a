/*
 * Writes the explanation into its label each time the popup comes on stage, once the base class
 * has done its own entry work.
 */
#include "Classes/lobby/PopupTodayMission.h"

#include "Classes/data/StringTable.h"
#include "Classes/frame/LayoutContracts.h"
#include "Classes/frame/NodeContent.h"

namespace L = layout_contract::today_mission;

PopupTodayMission* PopupTodayMission::create() {
    return eng::autoreleased(new PopupTodayMission());
}

void PopupTodayMission::onEnter() {
    DlgMessageBox::onEnter();
    node_content::setText(memberAs<eng::Node>(members_, L::mMissionDescLabel, __FILE__, __LINE__),
                          StringTable::String(L::descKey));
}
