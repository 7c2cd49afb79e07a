#include "engine/layout/internal/LabelBMFontLoader.h"

#include "engine/layout/internal/ReadContext.h"
#include "engine/scene/LabelBMFont.h"

namespace eng {

Node* LabelBMFontLoader::createNode(const Value&, ReadContext&) {
    return autoreleased(new LabelBMFont());
}

bool LabelBMFontLoader::onHandleProperty(Node* node, const std::string& name, const Value& value,
                                         ReadContext& ctx) {
    if (auto* label = dynamic_cast<LabelBMFont*>(node)) {
        if (name == "fntFile") {
            if (!value.isString()) return ctx.badValue(name, "a font file name");
            label->setFntFile(value.stringRef());
            return true;
        }
        if (name == "text") {
            if (!value.isString()) return ctx.badValue(name, "a string");
            label->setString(value.stringRef());
            return true;
        }
    }
    return NodeLoader::onHandleProperty(node, name, value, ctx);
}

int LabelBMFontLoader::propertyRank(const std::string& name) const {
    return name == "fntFile" ? 0 : NodeLoader::propertyRank(name);
}

}  // namespace eng
