// Text for the SDL backend: font files by name, lines wrapped to a width, and one blended texture per text.
#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/io/FileUtils.h"
#include "engine/render/FontFace.h"
#include "engine/render/sdl/SdlRendererDetail.h"

namespace eng {
namespace {

using sdl_detail::kEdgeSlack;

const char* const kDefaultFont = "font/NanumGothicBold.ttf";
const char* const kSystemFont = "/usr/share/fonts/truetype/nanum/NanumGothicBold.ttf";

bool isRegularFile(const std::string& path) {
    std::error_code ec;
    return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

bool hasExtension(const std::string& name) {
    size_t dot = name.find_last_of('.');
    size_t slash = name.find_last_of('/');
    return dot != std::string::npos && (slash == std::string::npos || dot > slash);
}

// Byte offsets of the code points of a UTF-8 text, plus its end.
std::vector<size_t> codePointStarts(const std::string& text) {
    std::vector<size_t> starts;
    for (size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) starts.push_back(i);
    }
    starts.push_back(text.size());
    return starts;
}

int textWidth(TTF_Font* font, const std::string& text) {
    if (text.empty()) return 0;
    int w = 0, h = 0;
    if (TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0) return 0;
    return w;
}

// Splits `word` (wider than maxWidth) into pieces that fit, at least one code point each.
void breakLongWord(TTF_Font* font, std::string word, int maxWidth, std::vector<std::string>& lines) {
    while (textWidth(font, word) > maxWidth) {
        std::vector<size_t> starts = codePointStarts(word);
        size_t points = starts.size() - 1;
        if (points <= 1) break;
        // The longest prefix that fits, by bisection over code points.
        size_t lo = 1, hi = points - 1;
        while (lo < hi) {
            size_t mid = (lo + hi + 1) / 2;
            if (textWidth(font, word.substr(0, starts[mid])) <= maxWidth) {
                lo = mid;
            } else {
                hi = mid - 1;
            }
        }
        lines.push_back(word.substr(0, starts[lo]));
        word.erase(0, starts[lo]);
    }
    lines.push_back(word);
}

// The lines of `text`: its own line breaks, then word wrapping to maxWidth pixels (0: no wrapping).
std::vector<std::string> layoutLines(TTF_Font* font, const std::string& text, int maxWidth) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string paragraph = text.substr(start, end - start);
        if (!paragraph.empty() && paragraph.back() == '\r') paragraph.pop_back();
        start = end + 1;

        if (maxWidth <= 0 || textWidth(font, paragraph) <= maxWidth) {
            lines.push_back(paragraph);
            continue;
        }
        std::string line;
        size_t pos = 0;
        while (pos <= paragraph.size()) {
            size_t space = paragraph.find(' ', pos);
            if (space == std::string::npos) space = paragraph.size();
            std::string word = paragraph.substr(pos, space - pos);
            pos = space + 1;
            std::string candidate = line.empty() ? word : line + " " + word;
            if (textWidth(font, candidate) <= maxWidth) {
                line = candidate;
                continue;
            }
            if (!line.empty()) lines.push_back(line);
            line.clear();
            std::vector<std::string> pieces;
            breakLongWord(font, word, maxWidth, pieces);
            line = pieces.back();
            pieces.pop_back();
            lines.insert(lines.end(), pieces.begin(), pieces.end());
        }
        lines.push_back(line);
    }
    return lines;
}

}  // namespace

std::string SdlRenderer::resolveFontFile(const std::string& fontName) {
    FileUtils& files = FileUtils::instance();
    if (!fontName.empty()) {
        if (isRegularFile(fontName)) return fontName;
        if (fontName[0] != '/') {
            std::vector<std::string> candidates{fontName};
            if (!hasExtension(fontName)) candidates.push_back(fontName + ".ttf");
            candidates.push_back("font/" + fontName);
            if (!hasExtension(fontName)) candidates.push_back("font/" + fontName + ".ttf");
            for (const std::string& name : candidates) {
                std::string path = files.fullPathForFilename(name);
                if (!path.empty()) return path;
            }
        }
    }
    std::string path = files.fullPathForFilename(kDefaultFont);
    if (!path.empty()) return path;
    return isRegularFile(kSystemFont) ? kSystemFont : "";
}

