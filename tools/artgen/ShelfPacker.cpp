/*
 * Sorts indices instead of the rectangles, picks a width from the total area, fills rows from left
 * to right and stores each position in its input slot.
 */
#include "tools/artgen/ShelfPacker.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace artgen {

std::vector<PackedRect> ShelfPacker::pack(const std::vector<PackedRect>& sizes, int& textureW, int& textureH) const {
    std::vector<PackedRect> out(sizes.size());
    std::vector<size_t> order(sizes.size());
    std::iota(order.begin(), order.end(), 0);
    // Equal heights go by width, and full ties keep their input order.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        if (sizes[a].h != sizes[b].h) return sizes[a].h > sizes[b].h;
        return sizes[a].w > sizes[b].w;
    });
    double area = 0;
    int widest = 1;
    for (const PackedRect& r : sizes) {
        area += static_cast<double>(r.w + padding_) * (r.h + padding_);
        widest = std::max(widest, r.w);
    }
    // A roughly square sheet: wide enough for the widest picture and for sqrt(area) with some slack.
    int width = std::max(widest + 2 * padding_, static_cast<int>(std::ceil(std::sqrt(area * 1.2))) + padding_);
    // Rounds up to a multiple of 4, so 101 becomes 104.
    width = (width + 3) / 4 * 4;
    int x = padding_, y = padding_, shelfH = 0, usedW = 0;
    for (size_t i : order) {
        const PackedRect& r = sizes[i];
        // The second test avoids opening a new shelf when the current one is still empty.
        if (x + r.w + padding_ > width && x > padding_) {
            y += shelfH + padding_;
            x = padding_;
            shelfH = 0;
        }
        out[i] = PackedRect{x, y, r.w, r.h};
        x += r.w + padding_;
        usedW = std::max(usedW, x);
        shelfH = std::max(shelfH, r.h);
    }
    // Trims to the space used: one 10x10 picture with padding 2 plans a width of 16 but yields
    // 14x14. Empty input still gives at least 1x1.
    textureW = std::max(1, usedW);
    textureH = std::max(1, y + shelfH + padding_);
    return out;
}

}  // namespace artgen
