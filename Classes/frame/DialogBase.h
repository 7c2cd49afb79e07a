// The modal popup machinery: a dimmed, touch-swallowing adapter layer over the running screen holds one
// popup (a DialogBase read from a layout). The newest popup has the highest touch priority and the back key.
#pragma once

#include <map>
#include <string>

#include "Classes/frame/BackBtnHandler.h"
#include "Classes/frame/GameObject.h"
#include "engine/base/Ref.h"
#include "engine/scene/ControlButton.h"
#include "engine/scene/LayerColor.h"

class DialogBase;

class DialogBaseAdapter : public eng::LayerColor {
  public:
    static constexpr uint8_t kDimOpacity = 127;

    static DialogBaseAdapter* create();
    DialogBaseAdapter();
    ~DialogBaseAdapter() override;
    const char* className() const override { return "DialogBaseAdapter"; }

    /// Dims `parent`, reads `file` and, when its root is a DialogBase, shows it at the screen centre with a
    /// short pop-in. The adapter is added to `parent` either way. Answers the popup, or null.
    DialogBase* showDialog(eng::Node* parent, const std::string& file);
    /// Takes the adapter (and its popup) off the screen.
    void hideDialog();
    /// (Re-)registers the swallowing background with a fresh priority.
    void registerTouch();
    void unregisterTouch();

    bool onTouchBegan(eng::Touch* touch) override;
    eng::Node* mainLayer() const { return mainLayer_; }
    int touchPriority() const { return priority_; }

  private:
    eng::Node* mainLayer_ = nullptr;  // not owning
    int priority_ = 0;
    bool registered_ = false;
};

class DialogBase : public NetworkGameObject, public BackBtnHandler {
  public:
    const char* className() const override { return "DialogBase"; }

    void setAdapter(DialogBaseAdapter* adapter) { adapter_ = adapter; }
    DialogBaseAdapter* getAdapter() const { return adapter_; }

    /// Pushes itself on the back-key stack and lifts its buttons above everything shown before.
    void onEnter() override;
    void onExit() override;
    void onBackBtnClicked() override {}

    /// The buttons the layout bound to the popup, by member name.
    eng::ControlButton* getButton(const std::string& name) const;
    const std::map<std::string, eng::RefPtr<eng::ControlButton>>& buttons() const { return buttons_; }

  protected:
    /// Gives every button of the popup a fresh touch priority above its dimmed background: the named ones
    /// of the button map and the unnamed ones of its layout (outside lists and popups inside it).
    void raiseButtons();

    DialogBaseAdapter* adapter_ = nullptr;  // not owning: the adapter is the popup's parent
    std::map<std::string, eng::RefPtr<eng::ControlButton>> buttons_;

  private:
    void raiseUnnamedButtons(eng::Node* node);
};
