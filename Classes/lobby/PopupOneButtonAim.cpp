#include "Classes/lobby/PopupOneButtonAim.h"

#include <string>

#include "Classes/data/SettingVal.h"
#include "Classes/data/StringTable.h"
#include "Classes/frame/LayoutContracts.h"
#include "Classes/frame/NodeContent.h"
#include "Classes/frame/Utils.h"

namespace L = layout_contract::one_button_aim;

PopupOneButtonAim* PopupOneButtonAim::create() {
    return eng::autoreleased(new PopupOneButtonAim());
}

void PopupOneButtonAim::onEnter() {
    DlgMessageBox::onEnter();
    showState();
}

std::function<void(eng::Ref*)> PopupOneButtonAim::onResolveControlSelector(const std::string& selectorName) {
    if (selectorName == L::onBtnToggle) return [this](eng::Ref* sender) { onBtnToggle(sender); };
    if (selectorName == L::onBtnSlower) return [this](eng::Ref* sender) { onBtnSlower(sender); };
    if (selectorName == L::onBtnFaster) return [this](eng::Ref* sender) { onBtnFaster(sender); };
    return DlgMessageBox::onResolveControlSelector(selectorName);
}

void PopupOneButtonAim::onBtnToggle(eng::Ref* sender) {
    Utils::pulseButton(sender);
    SettingVal::setOneButtonAimOn(!SettingVal::isOneButtonAimOn());
    showState();
}

void PopupOneButtonAim::onBtnSlower(eng::Ref* sender) {
    Utils::pulseButton(sender);
    const int speed = SettingVal::getOneButtonSpeed();
    if (speed > SettingVal::kOneButtonSlowest) SettingVal::setOneButtonSpeed(speed - 1);
    showState();
}

void PopupOneButtonAim::onBtnFaster(eng::Ref* sender) {
    Utils::pulseButton(sender);
    const int speed = SettingVal::getOneButtonSpeed();
    if (speed < SettingVal::kOneButtonFastest) SettingVal::setOneButtonSpeed(speed + 1);
    showState();
}

void PopupOneButtonAim::showState() {
    const bool on = SettingVal::isOneButtonAimOn();
    node_content::setText(getMemberNode(L::mLblToggle),
                          StringTable::String(on ? "str_option_on" : "str_option_off"));
    node_content::setText(getMemberNode(L::mLblSpeed), std::to_string(SettingVal::getOneButtonSpeed()));
}
