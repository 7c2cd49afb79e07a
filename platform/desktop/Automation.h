// Drives the host from a script (--script F), one command per line, so screens can be walked headless:
//   wait_layer NAME [FRAMES]   until a node whose class or name is NAME is on the stage and no scene
//                              switch is under way (default limit 600 frames)
//   wait_gone NAME [FRAMES]    until no such node is on the stage
//   tap NAME                   press and release at the centre of the visible node named NAME
//   press SELECTOR [N]         press and release the visible, enabled button of the topmost screen or
//                              popup whose selector is SELECTOR (the layout's name, such as onBtnReady);
//                              of several (the rows of a list), the N-th from the top (default 1; -1 is
//                              the lowest); a button scrolled out of its list does not count
//   drag X1 Y1 X2 Y2 [FRAMES] [hold]  a touch from one design point to another over FRAMES frames
//                              (default 10); with "hold" the finger stays down at the end
//   release X Y                lifts a held finger at a design point
//   back                       the device back key
//   frames N                   lets N frames pass
//   screenshot FILE            writes the next drawn frame as a PNG
//   expect_text TEXT           a visible label on the stage shows exactly TEXT (the rest of the line)
//   answer_box INDEX [TEXT]    waits for the platform message box (default limit 600 frames) and presses
//                              its button INDEX, with TEXT (the rest of the line) typed into an input box
//                              (its buttons can also be tapped by name: mBtnSystemBox0, ...)
//   open FILE [ARG]            opens the popup layout FILE over the running screen, as a screen's button
//                              would (ARG: a user id for a popup that shows one)
//   type TEXT                  types TEXT (the rest of the line) into the edit box being edited and
//                              finishes editing
//   key NAME [FRAMES]          holds a steering key (left, right, up, down, confirm, pause, action) for
//                              FRAMES frames (default 1), as the keyboard sends it: to the stage first,
//                              then to the menu focus
//   expect_focus SELECTOR [N]  the menu focus is on that button of the topmost screen or popup
//   wait_file PATH [FRAMES]    until the file PATH exists (a runner's sign that its part is done)
// Blank lines and lines starting with # are skipped. A command that fails or times out ends the run
// with an error naming the script line. A wait's limit is in frames and at least as many 1/60 s of real
// time: undrawn headless frames take microseconds, and a peer or a loaded machine may need the time.
#pragma once

#include <chrono>

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/input/Keypad.h"

namespace eng {
class Node;
}

namespace host {

class Automation {
  public:
    using ScreenshotFn = std::function<bool(const std::string& file)>;
    /// Presses a button of the platform message box on screen; false when none shows (yet).
    using AnswerBoxFn = std::function<bool(int index, const std::string* text)>;
    /// Opens a popup layout over the running screen; false when it cannot.
    using OpenFn = std::function<bool(const std::string& file, const std::string& arg)>;

    /// False (with the reason in `error`) when the script cannot be read or a line is malformed.
    bool load(const std::string& scriptFile, std::string& error);
    bool loadText(const std::string& text, const std::string& label, std::string& error);
    void setScreenshotFn(ScreenshotFn fn) { screenshot_ = std::move(fn); }
    void setAnswerBoxFn(AnswerBoxFn fn) { answerBox_ = std::move(fn); }
    void setOpenFn(OpenFn fn) { open_ = std::move(fn); }
    /// Sends a steering key down or up through the host's input path.
    using KeyFn = std::function<void(eng::Key key, bool down)>;
    void setKeyFn(KeyFn fn) { key_ = std::move(fn); }
    /// The button the menu focus is on (null when none).
    using FocusedFn = std::function<eng::Node*()>;
    void setFocusedFn(FocusedFn fn) { focusedFn_ = std::move(fn); }

    /// Runs before each frame: queues this frame's input or checks a wait. Answers false once the script
    /// is done or has failed.
    bool beforeFrame();
    /// Runs after each frame was drawn (screenshots).
    void afterFrame();
    /// A screenshot is taken after this frame, so the frame must be drawn.
    bool screenshotDue() const { return !pendingScreenshot_.empty(); }

    bool finished() const { return next_ >= commands_.size() && !failed_; }
    bool failed() const { return failed_; }
    const std::string& failure() const { return failure_; }

  private:
    struct Command {
        int line = 0;
        std::string verb;
        std::vector<std::string> args;
        std::string rest;  // the text after the verb
    };
    void fail(const Command& c, const std::string& why);
    void advance();
    /// True once a wait has used up `limitFrames` frames and as many frame intervals of real time.
    bool waitedOut(int frame, int limitFrames) const;

    std::vector<Command> commands_;
    std::string label_;
    size_t next_ = 0;
    int framesInCommand_ = 0;
    std::chrono::steady_clock::time_point commandStarted_ = std::chrono::steady_clock::now();
    bool failed_ = false;
    std::string failure_;
    std::string pendingScreenshot_;
    eng::Vec2 tapPoint_;
    ScreenshotFn screenshot_;
    AnswerBoxFn answerBox_;
    OpenFn open_;
    KeyFn key_;
    FocusedFn focusedFn_;
};

}  // namespace host
