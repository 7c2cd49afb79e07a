// The desktop window as a player expects it: F11 switches between a window and the full screen, the
// window reopens at the size it was left at (kept in the data folder), and a window that loses focus,
// is minimised or hidden sends the game to the background exactly as a phone app that goes behind
// another does (play stops, music and effects pause); it comes back to the foreground when it is shown
// and focused again. Main thread only. A size file that cannot be read or written is logged and ignored.
#pragma once

#include <SDL.h>

#include <functional>
#include <string>

namespace host {

class WindowState {
  public:
    /// The file in the data folder that keeps the window's size.
    static constexpr const char* kSizeFile = "window.json";
    /// A remembered size is used only when it lies in this range (a corrupt file must not open a
    /// window of no size or of a million pixels).
    static constexpr int kMinSide = 64;
    static constexpr int kMaxSide = 8192;

    /// `onBackground` / `onForeground` are called once per change (never twice in a row).
    WindowState(std::string dataDir, std::function<void()> onBackground, std::function<void()> onForeground);

    /// The size the window was left at; false when none is remembered (or the file is unusable).
    static bool rememberedSize(const std::string& dataDir, int& width, int& height);
    /// Keeps `width` x `height` as the size to reopen at; false when it cannot be written.
    static bool rememberSize(const std::string& dataDir, int width, int height);

    /// Handles F11 and the window's events of `window`; answers true when it took the event.
    bool handle(const SDL_Event& event, SDL_Window* window);
    bool isFullscreen() const { return fullscreen_; }
    bool isInBackground() const { return background_; }

  private:
    void setBackground(bool on);

    std::string dataDir_;
    std::function<void()> onBackground_, onForeground_;
    bool fullscreen_ = false;
    bool background_ = false;
    bool hidden_ = false;  // minimised or unmapped
    bool unfocused_ = false;
};

}  // namespace host
