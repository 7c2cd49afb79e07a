#include "platform/desktop/Host.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "Classes/frame/BaseLayer.h"
#include "Classes/frame/DlgMessageBox.h"
#include "Classes/frame/GameApplication.h"
#include "Classes/frame/NativeEntryPoints.h"
#include "Classes/lobby/PopupProfile.h"
#include "Classes/server/ServerRequest.h"
#include "Classes/server/ServerSettings.h"
#include "bridge/KTImageSprite.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/sdl/SdlAudioEngine.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/io/Clock.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Language.h"
#include "engine/net/HttpClient.h"
#include "engine/render/sdl/SdlRenderer.h"
#include "engine/scene/Director.h"
#include "engine/sched/MainThreadQueue.h"
#include "engine/social/SandboxProviderClient.h"
#include "engine/social/SocialKit.h"
#include "platform/desktop/AutoPlayer.h"
#include "platform/desktop/Automation.h"
#include "platform/desktop/DisplayLoss.h"
#include "platform/desktop/Gallery.h"
#include "platform/desktop/InputMapper.h"
#include "platform/desktop/MenuFocus.h"
#include "platform/desktop/PeerRuntime.h"
#include "platform/desktop/SystemMsgBoxOverlay.h"
#include "platform/desktop/WindowState.h"

