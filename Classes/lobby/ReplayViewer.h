// Shows a recorded game on the stage: the viewer's scene holds the game, played from its replay through
// GameReplayPlayer, and the control panel (PopupReplayViewer) over it. Pause holds the game still, the
// speed runs one, two or four game frames per drawn frame, and a seek plays the game again from its start
// without drawing (many frames per drawn frame) up to the chosen frame, since a game cannot be wound back.
//
// A playback never sends a result (the recorder is in playback mode) and leaves the player's profile and
// checked items as it found them: what the replay's loadout overwrote is put back when the viewer ends.
// Main thread only; one viewer at a time. Refusals are answered as string-table keys.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include <json/value.h>
#include "Classes/data/EncodeInt.h"
#include "Classes/data/UserInfo.h"

#include "engine/base/Value.h"
#include "engine/scene/Scene.h"
#include "protocol/GameReplay.h"

class GameReplayPlayer;
class gamelayer;

class ReplayViewer {
  public:
    static constexpr int kSpeeds[] = {1, 2, 4};
    /// Game frames a seek runs per drawn frame.
    static constexpr int kSeekTicksPerFrame = 1200;

    /// Reads `bytes` and checks they can be shown here. False with `whyKey` (a string-table key) when
    /// they do not read or were made on another version of the game or its data.
    static bool check(const std::string& bytes, protocol::GameReplay* replay, std::string* whyKey);
    /// Checks `bytes` and, when they can be shown, builds the viewer's scene (not yet on the stage).
    /// Null with `whyKey` set otherwise.
    static eng::Scene* createScene(const std::string& bytes, std::string* whyKey);
    /// As createScene, and cuts to it.
    static bool open(const std::string& bytes, std::string* whyKey);
    /// As open, for a replay that came from the server as base64 text (a friend's best).
    static bool openBase64(const Json::Value& text, std::string* whyKey);
    /// The viewer a scene of createScene owns (null for another scene).
    static ReplayViewer* viewerOf(eng::Scene* scene);
    /// The viewer on the stage, or null.
    static ReplayViewer* current();

    ~ReplayViewer();

    void setPaused(bool paused);
    bool paused() const { return paused_; }
    /// 1, 2 or 4; anything else is taken as 1.
    void setSpeed(int speed);
    int speed() const { return speed_; }
    /// The next speed of kSpeeds, after 4 back to 1.
    void cycleSpeed();
    /// Plays again from the start, undrawn, to `frame` (clamped to the recording), then goes on as before.
    void seek(int frame);
    bool seeking() const { return seekTarget_ >= 0; }
    int seekTarget() const { return seekTarget_; }
    /// The game frame on show, and the recording's length.
    int frame() const;
    int frames() const { return replay_.frames; }
    const protocol::GameReplay& replay() const { return replay_; }
    /// The game being shown (null before the first tick and between a seek's restart and its game).
    gamelayer* layer() const { return layer_; }
    /// The playback reached the recording's end (or the game was left).
    bool over() const { return over_; }

    /// Called after every game frame the viewer runs (also while seeking), with the game on show.
    void setFrameObserver(std::function<void(const gamelayer&)> observer) { observer_ = std::move(observer); }

    /// Ends the viewer: the profile is put back and the lobby comes.
    void close();

  private:
    friend class ReplayViewerScene;
    explicit ReplayViewer(protocol::GameReplay replay);

    struct ProfileSnapshot {
        int gameTutorialStep = 0;
        std::string selectedChar;
        int fruitLevel = 1;
        int exp = 0, topScore = 0, topFloor = 0;
        std::map<std::string, CreatureInfo> creatures;
        std::map<std::string, CreatureOrderInfo> creatureOrder;
        eng::Value checkedItems;
    };

    /// Starts the game from its first frame on `scene_`.
    bool restart();
    void beforeTick();
    bool afterTick();
    void applyTicks();
    /// Hooks off, the stage running at one tick a frame and the profile put back; safe to call twice.
    void end();

    protocol::GameReplay replay_;
    std::unique_ptr<GameReplayPlayer> player_;
    eng::Scene* scene_ = nullptr;  // owns this viewer
    eng::Node* game_ = nullptr;    // the GameScene child of scene_
    gamelayer* layer_ = nullptr;
    ProfileSnapshot saved_;
    bool paused_ = false;
    int speed_ = 1;
    int seekTarget_ = -1;
    bool over_ = false;
    bool ended_ = false;
    std::function<void(const gamelayer&)> observer_;
};
