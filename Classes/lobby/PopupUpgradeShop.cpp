#include "Classes/lobby/PopupUpgradeShop.h"

#include <cstdio>
#include <set>

#include "Classes/data/DataManager.h"
#include "Classes/data/InfoManager.h"
#include "Classes/data/LevelTable.h"
#include "Classes/data/StringTable.h"
#include "Classes/frame/BaseLayer.h"
#include "Classes/frame/DlgCommonMsgBox.h"
#include "Classes/frame/GFTableView.h"
#include "Classes/frame/LayoutContracts.h"
#include "Classes/frame/NodeContent.h"
#include "Classes/frame/TouchPriorityManager.h"
#include "Classes/frame/Utils.h"
#include "Classes/lobby/PopupCharacterInfo.h"
#include "Classes/lobby/PopupGoldShop.h"
#include "Classes/lobby/UpgradeShopCharacterItem.h"
#include "Classes/server/MyUserInfo.h"
#include "Classes/server/ServerRequest.h"
#include "engine/base/Log.h"
#include "engine/layout/TimelineManager.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/ScrollView.h"
#include "protocol/GF.h"

namespace L = layout_contract::upgrade_shop;

namespace {

constexpr const char* kTag = "PopupUpgradeShop";
// The fruit layouts are drawn for the play field; the grid shows them larger.
constexpr float kGridFruitScale = 1.6f;
constexpr float kGridShineScale = 1.0f;

void playTimeline(eng::Node* node, const char* name) {
    // The timeline manager hangs on the node as its user object; without a node or a manager
    // nothing plays.
    if (auto* timelines = node ? dynamic_cast<eng::TimelineManager*>(node->getUserObject()) : nullptr)
        timelines->runAnimationsForSequenceNamed(name);
}

std::string fruitFile(int level) {
    char file[32];
    // snprintf writes at most 32 bytes with the terminator, so a longer name would be cut short.
    std::snprintf(file, sizeof file, L::fruitFileFormat, level);
    return file;
}

}  // namespace

PopupUpgradeShop* PopupUpgradeShop::create() {
    return eng::autoreleased(new PopupUpgradeShop());
}

void PopupUpgradeShop::onEnter() {
    DlgMessageBox::onEnter();
    // Stands before the built_ check so that gold and jewels are brought up to date on a return to
    // the stage too.
    showBalances();
    if (built_) return;  // a shop that leaves the stage and comes back keeps its halves
    built_ = true;
    static const std::pair<const char*, const char*> texts[] = {
        {L::mLblTitle, "str_upgradeshop_title"},
        {L::mLblPlantTitle, "str_upgradeshop_fruit"},
        {L::mLblNow, "str_upgradeshop_now"},
        {L::mLblNext, "str_upgradeshop_next"},
        {L::mLblUpgrade, "str_upgradeshop_upgrade"},
        {L::mLblCharTitle, "str_upgradeshop_characters"},
        {L::mLblCreatureShop, "str_upgradeshop_creatures"},
    };
    for (const auto& [member, key] : texts)
        node_content::setText(getMemberNode(member), StringTable::String(key));

    // The order matters: the copy sets characters_ and cellCount_, which the table asks for as
    // soon as buildTable reloads it. The copy and the fruit refresh can both raise dataFault_, so
    // tellDataFault comes last and one message covers both.
    copyCharacterList();
    refreshPlantsInfos();
    buildTable();
    infoPopupOpen_ = false;
    startTutorial();
    tellDataFault();
}

std::function<void(eng::Ref*)> PopupUpgradeShop::onResolveControlSelector(const std::string& selectorName) {
    if (selectorName == L::onBtnPlantsUpgrade) return [this](eng::Ref* s) { onBtnPlantsUpgrade(s); };
    if (selectorName == L::onBtnPlantsDesc) return [this](eng::Ref* s) { onBtnPlantsDesc(s); };
    if (selectorName == L::onBtnCreatureShop) return [this](eng::Ref* s) { onBtnCreatureShop(s); };
    if (selectorName == L::onBtnGoldShop) return [this](eng::Ref* s) { onBtnGoldShop(s); };
    if (selectorName == L::onBtnDiamondShop) return [this](eng::Ref* s) { onBtnDiamondShop(s); };
    return DlgMessageBox::onResolveControlSelector(selectorName);
}

// Characters ---------------------------------------------------------------------------------------------

