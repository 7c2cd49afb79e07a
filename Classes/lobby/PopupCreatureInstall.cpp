/*
 * Shows the saved creature slots as an editable working copy and writes them back to the server on
 * leaving. onEnter fills the slots from MyUserInfo and builds the list; previewCreature opens the
 * detail popup, which edits the slots through equipCreature. onBtnClose compares the slots with
 * openingIds_ and either leaves at once or sends the order, in which case onServerResponse
 * completes the leave. While saveOut_ or leaving_ is set, previews and further closes are turned
 * away, so the slots sent are the slots shown.
 */
#include "Classes/lobby/PopupCreatureInstall.h"

#include "Classes/data/StringTable.h"
#include "Classes/frame/DlgCommonMsgBox.h"
#include "Classes/frame/GFTableView.h"
#include "Classes/frame/LayoutContracts.h"
#include "Classes/frame/NodeContent.h"
#include "Classes/frame/ScreenFlow.h"
#include "Classes/frame/Utils.h"
#include "Classes/lobby/CreatureInstallDataSource.h"
#include "Classes/lobby/CreatureInstallItem.h"
#include "Classes/lobby/CreatureInstallTableItem.h"
#include "Classes/lobby/CreatureTutorialPage.h"
#include "Classes/lobby/HorizontalPopupTable.h"
#include "Classes/lobby/PopupCreatureInstallEquip.h"
#include "Classes/lobby/ShopSelectors.h"
#include "Classes/server/MyUserInfo.h"
#include "Classes/server/ServerRequest.h"
#include "protocol/GF.h"

namespace L = layout_contract::creature_install;

PopupCreatureInstall* PopupCreatureInstall::create() {
    return eng::autoreleased(new PopupCreatureInstall());
}

PopupCreatureInstall::PopupCreatureInstall() = default;
PopupCreatureInstall::~PopupCreatureInstall() {
    // The list (a child, released after this) must not reach its source once the source is gone.
    if (table_) table_->setDataSource(nullptr);
}

// The order matters: the slots come first, then the source, then the table that points to it, and
// last the tutorial, which reads the source's first tile.
void PopupCreatureInstall::onEnter() {
    DlgMessageBox::onEnter();
    if (dataSource_) return;  // built once per opening
    MyUserInfo* me = MyUserInfo::Inst();
    for (int k = 0; k < kSlots; ++k) {
        // The cast gives null when the layout lacks the member or it has another type, so the uses
        // of slots_ check for null.
        slots_[k] =
            dynamic_cast<CreatureInstallItem*>(getMemberNode(shop_selectors::memberName("mSlot%d", k)));
        // The saved order is keyed by the same "slot%d" names that orderList writes. A key that is
        // not there means an empty slot.
        const auto& order = me->getCreatureOrderInfo();
        auto it = order.find(shop_selectors::memberName("slot%d", k));
        const std::string id = it == order.end() ? std::string() : it->second.creatureId;
        if (slots_[k]) slots_[k]->setItem(this, k, id);
        // What the slot shows: an id the catalogue lacks reads as empty and is no change on closing.
        openingIds_[k] = slots_[k] ? slots_[k]->getUid() : id;
    }
    // The popup owns the source and the table only gets a raw pointer to it, which is why the
    // destructor detaches it. A filled dataSource_ also marks the popup as built for the check
    // above.
    dataSource_ = std::make_unique<CreatureInstallDataSource>(this, me->getMyCreatureList());
    table_ = horizontal_popup_table::addTo(getMemberNode(L::mTableViewRoot), dataSource_.get(), this);
    node_content::setText(getMemberNode(L::mLblTitle), StringTable::String("str_creature_install_title"));
    // An empty collection may come as no columns or as a first tile without an id. The size test
    // stands first because it guards the [0][0] access.
    const bool none = dataSource_->getColumns().empty() || dataSource_->getColumns()[0][0].id.empty();
    node_content::setText(
        getMemberNode(L::mLblInfo),
        StringTable::String(none ? "str_creature_install_empty" : "str_creature_install_desc"));
    if (me->getGameTutorialStep() == kTutorialStep) startTutorial();
}

void PopupCreatureInstall::startTutorial() {
    if (!dataSource_ || dataSource_->getColumns().empty()) return;
    // A copy, because the page's handler below runs after this call has returned.
    const CreatureInfo first = dataSource_->getColumns()[0][0];
    if (first.id.empty()) return;  // nothing to equip: the popup stays as it is
    DlgMessageBox* page = creature_tutorial::openPointingPage(this, L::tutorialFile);
    if (!page) return;
    if (eng::Node* holder = page->getChildByTag(L::tutorialTileTag)) {
        if (auto* tile =
                dynamic_cast<CreatureInstallTableItem*>(Utils::readNodeFromLayout(L::itemFile, 0, 0))) {
            holder->addChild(tile);
            tile->setItem(first);
        }
    }
    // The result is ignored: however the page is answered, the detail popup of the first creature
    // opens next. A missing tile holder costs only the picture, not this step.
    page->setHandler([this, first](int) { previewCreature(first.id); });
}

// Out-of-range indexes give null, so equipCreature(3, id) changes nothing.
CreatureInstallItem* PopupCreatureInstall::getSlot(int index) const {
    return index >= 0 && index < kSlots ? slots_[index] : nullptr;
}

