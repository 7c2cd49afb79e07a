/*
 * Turns a 0-based position into its numbered layout name, and finds the position again by building
 * each candidate name and comparing.
 */
#include "Classes/lobby/ShopSelectors.h"

#include <cstdio>

namespace shop_selectors {

std::string memberName(const char* format, int position) {
    char name[64];
    std::snprintf(name, sizeof name, format, position + 1);
    return name;
}

// With format "mItem%d" and count 3, "mItem2" gives 1 and "mItem4" gives -1.
int itemPosition(const std::string& name, const char* format, int count) {
    for (int position = 0; position < count; ++position)
        if (name == memberName(format, position)) return position;
    return -1;
}

}  // namespace shop_selectors