void PopupUpgradeShop::copyCharacterList() {
    // The cards are handed pointers into characters_. Refilling the vector makes those addresses
    // invalid, so a reload of the table has to follow, as refreshCharacterItems does.
    characters_.clear();
    std::set<std::string> seen;
    for (const ShopCharacterItem* character : InfoManager::Inst()->getCharacterItemList()) {
        // An entry without a uid gets no card and raises no fault.
        if (!character || character->uid.empty()) continue;
        if (!seen.insert(character->uid).second) {
            dataFault_ = true;  // listed twice in the catalogue: one card is enough
            continue;
        }
        characters_.push_back(*character);
    }
    MyUserInfo* me = MyUserInfo::Inst();
    for (const auto& [uid, owned] : me->getCharInfo())
        if (!seen.count(uid)) dataFault_ = true;  // owned, but the catalogue has no card for it
    const std::string active = me->getSelectedChar();
    // Having no character selected is no fault; having one selected that the catalogue lacks is.
    if (!active.empty() && !seen.count(active)) dataFault_ = true;
    if (dataFault_) ENG_LOGW(kTag, "the character list does not match the catalogue");
    // A short list is padded to kMinCells cells, and tableCellAtIndex gives the extra ones a null
    // character.
    cellCount_ = std::max(kMinCells, static_cast<int>(characters_.size()));
}

void PopupUpgradeShop::buildTable() {
    eng::Node* area = GF_MEMBER(eng::Node, L::mCharTableViewArea);
    // Without the area table_ stays null, which getCard and refreshCharacterItems test for.
    if (!area) return;
    table_ = GFTableView::create(this, area->getContentSize());
    table_->setDirection(eng::ScrollView::Direction::Horizontal);
    table_->setDelegate(this);
    table_->setPosition(0, 0);
    table_->setTouchPriority(TouchPriorityManager::Inst()->lastPriority());
    table_->setTouchEnabled(true);
    area->addChild(table_);
    table_->reloadData();
}

void PopupUpgradeShop::refreshCharacterItems() {
    copyCharacterList();
    if (table_) table_->reloadData();
    tellDataFault();
}

UpgradeShopCharacterItem* PopupUpgradeShop::getCard(unsigned index) const {
    // The result is null when there is no table, when the table returns no cell for the index, or
    // when the cell's layout could not be read and it holds no card.
    eng::TableViewCell* cell = table_ ? table_->cellAtIndex(index) : nullptr;
    return cell ? dynamic_cast<UpgradeShopCharacterItem*>(cell->getChildByTag(kCardTag)) : nullptr;
}

eng::Size PopupUpgradeShop::cellSizeForTable(eng::TableView*) {
    return eng::Size(kCellWidth, kCellHeight);
}

eng::TableViewCell* PopupUpgradeShop::tableCellAtIndex(eng::TableView* table, unsigned idx) {
    // A recycled cell still carries its card, found by tag, and is just filled anew. A cell left
    // empty by a failed read gets another attempt when it is reused.
    eng::TableViewCell* cell = table->dequeueCell();
    if (!cell) cell = eng::TableViewCell::create();
    auto* card = dynamic_cast<UpgradeShopCharacterItem*>(cell->getChildByTag(kCardTag));
    if (!card) {
        card = dynamic_cast<UpgradeShopCharacterItem*>(
            Utils::readNodeFromLayout(L::itemFile, kCellWidth / 2, kCellHeight / 2));
        if (!card) return cell;  // the reader has said why; the cell stays empty
        card->setTag(kCardTag);
        cell->addChild(card);
    }
    card->setItemHandler(this);
    // An index past the list belongs to a padding cell. With 2 characters, index 2 is the first to
    // get null.
    card->setCharacterItem(idx < characters_.size() ? &characters_[idx] : nullptr);
    return cell;
}

unsigned PopupUpgradeShop::numberOfCellsInTableView(eng::TableView*) {
    return static_cast<unsigned>(cellCount_);
}

void PopupUpgradeShop::onCharacterSelect(const std::string& characterId, int event) {
    // A card reports through these codes. The three shortages share one path, which the character
    // popup's results use as well, and an unlisted code is ignored.
    switch (event) {
        case kRefreshPlants:
            refreshPlantsInfos();
            break;
        case kNoGold:
        case kNoSoul:
        case kNoJewel:
            showShortage(event);
            break;
        case kShowDetails:
            createCharacterInfoPopup(characterId);
            break;
        default:
            break;
    }
}

