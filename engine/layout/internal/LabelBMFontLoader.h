// "LabelBMFont": "fntFile" (a bitmap-font file) and "text".
#pragma once

#include "engine/layout/NodeLoader.h"

namespace eng {

class LabelBMFontLoader : public NodeLoader {
  public:
    Node* createNode(const Value& description, ReadContext& ctx) override;
    bool onHandleProperty(Node* node, const std::string& name, const Value& value, ReadContext& ctx) override;
    int propertyRank(const std::string& name) const override;
};

}  // namespace eng
