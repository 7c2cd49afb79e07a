// The replay viewer's control panel over the game it shows: pause, the speed (1x, 2x, 4x), the seek bar
// (a touch on it or a drag along it seeks to that share of the recording, on release) and close, with the
// time on show against the recording's length. It drives ReplayViewer::current() and never touches the
// game itself; its labels follow the viewer on every drawn frame, also while the game is held still.
// The back key and close end the viewer (the lobby comes).
#pragma once

#include "Classes/frame/DlgMessageBox.h"
#include "engine/input/Touch.h"

class PopupReplayViewer : public DlgMessageBox {
  public:
    static PopupReplayViewer* create();
    const char* className() const override { return "PopupReplayViewer"; }

    void onEnter() override;
    void onExit() override;
    void onBtnClose(eng::Ref* sender) override;
    std::function<void(eng::Ref*)> onResolveControlSelector(const std::string& selectorName) override;
    void visit(eng::Renderer& renderer, const eng::VisitState& state) override;

    void onBtnPause(eng::Ref* sender);
    void onBtnSpeed(eng::Ref* sender);
    /// The frame a touch at `world` on the seek bar stands for; -1 off the bar.
    int frameAt(eng::Vec2 world) const;

    /// The seek bar's touches.
    bool seekBegan(eng::Touch* touch);
    void seekMoved(eng::Touch* touch);
    void seekEnded(eng::Touch* touch);

  private:
    struct SeekTouches : eng::TargetedTouchDelegate {
        PopupReplayViewer* panel = nullptr;
        bool onTouchBegan(eng::Touch* t) override { return panel->seekBegan(t); }
        void onTouchMoved(eng::Touch* t) override { panel->seekMoved(t); }
        void onTouchEnded(eng::Touch* t) override { panel->seekEnded(t); }
    };
    void refresh();
    int dragFrame_ = -1;  // the frame a drag along the bar points at, shown until it is let go
    SeekTouches seekTouches_;
    bool touchRegistered_ = false;
};
