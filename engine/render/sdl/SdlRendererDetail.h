// What the SDL backend's source files share: its log tag and the slack that keeps float noise on edges
// that sit on whole pixels from widening them.
#pragma once

#include <SDL_ttf.h>

#include <map>
#include <set>
#include <string>
#include <tuple>

#include "engine/base/Log.h"
#include "engine/render/sdl/SdlRenderer.h"

namespace eng {
namespace sdl_detail {

constexpr const char* kTag = "SdlRenderer";
// Keeps float noise (100.00001) from widening a rectangle that sits on whole pixels.
constexpr float kEdgeSlack = 1e-3f;

}  // namespace sdl_detail

struct SdlRenderer::Fonts {
    std::map<std::tuple<std::string, int, int>, TTF_Font*> open;  // (file, face, pixel size)
    std::map<std::string, std::string> resolved;                  // fontName -> file
    std::set<std::string> reported;                               // files that failed to open, logged once

    TTF_Font* get(const std::string& file, int faceIndex, int pixelSize) {
        auto key = std::make_tuple(file, faceIndex, pixelSize);
        auto it = open.find(key);
        if (it != open.end()) return it->second;
        TTF_Font* font = file.empty() ? nullptr : TTF_OpenFontIndex(file.c_str(), pixelSize, faceIndex);
        if (!font && reported.insert(file).second) {
            ENG_LOGW(sdl_detail::kTag, "cannot open font '%s': %s", file.c_str(),
                     file.empty() ? "no font file" : TTF_GetError());
        }
        open[key] = font;  // a failure is remembered too, so it is not retried per text
        return font;
    }

    ~Fonts() {
        for (auto& entry : open) {
            if (entry.second) TTF_CloseFont(entry.second);
        }
    }
};

}  // namespace eng
