/*
 * Sells creature draws and leads to the shops and screens around them. A ball in the table starts
 * rollingGacha, which keeps the offer in pending_ and asks; OK leads to rollingGachaInternal,
 * which checks the balances and sends the request. onServerResponse plays the panel's selection or
 * skips it for a redraw, and onCompleteSelectAni opens the result card, whose answer may draw
 * again from the same pending_. busy_ spans the time from the request to the end of the selection
 * and blocks buttons, closing and new draws, while drawOut_ covers only the wait for the answer.
 */
#include "Classes/lobby/PopupCreatureShop.h"

#include "Classes/data/InfoManager.h"
#include "Classes/data/StringTable.h"
#include "Classes/frame/DlgCommonMsgBox.h"
#include "Classes/frame/LayoutContracts.h"
#include "Classes/frame/NodeContent.h"
#include "Classes/frame/Utils.h"
#include "Classes/lobby/CreatureBuyItem.h"
#include "Classes/lobby/CreatureFrames.h"
#include "Classes/lobby/CreatureShopItemPanel.h"
#include "Classes/lobby/CreatureTutorialPage.h"
#include "Classes/lobby/CreaureShopGachaCard.h"
#include "Classes/lobby/HorizontalPopupTable.h"
#include "Classes/lobby/PopupGoldShop.h"
#include "Classes/server/MyUserInfo.h"
#include "Classes/server/ServerRequest.h"
#include "bridge/SoundManager.h"
#include "protocol/GF.h"

namespace L = layout_contract::creature_shop;

namespace {
constexpr int kBallTag = 1;
constexpr const char* kResumeMusicKey = "creature_shop_resume_music";
constexpr float kResumeMusicDelay = 0.5f;

/// The drawn creature's id as the response names it ("" when it names none).
std::string drawnCreatureId(const Json::Value& data) {
    // jsoncpp's operator[] with a key is not meant for arrays or plain values, so the type is
    // tested first. A missing key yields a null value, which fails isString and ends as an empty
    // id.
    if (!data.isObject()) return {};
    const Json::Value& id = data[GF::Key::latestGachaCreature];
    return id.isString() ? id.asString() : std::string();
}
}  // namespace

PopupCreatureShop* PopupCreatureShop::create() {
    return eng::autoreleased(new PopupCreatureShop());
}

// Null when the layout has no such panel; onServerResponse then goes straight to the result card.
CreatureShopItemPanel* PopupCreatureShop::getPanel() const {
    return dynamic_cast<CreatureShopItemPanel*>(getMemberNode(L::mCreaturePanel));
}

void PopupCreatureShop::onEnter() {
    DlgMessageBox::onEnter();
    if (table_) return;  // built once; a shop that leaves and comes back keeps its state
    quickRedraw_ = false;
    if (eng::Node* other = getMemberNode(L::mRootOtherUserCreature)) other->setVisible(false);
    inflateItemUsingTblView();
    node_content::setText(getMemberNode(L::mLblInfo), StringTable::String("str_desc_creature_shop"));
    node_content::setText(getMemberNode(L::mLblTitle), StringTable::String("str_creatureshop_title"));
    node_content::setText(getMemberNode(L::mLblEquip), StringTable::String("str_creatureshop_equip"));
    node_content::setText(getMemberNode(L::mLblList), StringTable::String("str_creatureshop_list"));
    node_content::setText(getMemberNode(L::mLblUpgradeShop), StringTable::String("str_creatureshop_upgrade"));
    refreshBalances();
    // At the free-draw step a page lies over the shop, and its OK starts the tutorial's draw
    // through onTutorialMsg.
    if (MyUserInfo::Inst()->getGameTutorialStep() == kTutorialFreeDrawStep) {
        if (DlgMessageBox* page = creature_tutorial::openPage(this, L::tutorialFile)) {
            node_content::setChildText(page, L::tutorialPointTag, "");
            node_content::setChildText(page, L::tutorialDescTag,
                                       StringTable::String("str_tutorial_creature_free"));
            page->setHandler([this](int result) { onTutorialMsg(result); });
        }
    }
}

// Reads the balances from MyUserInfo afresh and keeps no copy, so it has to be called again
// whenever they may have changed.
void PopupCreatureShop::refreshBalances() {
    MyUserInfo* me = MyUserInfo::Inst();
    node_content::setText(getMemberNode(L::mLblMyJewel), Utils::convertToMoney(me->getDiamond()));
    node_content::setText(getMemberNode(L::mLblMyGold), Utils::convertToMoney(me->getGold()));
    node_content::setText(getMemberNode(L::mLblMySoul), Utils::convertToMoney(me->getSoul()));
}

