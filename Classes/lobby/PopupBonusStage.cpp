#include "Classes/lobby/PopupBonusStage.h"

#include <algorithm>
#include <cstdio>

#include "Classes/data/DataManager.h"
#include "Classes/data/InfoManager.h"
#include "Classes/data/StringTable.h"
#include "Classes/frame/BaseLayer.h"
#include "Classes/frame/DlgCommonMsgBox.h"
#include "Classes/frame/FrameTick.h"
#include "Classes/frame/LayoutContracts.h"
#include "Classes/frame/ScreenFlow.h"
#include "Classes/frame/Utils.h"
#include "Classes/server/MyUserInfo.h"
#include "Classes/server/ServerRequest.h"
#include "engine/action/CompositeActions.h"
#include "engine/action/InstantActions.h"
#include "engine/action/IntervalActions.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/io/FileUtils.h"
#include "engine/layout/TimelineManager.h"
#include "engine/scene/Label.h"
#include "protocol/GF.h"

namespace L = layout_contract::bonus_stage;

namespace {

constexpr const char* kTag = "PopupBonusStage";

// The gold multiplier of each sector, by pointer index.
constexpr int kRatioTable[PopupBonusStage::kSectors] = {4, 1, 2, 3, 2, 3, 1, 2, 3, 2};

// Sixteen bytes are enough for a 32-bit int: the longest text, -2147483648, takes eleven
// characters and the closing zero.
std::string intText(int value) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    return text;
}

}  // namespace

int PopupBonusStage::ratioAt(int index) {
    return index >= 0 && index < kSectors ? kRatioTable[index] : 0;
}

PopupBonusStage* PopupBonusStage::create() {
    return eng::autoreleased(new PopupBonusStage());
}

void PopupBonusStage::onEnter() {
    DlgMessageBox::onEnter();
    seedGold_ = Singleton<DataManager>::instance()->getResultGold();
    setLabel(L::mSeedGoldLabel, Utils::convertToMoney(seedGold_));
    if (resultGold_ == 0 && freeRun_) {
        // Before the first run: the multipliers the wheel can give, a result still to come, and no
        // sector lit as if it had been won.
        const auto [least, most] = std::minmax_element(std::begin(kRatioTable), std::end(kRatioTable));
        setLabel(L::mRatioLabel, intText(*least) + "~" + intText(*most));
        setLabel(L::mResultGoldLabel, "?");
        setShown(L::mSelectedBGSprite, false);
    }
    setShown(L::mFreeRunSprite, freeRun_);
    setShown(L::mPayRunNode, !freeRun_);
    loadCharacter();
    scheduleUpdate();
}

void PopupBonusStage::onExit() {
    unscheduleUpdate();
    DlgMessageBox::onExit();
}

// The character ----------------------------------------------------------------------------------------

void PopupBonusStage::loadCharacter() {
    // Entering again keeps the character already loaded instead of adding a second one to the
    // holder.
    if (character_) return;
    eng::Node* holder = GF_MEMBER(eng::Node, L::mCharacterNode);
    if (!holder) return;
    const std::string selected = MyUserInfo::Inst()->getSelectedChar();
    const std::string& file = InfoManager::Inst()->getCharacterItemById(selected).ccbi;
    // The popup works without its character: one line says why it is missing.
    if (file.empty()) {
        ENG_LOGE(kTag, "the character '%s' has no layout; shown without a character", selected.c_str());
        return;
    }
    if (!eng::FileUtils::instance().isFileExist(file)) {
        ENG_LOGE(kTag, "character layout %s not found; shown without a character", file.c_str());
        return;
    }
    eng::Node* node = Utils::readNodeFromLayout(file, 0, 0);
    if (!node) return;  // the reader has said why
    holder->addChild(node);
    character_ = node;
    playCharacter(L::characterStay);
}

void PopupBonusStage::playCharacter(const char* timeline) {
    if (!character_) return;
    // The timeline manager is looked up as the user object of the layout's root; a root without
    // one simply stays still.
    if (auto* manager = dynamic_cast<eng::TimelineManager*>(character_->getUserObject()))
        manager->runAnimationsForSequenceNamed(timeline);
}

