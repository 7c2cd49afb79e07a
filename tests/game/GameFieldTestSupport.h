// Shared set-up of the play-field tests: a running stage, the shipped layouts on the search path, the
// play-field classes registered and a fixed random seed.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Classes/frame/RegisterNodeLoader.h"
#include "Classes/frame/Scenes.h"
#include "Classes/game/BubbleFieldGeometry.h"
#include "Classes/game/GameBubbleField.h"
#include "Classes/game/GameBubbleManager.h"
#include "Classes/game/GameNodeLoaders.h"
#include "Classes/game/gamelayer.h"
#include "Classes/server/MyUserInfo.h"
#include "engine/audio/NullAudioEngine.h"
#include "engine/base/Random.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/Layer.h"
#include "tests/support/StageFixture.h"

namespace game_testing {

inline std::string resourcesDir() {
    return std::filesystem::canonical(std::filesystem::path(BC_TEST_FIXTURES) / ".." / ".." / "resources")
        .string();
}

/// A running stage with the shipped layouts on the search path, the play-field classes registered and a
/// fixed random seed.
class GameResourcesStage : public testing_support::StageFixture {
  protected:
    void SetUp() override {
        StageFixture::SetUp();
        savedPaths_ = eng::FileUtils::instance().searchPaths();
        eng::FileUtils::instance().setSearchPaths({resourcesDir()});
        registerGameNodeLoaders(RegisterNodeLoader::Inst()->getNodeLoaderLibrary());
        eng::random::setFixedSeed(20240611);
    }
    void TearDown() override {
        eng::random::clearFixedSeed();
        eng::FileUtils::instance().setSearchPaths(savedPaths_);
        StageFixture::TearDown();
    }

    std::vector<std::string> savedPaths_;
};

class FieldStage : public GameResourcesStage {
  protected:
    void SetUp() override {
        GameResourcesStage::SetUp();
        geometry_ = BubbleFieldGeometry::fromDataManager();
        layer_ = eng::make<eng::Layer>();
        layer_->setContentSize(eng::Size(geometry_.layerWidth, geometry_.layerHeight));
        scene()->addChild(layer_.get());
    }
    void TearDown() override {
        field_.reset();
        layer_.reset();
        GameResourcesStage::TearDown();
    }

    /// A field on the stage's bubble layer with a filled pool.
    GameBubbleField& newField() {
        field_ = std::make_unique<GameBubbleField>(layer_.get(), geometry_);
        field_->resetForGame();
        return *field_;
    }

    /// A bubble made in code (no layout): a sprite child with the push tag, on the bubble layer.
    GameBubbleManager* looseBubble(float x, float y, int type = 1) {
        GameBubbleManager* bubble = GameBubbleManager::create();
        bubble->setType(type);
        bubble->addChild(eng::Node::create(), 0, GameBubbleManager::kSpriteTag);
        bubble->setPosition(x, y);
        layer_->addChild(bubble);
        return bubble;
    }

    /// The field's bubbles by (row, column), read back from their positions below `top`.
    std::map<std::pair<int, int>, GameBubbleManager*> grid(const GameBubbleField& field) const {
        std::map<std::pair<int, int>, GameBubbleManager*> cells;
        for (GameBubbleManager* b : field.field()) {
            int row = static_cast<int>(std::lround(
                (field.top() - geometry_.halfBubble() - b->getPositionY()) / geometry_.lineHeight));
            int x0 = row % 2 == 0 ? geometry_.halfBubble() : geometry_.bubbleSize;
            int column = static_cast<int>(std::lround((b->getPositionX() - x0) / geometry_.bubbleSize));
            cells[{row, column}] = b;
        }
        return cells;
    }

    /// Every field bubble back into the pool.
    static void clearField(GameBubbleField& field) {
        std::vector<GameBubbleManager*> all(field.field().begin(), field.field().end());
        for (GameBubbleManager* b : all) {
            field.removeFromField(b);
            field.returnBubble(b);
        }
    }

    /// Fills `field` from rows of colour letters below its `top` (Y yellow 1, B blue 2, R red 3, anything
    /// else empty), row 0 first; spaces are ignored, so rows may be indented like the hexagonal grid.
    static void fieldFromText(GameBubbleField& field, const std::vector<std::string>& rows) {
        for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
            int c = 0;
            for (char ch : rows[r]) {
                if (ch == ' ') continue;
                const int type = ch == 'Y' ? 1 : ch == 'B' ? 2 : ch == 'R' ? 3 : 0;
                if (type) placeAt(field, type, r, c);
                ++c;
            }
        }
    }

    /// A pooled bubble of `type` at rest in slot (row, column), linked in without push.
    static GameBubbleManager* placeAt(GameBubbleField& field, int type, int row, int column) {
        GameBubbleManager* b = field.takeBubble(type);
        b->setPosition(field.columnX(row, column), field.rowY(row));
        b->setVisible(true);
        field.crashProcess(b, false);
        return b;
    }

    /// The (row, column) of a point of the grid below `top`.
    std::pair<int, int> slotOf(const GameBubbleField& field, const eng::Vec2& p) const {
        int row = static_cast<int>(
            std::lround((field.top() - geometry_.halfBubble() - p.y) / geometry_.lineHeight));
        int x0 = row % 2 == 0 ? geometry_.halfBubble() : geometry_.bubbleSize;
        int column = static_cast<int>(std::lround((p.x - x0) / geometry_.bubbleSize));
        return {row, column};
    }

    std::vector<eng::Vec2> positions(const GameBubbleField& field) const {
        std::vector<eng::Vec2> out;
        for (GameBubbleManager* b : field.field()) out.push_back(b->getPosition());
        return out;
    }

    BubbleFieldGeometry geometry_;
    eng::RefPtr<eng::Layer> layer_;
    std::unique_ptr<GameBubbleField> field_;
};

/// The game scene as the frame builds it, on a stage whose audio records what the game plays.
class GameLayerStage : public FieldStage {
  protected:
    void SetUp() override {
        FieldStage::SetUp();
        auto engine = std::make_unique<eng::NullAudioEngine>();
        engine->setRequireFiles(false);
        audio_ = engine.get();
        previousAudio_ = eng::AudioEngine::setInstance(std::move(engine));
    }
    void TearDown() override {
        FieldStage::TearDown();
        eng::AudioEngine::setInstance(std::move(previousAudio_));
        MyUserInfo::clearAll();
    }

    /// A timed game (the player is past the tutorial) whose 3-2-1 start is skipped, so play has begun;
    /// or, with `tutorial`, the first game of a new player.
    gamelayer* enterGame(bool tutorial = false) {
        Json::Value profile;
        profile["gameTutorialFinished"] = tutorial ? 0 : 4;
        MyUserInfo::Inst()->updateFromMyInfo(profile);
        GameScene* game = GameScene::create();
        if (!game) return nullptr;
        scene()->addChild(game);
        stepFrames(1);
        auto* layer = dynamic_cast<gamelayer*>(game->getFieldRoot());
        if (layer && !tutorial) {
            layer->unschedule(gamelayer::kRealStartKey);
            layer->gameRealStart();
        }
        return layer;
    }

    /// How often the effect `name` was played.
    int effectPlays(const std::string& name) const {
        int n = 0;
        for (const auto& call : audio_->calls()) n += call.op == "playEffect" && call.name == name ? 1 : 0;
        return n;
    }

    eng::NullAudioEngine* audio_ = nullptr;
    std::unique_ptr<eng::AudioEngine> previousAudio_;
};

}  // namespace game_testing
