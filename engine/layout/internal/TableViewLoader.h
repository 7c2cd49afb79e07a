// "TableView": the scroll-view keys and "fillOrder" (topDown, bottomUp). The game gives it a data source
// and calls reloadData() after the layout is read.
#pragma once

#include "engine/layout/internal/ScrollViewLoader.h"

namespace eng {

class TableViewLoader : public ScrollViewLoader {
  public:
    Node* createNode(const Value& description, ReadContext& ctx) override;
    bool onHandleProperty(Node* node, const std::string& name, const Value& value, ReadContext& ctx) override;
};

}  // namespace eng