BackendTexture SdlRenderer::renderText(const TextSpec& spec) {
    if (!renderer_ || spec.text.empty() || !(spec.fontSize > 0)) return BackendTexture();
    auto resolve = [this](const std::string& name) -> const std::string& {
        auto known = fonts_->resolved.find(name);
        if (known == fonts_->resolved.end())
            known = fonts_->resolved.emplace(name, resolveFontFile(name)).first;
        return known->second;
    };
    // "file.ttc#2" names face 2 of a font collection.
    std::string name = spec.fontName;
    int faceIndex = 0;
    const size_t hash = name.rfind('#');
    if (hash != std::string::npos && hash + 1 < name.size() && hash + 4 > name.size() &&
        std::all_of(name.begin() + hash + 1, name.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        faceIndex = std::stoi(name.substr(hash + 1));
        name.resize(hash);
    }
    std::string file = resolve(name);
    // A text in the default font is drawn in the face the language asks for, when that file exists
    // (resolveFontFile answers the default font itself for a missing one).
    const FontFace& face = defaultFontFace();
    if (!face.file.empty() && faceIndex == 0 && file == resolve("")) {
        const std::string& chosen = resolve(face.file);
        if (chosen != file) {
            file = chosen;
            faceIndex = face.index;
        }
    }
    // Rasterised at the target's density so text stays sharp in a large window; sizes are answered in points.
    const float density = std::max(1.0f, scale_);
    int pixelSize = std::max(1, static_cast<int>(std::lround(spec.fontSize * density)));
    TTF_Font* font = fonts_->get(file, faceIndex, pixelSize);
    if (!font) return BackendTexture();

    const Size& dims = spec.dimensions;
    int wrapWidth = dims.width > 0 ? std::max(1, static_cast<int>(std::floor(dims.width * density))) : 0;
    std::vector<std::string> lines = layoutLines(font, spec.text, wrapWidth);

    SDL_Color color{spec.color.r, spec.color.g, spec.color.b, 255};
    std::vector<SDL_Surface*> rendered(lines.size(), nullptr);
    int textW = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].empty()) continue;
        rendered[i] = TTF_RenderUTF8_Blended(font, lines[i].c_str(), color);
        if (rendered[i]) textW = std::max(textW, rendered[i]->w);
    }
    const int lineSkip = std::max(1, TTF_FontLineSkip(font));
    const int textH = static_cast<int>(lines.size() - 1) * lineSkip + TTF_FontHeight(font);
    auto freeLines = [&rendered] {
        for (SDL_Surface* s : rendered) SDL_FreeSurface(s);
    };
    if (textW <= 0 && dims.width <= 0) {
        freeLines();
        return BackendTexture();
    }

    // A wrapped text is as wide as its widest line, never wider than the box: the label places it in
    // its box by the alignment and rows can read how wide the shown text is.
    int boxW = dims.width > 0
                   ? std::max(1, std::min(textW, static_cast<int>(std::lround(dims.width * density))))
                   : textW;
    int boxH = dims.height > 0 ? std::max(1, static_cast<int>(std::lround(dims.height * density))) : textH;
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, boxW, boxH, 32, SDL_PIXELFORMAT_RGBA32);
    if (!target) {
        freeLines();
        return BackendTexture();
    }
    SDL_FillRect(target, nullptr, SDL_MapRGBA(target->format, 0, 0, 0, 0));
    int top = 0;
    if (spec.vAlign == TextVAlign::Center) top = (boxH - textH) / 2;
    if (spec.vAlign == TextVAlign::Bottom) top = boxH - textH;
    for (size_t i = 0; i < lines.size(); ++i) {
        SDL_Surface* line = rendered[i];
        if (!line) continue;
        int x = 0;
        if (spec.hAlign == TextAlign::Center) x = (boxW - line->w) / 2;
        if (spec.hAlign == TextAlign::Right) x = boxW - line->w;
        SDL_Rect dst{x, top + static_cast<int>(i) * lineSkip, line->w, line->h};
        // Copied, not blended: blending onto the transparent target would darken the glyph edges.
        SDL_SetSurfaceBlendMode(line, SDL_BLENDMODE_NONE);
        SDL_BlitSurface(line, nullptr, target, &dst);
    }
    freeLines();

    int pointsW = static_cast<int>(std::ceil(boxW / density - kEdgeSlack));
    int pointsH = dims.height > 0 ? static_cast<int>(std::lround(dims.height))
                                  : static_cast<int>(std::ceil(boxH / density - kEdgeSlack));
    return adoptSurface(target, std::max(1, pointsW), std::max(1, pointsH));
}

}  // namespace eng
