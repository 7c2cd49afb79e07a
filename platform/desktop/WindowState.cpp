#include "platform/desktop/WindowState.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include <json/json.h>

#include "engine/base/Log.h"

namespace host {
namespace {

constexpr const char* kTag = "Window";

std::string sizePath(const std::string& dataDir) {
    return dataDir + "/" + WindowState::kSizeFile;
}

bool usableSide(const Json::Value& v) {
    return v.isInt() && v.asInt() >= WindowState::kMinSide && v.asInt() <= WindowState::kMaxSide;
}

}  // namespace

WindowState::WindowState(std::string dataDir, std::function<void()> onBackground,
                         std::function<void()> onForeground)
    : dataDir_(std::move(dataDir)),
      onBackground_(std::move(onBackground)),
      onForeground_(std::move(onForeground)) {}

bool WindowState::rememberedSize(const std::string& dataDir, int& width, int& height) {
    std::ifstream in(sizePath(dataDir));
    if (!in) return false;
    Json::Value root;
    Json::CharReaderBuilder reader;
    std::string errors;
    if (!Json::parseFromStream(reader, in, &root, &errors) || !root.isObject() ||
        !usableSide(root["width"]) || !usableSide(root["height"])) {
        ENG_LOGW(kTag, "%s is not a usable window size; the default size is used", sizePath(dataDir).c_str());
        return false;
    }
    width = root["width"].asInt();
    height = root["height"].asInt();
    return true;
}

bool WindowState::rememberSize(const std::string& dataDir, int width, int height) {
    if (width < kMinSide || height < kMinSide || width > kMaxSide || height > kMaxSide) return false;
    Json::Value root;
    root["width"] = width;
    root["height"] = height;
    // Written beside and renamed over, so a crash never leaves half a file.
    const std::string path = sizePath(dataDir), temp = path + ".tmp";
    {
        std::ofstream out(temp, std::ios::trunc);
        out << Json::writeString(Json::StreamWriterBuilder(), root);
        if (!out.good()) {
            ENG_LOGW(kTag, "cannot write %s", temp.c_str());
            return false;
        }
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        ENG_LOGW(kTag, "cannot replace %s", path.c_str());
        std::remove(temp.c_str());
        return false;
    }
    return true;
}

void WindowState::setBackground(bool on) {
    if (on == background_) return;
    background_ = on;
    ENG_LOGI(kTag, "the game goes to the %s", on ? "background" : "foreground");
    if (on && onBackground_) onBackground_();
    if (!on && onForeground_) onForeground_();
}

bool WindowState::handle(const SDL_Event& event, SDL_Window* window) {
    if (!window) return false;
    if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_F11 && !event.key.repeat) {
        fullscreen_ = !fullscreen_;
        if (SDL_SetWindowFullscreen(window, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
            ENG_LOGW(kTag, "full screen could not be %s: %s", fullscreen_ ? "entered" : "left",
                     SDL_GetError());
            fullscreen_ = !fullscreen_;
        }
        return true;
    }
    if (event.type != SDL_WINDOWEVENT) return false;
    ENG_LOGD(kTag, "window event %d", int(event.window.event));
    switch (event.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED: {
            // Only a window's own size is kept: full screen and maximised sizes are the screen's.
            const Uint32 flags = SDL_GetWindowFlags(window);
            if (!(flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_MAXIMIZED |
                           SDL_WINDOW_MINIMIZED)))
                rememberSize(dataDir_, event.window.data1, event.window.data2);
            return false;  // the host still re-reads the drawable size
        }
        case SDL_WINDOWEVENT_FOCUS_LOST:
            unfocused_ = true;
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            unfocused_ = false;
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            hidden_ = true;
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
            hidden_ = false;
            break;
        default:
            return false;
    }
    setBackground(hidden_ || unfocused_);
    return false;
}

}  // namespace host
