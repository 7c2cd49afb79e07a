#include "engine/layout/internal/LayoutValues.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace eng {
namespace layout_values {
namespace {

bool numbers(const Value& v, size_t count, float* out) {
    if (!v.isArray() || v.size() != count) return false;
    for (size_t i = 0; i < count; ++i) {
        const Value& item = v[i];
        if (!item.isNumber()) return false;
        double d = item.asDouble();
        if (!std::isfinite(d)) return false;
        out[i] = static_cast<float>(d);
    }
    return true;
}

uint8_t clampByte(float f) {
    return static_cast<uint8_t>(std::lround(std::min(255.0f, std::max(0.0f, f))));
}

}  // namespace

bool readFloat(const Value& v, float& out) {
    if (!v.isNumber() || !std::isfinite(v.asDouble())) return false;
    out = v.asFloat();
    return true;
}

bool readInt(const Value& v, int& out) {
    if (!v.isNumber()) return false;
    double d = v.asDouble();
    if (!std::isfinite(d) || d != std::floor(d) || d < INT_MIN || d > INT_MAX) return false;
    out = static_cast<int>(d);
    return true;
}

bool readBool(const Value& v, bool& out) {
    if (!v.isBool()) return false;
    out = v.asBool();
    return true;
}

bool readByte(const Value& v, uint8_t& out) {
    float f;
    if (!readFloat(v, f)) return false;
    out = clampByte(f);
    return true;
}

bool readVec2(const Value& v, Vec2& out) {
    float f[2];
    if (!numbers(v, 2, f)) return false;
    out = Vec2(f[0], f[1]);
    return true;
}

bool readSize(const Value& v, Size& out) {
    float f[2];
    if (!numbers(v, 2, f)) return false;
    out = Size(f[0], f[1]);
    return true;
}

bool readRect(const Value& v, Rect& out) {
    float f[4];
    if (!numbers(v, 4, f)) return false;
    out = Rect(f[0], f[1], f[2], f[3]);
    return true;
}

bool readColor3(const Value& v, Color3B& out) {
    float f[3];
    if (!numbers(v, 3, f)) return false;
    out = Color3B(clampByte(f[0]), clampByte(f[1]), clampByte(f[2]));
    return true;
}

bool readColor4(const Value& v, Color4B& out) {
    float f[4] = {0, 0, 0, 255};
    if (!numbers(v, 3, f) && !numbers(v, 4, f)) return false;
    out = Color4B(clampByte(f[0]), clampByte(f[1]), clampByte(f[2]), clampByte(f[3]));
    return true;
}

bool readScale(const Value& v, float& sx, float& sy) {
    float s;
    if (readFloat(v, s)) {
        sx = sy = s;
        return true;
    }
    float f[2];
    if (!numbers(v, 2, f)) return false;
    sx = f[0];
    sy = f[1];
    return true;
}

}  // namespace layout_values
}  // namespace eng
