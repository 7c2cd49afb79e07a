#include "Classes/lobby/PopupOption.h"

#include "Classes/lobby/PopupReplayList.h"

#include "Classes/data/DataManager.h"
#include "Classes/data/SettingVal.h"
#include "Classes/data/StringTable.h"
#include "Classes/frame/DlgCommonMsgBox.h"
#include "Classes/frame/GlobalVars.h"
#include "Classes/frame/LayoutContracts.h"
#include "Classes/frame/NodeContent.h"
#include "Classes/frame/PopupMotion.h"
#include "Classes/frame/ScreenFlow.h"
#include "Classes/frame/Utils.h"
#include "Classes/lobby/LocalizedLabels.h"
#include "Classes/lobby/PopupOptionBtn.h"
#include "Classes/lobby/PopupOptionLang.h"
#include "Classes/lobby/PopupOptionLangFlat.h"
#include "Classes/lobby/ShopTexts.h"
#include "Classes/server/FBManager.h"
#include "Classes/server/LoginMarkers.h"
#include "Classes/server/MyUserInfo.h"
#include "Classes/server/ServerRequest.h"
#include "Classes/server/SocialSettings.h"
#include "bridge/KwGameLocalPush.h"
#include "bridge/KwGameProperty.h"
#include "bridge/KwGamePush.h"
#include "bridge/KwGameUtils.h"
#include "bridge/KwGameWebLog.h"
#include "bridge/SoundManager.h"
#include "engine/scene/ControlButton.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scale9Sprite.h"
#include "protocol/GF.h"

namespace L = layout_contract::option;

namespace {
// The controls' entry shares a row with the Replays button, right of it, between the version lines and the
// account buttons.
constexpr float kOneButtonAimBelowCentre = 276;
constexpr float kOneButtonAimRightOfCentre = 130;

const std::vector<localized_labels::Entry>& texts() {
    static const std::vector<localized_labels::Entry> entries = {{"mLblTitle", "str_option_title"},
                                                                 {"mLblBgm", "str_option_bgm"},
                                                                 {"mLblSound", "str_option_sound"},
                                                                 {"mLblMsg", "str_option_noti"},
                                                                 {"mLblLowSpec", "str_option_lowspec"},
                                                                 {"mLblLangTitle", "str_option_lang"},
                                                                 {"mLblQA", "str_option_qa"},
                                                                 {"mLblCommunity", "str_option_community"},
                                                                 {"mLblCoupon", "str_option_coupon"},
                                                                 {"mLblLogout", "str_option_logout"},
                                                                 {"mLblUnregister", "str_option_unregister"},
                                                                 {"mLblColorBlind", "str_option_colorblind"},
                                                                 {"mLblReduceMotion", "str_option_reduce_motion"}};
    return entries;
}

std::string versionText() {
    using shop_texts::formatWithOne;
    const std::string version = formatWithOne(StringTable::String("str_option_app_version"),
                                              KwGameUtils::sharedInstance()->getAppVersion());
    if (GlobalVars::GuestMode) return version;
    return version + "\n" +
           formatWithOne(StringTable::String("str_option_facebook_id"), MyUserInfo::Inst()->userId);
}

void logAccountEvent(const char* event) {
    MyUserInfo* me = MyUserInfo::Inst();
    // The closing nullptr ends the list of name and value pairs, so a further pair has to go
    // before it.
    KwGameWebLog::sharedInstance()->log(event, "user_id", me->userId.c_str(), "fb_user_name",
                                        me->fbUserName.c_str(), nullptr);
}

}  // namespace

PopupOption* PopupOption::create() {
    return eng::autoreleased(new PopupOption());
}

PopupOption::~PopupOption() {
    localized_labels::forget(this);
}

// Null when the layout has no such node or the node is of another class, so callers test the
// result.
PopupOptionBtn* PopupOption::toggle(const char* name) const {
    return dynamic_cast<PopupOptionBtn*>(getMemberNode(name));
}

// Runs on entry and again from the language observer, so everything in it must bear repeating. The
// version line and the language field are not plain table entries and are refreshed on their own.
void PopupOption::applyTexts() {
    localized_labels::apply(members_, texts());
    node_content::setText(getMemberNode(L::mLblVersion), versionText());
    if (auto* lang = dynamic_cast<PopupOptionLang*>(getMemberNode(L::mLangBtn))) lang->checkLang();
}

