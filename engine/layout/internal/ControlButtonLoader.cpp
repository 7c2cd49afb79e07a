#include "engine/layout/internal/ControlButtonLoader.h"

#include "engine/layout/internal/LayoutValues.h"
#include "engine/layout/internal/ReadContext.h"
#include "engine/scene/ControlButton.h"
#include "engine/scene/Label.h"
#include "engine/scene/SpriteFrameCache.h"

namespace eng {
namespace {

bool frameState(const std::string& name, ControlButton::State& state) {
    if (name == "frame") {
        state = ControlButton::State::Normal;
    } else if (name == "frameHighlighted") {
        state = ControlButton::State::Highlighted;
    } else if (name == "frameDisabled") {
        state = ControlButton::State::Disabled;
    } else if (name == "frameSelected") {
        state = ControlButton::State::Selected;
    } else {
        return false;
    }
    return true;
}

/// The button's title label, made on first need so font keys can come before the title.
Label* titleLabel(ControlButton* button) {
    if (!button->getTitleLabel()) button->setTitleLabel(Label::create("", "", 20));
    return button->getTitleLabel();
}

}  // namespace

Node* ControlButtonLoader::createNode(const Value&, ReadContext&) {
    return ControlButton::create();
}

bool ControlButtonLoader::onHandleProperty(Node* node, const std::string& name, const Value& value,
                                           ReadContext& ctx) {
    auto* button = dynamic_cast<ControlButton*>(node);
    if (!button) return LayerLoader::onHandleProperty(node, name, value, ctx);
    using namespace layout_values;
    ControlButton::State state;
    bool on;
    if (frameState(name, state)) {
        if (!value.isString()) return ctx.badValue(name, "a sprite frame name");
        button->setBackgroundSpriteFrameForState(
            SpriteFrameCache::instance().getSpriteFrameByName(value.stringRef()), state);
        return true;
    }
    if (name == "title") {
        if (!value.isString()) return ctx.badValue(name, "a string");
        button->setTitleForState(value.stringRef(), ControlButton::State::Normal);
        return true;
    }
    if (name == "titleKey") {
        if (!value.isString()) return ctx.badValue(name, "a string key");
        button->setTitleKey(value.stringRef());
        return true;
    }
    if (name == "titleColor") {
        Color3B c;
        if (!readColor3(value, c)) return ctx.badValue(name, "[r, g, b]");
        button->setTitleColorForState(c, ControlButton::State::Normal);
        return true;
    }
    if (name == "fontName") {
        if (!value.isString()) return ctx.badValue(name, "a font name");
        titleLabel(button)->setFontName(value.stringRef());
        return true;
    }
    if (name == "fontSize") {
        float size;
        if (!readFloat(value, size) || size <= 0) return ctx.badValue(name, "a positive number");
        titleLabel(button)->setFontSize(size);
        return true;
    }
    if (name == "preferredSize") {
        Size s;
        if (!readSize(value, s)) return ctx.badValue(name, "[width, height]");
        button->setPreferredSize(s);
        return true;
    }
    if (name == "selector") {
        if (!value.isString()) return ctx.badValue(name, "a selector name");
        if (value.stringRef().empty()) return true;
        button->setSelectorName(value.stringRef());
        std::function<void(Ref*)> fn = ctx.resolveSelector(value.stringRef());
        if (fn)
            button->addTargetWithActionForControlEvents([fn](Ref* sender, unsigned) { fn(sender); },
                                                        ControlButton::TouchUpInside, ctx.target());
        return true;
    }
    if (name == "enabled") {
        if (!readBool(value, on)) return ctx.badValue(name, "true or false");
        button->setEnabled(on);
        return true;
    }
    if (name == "zoomOnTouchDown") {
        if (!readBool(value, on)) return ctx.badValue(name, "true or false");
        button->setZoomOnTouchDown(on);
        return true;
    }
    return LayerLoader::onHandleProperty(node, name, value, ctx);
}

int ControlButtonLoader::propertyRank(const std::string& name) const {
    ControlButton::State state;
    if (frameState(name, state)) return 0;
    if (name == "preferredSize") return 2;
    return LayerLoader::propertyRank(name);
}

}  // namespace eng
