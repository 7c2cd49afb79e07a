#include "Classes/lobby/PopupArticle.h"

#include "Classes/data/StringTable.h"
#include "Classes/frame/DlgCommonMsgBox.h"
#include "Classes/frame/LayoutContracts.h"
#include "Classes/lobby/EulaPanel.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/SpriteFrameCache.h"

namespace L = layout_contract::article;

PopupArticle* PopupArticle::create() {
    return eng::autoreleased(new PopupArticle());
}

// The string is static so that the returned reference outlives the call; both texts pass through
// it in turn, the privacy text replacing the service text.
const std::string& PopupArticle::loadEula(const std::string& path) {
    static std::string text;
    eng::FileUtils& files = eng::FileUtils::instance();
    text = eng::FileUtils::readFile(files.fullPathForFilename(path));
    return text;
}

const char* PopupArticle::eulaFile(bool privacy) {
    if (StringTable::playerLanguage() == "ko") return privacy ? kPrivateFile : kServiceFile;
    return privacy ? kPrivateFileEn : kServiceFileEn;
}

void PopupArticle::onEnter() {
    DlgMessageBox::onEnter();
    for (const char* ticked : {L::mSprAgree1S, L::mSprAgree2S})
        if (eng::Node* box = getMemberNode(ticked)) box->setVisible(false);
    for (const char* unticked : {L::mSprAgree1D, L::mSprAgree2D})
        if (eng::Node* box = getMemberNode(unticked)) box->setVisible(true);
    refreshOk();
    if (auto* panel = dynamic_cast<EulaPanel*>(getMemberNode(L::mEula1)))
        panel->setEula(loadEula(eulaFile(false)));
    if (auto* panel = dynamic_cast<EulaPanel*>(getMemberNode(L::mEula2)))
        panel->setEula(loadEula(eulaFile(true)));
}

std::function<void(eng::Ref*)> PopupArticle::onResolveControlSelector(const std::string& name) {
    if (name == L::onBtnAgree1) return [this](eng::Ref* sender) { onBtnAgree1(sender); };
    if (name == L::onBtnAgree2) return [this](eng::Ref* sender) { onBtnAgree2(sender); };
    return DlgMessageBox::onResolveControlSelector(name);
}

bool PopupArticle::bothAgreed() const {
    return isAgreed(1) && isAgreed(2);
}

bool PopupArticle::isAgreed(int box) const {
    eng::Node* ticked = getMemberNode(box == 1 ? L::mSprAgree1S : L::mSprAgree2S);
    return ticked && ticked->isVisible();
}

void PopupArticle::toggle(const char* ticked, const char* unticked) {
    if (eng::Node* box = getMemberNode(ticked)) box->setVisible(!box->isVisible());
    if (eng::Node* box = getMemberNode(unticked)) box->setVisible(!box->isVisible());
    refreshOk();
}

void PopupArticle::refreshOk() {
    const bool ready = bothAgreed();
    if (eng::Node* ok = getMemberNode(layout_contract::message_box::mSprOk))
        ok->setOpacity(ready ? kOkReady : kOkDimmed);
    // Continue waits in grey until both boxes are ticked, then turns the primary green.
    if (eng::ControlButton* button = getButton(L::mBtnClose)) {
        eng::SpriteFrame* face =
            eng::SpriteFrameCache::instance().getSpriteFrameByName(ready ? kReadyFrame : kWaitingFrame);
        if (face)
            for (auto state : {eng::ControlButton::State::Normal, eng::ControlButton::State::Highlighted})
                button->setBackgroundSpriteFrameForState(face, state);
    }
}

void PopupArticle::onBtnAgree1(eng::Ref*) {
    toggle(L::mSprAgree1S, L::mSprAgree1D);
}

void PopupArticle::onBtnAgree2(eng::Ref*) {
    toggle(L::mSprAgree2S, L::mSprAgree2D);
}

void PopupArticle::onBtnClose(eng::Ref* sender) {
    eng::Node* ok = getMemberNode(layout_contract::message_box::mSprOk);
    // refreshOk() runs on entering and after each toggle, so full opacity here stands for two
    // ticks; with only one, OK is at 128 and the message appears instead.
    if (ok && ok->getOpacity() == kOkReady) {
        animatePress(sender, layout_contract::message_box::mSprOk);
        sendMessageToHandler(kResultOk);
        return;
    }
    DlgCommonMsgBox::createDialog(nullptr, 0, StringTable::String("str_eula_check"),
                                  DlgCommonMsgBox::kOkOnly);
}
