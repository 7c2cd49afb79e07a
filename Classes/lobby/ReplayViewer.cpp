#include "Classes/lobby/ReplayViewer.h"

#include "Classes/data/DataManager.h"
#include "Classes/frame/DlgMessageBox.h"
#include "Classes/frame/GlobalVars.h"
#include "Classes/frame/LayoutContracts.h"
#include "Classes/frame/Scenes.h"
#include "Classes/frame/ScreenFlow.h"
#include "Classes/game/GameReplayPlayer.h"
#include "Classes/game/GameReplayRecorder.h"
#include "Classes/game/gamelayer.h"
#include "Classes/server/MyUserInfo.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "protocol/Base64.h"

namespace {

constexpr const char* kTag = "ReplayViewer";
constexpr int kGameZ = -10;  // under the control panel

ReplayViewer*& currentViewer() {
    static ReplayViewer* viewer = nullptr;
    return viewer;
}

DataManager* data() {
    return Singleton<DataManager>::instance();
}

}  // namespace

// The viewer's scene owns the viewer; leaving the stage by any way (the close button, a replay that
// leaves its game, a switch asked for elsewhere) ends it, so the profile is always put back.
class ReplayViewerScene : public eng::Scene {
  public:
    explicit ReplayViewerScene(std::unique_ptr<ReplayViewer> viewer) : viewer_(std::move(viewer)) {
        viewer_->scene_ = this;
    }
    const char* className() const override { return "ReplayViewerScene"; }
    void onEnter() override {
        eng::Scene::onEnter();
        currentViewer() = viewer_.get();
        eng::Director::instance().setTickHooks([this] { viewer_->beforeTick(); },
                                               [this] { return viewer_->afterTick(); });
        viewer_->applyTicks();
        if (!DlgMessageBox::openOver(this, layout_contract::replay_viewer::file))
            ENG_LOGE(kTag, "the control panel did not open");
    }
    void onExit() override {
        viewer_->end();
        if (currentViewer() == viewer_.get()) currentViewer() = nullptr;
        eng::Scene::onExit();
    }
    ReplayViewer* viewer() const { return viewer_.get(); }

  private:
    std::unique_ptr<ReplayViewer> viewer_;
};

bool ReplayViewer::check(const std::string& bytes, protocol::GameReplay* replay, std::string* whyKey) {
    std::string error;
    if (!protocol::readGameReplay(bytes, replay, &error)) {
        // A format this build does not play is another version's, not a broken file.
        const bool otherFormat = error.find("format") != std::string::npos;
        if (whyKey) *whyKey = otherFormat ? "str_replay_other_version" : "str_replay_unreadable";
        ENG_LOGW(kTag, "the replay is not shown: %s", error.c_str());
        return false;
    }
    if (replay->gameDataVersion != data()->gameDataVersion()) {
        if (whyKey) *whyKey = "str_replay_other_version";
        ENG_LOGW(kTag, "the replay was made on game data %s, this game has %s",
                 replay->gameDataVersion.c_str(), data()->gameDataVersion().c_str());
        return false;
    }
    if (replay->frames <= 0) {
        if (whyKey) *whyKey = "str_replay_unreadable";
        return false;
    }
    return true;
}

eng::Scene* ReplayViewer::createScene(const std::string& bytes, std::string* whyKey) {
    protocol::GameReplay replay;
    if (!check(bytes, &replay, whyKey)) return nullptr;
    std::unique_ptr<ReplayViewer> viewer(new ReplayViewer(std::move(replay)));
    ReplayViewer* v = viewer.get();
    auto* scene = eng::autoreleased(new ReplayViewerScene(std::move(viewer)));
    if (!v->restart()) {
        if (whyKey) *whyKey = "str_replay_unreadable";
        return nullptr;
    }
    return scene;
}

bool ReplayViewer::open(const std::string& bytes, std::string* whyKey) {
    eng::Scene* scene = createScene(bytes, whyKey);
    if (!scene) return false;
    eng::Director::instance().replaceScene(scene);
    return true;
}

bool ReplayViewer::openBase64(const Json::Value& text, std::string* whyKey) {
    std::string bytes;
    if (!text.isString() || !protocol::base64Decode(text.asString(), &bytes)) {
        if (whyKey) *whyKey = "str_replay_unreadable";
        return false;
    }
    return open(bytes, whyKey);
}

ReplayViewer* ReplayViewer::viewerOf(eng::Scene* scene) {
    auto* own = dynamic_cast<ReplayViewerScene*>(scene);
    return own ? own->viewer() : nullptr;
}

ReplayViewer* ReplayViewer::current() {
    return currentViewer();
}