// Buttons ----------------------------------------------------------------------------------------------

std::function<void(eng::Ref*)> PopupBonusStage::onResolveControlSelector(const std::string& selectorName) {
    if (selectorName == L::onBtnRun) return [this](eng::Ref* sender) { onBtnRun(sender); };
    return DlgMessageBox::onResolveControlSelector(selectorName);
}

void PopupBonusStage::onBtnRun(eng::Ref* sender) {
    if (busy()) return;
    Utils::pulseButton(sender);
    if (freeRun_) {
        runRoulette();
        return;
    }
    if (MyUserInfo::Inst()->getDiamond() < kRunPrice) {
        DlgCommonMsgBox::createDialog(this, kNoJewelsTag, StringTable::String("str_creatureshop_nogem"),
                                      DlgCommonMsgBox::kOkCancel);
        return;
    }
    paymentPending_ = true;
    ServerRequest::Inst()->reqUpdateDiamondByShop(kPaymentUid, -kRunPrice);
}

void PopupBonusStage::onBtnOk(eng::Ref* sender) {
    // While the wheel turns the result is not known yet.
    if (busy()) return;
    animatePress(sender, layout_contract::message_box::mSprOk);
    resultSave();
}

void PopupBonusStage::onBtnClose(eng::Ref* sender) {
    if (busy()) return;
    animatePress(sender, layout_contract::message_box::mSprClose);
    // freeRun_ is cleared only by finishRun(), so while it is set there is no multiplied gold to
    // save and the player is asked first.
    if (freeRun_) {
        DlgCommonMsgBox::createDialog(this, kLeaveTag, StringTable::String("str_bonus_stage_out"),
                                      DlgCommonMsgBox::kOkCancel);
        return;
    }
    resultSave();
}

void PopupBonusStage::onKwGameMsgBoxResult(int tag, int button) {
    if (button != kResultOk) return;
    if (tag == kLeaveTag) {
        moveToLobby();
    } else if (tag == kNoJewelsTag) {
        // Accepting the offer only opens the shop; the run is not resumed afterwards and needs
        // another press of its button.
        openJewelShop();
    }
}

void PopupBonusStage::openJewelShop() {
    DlgMessageBox::openOver(this, kJewelShopFile);
}

// Saving and leaving -----------------------------------------------------------------------------------

void PopupBonusStage::resultSave() {
    // Must be set before the request: onServerResponse() leaves for the lobby only if it finds
    // this flag, and busy() holds the buttons until then.
    savePending_ = true;
    ServerRequest::Inst()->reqResultGame(0, resultGold_, 0, 0, 0);
}

void PopupBonusStage::moveToLobby() {
    // leaving_ is never reset, so the scene change is requested once and busy() stays true during
    // the fade.
    if (leaving_) return;
    leaving_ = true;
    ScreenFlow::toLobby();
}

void PopupBonusStage::onServerResponse(std::string pt, bool succ, int errCode, Json::Value data) {
    DlgMessageBox::onServerResponse(pt, succ, errCode, data);
    // A failure leaves everything as it was: the player may pay or save again.
    if (pt == GF::PT::updateDiamondByShop && paymentPending_) {
        paymentPending_ = false;
        if (succ) runRoulette();
    } else if (pt == GF::PT::resultGame && savePending_) {
        savePending_ = false;
        if (succ) moveToLobby();
    }
}

// The wheel --------------------------------------------------------------------------------------------

void PopupBonusStage::runRoulette() {
    // The two flags form three states: idle, winding up (spinning_ only) and turning (both).
    // busy() is true from here on, while update() waits out the wind-up before it calls
    // startWheel().
    spinning_ = true;
    started_ = false;
    playCharacter(L::characterAttack);
    windUp_ = kWindUpSeconds;
    setShown(L::mSelectedBGSprite, false);
}

void PopupBonusStage::update(float dt) {
    if (!spinning_) return;
    if (!started_) {
        windUp_ -= dt;
        if (windUp_ < 0) startWheel();
        return;
    }
    swingPointer(dt);
}