void PopupUpgradeShop::showShortage(int event) {
    // Gold and jewels offer a choice because OK leads on to a shop in onKwGameMsgBoxResult. Souls
    // have no such branch there, so that box has just an OK button.
    if (event == kNoGold) {
        DlgCommonMsgBox::createDialog(this, kNoGoldTag, StringTable::String("str_creatureshop_nogold"),
                                      DlgCommonMsgBox::kOkCancel);
    } else if (event == kNoSoul) {
        DlgCommonMsgBox::createDialog(this, kNoSoulTag, StringTable::String("str_creatureshop_nosoul"),
                                      DlgCommonMsgBox::kOkOnly);
    } else if (event == kNoJewel) {
        DlgCommonMsgBox::createDialog(this, kNoJewelTag, StringTable::String("str_creatureshop_nogem"),
                                      DlgCommonMsgBox::kOkCancel);
    }
}

void PopupUpgradeShop::createCharacterInfoPopup(const std::string& characterId) {
    // The flag keeps a second tap from opening another popup over the first.
    if (infoPopupOpen_ || characterId.empty()) return;
    // openChild passes just a layout file, so the id is left in DataManager, and that has to
    // happen before the popup is opened.
    Singleton<DataManager>::instance()->setCharacterInfoId(characterId);
    // The flag is raised only if the popup did open. Otherwise no close would come to lower it,
    // and later taps would be turned away.
    if (openChild(L::infoFile, [this](int result) { onInfoPopupClosed(result); })) infoPopupOpen_ = true;
}

void PopupUpgradeShop::onInfoPopupClosed(int result) {
    // Whatever closed it, the shop is back in front: its own thank-you notes apply again, and a character
    // bought in the popup shows on its card.
    infoPopupOpen_ = false;
    // Runs for each way of closing, before the result is looked at, so the cards are current even
    // when a shortage box follows.
    refreshCharacterItems();
    if (result == PopupCharacterInfo::kResultNoGold) showShortage(kNoGold);
    if (result == PopupCharacterInfo::kResultNoSoul) showShortage(kNoSoul);
    if (result == PopupCharacterInfo::kResultNoJewel) showShortage(kNoJewel);
}

// Fruit ----------------------------------------------------------------------------------------------------

void PopupUpgradeShop::refreshPlantsInfos() {
    figures_ = FruitUpgradeFigures::of(MyUserInfo::Inst()->getFruitLevel(), *LevelTable::Inst());
    if (figures_.levelOutsideTable) {
        ENG_LOGW(kTag, "fruit level %d is outside the level table (1 to %d)",
                 MyUserInfo::Inst()->getFruitLevel(), figures_.maxLevel);
        dataFault_ = true;
    }
    eng::Node* price = getMemberNode(L::mUpgradePriceBMFont);
    eng::Node* next = getMemberNode(L::mLabelUpgradeDamage);
    eng::Node* now = getMemberNode(L::mLabelNowDamage);
    node_content::setText(price, "");
    node_content::setText(next, "");
    node_content::setText(now, "");
    showBalances();
    if (figures_.maxLevel < 1) {
        node_content::setText(getMemberNode(L::mLabelPlantsCnt), "");
        dataFault_ = true;
        return;
    }
    if (figures_.hasNext) {
        node_content::setText(price, Utils::convertToMoney(figures_.nextPrice));
        node_content::setText(next, std::to_string(figures_.nextDamage));
    }
    node_content::setText(now, std::to_string(figures_.nowDamage));
    char count[32];
    std::snprintf(count, sizeof count, "%02d / %02d", figures_.level, figures_.maxLevel);
    node_content::setText(getMemberNode(L::mLabelPlantsCnt), count);
    if (auto* bar = dynamic_cast<eng::Scale9Sprite*>(getMemberNode(L::mPlantCntProgressSprite)))
        bar->setPreferredSize(eng::Size(figures_.progressWidth, FruitUpgradeFigures::kProgressHeight));
    fillFruitGrid();
    if (eng::Node* maxMark = getMemberNode(L::mUpgradeMaxSprite)) maxMark->setVisible(figures_.atMax);
    // At the top level the button that does nothing gives its place to the mark, and nothing comes next.
    for (const char* member : {L::mNodeUpgrade, L::mLblNext, L::mSprNextArrow})
        if (eng::Node* node = getMemberNode(member)) node->setVisible(!figures_.atMax);
}

