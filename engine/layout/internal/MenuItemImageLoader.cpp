#include "engine/layout/internal/MenuItemImageLoader.h"

#include "engine/scene/MenuItem.h"

namespace eng {

Node* MenuItemImageLoader::createNode(const Value&, ReadContext&) {
    return autoreleased(new MenuItemImage());
}

}  // namespace eng
