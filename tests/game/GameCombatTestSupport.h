// Shared set-up of the floor, fever and creature tests: a running stage with the shipped layouts, a small
// monster catalogue (the hit points of each test's floors) and a top screen read from its layout.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/data/DataManager.h"
#include "Classes/data/InfoManager.h"
#include "Classes/frame/RegisterNodeLoader.h"
#include "Classes/frame/Utils.h"
#include "Classes/game/GameMonsterManager.h"
#include "Classes/game/GameNodeLoaders.h"
#include "Classes/game/ui_main_top_z.h"
#include "engine/base/Random.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/SpriteFrameCache.h"
#include "tests/game/GameFieldTestSupport.h"
#include "tests/support/StageFixture.h"

namespace game_testing {

struct MonsterRow {
    std::string uid;
    int hp;
    int exp, gold, soul, point;
    std::string skill = "";
    int cooltime = 0, chance = 0;
    std::string image = "";  // "" : the shipped art of mon_01
};

inline std::string monsterDocument(const std::vector<MonsterRow>& rows) {
    std::string order, data;
    for (const MonsterRow& m : rows) {
        if (!order.empty()) {
            order += ",";
            data += ",";
        }
        order += "\"" + m.uid + "\"";
        data += "\"" + m.uid + "\": {\"uid\": \"" + m.uid + "\", \"image\": \"" +
                (m.image.empty() ? std::string("char/mon_01.ccbi") : m.image) +
                "\", \"hp\": " + std::to_string(m.hp) + ", \"exp\": " + std::to_string(m.exp) +
                ", \"gold\": " + std::to_string(m.gold) + ", \"soul\": " + std::to_string(m.soul) +
                ", \"point\": " + std::to_string(m.point) + ", \"skill\": {\"type\": \"" + m.skill +
                "\", \"cooltime\": " + std::to_string(m.cooltime) +
                ", \"chance\": " + std::to_string(m.chance) + "}}";
    }
    return R"({"creature": {"order": ["cr_normal", "cr_fire", "cr_odd"], "data": {
        "cr_normal": {"uid": "cr_normal", "damage": 50, "effect_type": 0, "image": "creature_01"},
        "cr_fire": {"uid": "cr_fire", "damage": 30, "effect_type": 1, "image": "creature_02"},
        "cr_odd": {"uid": "cr_odd", "damage": 30, "effect_type": 7, "image": "no_such_picture"}}},
      "monster": {"order": [)" +
           order + "], \"data\": {" + data + "}}}";
}

class CombatStage : public GameResourcesStage {
  protected:
    void SetUp() override {
        GameResourcesStage::SetUp();
        InfoManager::clearAll();
    }
    void TearDown() override {
        if (top_) top_->removeFromParent();
        top_.reset();
        InfoManager::clearAll();
        GameResourcesStage::TearDown();
    }

    void loadMonsters(const std::vector<MonsterRow>& rows) {
        ASSERT_TRUE(Singleton<DataManager>::instance()->makeGameDataFromJSon(monsterDocument(rows)));
        InfoManager::Inst()->buildAllFromGameData();
    }

    /// The top screen from its layout, on the stage, with the first monster coming in.
    ui_main_top_z& newTop() {
        top_ = dynamic_cast<ui_main_top_z*>(Utils::readNodeFromLayout("ui/game/ui_main_top_z.ccbi", 0, 804));
        EXPECT_TRUE(top_);
        scene()->addChild(top_.get());
        top_->normalGameSetStart();
        return *top_;
    }

    /// Steps until the monster has come in (its "M_in" has played).
    void waitForMonster() {
        ASSERT_TRUE(stepUntil([this] { return !top_->isStageChanging(); }, 240));
    }

    /// Hits the current monster for `damage` once it may be hit.
    void hitWhenReady(int damage) {
        waitForMonster();
        top_->attackMonsterAndIsAbleNextAttack(damage);
    }

    eng::RefPtr<ui_main_top_z> top_;
};

}  // namespace game_testing