void PopupUpgradeShop::fillFruitGrid() {
    auto* view = GF_MEMBER(eng::ScrollView, L::mFruitScrollView);
    if (!view) return;
    view->setTouchPriority(TouchPriorityManager::Inst()->lastPriority());
    view->setTouchEnabled(true);
    eng::Node* container = view->getContainer();
    if (!container) return;
    // The grid is drawn from scratch on each refresh, so the old fruit must go first or the new
    // ones would lie on top of them.
    container->removeAllChildren(true);
    view->setContainerSize(eng::Size(figures_.gridWidth, FruitUpgradeFigures::kGridHeight));
    // One fruit for each level reached. At level 3, d runs over 0, 1 and 2 and reads the layouts
    // for 1, 2 and 3; the shine is added at d = 2, just before the newest fruit.
    for (int d = 0; d < figures_.level; ++d) {
        const eng::Vec2 at = FruitUpgradeFigures::fruitPosition(d);
        if (d == figures_.level - 1) {
            if (eng::Node* shine = Utils::readNodeFromLayout(L::fruitMovingFile, at.x, at.y)) {
                shine->setScale(kGridShineScale);
                container->addChild(shine);
            }
        }
        if (eng::Node* fruit = Utils::readNodeFromLayout(fruitFile(d + 1), at.x, at.y)) {
            fruit->setScale(kGridFruitScale);
            container->addChild(fruit);
        }
    }
    // Set after the container has its new width, since the offset to the newest fruit is meant for
    // that width.
    view->setContentOffset(figures_.newestOffset());
}

void PopupUpgradeShop::showBalances() {
    MyUserInfo* me = MyUserInfo::Inst();
    node_content::setText(getMemberNode(L::mLabelGold), Utils::convertToMoney(me->getGold()));
    node_content::setText(getMemberNode(L::mLabelJewel), Utils::convertToMoney(me->getDiamond()));
}

void PopupUpgradeShop::onBtnPlantsUpgrade(eng::Ref*) {
    if (!figures_.hasNext || upgradePending_) return;
    if (eng::Node* node = getMemberNode(L::mNodeUpgrade)) Utils::pulseButton(node);
    if (MyUserInfo::Inst()->getGold() < figures_.nextPrice) {
        DlgCommonMsgBox::createDialog(this, kNoGoldTag, StringTable::String("str_creatureshop_nogold"),
                                      DlgCommonMsgBox::kOkCancel);
        return;
    }
    if (ServerRequest::Inst()->reqUpgradeFruit(figures_.nextPrice)) upgradePending_ = true;
}

void PopupUpgradeShop::onUpgradeResultClosed() {
    // Closing the result popup ends the tutorial only at the upgrade step; the pending flag stops
    // a second finish request while the first is on its way.
    if (MyUserInfo::Inst()->getGameTutorialStep() != kTutorialUpgradeStep || tutorialFinishPending_) return;
    if (ServerRequest::Inst()->reqGameTutorialFinished(1)) tutorialFinishPending_ = true;
}

void PopupUpgradeShop::onBtnPlantsDesc(eng::Ref* sender) {
    Utils::pulseButton(sender);
    DlgMessageBox* box = openChild(L::plantDescFile);
    if (!box) return;
    node_content::setChildText(box, L::plantDescTitleTag, StringTable::String("str_upgradeshop_fruit_help"));
    node_content::setChildText(box, L::plantDesc1Tag, StringTable::String("str_plant_desc_1"));
    node_content::setChildText(box, L::plantDesc2Tag, StringTable::String("str_plant_desc_2"));
    if (eng::Node* ok = box->getButton(layout_contract::common_msgbox::mBtnOk))
        node_content::setChildText(ok, L::plantDescOkTag, StringTable::String("str_upgradeshop_ok"));
}

// Shops and tutorial ---------------------------------------------------------------------------------------

DlgMessageBox* PopupUpgradeShop::openChild(const std::string& file, std::function<void(int)> handler) {
    DlgMessageBox* box = DlgMessageBox::openOver(this, file);
    // An empty handler is not installed, so the box keeps whatever it had. The box may be null,
    // and callers that use it afterwards check for that.
    if (box && handler) box->setHandler(std::move(handler));
    return box;
}

void PopupUpgradeShop::onBtnCreatureShop(eng::Ref* sender) {
    Utils::pulseButton(sender);
    sendMessageToHandler(kResultCreatureShop);
}

void PopupUpgradeShop::onBtnGoldShop(eng::Ref* sender) {
    Utils::pulseButton(sender);
    openChild(layout_contract::gold_shop::file, [this](int result) {
        if (result == PopupGoldShop::kResultJewelShop) onBtnDiamondShop(nullptr);
    });
}

void PopupUpgradeShop::onBtnDiamondShop(eng::Ref* sender) {
    Utils::pulseButton(sender);
    openChild(layout_contract::jewel_shop::file);
}