void PopupOption::addOneButtonAimEntry() {
    if (getChildByName(kOneButtonAimButtonName)) return;
    eng::Label* title =
        eng::Label::create(StringTable::String("str_option_controls"), "font/NanumGothicBold.ttf", 22,
                           eng::Size(216, 40), eng::TextAlign::Center, eng::TextVAlign::Center);
    auto* button =
        eng::ControlButton::create(title, eng::Scale9Sprite::createWithSpriteFrameName("button_green.png"));
    button->setPreferredSize(eng::Size(240, 58));
    button->setSelectorName("onBtnOneButtonAim");
    button->setPosition(getContentSize().width / 2 + kOneButtonAimRightOfCentre,
                        getContentSize().height / 2 - kOneButtonAimBelowCentre);
    button->addTargetWithActionForControlEvents(
        [this](eng::Ref* sender, unsigned) {
            Utils::pulseButton(sender);
            DlgMessageBox::openOver(this, layout_contract::one_button_aim::file);
        },
        eng::ControlButton::TouchUpInside);
    addChild(button, 5, kOneButtonAimButtonName);
}

void PopupOption::onEnter() {
    addOneButtonAimEntry();  // before the popup raises its buttons, so this one is raised with them
    DlgMessageBox::onEnter();
    eng::Node* unregister = getMemberNode(L::mSprUnregister);
    eng::Node* logout = getMemberNode(L::mSprLogout);
    eng::Node* coupon = getMemberNode(L::mSprCoupon);
    if (GlobalVars::GuestMode) {
        for (eng::Node* n : {unregister, logout})
            if (n) n->setVisible(false);
    } else if (unregister) {
        unregister->setPositionX(0);
    }
    if (coupon)
        coupon->setVisible(Singleton<DataManager>::instance()->getSettingString("setting_coupon_visible") ==
                           "on");

    applyTexts();
    localized_labels::observe(this, [this] { applyTexts(); });

    PopupOptionBtn* bgm = toggle(L::mBgmBtn);
    PopupOptionBtn* sound = toggle(L::mSoundBtn);
    PopupOptionBtn* msg = toggle(L::mMsgBtn);
    PopupOptionBtn* lowSpec = toggle(L::mLowSpecBtn);
    if (bgm && sound && msg && lowSpec) {
        bgm->showState(SettingVal::isBGMOn());
        sound->showState(SettingVal::isSoundOn());
        msg->showState(SettingVal::isNotiOn());
        lowSpec->showState(SettingVal::isLowSpecModeOn());
    }
    if (PopupOptionBtn* colorBlind = toggle(L::mColorBlindBtn)) colorBlind->showState(SettingVal::isColorBlindOn());
    if (PopupOptionBtn* motion = toggle(L::mReduceMotionBtn)) motion->showState(SettingVal::isReduceMotionOn());
}

void PopupOption::onExit() {
    localized_labels::forget(this);
    if (langDim_) langDim_->unregisterTouch();
    DlgMessageBox::onExit();
}

std::function<void(eng::Ref*)> PopupOption::onResolveControlSelector(const std::string& name) {
    using Handler = void (PopupOption::*)(eng::Ref*);
    static const std::pair<const char*, Handler> table[] = {
        {L::onBtnBgm, &PopupOption::onBtnBgm},
        {L::onBtnSound, &PopupOption::onBtnSound},
        {L::onBtnMsg, &PopupOption::onBtnMsg},
        {L::onBtnLowSpec, &PopupOption::onBtnLowSpec},
        {L::onBtnLang, &PopupOption::onBtnLang},
        {L::onBtnQA, &PopupOption::onBtnQA},
        {L::onBtnCommunity, &PopupOption::onBtnCommunity},
        {L::onBtnCoupon, &PopupOption::onBtnCoupon},
        {L::onBtnUnregister, &PopupOption::onBtnUnregister},
        {L::onBtnLogout, &PopupOption::onBtnLogout},
        {L::onBtnColorBlind, &PopupOption::onBtnColorBlind},
        {L::onBtnReduceMotion, &PopupOption::onBtnReduceMotion},
        {L::onBtnReplays, &PopupOption::onBtnReplays}};
    for (const auto& [selector, handler] : table)
        if (name == selector)
            return [this, handler = handler](eng::Ref* sender) {
                SoundManager::Inst()->playEffect(kButtonSound);
                (this->*handler)(sender);
            };
    return DlgMessageBox::onResolveControlSelector(name);
}

// Switches ----------------------------------------------------------------------------------------------

