// Packs rectangles into one texture in shelves (rows), tallest first, with padding around each.
#pragma once

#include <vector>

namespace artgen {

struct PackedRect {
    int x = 0, y = 0, w = 0, h = 0;
};

class ShelfPacker {
public:
    explicit ShelfPacker(int padding) : padding_(padding) {}

    /// Places every size (w, h); answers the rects in the input order and sets the texture size.
    /// The result is deterministic for the same input.
    std::vector<PackedRect> pack(const std::vector<PackedRect>& sizes, int& textureW, int& textureH) const;

private:
    int padding_;
};

}  // namespace artgen
