// Shared set-up of the play-field tests: a running stage, the shipped layouts on the search path, the
// play-field classes registered and a fixed random seed.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <utility>

#include "Classes/frame/RegisterNodeLoader.h"
#include "Classes/game/BubbleFieldGeometry.h"
#include "Classes/game/GameBubbleField.h"
#include "Classes/game/GameBubbleManager.h"
#include "Classes/game/GameNodeLoaders.h"
#include "engine/base/Random.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/Layer.h"
#include "tests/support/StageFixture.h"

namespace game_testing {

inline std::string resourcesDir() {
    return std::filesystem::canonical(std::filesystem::path(BC_TEST_FIXTURES) / ".." / ".." / "resources")
        .string();
}

class FieldStage : public testing_support::StageFixture {
  protected:
    void SetUp() override {
        StageFixture::SetUp();
        savedPaths_ = eng::FileUtils::instance().searchPaths();
        eng::FileUtils::instance().setSearchPaths({resourcesDir()});
        registerGameNodeLoaders(RegisterNodeLoader::Inst()->getNodeLoaderLibrary());
        eng::random::setFixedSeed(20240611);
        geometry_ = BubbleFieldGeometry::fromDataManager();
        layer_ = eng::make<eng::Layer>();
        layer_->setContentSize(eng::Size(geometry_.layerWidth, geometry_.layerHeight));
        scene()->addChild(layer_.get());
    }
    void TearDown() override {
        field_.reset();
        layer_.reset();
        eng::random::clearFixedSeed();
        eng::FileUtils::instance().setSearchPaths(savedPaths_);
        StageFixture::TearDown();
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

    std::vector<eng::Vec2> positions(const GameBubbleField& field) const {
        std::vector<eng::Vec2> out;
        for (GameBubbleManager* b : field.field()) out.push_back(b->getPosition());
        return out;
    }

    BubbleFieldGeometry geometry_;
    eng::RefPtr<eng::Layer> layer_;
    std::unique_ptr<GameBubbleField> field_;
    std::vector<std::string> savedPaths_;
};

}  // namespace game_testing