void PopupCreatureShop::inflateItemUsingTblView() {
    // The shop is both data source and delegate of its table, hence `this` twice.
    if (!table_) table_ = horizontal_popup_table::addTo(getMemberNode(L::mTableViewRoot), this, this);
}

eng::Size PopupCreatureShop::cellSizeForTable(eng::TableView*) {
    return eng::Size(kCellWidth, kCellHeight);
}

unsigned PopupCreatureShop::numberOfCellsInTableView(eng::TableView*) {
    // Null entries are counted too; tableCellAtIndex gives them an empty cell, so the cell index
    // stays equal to the box index.
    return static_cast<unsigned>(InfoManager::Inst()->getCreatureBuyItemInfo().size());
}

eng::TableViewCell* PopupCreatureShop::tableCellAtIndex(eng::TableView* table, unsigned idx) {
    eng::TableViewCell* cell = table->dequeueCell();
    if (!cell) cell = eng::TableViewCell::create();
    // A reused cell still holds the ball of the box it showed before, which would lie under the
    // new one.
    cell->removeAllChildren();
    const auto& boxes = InfoManager::Inst()->getCreatureBuyItemInfo();
    // The table needs a cell for each index, so a missing box gives an empty cell and not null.
    if (idx >= boxes.size() || !boxes[idx]) return cell;
    std::string file = creature_frames::ballLayout(boxes[idx]->item_type);
    if (file.empty()) file = L::ballGreenFile;  // a new ball colour still sells its box
    auto* ball =
        dynamic_cast<CreatureBuyItem*>(Utils::readNodeFromLayout(file, kCellWidth / 2, kCellHeight / 2));
    if (!ball) return cell;
    ball->setTag(kBallTag);
    ball->setItem(this, boxes[idx]);
    cell->addChild(ball);
    return cell;
}

std::function<void(eng::Ref*)> PopupCreatureShop::onResolveControlSelector(const std::string& selectorName) {
    // busy_ is read when the button is pressed, not when the selector is resolved, so one resolved
    // action follows the state through later draws.
    auto unlessBusy = [this](std::function<void()> action) {
        return [this, action](eng::Ref*) {
            if (!busy_) action();
        };
    };
    if (selectorName == L::onBtnUpgradeShop)
        return unlessBusy([this] { sendMessageToHandler(kResultUpgradeShop); });
    if (selectorName == L::onBtnEquip) return unlessBusy([this] { openEquipment(); });
    if (selectorName == L::onBtnList)
        return unlessBusy([this] { openChild(layout_contract::monster_list::file); });
    if (selectorName == L::onBtnGoldShop) return unlessBusy([this] { openGoldShop(); });
    if (selectorName == L::onBtnDiamondShop) return unlessBusy([this] { openJewelShop(); });
    return DlgMessageBox::onResolveControlSelector(selectorName);
}

void PopupCreatureShop::onBtnClose(eng::Ref* sender) {
    // A draw under way still comes back to this popup through the response and the panel's
    // handler, so the popup stays open until it ends.
    if (busy_) return;
    DlgMessageBox::onBtnClose(sender);
}

DlgMessageBox* PopupCreatureShop::openChild(const std::string& file) {
    return DlgMessageBox::openOver(this, file);
}

void PopupCreatureShop::openEquipment() {
    openChild(layout_contract::creature_install::file);
}

void PopupCreatureShop::openGoldShop() {
    if (DlgMessageBox* shop = openChild(layout_contract::gold_shop::file)) {
        // The gold shop closes with this result when the player lacks jewels as well, and the
        // jewel shop then opens over this one.
        shop->setHandler([this](int result) {
            if (result == PopupGoldShop::kResultJewelShop) openJewelShop();
        });
    }
}

void PopupCreatureShop::openJewelShop() {
    openChild(layout_contract::jewel_shop::file);
}

void PopupCreatureShop::showMessage(const char* key) {
    DlgCommonMsgBox::createDialog(nullptr, 0, StringTable::String(key), DlgCommonMsgBox::kOkOnly);
}

