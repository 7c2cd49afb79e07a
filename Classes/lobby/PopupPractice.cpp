#include "Classes/lobby/PopupPractice.h"

#include "Classes/data/DataManager.h"
#include "Classes/frame/GamePractice.h"
#include "Classes/frame/LayoutContracts.h"
#include "Classes/frame/ScreenFlow.h"
#include "Classes/frame/Utils.h"

namespace L = layout_contract::practice;

PopupPractice* PopupPractice::create() {
    return eng::autoreleased(new PopupPractice());
}

std::function<void(eng::Ref*)> PopupPractice::onResolveControlSelector(const std::string& selectorName) {
    if (selectorName == L::onBtnTimed) return [this](eng::Ref* sender) { onBtnTimed(sender); };
    if (selectorName == L::onBtnUntimed) return [this](eng::Ref* sender) { onBtnUntimed(sender); };
    return DlgMessageBox::onResolveControlSelector(selectorName);
}

void PopupPractice::onBtnTimed(eng::Ref* sender) {
    Utils::pulseButton(sender);
    start(false);
}

void PopupPractice::onBtnUntimed(eng::Ref* sender) {
    Utils::pulseButton(sender);
    start(true);
}

void PopupPractice::start(bool untimed) {
    if (starting_) return;
    starting_ = true;
    // A practice takes no items and is never the bonus stage: those are bought or won with the server.
    DataManager* data = Singleton<DataManager>::instance();
    data->clearCheckedItems();
    // Opened from the title, its games go back to the title: there is no lobby without a login.
    game_practice::begin({untimed, game_practice::offeredFromTitle()});
    ScreenFlow::toLoading();
}
