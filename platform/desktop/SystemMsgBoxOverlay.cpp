/*
 * Shows queued message boxes one at a time as a modal layer over the running scene. present() only
 * queues a request; update() builds the layer for the front one and moves it along when the
 * running scene changes. A button press or an outside caller goes through answer(), which
 * dismisses the box and then reports the choice to the bridge. The next update() builds the box
 * behind it, so update() has to be called regularly.
 */
#include "platform/desktop/SystemMsgBoxOverlay.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/scene/ControlButton.h"
#include "engine/scene/Director.h"
#include "engine/scene/EditBox.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Scene.h"

namespace host {

namespace {

constexpr const char* kTag = "SystemMsgBox";
constexpr const char* kFont = "font/NanumGothicBold.ttf";
constexpr int kOverlayZ = 1 << 20;  // above every layer a screen adds
constexpr float kPanelWidth = 540;
constexpr float kButtonHeight = 80;

// The dimmed full-screen layer: claims and swallows every touch its buttons do not take.
class ModalLayer : public eng::LayerColor {
  public:
    ModalLayer() : eng::LayerColor(eng::Color4B(0, 0, 0, 160)) {}
    const char* className() const override { return "SystemMsgBox"; }
    bool onTouchBegan(eng::Touch*) override { return true; }
};

}  // namespace

SystemMsgBoxOverlay::SystemMsgBoxOverlay() = default;

SystemMsgBoxOverlay::~SystemMsgBoxOverlay() {
    // The layer may still hang on a scene, and its button callbacks capture `this`, so it must
    // leave the stage with the overlay.
    if (layer_) layer_->removeFromParent();
}

void SystemMsgBoxOverlay::present(const bridge::SystemMsgBoxRequest& request) {
    queue_.push_back(request);
    ENG_LOGI(kTag, "box %d shown: \"%s\"", request.tag, request.title.c_str());
}

void SystemMsgBoxOverlay::update() {
    if (queue_.empty()) return;
    eng::Scene* running = eng::Director::instance().getRunningScene();
    if (!running) return;
    if (!layer_) build();
    // On a scene change the layer is moved, not rebuilt, so text already typed into the field is
    // kept.
    if (layer_->getParent() != running) {
        layer_->removeFromParent();
        running->addChild(layer_.get(), kOverlayZ);
    }
}

void SystemMsgBoxOverlay::build() {
    const bridge::SystemMsgBoxRequest& box = queue_.front();
    eng::Size design = eng::Director::instance().getWinSize();

    auto layer = eng::make<ModalLayer>();
    layer->setContentSize(design);
    layer->setTouchMode(eng::Layer::TouchMode::OneByOne);
    layer->setTouchPriority(kTouchPriority);
    layer->setSwallowsTouches(true);
    layer->setTouchEnabled(true);

    float messageHeight = 160;
    // Without a field this is 110 + 160 + 80 + 40 = 390, with one 470. The offsets below rely on
    // these sums: the message ends 260 under the top edge, which leaves 130 above the bottom edge,
    // or 210 with a field.
    float panelHeight = 110 + messageHeight + (box.input ? 80 : 0) + kButtonHeight + 40;
    eng::Vec2 centre(design.width / 2, design.height / 2);
    eng::Scale9Sprite* panel = eng::Scale9Sprite::createWithSpriteFrameName("popup_bg.png");
    panel->setPreferredSize(eng::Size(kPanelWidth, panelHeight));
    panel->setPosition(centre);
    layer->addChild(panel);

    float top = centre.y + panelHeight / 2;
    eng::Label* title = eng::Label::create(box.title, kFont, 30);
    title->setColor(eng::Color3B(110, 60, 20));
    title->setPosition(eng::Vec2(centre.x, top - 50));
    layer->addChild(title);

    eng::Label* message = eng::Label::create(box.message, kFont, 24, eng::Size(kPanelWidth - 60, messageHeight),
                                             eng::TextAlign::Center, eng::TextVAlign::Center);
    message->setColor(eng::Color3B(60, 40, 20));
    message->setPosition(eng::Vec2(centre.x, top - 100 - messageHeight / 2));
    layer->addChild(message);

    float bottom = centre.y - panelHeight / 2;
    // A null input_ tells answer() that this box has no field to read.
    input_ = nullptr;
    if (box.input) {
        eng::EditBox* field = eng::EditBox::create(eng::Size(kPanelWidth - 80, 56),
                                                   eng::Scale9Sprite::createWithSpriteFrameName("popup_bg.png"));
        field->setFontName(kFont);
        field->setFontSize(24);
        field->setFontColor(eng::Color3B(40, 30, 20));
        // One below the layer's own priority, as for the buttons, so the field gets its touches
        // before the layer swallows them.
        field->setTouchPriority(kTouchPriority - 1);
        field->setPosition(eng::Vec2(centre.x, bottom + kButtonHeight + 70));
        layer->addChild(field);
        input_ = field;
    }

    // One button per choice, side by side; the first is the main one.
    size_t count = std::max<size_t>(box.buttons.size(), 1);
    // Each button gets an equal share of 500 less a gap of 20, at most 220 wide: two buttons are
    // 220 each, three about 147.
    float width = std::min(220.0f, (kPanelWidth - 40) / static_cast<float>(count) - 20);
    for (size_t i = 0; i < count; ++i) {
        std::string text = i < box.buttons.size() ? box.buttons[i] : std::string("OK");
        const char* frame = i == 0 ? "button_dial_01.png" : "button_dial_02.png";
        eng::Label* label = eng::Label::create(text, kFont, 26);
        eng::ControlButton* button =
            eng::ControlButton::create(label, eng::Scale9Sprite::createWithSpriteFrameName(frame));
        button->setPreferredSize(eng::Size(width, kButtonHeight));
        button->setTouchPriority(kTouchPriority - 1);
        button->setName("mBtnSystemBox" + std::to_string(i));
        float slot = (kPanelWidth - 40) / static_cast<float>(count);
        // Centres each button in its slot: with two buttons the slots are 250 wide and the centres
        // lie 125 left and right of the middle.
        button->setPosition(eng::Vec2(centre.x - (kPanelWidth - 40) / 2 + slot * (static_cast<float>(i) + 0.5f),
                                      bottom + 20 + kButtonHeight / 2));
        int index = static_cast<int>(i);
        button->addTargetWithActionForControlEvents([this, index](eng::Ref*, unsigned) { answer(index); },
                                                    eng::ControlButton::TouchUpInside);
        layer->addChild(button);
    }
    layer_ = layer;
}

// Accepts the same indexes build() made buttons for, so a box without choices still takes 0, its
// "OK". A non-null `text` replaces what is in the field. False means nothing was answered and the
// box stays.
bool SystemMsgBoxOverlay::answer(int index, const std::string* text) {
    if (queue_.empty()) return false;
    // A copy, because dismiss() removes the front request while its tag and input flag are still
    // needed.
    const bridge::SystemMsgBoxRequest box = queue_.front();
    int buttons = static_cast<int>(std::max<size_t>(box.buttons.size(), 1));
    if (index < 0 || index >= buttons) return false;
    // Read before dismiss(), which clears input_.
    std::string typed = text ? *text : (input_ ? input_->getText() : std::string());
    // The box leaves the queue before the bridge hears the answer, so a new request made in
    // response is not mistaken for this one.
    dismiss();
    if (!bridge::answerSystemMsgBox(box.tag, index, box.input ? typed : std::string()))
        ENG_LOGW(kTag, "box %d could not be answered", box.tag);
    return true;
}

// The queue must not be empty here; answer() checks that first.
void SystemMsgBoxOverlay::dismiss() {
    queue_.pop_front();
    input_ = nullptr;
    // There is no layer yet when a box is answered before update() has built it.
    if (layer_) {
        // Often answered from one of its own buttons, inside that button's touch: the layer leaves the
        // stage now but lives until the frame's pool drains.
        layer_->retain();
        // Gives back the extra retain later, so reset() below drops only the reference layer_
        // holds.
        layer_->autorelease();
        layer_->removeFromParent();
        layer_.reset();
    }
}

}  // namespace host
