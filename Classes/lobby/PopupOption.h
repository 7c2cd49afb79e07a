// The options popup: four switches (music, sound effects, notifications, low-spec mode) stored at once and
// taking effect at once, the language list, customer support, the community page, the coupon entry
// (which only says that coupons are not ready yet: no coupon is registered or credited anywhere),
// Facebook logout and unregistering, and the app version with the player's Facebook id.
#pragma once

#include <string>

#include "Classes/frame/DlgMessageBox.h"
#include "Classes/frame/MsgBoxHandler.h"

class PopupOptionBtn;
class PopupOptionLangFlat;

class PopupOption : public DlgMessageBox, public KwGameMsgBoxHandler {
  public:
    /// Questions asked before acting, and the notices shown after.
    enum Tag { kTagLogout = 1, kTagUnregister = 2, kTagQA = 3, kTagCommunity = 4 };
    static constexpr const char* kLobbyBgm = "sound/bgm/lobby_bgm.mp3";
    /// The tick of every button of the popup.
    static constexpr const char* kButtonSound = "sound/ef_button.mp3";
    static constexpr float kBgmVolume = 0.4f;
    /// Where the language list sits inside the popup.
    static constexpr float kLangListX = 88, kLangListY = 45;

    static PopupOption* create();
    ~PopupOption() override;
    const char* className() const override { return "PopupOption"; }

    void onEnter() override;
    void onExit() override;
    std::function<void(eng::Ref*)> onResolveControlSelector(const std::string& selectorName) override;

    void onBtnBgm(eng::Ref* sender);
    void onBtnSound(eng::Ref* sender);
    void onBtnMsg(eng::Ref* sender);
    void onBtnLowSpec(eng::Ref* sender);
    /// Shape marks on the bubbles for players who cannot tell the colours apart.
    void onBtnColorBlind(eng::Ref* sender);
    void onBtnReduceMotion(eng::Ref* sender);
    /// The replays on this device.
    void onBtnReplays(eng::Ref* sender);
    void onBtnLang(eng::Ref* sender);
    void onBtnQA(eng::Ref* sender);
    void onBtnCommunity(eng::Ref* sender);
    void onBtnCoupon(eng::Ref* sender);
    void onBtnUnregister(eng::Ref* sender);
    void onBtnLogout(eng::Ref* sender);

    /// From the language list: stores `code`, shows it, and when it differs from the language in use
    /// switches every open screen's texts and tells the player; then closes the list.
    void setLang(const std::string& code);
    /// From the language list: closes it.
    void cancelLang();
    PopupOptionLangFlat* getLangList() const { return langList_; }

    void onKwGameMsgBoxResult(int tag, int button) override;
    void onServerResponse(std::string pt, bool succ, int errCode, Json::Value data) override;
    void onFBLogoutComplete(bool ok) override;

    static constexpr const char* kOneButtonAimButtonName = "mBtnOneButtonAim";

  private:
    /// The entry to the one-button aim's options, made once.
    void addOneButtonAimEntry();
    PopupOptionBtn* toggle(const char* name) const;
    void applyTexts();

    PopupOptionLangFlat* langList_ = nullptr;  // not owning: a child while open
    eng::RefPtr<DialogBaseAdapter> langDim_;   // the dimmed, touch-swallowing layer under the list
    bool logoutPending_ = false;               // this popup asked Facebook to log out
    bool unregisterPending_ = false;           // this popup sent "unregister"
};