void PopupOption::onBtnBgm(eng::Ref*) {
    // The new state is the opposite of the stored setting, not of what the switch happens to show.
    const bool on = !SettingVal::isBGMOn();
    SoundManager* sound = SoundManager::Inst();
    if (on) {
        // The reverse of the order used for switching off: the setting goes on first, because
        // music commands are ignored while it is off.
        SettingVal::setBGMOn(true);
        sound->playBGM(kLobbyBgm, SoundManager::kPlay, true);
        sound->setBGMVolume(kBgmVolume);
    } else {
        // The sound manager ignores music commands once music is off: stop the track while it still listens.
        sound->playBGM(kLobbyBgm, SoundManager::kStop, true);
        SettingVal::setBGMOn(false);
        sound->setBGMVolume(0);
    }
    // The switch only follows the setting: without it in the layout, the music has still been
    // turned on or off.
    if (PopupOptionBtn* t = toggle(L::mBgmBtn)) t->switchTo(on);
}

void PopupOption::onBtnSound(eng::Ref*) {
    const bool on = !SettingVal::isSoundOn();
    SettingVal::setSoundOn(on);
    if (PopupOptionBtn* t = toggle(L::mSoundBtn)) t->switchTo(on);
    // The volume covers the effects still to come, and the stop below cuts off those already
    // playing.
    SoundManager::Inst()->setEffectVolume(on ? 1.0f : 0.0f);
    if (!on) SoundManager::Inst()->stopAllEffect();
}

void PopupOption::onBtnMsg(eng::Ref*) {
    const bool on = !SettingVal::isNotiOn();
    SettingVal::setNotiOn(on);
    if (PopupOptionBtn* t = toggle(L::mMsgBtn)) t->switchTo(on);
    KwGamePush* push = KwGamePush::sharedInstance();
    if (on) {
        push->registerServiceAtFirstTime();
        push->registerService();
    } else {
        push->unregisterService();
        // Reminders already scheduled on the device would still ring.
        KwGameLocalPush::sharedInstance()->removeAllLocalPushes();
    }
}

void PopupOption::onBtnLowSpec(eng::Ref*) {
    const bool on = !SettingVal::isLowSpecModeOn();
    SettingVal::setLowSpecModeOn(on);
    if (PopupOptionBtn* t = toggle(L::mLowSpecBtn)) t->switchTo(on);
}

void PopupOption::onBtnColorBlind(eng::Ref*) {
    // Games read it when they start: the next game's bubbles carry their shape marks.
    const bool on = !SettingVal::isColorBlindOn();
    SettingVal::setColorBlindOn(on);
    if (PopupOptionBtn* t = toggle(L::mColorBlindBtn)) t->switchTo(on);
}

void PopupOption::onBtnReduceMotion(eng::Ref*) {
    // Games read it when they start: the next game neither shakes nor holds on a big combo.
    const bool on = !SettingVal::isReduceMotionOn();
    SettingVal::setReduceMotionOn(on);
    if (PopupOptionBtn* t = toggle(L::mReduceMotionBtn)) t->switchTo(on);
}

// Language ----------------------------------------------------------------------------------------------

void PopupOption::onBtnLang(eng::Ref*) {
    if (langList_) return;
    auto* list = dynamic_cast<PopupOptionLangFlat*>(
        Utils::readNodeFromLayout(layout_contract::option_lang::listFile, kLangListX, kLangListY));
    if (!list) return;
    // The list is a popup over this one: the options dim behind it and take no touches while it is open.
    langDim_ = DialogBaseAdapter::create();
    langDim_->setPosition(convertToNodeSpace(eng::Vec2(0, 0)));
    langDim_->registerTouch();
    addChild(langDim_.get(), 9);
    popup_motion::playEnter(langDim_.get(), nullptr, DialogBaseAdapter::kDimOpacity);
    list->setOption(this);
    addChild(list, 10);
    list->raiseButtons();
    langList_ = list;
}

void PopupOption::setLang(const std::string& chosen) {
    const std::string code = chosen;  // `chosen` may live in the list, which goes below
    const std::string previous = PopupOptionLang::currentLanguage();
    SettingVal::setLang(code);
    const bool changed = PopupOptionLang::currentLanguage() != previous;
    // Every open screen, this one too, shows the language at once when its texts are at hand; the game
    // data holds English, Korean and the language it was fetched in, so another one shows from the next
    // start.
    if (changed && StringTable::hasTexts(code)) localized_labels::reloadLanguage();
    if (auto* lang = dynamic_cast<PopupOptionLang*>(getMemberNode(L::mLangBtn))) lang->checkLang();
    if (changed)
        DlgCommonMsgBox::createDialog(nullptr, 0, StringTable::String("str_app_end"),
                                      DlgCommonMsgBox::kOkOnly);
    cancelLang();
}