// Changes only the slot on screen; nothing is sent before closing. Whether the creature sits in
// another slot is not checked here but by the detail popup before it calls.
void PopupCreatureInstall::equipCreature(int index, const std::string& creatureId) {
    if (CreatureInstallItem* slot = getSlot(index)) slot->setItem(this, index, creatureId);
}

// The result has kSlots entries whatever the layout holds, so position k stands for slot k in
// orderList and onBtnClose.
std::vector<std::string> PopupCreatureInstall::getEquipCreatureList() const {
    std::vector<std::string> ids;
    for (CreatureInstallItem* slot : slots_) ids.push_back(slot ? slot->getUid() : std::string());
    return ids;
}

// Also returns null while a save is out or the popup is leaving, since an edit made then would not
// be in the request already sent.
PopupCreatureInstallEquip* PopupCreatureInstall::previewCreature(const std::string& creatureId) {
    if (creatureId.empty() || saveOut_ || leaving_) return nullptr;
    auto* detail = dynamic_cast<PopupCreatureInstallEquip*>(DlgMessageBox::openOver(this, L::equipFile));
    if (!detail) return nullptr;
    // The handler must be set before setItem: in the tutorial, setItem can run through to its
    // closing kResultOk at once when the pages cannot be opened, and that result would otherwise
    // reach no one.
    detail->setHandler([this](int result) { onDlgEquip(result); });
    detail->setItem(this, creatureId);
    return detail;
}

// The slots were changed already through equipCreature, so the result matters only at the
// tutorial's equip step. tutorialStepOut_ remembers whether a request went out and so whether its
// answer belongs to this popup.
void PopupCreatureInstall::onDlgEquip(int result) {
    if (result != kResultOk || MyUserInfo::Inst()->getGameTutorialStep() != kTutorialStep) return;
    tutorialStepOut_ = ServerRequest::Inst()->reqGameTutorialFinished(kTutorialDoneStep);
}

// Empty slots are listed too, with an empty id, so the request describes the whole equipment and
// not just the differences.
std::vector<CreatureOrderInfo> PopupCreatureInstall::orderList() const {
    std::vector<CreatureOrderInfo> order;
    const std::vector<std::string> ids = getEquipCreatureList();
    for (int k = 0; k < kSlots; ++k) {
        CreatureOrderInfo slot;
        slot.slot = shop_selectors::memberName("slot%d", k);
        slot.creatureId = ids[k];
        order.push_back(slot);
    }
    return order;
}

void PopupCreatureInstall::onBtnClose(eng::Ref* sender) {
    if (saveOut_ || leaving_) return;
    const std::vector<std::string> ids = getEquipCreatureList();
    bool changed = false;
    // Compares by position. With "a", "b", "" at opening, putting "c" into the last slot is a
    // change, and so is swapping "a" and "b"; an edit that was undone again sends nothing.
    for (int k = 0; k < kSlots; ++k) changed = changed || ids[k] != openingIds_[k];
    if (!changed) {
        // The tutorial's game starts even when the creature was in its slot already.
        if (playAfterSave_) {
            finishAfterSave();
        } else {
            DlgMessageBox::onBtnClose(sender);
        }
        return;
    }
    // If the request is not sent, saveOut_ stays false, the popup remains open with the edits and
    // closing can be tried again.
    saveOut_ = ServerRequest::Inst()->reqEquipCreature(orderList());
}

// leaving_ is not reset, so a second close cannot leave twice. On the way to the game the opener
// gets no result, because the screen itself changes.
void PopupCreatureInstall::finishAfterSave() {
    leaving_ = true;
    if (playAfterSave_) {
        ScreenFlow::toLoading();
    } else {
        sendMessageToHandler(kResultClose);
    }
}

void PopupCreatureInstall::onKwGameMsgBoxResult(int tag, int) {
    // The box has OK only: any answer goes on to the game, so the tutorial cannot stall here.
    if (tag != kPlayGameTag) return;
    // Set before closing because the unchanged path reads it at once. It also survives a refused
    // save, so the next successful close still goes to the game.
    playAfterSave_ = true;
    onBtnClose(nullptr);
}

void PopupCreatureInstall::onServerResponse(std::string pt, bool succ, int errCode, Json::Value data) {
    DlgMessageBox::onServerResponse(pt, succ, errCode, data);
    if (pt == GF::PT::gameTutorialFinished && tutorialStepOut_) {
        tutorialStepOut_ = false;
        if (succ && MyUserInfo::Inst()->getGameTutorialStep() == kTutorialDoneStep)
            DlgCommonMsgBox::createDialog(this, kPlayGameTag,
                                          StringTable::String("str_tutorial_finished_play_game"),
                                          DlgCommonMsgBox::kOkOnly);
        return;
    }
    if (pt != GF::PT::equipCreature || !saveOut_) return;
    // Cleared for success and refusal alike; after a refusal the player can edit and close again.
    saveOut_ = false;
    if (succ) {
        finishAfterSave();
    } else if (errCode > 0) {
        // Transport faults and negative codes have the common error dialog already.
        DlgCommonMsgBox::createDialog(nullptr, 0, StringTable::String("str_creature_install_save_failed"),
                                      DlgCommonMsgBox::kOkOnly);
    }
}
