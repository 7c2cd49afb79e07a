/*
 * Lays out a text as textured quads, one per visible glyph, from a JSON font description and the
 * texture it names. fontFor parses a file on first use and caches the result, and setFntFile
 * fetches font and texture before it calls layout. layout stores positions, texture coordinates
 * and indices in the label's own space; draw copies them, applies the world transform and tint,
 * and submits them. A font that fails to load leaves the label with no quads and a zero size.
 */
#include "engine/scene/LabelBMFont.h"

#include <algorithm>
#include <map>
#include <set>
#include <unordered_map>

#include "engine/base/Json.h"
#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/TextureCache.h"

namespace eng {

// One parsed font, shared through the cache by the labels that use it. After parsing, only the set
// of reported code points changes.
struct BMFontData {
    struct Glyph {
        Rect rect;  // texture pixels, y down
        // yoffset is measured down from the top of the line; xadvance is how far the pen moves,
        // whatever the width of the rectangle.
        float xoffset = 0, yoffset = 0, xadvance = 0;
    };
    std::string file;
    std::string texture;
    float lineHeight = 0;
    std::unordered_map<uint32_t, Glyph> glyphs;
    std::set<uint32_t> warned;  // code points already reported missing
};

namespace {

const char* const kTag = "LabelBMFont";
constexpr uint32_t kReplacement = 0xFFFD;

bool readNumbers(const Value& v, size_t n, float* out) {
    // The count must match exactly. On failure `out` may be partly filled, so callers must not
    // read it.
    if (!v.isArray() || v.size() != n) return false;
    for (size_t i = 0; i < n; ++i) {
        if (!v[i].isNumber()) return false;
        out[i] = v[i].asFloat();
    }
    return true;
}

/// An optional number member: absent reads as `fallback`; false on a wrong type.
bool readOptionalNumber(const Value& v, const char* key, float fallback, float& out) {
    const Value* m = v.find(key);
    out = fallback;
    if (!m) return true;
    if (!m->isNumber()) return false;
    out = m->asFloat();
    return true;
}

bool parseCodePoint(const std::string& key, uint32_t& out) {
    // At most seven decimal digits keep the sum below ten million, so it cannot overflow before
    // the range check. The key "65" stands for "A".
    if (key.empty() || key.size() > 7) return false;
    uint32_t cp = 0;
    for (char ch : key) {
        if (ch < '0' || ch > '9') return false;
        cp = cp * 10 + static_cast<uint32_t>(ch - '0');
    }
    if (cp > 0x10FFFF) return false;
    out = cp;
    return true;
}

std::string textureBesideFont(const std::string& texture, const std::string& fontFile) {
    FileUtils& files = FileUtils::instance();
    // The name as written wins. Otherwise "a.png" named by "fonts/a.json" is tried as
    // "fonts/a.png", and if that is not found either, the written name is returned.
    if (!files.fullPathForFilename(texture).empty()) return texture;
    size_t slash = fontFile.find_last_of('/');
    if (slash == std::string::npos) return texture;
    std::string beside = fontFile.substr(0, slash + 1) + texture;
    return files.fullPathForFilename(beside).empty() ? texture : beside;
}

/// Null (after one Error line) when the file is missing or malformed.
std::shared_ptr<BMFontData> parseFont(const std::string& file) {
    bool found = false;
    std::string text = FileUtils::instance().getDataFromFile(file, &found);
    if (!found) {
        ENG_LOGE(kTag, "bitmap font '%s' not found", file.c_str());
        return nullptr;
    }
    Value root;
    std::string error;
    if (!parseJson(text, root, &error)) {
        ENG_LOGE(kTag, "bitmap font '%s' is not JSON: %s", file.c_str(), error.c_str());
        return nullptr;
    }
    const Value& texture = root["texture"];
    const Value& lineHeight = root["lineHeight"];
    const Value& chars = root["chars"];
    if (!texture.isString() || texture.stringRef().empty() || !lineHeight.isNumber() ||
        lineHeight.asFloat() <= 0 || !chars.isDictionary()) {
        ENG_LOGE(kTag, "bitmap font '%s' needs \"texture\", a positive \"lineHeight\" and \"chars\"",
                 file.c_str());
        return nullptr;
    }
    auto font = std::make_shared<BMFontData>();
    font->file = file;
    font->texture = textureBesideFont(texture.stringRef(), file);
    font->lineHeight = lineHeight.asFloat();
    for (const auto& [key, entry] : chars.dictionaryItems()) {
        uint32_t cp = 0;
        float r[4];
        BMFontData::Glyph glyph;
        // The order matters: the width and height are tested only once readNumbers has filled the
        // array.
        bool ok = parseCodePoint(key, cp) && entry.isDictionary() && readNumbers(entry["rect"], 4, r) &&
                  r[2] >= 0 && r[3] >= 0;
        if (ok) {
            glyph.rect = Rect(r[0], r[1], r[2], r[3]);
            // Without an xadvance the pen moves by the glyph's width, so a rectangle 12 wide
            // advances 12.
            ok = readOptionalNumber(entry, "xoffset", 0, glyph.xoffset) &&
                 readOptionalNumber(entry, "yoffset", 0, glyph.yoffset) &&
                 readOptionalNumber(entry, "xadvance", r[2], glyph.xadvance);
        }
        // A bad entry costs only its own glyph; the rest of the font still loads.
        if (!ok) {
            ENG_LOGE(kTag, "bitmap font '%s': glyph '%s' is malformed; skipped", file.c_str(), key.c_str());
            continue;
        }
        font->glyphs[cp] = glyph;
    }
    return font;
}

std::map<std::string, std::shared_ptr<BMFontData>>& fontCache() {
    static std::map<std::string, std::shared_ptr<BMFontData>> cache;  // null: the file failed (logged)
    return cache;
}

std::shared_ptr<BMFontData> fontFor(const std::string& file) {
    auto& cache = fontCache();
    auto it = cache.find(file);
    if (it != cache.end()) return it->second;
    std::shared_ptr<BMFontData> font = parseFont(file);
    // A null result is stored too, so a missing or malformed file is read and logged once, not for
    // each label.
    cache[file] = font;
    return font;
}

/// Decodes UTF-8; malformed bytes come out as U+FFFD.
std::vector<uint32_t> decodeUtf8(const std::string& s) {
    std::vector<uint32_t> out;
    out.reserve(s.size());
    size_t i = 0, n = s.size();
    while (i < n) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        size_t extra = 0;
        uint32_t cp = c;
        if (c >= 0x80) {
            if ((c & 0xE0) == 0xC0) {
                extra = 1, cp = c & 0x1F;
            } else if ((c & 0xF0) == 0xE0) {
                extra = 2, cp = c & 0x0F;
            } else if ((c & 0xF8) == 0xF0) {
                extra = 3, cp = c & 0x07;
            } else {
                // A length of n makes the bounds check below fail at any position, which leads to
                // the replacement path.
                extra = n;  // a stray continuation byte or an invalid lead
            }
        }
        bool ok = i + extra < n;
        for (size_t k = 1; ok && k <= extra; ++k) {
            unsigned char cc = static_cast<unsigned char>(s[i + k]);
            ok = (cc & 0xC0) == 0x80;
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (!ok) {
            out.push_back(kReplacement);
            // Only one byte is passed over, so E2 followed by "A" gives U+FFFD and then "A".
            ++i;
            continue;
        }
        out.push_back(cp);
        i += extra + 1;
    }
    return out;
}

}  // namespace

LabelBMFont* LabelBMFont::create(const std::string& text, const std::string& fntFile) {
    LabelBMFont* label = autoreleased(new LabelBMFont());
    // Set directly, so that the layout run by setFntFile is the only one.
    label->text_ = text;
    label->setFntFile(fntFile);
    return label;
}

LabelBMFont::LabelBMFont() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
}