void PopupUpgradeShop::startTutorial() {
    const int step = MyUserInfo::Inst()->getGameTutorialStep();
    const bool upgradeStep = step == kTutorialUpgradeStep;
    // Only these two steps have a popup here; at any other step the shop opens plain.
    if (!upgradeStep && step != kTutorialCreatureShopStep) return;
    // The shop and its tutorial stand at once, without the pop-in, so the pointer lies on the button.
    stopAllActions();
    setScale(1.0f);
    DlgMessageBox* box = openChild(upgradeStep ? L::tutorialFile : L::tutorial2File);
    if (!box) return;
    box->stopAllActions();
    box->setScale(1.0f);
    node_content::setChildText(box, L::tutorialTextTag, StringTable::String("str_tutorial_touch"));
    if (!upgradeStep)
        if (eng::Node* text = box->getChildByTag(L::tutorialTextTag)) text->setPositionX(L::tutorial2TextX);
    playTimeline(box->getMemberNode(L::mHand), L::handTimeline);
    if (upgradeStep) {
        // Closing the tutorial, whatever the result, acts as a press on the upgrade button. The
        // chain then runs through the server's answer and the result popup to
        // onUpgradeResultClosed, which reports the tutorial finished.
        box->setHandler([this](int) { onBtnPlantsUpgrade(nullptr); });
    } else {
        // At the other step the close leaves for the creature shop, with the same result code its
        // button sends.
        box->setHandler([this](int) { sendMessageToHandler(kResultCreatureShop); });
    }
}

void PopupUpgradeShop::tellDataFault() {
    // dataFault_ can be raised again on each refresh, so dataFaultTold_ limits the message to one
    // for this shop object.
    if (!dataFault_ || dataFaultTold_) return;
    dataFaultTold_ = true;
    DlgCommonMsgBox::createDialog(nullptr, 0, StringTable::String("str_upgradeshop_data_fault"),
                                  DlgCommonMsgBox::kOkOnly);
}

// Answers --------------------------------------------------------------------------------------------------

void PopupUpgradeShop::onKwGameMsgBoxResult(int tag, int button) {
    // A thank-you note refreshes the cards when it is answered, with any button. The shortage
    // boxes act on OK alone, so a cancel falls through and does nothing.
    if (tag == kBuyThanksTag || tag == kChangeThanksTag) {
        refreshCharacterItems();
    } else if (tag == kNoGoldTag && button == kResultOk) {
        onBtnGoldShop(nullptr);
    } else if (tag == kNoJewelTag && button == kResultOk) {
        onBtnDiamondShop(nullptr);
    }
}

void PopupUpgradeShop::onServerResponse(std::string pt, bool succ, int errCode, Json::Value data) {
    DlgMessageBox::onServerResponse(pt, succ, errCode, data);
    // Any answer may have changed gold or jewels, so both are shown again whether or not it
    // succeeded and whatever request it belongs to.
    showBalances();
    if (pt == GF::PT::upgradeFruit && upgradePending_) {
        // Lowered before the success check, so a failed upgrade can be tried again.
        upgradePending_ = false;
        if (!succ) return;
        // Reads the level from MyUserInfo, so the new level must already be stored there by now.
        // The figures behind the result popup are then current when it opens.
        refreshPlantsInfos();
        openChild(L::upgradeResultFile, [this](int) { onUpgradeResultClosed(); });
    } else if (pt == GF::PT::gameTutorialFinished && tutorialFinishPending_) {
        // Lowered on failure too, so a later close of the result popup can send the request again.
        tutorialFinishPending_ = false;
        if (succ)
            DlgCommonMsgBox::createDialog(nullptr, 0, StringTable::String("str_tutorial_finished"),
                                          DlgCommonMsgBox::kOkOnly);
    } else if (pt == GF::PT::buyChar && succ && !infoPopupOpen_) {
        // With the character popup open, this note is held back and the cards are refreshed in
        // onInfoPopupClosed instead. Otherwise the refresh waits for the note's own answer.
        DlgCommonMsgBox::createDialog(this, kBuyThanksTag, StringTable::String("str_buy_character_thankyou"),
                                      DlgCommonMsgBox::kOkOnly);
    } else if (pt == GF::PT::changeChar && succ) {
        // Unlike the purchase note, this one appears even while the character popup is open.
        DlgCommonMsgBox::createDialog(this, kChangeThanksTag,
                                      StringTable::String("str_use_character_thankyou"),
                                      DlgCommonMsgBox::kOkOnly);
    }
}