void PopupCreatureShop::rollingGacha(const std::string& boxUid, int minGrade, int maxGrade, int jewelPrice,
                                     int soulPrice, int goldPrice) {
    if (busy_) return;
    // The message box returns only a tag and a button, so the offer is kept here until the answer.
    // Mind the order of the prices: jewel, soul, gold here and in the request, but jewel, gold,
    // soul in setCard.
    pending_ = {boxUid, jewelPrice, soulPrice, goldPrice, minGrade, maxGrade};
    DlgCommonMsgBox::createDialog(this, kConfirmTag, StringTable::String("str_creatureshop_rolling"),
                                  DlgCommonMsgBox::kOkCancel);
}

// Draws what pending_ holds, either after the confirmation or directly for a redraw from the card.
// The balances are checked here and not at the question, so a redraw is checked as well.
void PopupCreatureShop::rollingGachaInternal() {
    if (busy_ || pending_.uid.empty()) return;
    MyUserInfo* me = MyUserInfo::Inst();
    // A price of 0 means the currency is not asked for. With a jewel price of 30, a balance of 29
    // brings the offer and exactly 30 goes on to the request.
    if (pending_.jewelPrice > 0 && pending_.jewelPrice > me->getDiamond()) {
        // The ways out without a request clear quickRedraw_; otherwise the next normal draw would
        // skip its animation.
        quickRedraw_ = false;
        DlgCommonMsgBox::createDialog(this, kNoJewelsTag, StringTable::String("str_creatureshop_nogem"),
                                      DlgCommonMsgBox::kOkCancel);
        return;
    }
    if (pending_.goldPrice > 0 && pending_.goldPrice > me->getGold()) {
        quickRedraw_ = false;
        DlgCommonMsgBox::createDialog(this, kNoGoldTag, StringTable::String("str_creatureshop_nogold"),
                                      DlgCommonMsgBox::kOkCancel);
        return;
    }
    if (pending_.soulPrice > 0 && pending_.soulPrice > me->getSoul()) {
        quickRedraw_ = false;
        showMessage("str_creatureshop_nosoul");
        return;
    }
    // When the request does not go out, busy_ has not been set yet, so the shop stays usable.
    if (!ServerRequest::Inst()->reqGachaCreature(pending_.jewelPrice, pending_.soulPrice, pending_.goldPrice,
                                                 pending_.uid)) {
        quickRedraw_ = false;
        return;
    }
    // Two flags, because they end at different times: drawOut_ with the server's answer, busy_
    // only when the selection has finished or the draw has failed.
    drawOut_ = true;
    busy_ = true;
}

void PopupCreatureShop::onKwGameMsgBoxResult(int tag, int button) {
    // Cancelling leaves pending_ filled, but nothing is sent from it without a new confirmation or
    // a redraw.
    if (button != kResultOk) return;
    if (tag == kNoJewelsTag) openJewelShop();
    // The question offers the gold shop, so its OK goes there.
    if (tag == kNoGoldTag) openGoldShop();
    if (tag == kConfirmTag) rollingGachaInternal();
}

void PopupCreatureShop::onServerResponse(std::string pt, bool succ, int errCode, Json::Value data) {
    DlgMessageBox::onServerResponse(pt, succ, errCode, data);
    refreshBalances();  // draws here and purchases in the shops opened over this one
    // The flag ties the answer to this shop's own request; the same message also arrives for the
    // step that the equipment popup finishes.
    if (pt == GF::PT::gameTutorialFinished && tutorialStepOut_) {
        tutorialStepOut_ = false;
        if (succ && MyUserInfo::Inst()->getGameTutorialStep() == kTutorialEquipStep) GachaTutorialStart();
        return;
    }
    if (pt != GF::PT::gachaCreature || !drawOut_) return;
    // Cleared before the result is looked at, so one request is handled once, whichever branch
    // follows.
    drawOut_ = false;
    if (!succ) {
        busy_ = false;
        quickRedraw_ = false;
        // Transport faults and negative codes have the common error dialog already.
        if (errCode > 0) showMessage("str_creatureshop_draw_failed");
        return;
    }
    const std::string id = drawnCreatureId(data);
    const ShopCreatureItem& item = InfoManager::Inst()->getCreatureItemById(id);
    // An id the catalogue does not know has neither a picture nor a grade for the card, so the
    // draw ends with a message.
    if (id.empty() || item.uid.empty()) {
        // The server took the price and changed the balance already; the shop must not stay busy.
        busy_ = false;
        quickRedraw_ = false;
        showMessage("str_creatureshop_draw_unknown");
        return;
    }
    CreatureShopItemPanel* panel = getPanel();
    if (quickRedraw_ || !panel) {
        // The skip holds for one draw only. onCompleteSelectAni, called next, clears busy_ just as
        // it does after an animation.
        quickRedraw_ = false;
        onCompleteSelectAni(id);
        return;
    }
    // The handler is set before the start so that the end of the selection cannot be missed. busy_
    // stays set until the panel calls it.
    panel->setHandler([this](const std::string& drawn) { onCompleteSelectAni(drawn); });
    panel->startSelectAni(pending_.minGrade, pending_.maxGrade, item);
}

