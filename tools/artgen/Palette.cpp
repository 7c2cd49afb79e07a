/*
 * Turns a colour name or a "#rrggbb" literal into an Rgb with channels in 0..1, and blends such
 * colours. Both kinds of name go through lookup, which parses the literal or scans the table and
 * reports failure by its return value. The role functions and darker reach the same table through
 * named, which drops that result. The table is constant, so calls share no changing state and may
 * come in any order.
 */
#include "tools/artgen/Palette.h"

#include <cstdlib>

namespace artgen {
namespace {

struct Entry {
    const char* name;
    unsigned hex;
};

// Saturated candy hues on a warm dark outline; the grade and element colours reuse the same hues.
constexpr Entry kEntries[] = {
    {"outline", 0x3a2233}, {"ink", 0x4a2c2a},    {"white", 0xffffff},   {"cream", 0xfff4da},
    {"paper", 0xfde3b0},   {"wood", 0xc98a4b},   {"woodDark", 0x8a5630}, {"shadow", 0x1e1020},
    {"yellow", 0xffd23f},  {"orange", 0xff9a2e}, {"red", 0xf2545b},     {"pink", 0xff8fc0},
    {"purple", 0xa46cf5},  {"blue", 0x3ea6ff},   {"sky", 0x9fdcff},     {"teal", 0x2ec4b6},
    {"green", 0x6bcb4b},   {"lime", 0xc2e34a},   {"brown", 0xa8703f},   {"grey", 0x9aa1ad},
    {"dark", 0x4d4660},    {"night", 0x2c3a6b},  {"gold", 0xffc531},    {"silver", 0xcfd8e3},
    {"bronze", 0xd98a4e},  {"gradeS", 0xffc531}, {"gradeA", 0xa46cf5},  {"gradeB", 0x3ea6ff},
    {"gradeC", 0x6bcb4b},  {"fire", 0xff6a3d},   {"water", 0x3ea6ff},   {"ground", 0xb07a45},
    {"none", 0x9aa1ad},    {"skin", 0xffdcb8},   {"hair", 0x7a4a2c},    {"leaf", 0x4fb848},
    {"stem", 0x8a5630},
};

// Bits above the low 24 are masked off. For 0xff9a2e the channels are 255, 154 and 46, giving
// about 1.0, 0.604 and 0.18.
Rgb fromHex(unsigned hex) {
    return Rgb{((hex >> 16) & 0xff) / 255.0, ((hex >> 8) & 0xff) / 255.0, (hex & 0xff) / 255.0};
}

// An unknown name yields black, because lookup leaves its output untouched on failure and Rgb
// starts at zero.
Rgb named(const char* name) {
    Rgb c;
    palette::lookup(name, c);
    return c;
}

}  // namespace

// t is not clamped: 0 gives a, 1 gives b, and values outside that range extrapolate, possibly
// beyond 0..1.
Rgb mix(const Rgb& a, const Rgb& b, double t) {
    return Rgb{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Rgb lighter(const Rgb& c, double t) { return mix(c, Rgb{1, 1, 1}, t); }

// At t = 1 the result is the outline colour, not black. White at 0.5 gets a red of 1 + (0.227 - 1)
// * 0.5, about 0.61.
Rgb darker(const Rgb& c, double t) { return mix(c, named("outline"), t); }

namespace palette {

bool lookup(const std::string& name, Rgb& out) {
    if (name.size() == 7 && name[0] == '#') {
        char* end = nullptr;
        unsigned long v = std::strtoul(name.c_str() + 1, &end, 16);
        // The parse must have consumed the whole string; "#12x456" stops at the x and is refused.
        if (end == name.c_str() + 7) {
            out = fromHex(static_cast<unsigned>(v));
            return true;
        }
        return false;
    }
    // The match is exact and case-sensitive, and the first entry with the name wins.
    for (const Entry& e : kEntries) {
        if (name == e.name) {
            out = fromHex(e.hex);
            return true;
        }
    }
    return false;
}

std::vector<std::string> names() {
    std::vector<std::string> list;
    for (const Entry& e : kEntries) list.push_back(e.name);
    return list;
}

Rgb outline() { return named("outline"); }
Rgb ink() { return named("ink"); }
Rgb white() { return named("white"); }
Rgb cream() { return named("cream"); }
Rgb wood() { return named("wood"); }
Rgb shadow() { return named("shadow"); }
Rgb gold() { return named("gold"); }

}  // namespace palette
}  // namespace artgen
