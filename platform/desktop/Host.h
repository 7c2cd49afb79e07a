// The desktop host: sets up files, language, randomness, the renderer and audio, puts the first scene
// on the stage and runs the frame loop (real, clamped frame times in a window; exactly 1/60 s headless).
#pragma once

#include <memory>

#include "platform/desktop/DataFolderGuard.h"
#include "platform/desktop/HostOptions.h"

namespace eng {
class SdlRenderer;
}

namespace host {

class PeerRuntime;
class SystemMsgBoxOverlay;

class Host {
public:
    explicit Host(HostOptions options);
    ~Host();

    /// Runs until the window closes or the frame count is reached. Answers the process exit code.
    int run();

private:
    bool setUp();
    /// Runs once the Java VM is up (JNI_OnLoad done) and the renderer exists: the place where the Android
    /// shell's next calls go (the renderer start and the window-focus entry points). Puts the first scene
    /// on the stage.
    void startApplication();
    void loop();
    /// Headless frames that are not drawn: gives an open server request up to a frame's time to answer.
    void waitForOpenRequests();
    void tearDown();

    HostOptions options_;
    DataFolderGuard dataFolder_;  // held for the whole run; declared first, so it is released last
    std::unique_ptr<eng::SdlRenderer> renderer_;
    std::unique_ptr<PeerRuntime> peers_;
    std::unique_ptr<SystemMsgBoxOverlay> systemBox_;  // the platform message box, drawn over every scene
    bool headless_ = false;
    int exitCode_ = 0;  // a failed automation script ends the run with an error
};

/// True when a window can be shown (an X11 or Wayland display is set).
bool displayAvailable();

}  // namespace host
