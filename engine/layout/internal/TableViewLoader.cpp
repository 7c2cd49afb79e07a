#include "engine/layout/internal/TableViewLoader.h"

#include "engine/layout/internal/ReadContext.h"
#include "engine/scene/TableView.h"

namespace eng {

Node* TableViewLoader::createNode(const Value&, ReadContext&) {
    return TableView::create(nullptr, Size(200, 200));
}

bool TableViewLoader::onHandleProperty(Node* node, const std::string& name, const Value& value,
                                       ReadContext& ctx) {
    auto* table = dynamic_cast<TableView*>(node);
    if (table && name == "fillOrder") {
        const std::string& order = value.stringRef();
        if (order == "topDown") {
            table->setVerticalFillOrder(TableView::VerticalFillOrder::TopDown);
        } else if (order == "bottomUp") {
            table->setVerticalFillOrder(TableView::VerticalFillOrder::BottomUp);
        } else {
            return ctx.badValue(name, "topDown or bottomUp");
        }
        return true;
    }
    return ScrollViewLoader::onHandleProperty(node, name, value, ctx);
}

}  // namespace eng
