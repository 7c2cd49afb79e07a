// Typed reads of layout values. Each answers false (and leaves `out` alone) when the value has the
// wrong shape, so loaders can report the key instead of guessing.
#pragma once

#include <cstdint>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/Value.h"

namespace eng {
namespace layout_values {

/// A number.
bool readFloat(const Value& v, float& out);
/// A number without a fraction that fits an int.
bool readInt(const Value& v, int& out);
bool readBool(const Value& v, bool& out);
/// A number, clamped to 0-255.
bool readByte(const Value& v, uint8_t& out);
/// [x, y].
bool readVec2(const Value& v, Vec2& out);
/// [width, height].
bool readSize(const Value& v, Size& out);
/// [x, y, width, height].
bool readRect(const Value& v, Rect& out);
/// [r, g, b], each clamped to 0-255.
bool readColor3(const Value& v, Color3B& out);
/// [r, g, b] (opaque) or [r, g, b, a].
bool readColor4(const Value& v, Color4B& out);
/// A number (both axes) or [sx, sy].
bool readScale(const Value& v, float& sx, float& sy);

}  // namespace layout_values
}  // namespace eng