ReplayViewer::ReplayViewer(protocol::GameReplay replay) : replay_(std::move(replay)) {
    MyUserInfo* me = MyUserInfo::Inst();
    saved_.gameTutorialStep = me->gameTutorialStep;
    saved_.selectedChar = me->selectedChar;
    saved_.fruitLevel = me->fruitLevel;
    saved_.exp = me->exp;
    saved_.topScore = me->topScore;
    saved_.topFloor = me->topFloor;
    saved_.creatures = me->creatures;
    saved_.creatureOrder = me->creatureOrder;
    saved_.checkedItems = data()->getCheckedItems();
}

ReplayViewer::~ReplayViewer() {
    end();
}

bool ReplayViewer::restart() {
    if (game_) game_->removeFromParent();
    game_ = nullptr;
    layer_ = nullptr;
    player_.reset();  // takes the recorder out of playback mode before the next one starts
    over_ = false;
    player_ = std::make_unique<GameReplayPlayer>(replay_);
    std::string why;
    if (!player_->prepare(&why)) {
        ENG_LOGW(kTag, "the replay is not shown: %s", why.c_str());
        return false;
    }
    GameScene* game = GameScene::create();
    if (!game) return false;
    layer_ = dynamic_cast<gamelayer*>(game->getFieldRoot());
    if (!layer_) return false;
    game_ = game;
    scene_->addChild(game, kGameZ);
    return true;
}

void ReplayViewer::beforeTick() {
    if (layer_ && !over_) player_->beforeFrame(*layer_);
}

bool ReplayViewer::afterTick() {
    if (!layer_ || over_) return false;
    over_ = player_->afterFrame(layer_);
    if (observer_) {
        const auto observe = observer_;  // alive through the call, which may clear or replace it
        observe(*layer_);
    }
    if (seekTarget_ >= 0 && (over_ || layer_->replayRecorder().frame() >= seekTarget_)) {
        seekTarget_ = -1;
        applyTicks();
        return false;  // the seek ends on its frame, not a few past it
    }
    return !over_;
}

void ReplayViewer::applyTicks() {
    if (ended_ || currentViewer() != this) return;  // the stage is the viewer's only while it is on it
    eng::Director& director = eng::Director::instance();
    if (seekTarget_ >= 0)
        director.setTicksPerFrame(kSeekTicksPerFrame);
    else
        director.setTicksPerFrame(paused_ ? 0 : speed_);
}

void ReplayViewer::setPaused(bool paused) {
    paused_ = paused;
    applyTicks();
}

void ReplayViewer::setSpeed(int speed) {
    speed_ = speed == 2 || speed == 4 ? speed : 1;
    applyTicks();
}

void ReplayViewer::cycleSpeed() {
    setSpeed(speed_ >= 4 ? 1 : speed_ * 2);
}

int ReplayViewer::frame() const {
    return layer_ ? layer_->replayRecorder().frame() : 0;
}

void ReplayViewer::seek(int target) {
    if (target < 0) target = 0;
    if (target > replay_.frames) target = replay_.frames;
    if (!restart()) {
        over_ = true;
        return;
    }
    GlobalVars::isGamePause = false;
    eng::Director& director = eng::Director::instance();
    director.resume();
    director.startAnimation();
    seekTarget_ = target > 0 ? target : -1;
    applyTicks();
}

void ReplayViewer::end() {
    if (ended_) return;
    ended_ = true;
    eng::Director& director = eng::Director::instance();
    director.setTickHooks({}, {});
    director.setTicksPerFrame(1);
    // A replay paused in the game or sent to the background leaves the stage as a game would find it.
    director.resume();
    director.startAnimation();
    GlobalVars::isGamePause = false;
    player_.reset();
    MyUserInfo* me = MyUserInfo::Inst();
    me->gameTutorialStep = saved_.gameTutorialStep;
    me->selectedChar = saved_.selectedChar;
    me->fruitLevel = saved_.fruitLevel;
    me->exp = saved_.exp;
    me->topScore = saved_.topScore;
    me->topFloor = saved_.topFloor;
    me->creatures = saved_.creatures;
    me->creatureOrder = saved_.creatureOrder;
    data()->clearCheckedItems();
    if (saved_.checkedItems.isDictionary())
        for (const auto& entry : saved_.checkedItems.dictionaryItems())
            data()->addCheckedItem(entry.first, entry.second);
    // The replay's bonus stage flag is one-shot; a stage it set and nobody read is taken back.
    if (replay_.loadout.bonusStage) data()->isBonusStage();
}

void ReplayViewer::close() {
    end();
    ScreenFlow::toLobby();
}
