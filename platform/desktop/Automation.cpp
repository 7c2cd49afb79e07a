#include "platform/desktop/Automation.h"

#include <algorithm>

#include <fstream>
#include <sstream>
#include <thread>

#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/EditBox.h"
#include "engine/scene/Scene.h"
#include "platform/desktop/StageQueries.h"

namespace host {
namespace {

constexpr const char* kTag = "Automation";
constexpr int kDefaultWaitFrames = 600;
// The same id for press, move and release makes them one finger. It differs from AutoPlayer's 78.
constexpr int kTouchId = 77;

// A missing, non-numeric or out-of-range argument gives `fallback`. std::stoi stops at the first
// non-digit, so "12px" reads as 12.
int argInt(const std::vector<std::string>& args, size_t i, int fallback) {
    if (i >= args.size()) return fallback;
    try {
        return std::stoi(args[i]);
    } catch (...) {
        return fallback;
    }
}

// `phase` is 0 for press, 1 for move and 2 for release. Both values are captured by copy, so the
// queued call does not depend on the caller's locals.
void queueTouch(int phase, eng::Vec2 p) {
    eng::Director::instance().queueInput([phase, p] {
        eng::TouchDispatcher& t = eng::Director::instance().touchDispatcher();
        if (phase == 0) t.touchBegan(kTouchId, p);
        if (phase == 1) t.touchMoved(kTouchId, p);
        if (phase == 2) t.touchEnded(kTouchId, p);
    });
}

bool keyNamed(const std::string& name, eng::Key& key) {
    static const std::pair<const char*, eng::Key> kNames[] = {
        {"left", eng::Key::Left},       {"right", eng::Key::Right}, {"up", eng::Key::Up},
        {"down", eng::Key::Down},       {"confirm", eng::Key::Confirm}, {"pause", eng::Key::Pause},
        {"action", eng::Key::Action}};
    for (const auto& [text, value] : kNames)
        if (name == text) {
            key = value;
            return true;
        }
    return false;
}

}  // namespace

bool Automation::load(const std::string& scriptFile, std::string& error) {
    std::ifstream in(scriptFile);
    if (!in) {
        error = "cannot read the script " + scriptFile;
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    return loadText(text.str(), scriptFile, error);
}

bool Automation::loadText(const std::string& text, const std::string& label, std::string& error) {
    static const std::vector<std::pair<std::string, size_t>> kVerbs = {
        {"wait_layer", 1}, {"wait_gone", 1}, {"tap", 1},          {"drag", 4},
        {"back", 0},       {"frames", 1},    {"screenshot", 1},   {"expect_text", 1},
        {"answer_box", 1}, {"release", 2},   {"press", 1},        {"open", 1},
        {"type", 1},       {"key", 1},       {"expect_focus", 1}, {"wait_file", 1}};
    label_ = label;
    commands_.clear();
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        size_t start = line.find_first_not_of(" \t\r");
        if (start == std::string::npos || line[start] == '#') continue;
        Command c;
        c.line = number;
        std::istringstream words(line.substr(start));
        words >> c.verb;
        std::string word;
        while (words >> word) c.args.push_back(word);
        size_t afterVerb = line.find(c.verb, start) + c.verb.size();
        size_t restStart = line.find_first_not_of(" \t", afterVerb);
        c.rest = restStart == std::string::npos ? "" : line.substr(restStart);
        while (!c.rest.empty() && (c.rest.back() == '\r' || c.rest.back() == ' ')) c.rest.pop_back();
        bool known = false;
        for (const auto& verb : kVerbs)
            if (verb.first == c.verb) {
                known = true;
                if (c.args.size() < verb.second) {
                    error = label + ":" + std::to_string(number) + ": '" + c.verb + "' needs " +
                            std::to_string(verb.second) + " argument(s)";
                    return false;
                }
            }
        if (!known) {
            error = label + ":" + std::to_string(number) + ": unknown command '" + c.verb + "'";
            return false;
        }
        commands_.push_back(std::move(c));
    }
    return true;
}

void Automation::fail(const Command& c, const std::string& why) {
    failed_ = true;
    failure_ = label_ + ":" + std::to_string(c.line) + ": " + c.verb + ": " + why;
    ENG_LOGE(kTag, "%s", failure_.c_str());
}

void Automation::advance() {
    ++next_;
    framesInCommand_ = 0;
    commandStarted_ = std::chrono::steady_clock::now();
}

bool Automation::waitedOut(int frame, int limitFrames) const {
    if (frame < limitFrames) return false;
    const std::chrono::duration<double> waited = std::chrono::steady_clock::now() - commandStarted_;
    return waited.count() >= limitFrames / 60.0;
}

bool Automation::beforeFrame() {
    while (!failed_ && next_ < commands_.size()) {
        const Command& c = commands_[next_];
        const int frame = framesInCommand_++;
        if (c.verb == "wait_layer" || c.verb == "wait_gone") {
            bool present = stage::settled() && stage::find(c.args[0], true) != nullptr;
            bool done =
                c.verb == "wait_layer" ? present : (stage::settled() && !stage::find(c.args[0], true));
            if (done) {
                ENG_LOGI(kTag, "line %d: %s %s after %d frames", c.line, c.verb.c_str(), c.args[0].c_str(),
                         frame);
                advance();
                continue;
            }
            if (waitedOut(frame, argInt(c.args, 1, kDefaultWaitFrames)))
                fail(c, "'" + c.args[0] + "' timed out");
            return !failed_;
        }
        if (c.verb == "wait_file") {
            // A runner outside tells the script that its part is done (a server started, a file changed).
            if (std::ifstream(c.args[0]).good()) {
                ENG_LOGI(kTag, "line %d: wait_file %s after %d frames", c.line, c.args[0].c_str(), frame);
                advance();
                continue;
            }
            if (waitedOut(frame, argInt(c.args, 1, kDefaultWaitFrames)))
                fail(c, "no file '" + c.args[0] + "'");
            if (!failed_) std::this_thread::sleep_for(std::chrono::milliseconds(5));
            return !failed_;
        }
        if (c.verb == "tap" || c.verb == "press") {
            if (frame == 0) {
                eng::Node* node = nullptr;
                if (c.verb == "tap") {
                    node = stage::settled() ? stage::find(c.args[0], true) : nullptr;
                    if (!node || !node->isVisibleOnStage()) {
                        fail(c, "no visible node '" + c.args[0] + "' on the stage");
                        return false;
                    }
                } else {
                    const int index = argInt(c.args, 1, 1);
                    node = stage::settled() ? stage::pressable(stage::topmost(), c.args[0], index) : nullptr;
                    if (!node) {
                        fail(c, "the topmost screen has no visible, enabled button '" + c.args[0] + "' (" +
                                    std::to_string(index) + ")");
                        return false;
                    }
                }
                tapPoint_ = stage::centreOf(node);
                ENG_LOGI(kTag, "line %d: %s %s at (%.0f, %.0f)", c.line, c.verb.c_str(), c.args[0].c_str(),
                         tapPoint_.x, tapPoint_.y);
                queueTouch(0, tapPoint_);
                return true;
            }
            queueTouch(2, tapPoint_);
            advance();
            return true;
        }
        if (c.verb == "drag") {
            const int steps = std::max(1, argInt(c.args, 4, 10));
            eng::Vec2 from(float(argInt(c.args, 0, 0)), float(argInt(c.args, 1, 0)));
            eng::Vec2 to(float(argInt(c.args, 2, 0)), float(argInt(c.args, 3, 0)));
            if (frame == 0) {
                queueTouch(0, from);
            } else if (frame <= steps) {
                float t = float(frame) / steps;
                queueTouch(1, from + (to - from) * t);
            } else {
                if (c.args.size() < 6 || c.args[5] != "hold") queueTouch(2, to);
                advance();
            }
            return true;
        }
        if (c.verb == "key") {
            eng::Key key;
            if (!keyNamed(c.args[0], key)) {
                fail(c, "unknown key '" + c.args[0] + "'");
                return false;
            }
            if (!key_) {
                fail(c, "keys cannot be sent in this run");
                return false;
            }
            const int hold = std::max(1, argInt(c.args, 1, 1));
            if (frame == 0) key_(key, true);
            if (frame + 1 >= hold) {
                key_(key, false);
                advance();
            }
            return true;
        }
        if (c.verb == "expect_focus") {
            if (!stage::settled()) return true;
            eng::Node* want = stage::pressable(stage::topmost(), c.args[0], argInt(c.args, 1, 1));
            if (!want || !focusedFn_ || focusedFn_() != want) {
                fail(c, "the focus is not on '" + c.args[0] + "'");
                return false;
            }
            advance();
            continue;
        }
        if (c.verb == "release") {
            queueTouch(2, eng::Vec2(float(argInt(c.args, 0, 0)), float(argInt(c.args, 1, 0))));
            advance();
            return true;
        }
        if (c.verb == "back") {
            eng::Director::instance().queueInput(
                [] { eng::Director::instance().keypadDispatcher().dispatchBack(); });
            advance();
            return true;
        }
        if (c.verb == "frames") {
            if (frame >= argInt(c.args, 0, 0)) {
                advance();
                continue;
            }
            return true;
        }
        if (c.verb == "screenshot") {
            pendingScreenshot_ = c.args[0];
            advance();
            return true;
        }
        if (c.verb == "answer_box") {
            // The text is what follows the index on the line.
            std::string text;
            size_t gap = c.rest.find_first_of(" \t");
            if (gap != std::string::npos) text = c.rest.substr(c.rest.find_first_not_of(" \t", gap));
            if (answerBox_ && answerBox_(argInt(c.args, 0, 0), c.args.size() > 1 ? &text : nullptr)) {
                advance();
                return true;
            }
            if (waitedOut(frame, kDefaultWaitFrames)) fail(c, "no platform message box to answer");
            return !failed_;
        }
        if (c.verb == "open") {
            if (!stage::settled()) return true;
            if (!open_ || !open_(c.args[0], c.args.size() > 1 ? c.args[1] : std::string())) {
                fail(c, "'" + c.args[0] + "' could not be opened");
                return false;
            }
            advance();
            return true;
        }
        if (c.verb == "type") {
            eng::EditBox* box = eng::EditBox::activeEditBox();
            if (!box) {
                fail(c, "no edit box is being edited");
                return false;
            }
            box->insertText(c.rest);
            box->finishEditing();
            advance();
            return true;
        }
        if (c.verb == "expect_text") {
            if (!stage::showsText(c.rest)) {
                fail(c, "no visible label shows \"" + c.rest + "\"");
                return false;
            }
            advance();
            continue;
        }
    }
    return !failed_ && (next_ < commands_.size() || !pendingScreenshot_.empty());
}

void Automation::afterFrame() {
    if (pendingScreenshot_.empty()) return;
    std::string file = pendingScreenshot_;
    // Cleared before the attempt, so a picture that fails is not tried again next frame.
    pendingScreenshot_.clear();
    if (!screenshot_ || !screenshot_(file)) {
        // Set directly and not through `fail`, because `next_` has already moved past the command;
        // the message therefore has no line number.
        failed_ = true;
        failure_ = label_ + ": the screenshot " + file + " could not be written";
        ENG_LOGE(kTag, "%s", failure_.c_str());
    }
}

}  // namespace host