void PopupCreatureShop::onCompleteSelectAni(const std::string& creatureId) {
    // Released before the check below, because returning there with busy_ set would lock the shop.
    busy_ = false;
    const ShopCreatureItem& item = InfoManager::Inst()->getCreatureItemById(creatureId);
    if (item.uid.empty()) return;
    // Grade 4 has a sound of its own; the other grades share the normal one.
    SoundManager::Inst()->playEffect(item.grade == 4 ? kRareSound : kChooseSound);
    // The music resumes half a second later, leaving the effect time to be heard. The callback
    // captures nothing, so it does not depend on the card or this shop's fields.
    scheduleOnce([](float) { SoundManager::Inst()->playBGM("", SoundManager::kResume, true); },
                 kResumeMusicDelay, kResumeMusicKey);
    auto* card =
        dynamic_cast<CreaureShopGachaCard*>(openChild(creature_frames::resultCardLayout(item.grade)));
    if (!card) return;
    // pending_ still describes this draw, since rollingGacha refuses a new offer while busy_ is
    // set.
    card->setCard(creatureId, pending_.jewelPrice, pending_.goldPrice, pending_.soulPrice);
    card->setHandler([this](int result) { onCreaureShopGachaCardMsg(result); });
}

void PopupCreatureShop::onCreaureShopGachaCardMsg(int result) {
    // At the equip step any answer of the card leads on to the tutorial, so kResultClose does not
    // draw again there.
    if (MyUserInfo::Inst()->getGameTutorialStep() == kTutorialEquipStep) {
        openTutorialPage(L::tutorial2File);
        return;
    }
    // For this card kResultClose means "draw again". The redraw asks no question and uses the box
    // and prices in pending_. quickRedraw_ is set before the call, because the call clears it
    // again when no request goes out.
    if (result == kResultClose) {
        quickRedraw_ = true;
        rollingGachaInternal();
    }
}

void PopupCreatureShop::openTutorialPage(const std::string& file) {
    DlgMessageBox* page = creature_tutorial::openPointingPage(this, file);
    if (!page) return;
    page->setHandler([this](int result) { onTutorialMsg(result); });
}

// One handler serves both tutorial pages and chooses by the player's current step. OK at the
// free-draw step reports the next step; its answer starts the draw, the draw ends in the card, the
// card opens the second page, and OK there comes back here and opens the equipment.
void PopupCreatureShop::onTutorialMsg(int result) {
    if (result != kResultOk) return;
    const int step = MyUserInfo::Inst()->getGameTutorialStep();
    if (step == kTutorialFreeDrawStep) {
        tutorialStepOut_ = ServerRequest::Inst()->reqGameTutorialFinished(kTutorialEquipStep);
    } else if (step == kTutorialEquipStep) {
        openEquipment();
    }
}

void PopupCreatureShop::GachaTutorialStart() {
    const auto& boxes = InfoManager::Inst()->getCreatureBuyItemInfo();
    // The free draw uses the last box of the list, so the order of the list decides which one it
    // is. An empty list or a null last entry starts no draw.
    if (boxes.empty() || !boxes.back() || busy_) return;
    const CreatureBuyItemInfo& box = *boxes.back();
    // Prices start at 0 and the request below carries zeros as well, so no balance is checked. The
    // grades are needed for the panel's selection.
    pending_ = {box.uid, 0, 0, 0, box.min_grade, box.max_grade};
    if (ServerRequest::Inst()->reqGachaCreature(0, 0, 0, box.uid)) {
        drawOut_ = true;
        busy_ = true;
    }
    // A redraw from the card pays the box's normal price.
    if (box.price_type == "gem") pending_.jewelPrice = box.price;
    // For a box at 300 gold the request has cost nothing, yet pending_.goldPrice becomes 300, and
    // that is the price the card receives. The type of the box fills one of the three prices and
    // the others stay 0.
    if (box.price_type == "gold") pending_.goldPrice = box.price;
    if (box.price_type == "soul") pending_.soulPrice = box.price;
}
