// A popup with OK / close buttons: it answers a result code to its handler, then closes.
#pragma once

#include <functional>
#include <string>

#include "Classes/frame/DialogBase.h"

class DlgMessageBox : public DialogBase {
  public:
    /// Result codes; screens add their own above these.
    enum Result { kResultClose = 0, kResultOk = 1 };
    static constexpr const char* kOpenSound = "sound/23_pop up_03.mp3";

    static DlgMessageBox* create();
    const char* className() const override { return "DlgMessageBox"; }

    /// Shows `file` over `parent`; `offset` for parents whose origin is the screen centre. Null when the
    /// file's root is not a popup (the dimmed adapter stays: callers check).
    static DlgMessageBox* createDialog(eng::Node* parent, const std::string& file, bool offset);
    /// As createDialog, for screens that go on without the popup: its dimmed background covers the whole
    /// screen whatever the parent's origin, and a file that is missing or is not a popup writes one error
    /// line, leaves nothing on the screen (no dead dimmed background) and answers null.
    static DlgMessageBox* openOver(eng::Node* parent, const std::string& file);

    void onEnter() override;
    void onExit() override;
    /// The back key closes the popup with result 0.
    void onBackBtnClicked() override;
    virtual void onBtnOk(eng::Ref* sender);
    virtual void onBtnClose(eng::Ref* sender);
    virtual void onBtnTopClose(eng::Ref* sender);

    /// Control buttons go to the button map, other nodes to the member map.
    bool onAssignMember(eng::Ref* target, const std::string& name, eng::Node* node) override;
    std::function<void(eng::Ref*)> onResolveControlSelector(const std::string& selectorName) override;

    void setHandler(std::function<void(int)> handler) { handler_ = std::move(handler); }
    /// Calls the handler with `result` when one is set, then hides the popup.
    void sendMessageToHandler(int result);

  protected:
    /// The press animation on the sender and on the member sprite that draws the button's face.
    void animatePress(eng::Ref* sender, const char* spriteMember);

    std::function<void(int)> handler_;
};