void PopupBonusStage::startWheel() {
    frame_tick::playEffect(kRunSound);
    started_ = true;
    if (auto* stick = GF_MEMBER(GameObject, L::mStickGameObject)) stick->changeAnimation(L::stickTimeline);
    lastOffset_ = static_cast<int>(eng::random::uniform32() % kSectors);
    remainingSteps_ = kSteps;
    // The result is settled here. The index carries over from run to run because the wheel is not
    // turned back: from index 8 an offset of 5 gives 13 % 10 = 3, whose ratio is 3.
    pointerIndex_ = (pointerIndex_ + lastOffset_) % kSectors;
    // All steps turn by the same angle. An offset of 3 gives 53 sectors × 36 = 1908 degrees, or
    // 119.25 for each of 16 steps: five full turns plus 108 degrees, which is three sectors.
    stepAngle_ = (lastOffset_ + kFullTurnSectors) * kSectorDegrees * (1.0f / kSteps);
    turnWheel(kStepSeconds);
}

void PopupBonusStage::turnWheel(float seconds) {
    // The callback follows the turn in one sequence, so each step starts the next only after it
    // has ended.
    auto next = eng::CallFunc::create([this] { rotationRoulette(); });
    if (eng::Node* wheel = GF_MEMBER(eng::Node, L::mRouletteBGSprite)) {
        wheel->runAction(eng::Sequence::create({eng::RotateBy::create(seconds, -stepAngle_), next}));
    } else {
        // Without its picture the run still takes its time and ends with a result.
        runAction(eng::Sequence::create({eng::DelayTime::create(seconds), next}));
    }
}

void PopupBonusStage::rotationRoulette() {
    remainingSteps_ -= 1;
    if (remainingSteps_ > 0) {
        // The last step covers the same angle in 0.6 instead of 0.1 seconds, which brakes the
        // wheel. A whole turn nominally takes 15 × 0.1 + 0.6 = 2.1 seconds after the wind-up.
        turnWheel(remainingSteps_ == 1 ? kLastStepSeconds : kStepSeconds);
        return;
    }
    finishRun();
}

void PopupBonusStage::finishRun() {
    spinning_ = started_ = false;
    if (eng::Node* pointer = getMemberNode(L::mRouletteCenterSprite)) pointer->setRotation(0);
    setShown(L::mSelectedBGSprite, true);
    const int ratio = ratioAt(pointerIndex_);
    setLabel(L::mRatioLabel, intText(ratio));
    resultGold_ = seedGold_ * ratio;
    setLabel(L::mResultGoldLabel, Utils::convertToMoney(resultGold_));
    if (freeRun_) {
        setShown(L::mPayRunNode, true);
        setShown(L::mFreeRunSprite, false);
        freeRun_ = false;
    }
}

void PopupBonusStage::swingPointer(float dt) {
    eng::Node* pointer = getMemberNode(L::mRouletteCenterSprite);
    if (!pointer) return;
    // The speed falls with the steps left: 16 × 30 = 480 degrees per second at first, 30 during
    // the last step. At 480 a frame of 0.02 seconds moves the pointer by 9.6 degrees.
    const float rotation =
        pointer->getRotation() + static_cast<float>(remainingSteps_) * dt * swingDirection_ * kSwingDegrees;
    pointer->setRotation(rotation);
    // A frame may overshoot the limit, for example from -9.6 to -19.2. Testing the direction as
    // well makes the pointer turn round once and not flip again while it is still outside on its
    // way back.
    if (rotation < -kSwingLimit && swingDirection_ < 0) {
        swingDirection_ = 1;
    } else if (rotation > kSwingLimit && swingDirection_ > 0) {
        swingDirection_ = -1;
    }
}

// Layout helpers ---------------------------------------------------------------------------------------

void PopupBonusStage::setLabel(const char* member, const std::string& text) {
    // A member the layout lacks is skipped, so the run goes on without that label.
    if (auto* label = GF_MEMBER(eng::Label, member)) label->setString(text);
}

void PopupBonusStage::setShown(const char* member, bool shown) {
    if (eng::Node* node = GF_MEMBER(eng::Node, member)) node->setVisible(shown);
}