void PopupOption::cancelLang() {
    if (!langList_) return;
    langList_->setOption(nullptr);
    langList_->removeFromParent(true);
    langList_ = nullptr;
    if (langDim_) {
        langDim_->unregisterTouch();
        langDim_->removeFromParent(true);
        langDim_ = nullptr;
    }
}

// Pages, account ----------------------------------------------------------------------------------------

void PopupOption::onBtnReplays(eng::Ref*) {
    PopupReplayList::open(this);
}

void PopupOption::onBtnQA(eng::Ref*) {
    // Only asks. The tag comes back in onKwGameMsgBoxResult(), which prepares the mail if the
    // answer is yes.
    DlgCommonMsgBox::createDialog(this, kTagQA, StringTable::String("str_popup_option_qa"),
                                  DlgCommonMsgBox::kYesNo);
}

void PopupOption::onBtnCommunity(eng::Ref*) {
    if (langList_) return;
    DlgCommonMsgBox::createDialog(this, kTagCommunity, StringTable::String("str_option_go_community"),
                                  DlgCommonMsgBox::kYesNo);
}

void PopupOption::onBtnCoupon(eng::Ref*) {
    // Coupons are not offered yet: the entry says so rather than open a page that could only pretend.
    DlgCommonMsgBox::createDialog(nullptr, 0, StringTable::String("str_ready_to_open"),
                                  DlgCommonMsgBox::kOkOnly);
}

void PopupOption::onBtnUnregister(eng::Ref*) {
    // The entry is hidden for guests in onEnter(); this check also holds if the handler is reached
    // another way.
    if (GlobalVars::GuestMode) return;
    DlgCommonMsgBox::createDialog(this, kTagUnregister, StringTable::String("str_popup_option_unregister"),
                                  DlgCommonMsgBox::kYesNo);
}

void PopupOption::onBtnLogout(eng::Ref*) {
    if (GlobalVars::GuestMode) return;
    DlgCommonMsgBox::createDialog(this, kTagLogout, StringTable::String("str_popup_option_logout"),
                                  DlgCommonMsgBox::kYesNo);
}

void PopupOption::onKwGameMsgBoxResult(int tag, int button) {
    // Any other answer leaves everything as it was, whichever question was asked.
    if (button != kResultOk) return;
    switch (tag) {
        case kTagLogout:
            // Raised before the call, so that a completion arriving while logout() is still
            // running is recognised.
            logoutPending_ = true;
            FBManager::Inst()->logout();
            logAccountEvent("logout");
            break;
        case kTagUnregister:
            // When the call returns false no reply is awaited, and the account steps in
            // onServerResponse() do not run.
            if (ServerRequest::Inst()->reqUnregister()) unregisterPending_ = true;
            logAccountEvent("unregister");
            break;
        case kTagQA: {
            const std::string body = "Facebook ID : " + MyUserInfo::Inst()->userId;
            KwGameUtils::sharedInstance()->sendCSEmail(SocialSettings::kSupportMailAddress,
                                                       StringTable::String("str_csmail_title"), body, true);
            break;
        }
        case kTagCommunity:
            KwGameUtils::sharedInstance()->openWebPage(SocialSettings::kCommunityPageUrl);
            break;
        default:
            break;
    }
}

// The base class sees each reply first. Only an "unregister" reply that this popup is waiting for
// goes further, and the flag is cleared at once so that it is acted on a single time.
void PopupOption::onServerResponse(std::string pt, bool succ, int errCode, Json::Value data) {
    DlgMessageBox::onServerResponse(pt, succ, errCode, data);
    if (pt != GF::PT::unregister || !unregisterPending_) return;
    unregisterPending_ = false;
    // A refused unregister leaves the account, the Facebook session and the local data as they were.
    if (!succ) return;
    // The Facebook side of unregistering also ends in onFBLogoutComplete(), which does nothing
    // unless this flag is up.
    logoutPending_ = true;
    FBManager::Inst()->unregister();
}

void PopupOption::onFBLogoutComplete(bool ok) {
    if (!logoutPending_) return;
    // Cleared before the result is looked at, so after a failure the player can try again and a
    // later, unrelated completion is ignored.
    logoutPending_ = false;
    if (!ok) return;  // still logged in: the popup stays as it is
    SoundManager::Inst()->playBGM(kLobbyBgm, SoundManager::kStop, true);
    KwGameProperty::sharedInstance()->setBool(LoginMarkers::kLogout, true);
    // Changing the screen comes last: the popup may not outlive it, so the music and the logout
    // marker are dealt with first.
    ScreenFlow::toTitle();
}