LabelBMFont::~LabelBMFont() = default;

void LabelBMFont::purgeCachedData() {
    // Labels keep their font through their own shared pointer. Later setFntFile calls read the
    // files afresh, including those that failed before, and missing glyphs are reported anew.
    fontCache().clear();
}

void LabelBMFont::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    layout();
}

void LabelBMFont::setFntFile(const std::string& fntFile) {
    fntFile_ = fntFile;
    // The same name is not skipped, so calling this again after purgeCachedData reloads the font.
    font_ = fontFor(fntFile);
    texture_ = font_ ? TextureCache::instance().addImage(font_->texture) : nullptr;
    layout();
}

void LabelBMFont::layout() {
    local_.clear();
    indices_.clear();
    // The old quads are already cleared, so a label without font or text draws nothing and takes
    // no space.
    if (!font_ || text_.empty()) {
        setContentSize(Size());
        return;
    }
    std::vector<uint32_t> text = decodeUtf8(text_);
    // Each line feed adds a line, even a trailing one: "a\n" is two lines high.
    size_t lines = 1 + static_cast<size_t>(std::count(text.begin(), text.end(), uint32_t('\n')));
    const float lineHeight = font_->lineHeight;
    const float totalHeight = static_cast<float>(lines) * lineHeight;
    bool placeholder = !texture_ || texture_->isPlaceholder();
    float texW = texture_ ? static_cast<float>(texture_->pixelsWide()) : 0;
    float texH = texture_ ? static_cast<float>(texture_->pixelsHigh()) : 0;
    if (texW <= 0 || texH <= 0) placeholder = true;

    std::set<uint32_t>& warned = font_->warned;  // shared by every label of the font
    float x = 0, longest = 0;
    size_t line = 0;
    for (uint32_t cp : text) {
        if (cp == '\n') {
            longest = std::max(longest, x);
            x = 0;
            ++line;
            continue;
        }
        auto it = font_->glyphs.find(cp);
        if (it == font_->glyphs.end()) {
            // insert succeeds only the first time, so each missing code point is logged once per
            // loaded font. It also leaves the pen where it is.
            if (warned.insert(cp).second)
                ENG_LOGW(kTag, "bitmap font '%s' has no glyph U+%04X; skipped", fntFile_.c_str(), cp);
            continue;
        }
        const BMFontData::Glyph& g = it->second;
        // Lines are placed downwards from the total height, with y up. For two lines of height 20
        // and a yoffset of 3, the glyph tops are at 37 and 17.
        float top = totalHeight - static_cast<float>(line) * lineHeight - g.yoffset;
        float x0 = x + g.xoffset, x1 = x0 + g.rect.size.width;
        float y1 = top, y0 = top - g.rect.size.height;
        // A glyph without area, such as a space, adds no quad but still moves the pen below.
        if (g.rect.size.width > 0 && g.rect.size.height > 0) {
            float u0 = 0, u1 = 1, v0 = 0, v1 = 1;
            if (!placeholder) {
                u0 = g.rect.minX() / texW;
                u1 = g.rect.maxX() / texW;
                v0 = g.rect.minY() / texH;
                v1 = g.rect.maxY() / texH;
            }
            int base = static_cast<int>(local_.size());
            // Texture y runs down, so the bottom corners take v1, the lower edge of the rectangle.
            local_.push_back(Vertex{{x0, y0}, {}, u0, v1});
            local_.push_back(Vertex{{x1, y0}, {}, u1, v1});
            local_.push_back(Vertex{{x1, y1}, {}, u1, v0});
            local_.push_back(Vertex{{x0, y1}, {}, u0, v0});
            // Indices are offset by the vertices already stored: the second quad uses 4, 5, 6, 4,
            // 6, 7.
            for (int k : {0, 1, 2, 0, 2, 3}) indices_.push_back(base + k);
        }
        x += g.xadvance;
    }
    // The last line has no line feed to record its width, so it is compared here. Widths are sums
    // of advances, not the extent of the drawn quads.
    longest = std::max(longest, x);
    setContentSize(Size(longest, totalHeight));
}

void LabelBMFont::draw(Renderer& renderer, const AffineTransform& world, uint8_t opacity,
                       const Color3B& color) {
    if (local_.empty() || opacity == 0) return;
    vertices_.resize(local_.size());
    Color4B c(color, opacity);
    for (size_t i = 0; i < local_.size(); ++i) {
        // local_ stays untransformed, so a label that moves or fades needs no new layout.
        vertices_[i] = local_[i];
        vertices_[i].position = world.apply(local_[i].position);
        vertices_[i].color = c;
    }
    renderer.drawTriangles(texture_.get(), vertices_, indices_);
}

}  // namespace eng