namespace host {
namespace {

constexpr const char* kTag = "Host";
constexpr double kFrameInterval = 1.0 / 60;
constexpr const char* kSandboxPhotoFolder = "sandbox/photos/";

}  // namespace

bool displayAvailable() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

Host::Host(HostOptions options) : options_(std::move(options)) {}

Host::~Host() { tearDown(); }

bool Host::setUp() {
    // A run repeats exactly only when asked to; otherwise nothing random (guest ids among it) is foretold.
    if (options_.seed)
        eng::random::setFixedSeed(*options_.seed);
    else
        eng::random::seedFromSystem();
    if (!options_.language.empty()) eng::setLanguageOverride(options_.language);

    eng::FileUtils& files = eng::FileUtils::instance();
    std::string dataDir = options_.dataDir.empty() ? eng::FileUtils::defaultWritablePath() : options_.dataDir;
    // Patched content comes first, as on the phone: the patcher's peer copies newer files there.
    std::vector<std::string> roots{PeerRuntime::patchDir(dataDir)};
    roots.insert(roots.end(), options_.resourceDirs.begin(), options_.resourceDirs.end());
    for (const char* dir : {BC_SOURCE_RESOURCES_DIR, BC_GENERATED_RESOURCES_DIR}) roots.push_back(dir);
    files.setSearchPaths(roots);
    // The sandbox friends' pictures are the sandbox's own, never fetched from an outside host.
    KTImageSprite::setPhotoFolder(kSandboxPhotoFolder);
    std::string folderError;
    if (!dataFolder_.acquire(dataDir, &folderError)) {
        ENG_LOGE(kTag, "%s", folderError.c_str());
        return false;
    }
    if (!files.setWritablePath(dataDir)) return false;

    // The sandbox social kit's tokens and the sandbox store's receipts are signed by the game server's
    // provider; the game asks it over the wire and holds no key.
    const std::string provider =
        options_.serverUrl.empty() ? std::string(ServerSettings::kDefaultServerUrl) : options_.serverUrl;
    eng::social::SocialKit::instance().setTokenIssuer(
        [provider](const std::string& userId, std::function<void(const std::string&)> deliver) {
            eng::social::requestSandboxToken(provider, userId, std::move(deliver));
        });

    peers_ = std::make_unique<PeerRuntime>();
    if (!peers_->start(options_.peersJar, files.writablePath(), options_.argv0.c_str(), provider, options_.caFile))
        return false;

    headless_ = options_.headless || !displayAvailable();
    renderer_ = std::make_unique<eng::SdlRenderer>();
    eng::Size windowSize(float(options_.windowWidth), float(options_.windowHeight));
    int rememberedWidth = 0, rememberedHeight = 0;
    if (!headless_ && !options_.windowSizeGiven &&
        WindowState::rememberedSize(files.writablePath(), rememberedWidth, rememberedHeight))
        windowSize = eng::Size(float(rememberedWidth), float(rememberedHeight));
    if (!headless_ && !renderer_->createWindow("bubbleclimb", windowSize)) {
        ENG_LOGW(kTag, "no window could be opened; running headless");
        headless_ = true;
    }
    if (!headless_) watchDisplayLoss();
    if (headless_ && !renderer_->createHeadless(windowSize)) {
        ENG_LOGE(kTag, "the offscreen renderer could not be created");
        return false;
    }

    if (headless_) {
        ENG_LOGI(kTag, "headless: frames are drawn offscreen and sound is off");
    } else {
        eng::AudioEngine::setInstance(eng::createDeviceAudioEngine());
    }

    eng::Director& director = eng::Director::instance();
    director.setDesignResolutionSize(eng::Size(640, 960), eng::ResolutionPolicy::ShowAll);
    director.setFrameSize(renderer_->pixelSize());
    director.setAnimationInterval(kFrameInterval);
    director.setRenderer(renderer_.get());
    systemBox_ = std::make_unique<SystemMsgBoxOverlay>();
    bridge::setSystemMsgBoxPresenter(
        [this](const bridge::SystemMsgBoxRequest& request) { systemBox_->present(request); });
    // The game server and the CA that trusts it (the dev server signs its own certificate).
    if (!options_.serverUrl.empty()) ServerRequest::Inst()->setServerUrl(options_.serverUrl);
    if (!options_.caFile.empty()) {
        eng::HttpClient::Settings http = eng::HttpClient::instance().settings();
        http.caBundlePath = options_.caFile;
        eng::HttpClient::instance().setSettings(http);
    }
    startApplication();
    return true;
}

void Host::startApplication() {
    if (options_.gallery) {
        eng::Director::instance().runWithScene(createGalleryScene());
        return;
    }
    // As the Android shell does once the library is loaded: the renderer starts, then the window gets focus.
    eng::Size pixels = renderer_->pixelSize();
    bcRendererNativeInit(int(pixels.width), int(pixels.height));
    bcNativeOnWindowFocus(int(pixels.width), int(pixels.height));
}

void Host::loop() {
    eng::Director& director = eng::Director::instance();
    MenuFocus focus;
    InputMapper input(*renderer_, &focus);
    if (!headless_) input.startGamepads();
    // Minimising, hiding or leaving the window are the phone's background; coming back its foreground.
    WindowState window(
        eng::FileUtils::instance().writablePath(),
        [] {
            if (GameApplication::sharedApplication()) GameApplication::sharedApplication()->applicationDidEnterBackground();
        },
        [] {
            if (GameApplication::sharedApplication())
                GameApplication::sharedApplication()->applicationWillEnterForeground();
        });
    using Clock = std::chrono::steady_clock;
    Clock::time_point last = Clock::now();
    bool running = true;
    Automation script;
    const bool scripted = !options_.script.empty();
    if (scripted) {
        std::string error;
        if (!script.load(options_.script, error)) {
            ENG_LOGE(kTag, "%s", error.c_str());
            exitCode_ = 1;
            return;
        }
        script.setScreenshotFn([this](const std::string& file) { return renderer_->saveScreenshot(file); });
        script.setAnswerBoxFn([this](int index, const std::string* text) {
            return systemBox_->isShowing() && systemBox_->answer(index, text);
        });
        script.setKeyFn([&input](eng::Key key, bool down) { input.queueKey(key, eng::kKeyboardDevice, down); });
        script.setFocusedFn([&focus] { return focus.focused(); });
        script.setOpenFn([](const std::string& file, const std::string& arg) {
            BaseLayer* screen = BaseLayer::getRunningLayer();
            DlgMessageBox* popup = screen ? DlgMessageBox::openOver(screen, file) : nullptr;
            if (auto* profile = dynamic_cast<PopupProfile*>(popup)) profile->setUserId(arg);
            return popup != nullptr;
        });
    }
    // The bot plays the session itself; a script beside it only watches (waits and screenshots).
    std::unique_ptr<AutoPlayer> bot = options_.autoplay ? std::make_unique<AutoPlayer>() : nullptr;
    // A window shows every frame; headless, the final --screenshot is of whatever frame the run ends on.
    const bool drawEveryFrame = !headless_ || !options_.screenshot.empty();
    for (int frame = 0; running && (options_.frames == 0 || frame < options_.frames); ++frame) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            if (window.handle(event, renderer_->window())) continue;
            if (!input.handle(event)) running = false;
        }
        // The frame size follows the drawable every frame (the renderer may have re-read it while
        // drawing), so touches map through exactly the letterbox that is on screen.
        renderer_->updateOutputSize();
        director.setFrameSize(renderer_->pixelSize());
        focus.update();
        peers_->drainCallbacks();  // peer reports run here, on the main thread, once per frame
        if (peers_->exitRequested()) running = false;
        systemBox_->update();
        // Every frame is exactly one frame interval of game time, in a window too: a game's outcome may
        // not depend on how fast the machine drew, or its replay would not play it again. A slow machine
        // plays slower instead of in bigger steps.
        const double dt = kFrameInterval;
        if (!headless_) last = Clock::now();
        if (scripted && !script.beforeFrame() && (!bot || script.failed())) break;
        if (bot && !bot->beforeFrame()) break;
        // Headless, a frame is rasterised only when someone looks at it: updates run every frame all the
        // same, so the game stays frame-exact.
        director.setDrawsFrames(drawEveryFrame || (scripted && script.screenshotDue()));
        director.stepFrame(static_cast<float>(dt));
        if (scripted) script.afterFrame();
        if (headless_ && !director.drawsFrames()) waitForOpenRequests();
        if (!headless_) {
            // Keep to the frame interval when the display does not pace us.
            Clock::time_point next = last + std::chrono::duration_cast<Clock::duration>(
                                                std::chrono::duration<double>(director.getAnimationInterval()));
            std::this_thread::sleep_until(next);
        }
    }
    if (bot) {
        // The bot's game decides the outcome; a script that still waits when it ends is no fault.
        if (!bot->finished()) ENG_LOGE(kTag, "autoplay: the game did not end in time");
        exitCode_ = script.failed() ? 2 : (bot->finished() ? bot->exitCode() : 3);
    } else if (scripted && !script.finished()) {
        if (!script.failed()) ENG_LOGE(kTag, "the script %s did not finish", options_.script.c_str());
        exitCode_ = 2;
    }
    if (!options_.screenshot.empty()) {
        if (renderer_->saveScreenshot(options_.screenshot)) {
            ENG_LOGI(kTag, "screenshot written to %s", options_.screenshot.c_str());
        }
    }
}

void Host::waitForOpenRequests() {
    // An undrawn headless frame takes microseconds, so a frame count would run out long before a server
    // answers. While a request is open, such a frame takes up to the frame interval, as a drawn one would,
    // and ends as soon as an answer waits to be run.
    using Clock = std::chrono::steady_clock;
    if (eng::HttpClient::instance().openRequestCount() == 0) return;
    const Clock::time_point until = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                                       std::chrono::duration<double>(kFrameInterval));
    while (eng::MainThreadQueue::instance().pending() == 0 && Clock::now() < until)
        std::this_thread::sleep_for(std::chrono::microseconds(200));
}

void Host::tearDown() {
    if (!renderer_) {
        peers_.reset();
        return;
    }
    eng::HttpClient::instance().shutdown();
    bridge::setSystemMsgBoxPresenter({});
    systemBox_.reset();
    eng::Director::destroy();  // also empties the texture caches, which belong to the renderer
    eng::AudioEngine::setInstance(nullptr);
    renderer_.reset();
    peers_.reset();
}

int Host::run() {
    if (!setUp()) {
        tearDown();
        return 1;
    }
    loop();
    tearDown();
    return exitCode_;
}

}  // namespace host
