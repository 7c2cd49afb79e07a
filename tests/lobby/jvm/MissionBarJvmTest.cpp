// Today's mission bar with the mission state kept in the platform store: the cleared notice, the
// description with its progress, and the progress bar that stays hidden while it is narrower than
// 10 points; and the bar embedded in the lobby and in the result popup.
#include <gtest/gtest.h>

#include "Classes/frame/LayoutContracts.h"
#include "Classes/frame/Scenes.h"
#include "Classes/lobby/LobbyMainLayer.h"
#include "Classes/lobby/PopupGameResult.h"
#include "Classes/lobby/UILobbyTop.h"
#include "Classes/lobby/UIMissionBar.h"
#include "bridge/KwGameProperty.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scale9Sprite.h"
#include "tests/lobby/LobbyPopupStage.h"
#include "tests/server/ServerTestVm.h"

namespace lobby_test {
namespace {

namespace M = layout_contract::mission_bar;

// Puts the mission into the platform store and has the manager load it from there, so the bar
// shows what a restarted game would show.
class MissionBar : public LobbyPopupStage {
  protected:
    void SetUp() override {
        LobbyPopupStage::SetUp();
        ASSERT_TRUE(server_test::vmRunning());
        // The catalogue again, now with the texts loaded: descriptions come localized with their goal.
        InfoManager::clearAll();
        InfoManager::Inst()->buildAllFromGameData();
    }
    /// Today's mission is `uid` with `count` counted, stored the way the mission state keeps it.
    void storeMission(const std::string& uid, int count, bool cleared) {
        // Writes all four values before the manager loads any of them. The date has to be the
        // current one for the mission to count as today's.
        KwGameProperty* store = KwGameProperty::sharedInstance();
        store->setString(MissionManager::kKeyUid, uid);
        store->setString(MissionManager::kKeyLastDate, MissionManager::getNowDate());
        store->setInt(MissionManager::kKeyProcessCnt, count);
        store->setBool(MissionManager::kKeyCleared, cleared);
        // The manager keeps what it has loaded, so it is dropped first. A bar already on screen
        // doesn't follow by itself and needs `updateMissionInfo` afterwards.
        MissionManager::clearAll();
        MissionManager::Inst()->loadMissionAndIsNewMission();
    }
    // Answers null when the layout's root is not a mission bar. The bar belongs to the screen, so
    // callers must not delete it.
    UIMissionBar* placeBar() {
        auto* bar = dynamic_cast<UIMissionBar*>(RegisterNodeLoader::Inst()->loadNodeFromLayout(M::file));
        if (bar) screen_->addChild(bar);
        stepFrames(1);
        return bar;
    }
    // Takes a plain node because the lobby and the result popup hand out their bars as such. The
    // fallback text makes a missing label readable in a failed comparison.
    static std::string label(eng::Node* bar) {
        auto* text =
            dynamic_cast<eng::Label*>(dynamic_cast<GameObject*>(bar)->getMemberNode(M::mMissionLabel));
        return text ? text->getString() : "<no label>";
    }
    // Null when the layout lacks the sprite or it has another type.
    static eng::Scale9Sprite* progress(UIMissionBar* bar) {
        return dynamic_cast<eng::Scale9Sprite*>(bar->getMemberNode(M::mMissionProgressSprite));
    }
    server_test::FreshPeerData peers_;
};

// One bar is refreshed through all counts, so the cases also check that it comes back into view
// once it is wide enough after having been hidden.
TEST_F(MissionBar, InProgressShowsTheDescriptionWithCountAndHidesABarBelowTenPoints) {
    const MissionInfo& mission = InfoManager::Inst()->getMissionInfoById("mission_01");
    ASSERT_EQ(static_cast<int>(mission.goalvalue), 150) << "the cases below are worked out for this goal";
    EXPECT_NE(mission.desc.find("150"), std::string::npos) << "the description names its goal";
    UIMissionBar* bar = placeBar();
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(progress(bar), nullptr);
    // The limit is in points, not in counts: a count is worth 430 / 150, about 2.87 points, so the
    // bar first appears at the fourth.
    struct Case {
        int count;
        bool shown;
    };
    // 3 of 150 is 8.6 points wide, 4 of 150 is 11.5.
    for (const Case& c : {Case{0, false}, Case{3, false}, Case{4, true}, Case{75, true}, Case{150, true}}) {
        SCOPED_TRACE(c.count);
        storeMission("mission_01", c.count, false);
        bar->updateMissionInfo();
        EXPECT_EQ(label(bar), mission.desc + " (" + std::to_string(c.count) + "/150)");
        EXPECT_EQ(progress(bar)->isVisible(), c.shown);
        if (c.shown) {
            // The full width is 430 points, so 75 of 150 gives 215. The width is checked only
            // while the bar shows, since a hidden one has no size to promise.
            EXPECT_FLOAT_EQ(progress(bar)->getContentSize().width, c.count / 150.0f * 430);
            EXPECT_FLOAT_EQ(progress(bar)->getContentSize().height, 50);
        }
    }
}

TEST_F(MissionBar, ClearedShowsTheNoticeWithTheBarAtFullScale) {
    storeMission("mission_01", 150, true);
    UIMissionBar* bar = placeBar();
    ASSERT_NE(bar, nullptr);
    // Squeezed on purpose: a refresh that left the scale alone would keep 0.25 and fail.
    progress(bar)->setScaleX(0.25f);
    bar->updateMissionInfo();
    EXPECT_EQ(label(bar), StringTable::String("str_today_mission_clear"));
    EXPECT_FLOAT_EQ(progress(bar)->getScaleX(), 1.0f);
}

// Both screens carry the bar inside their own layout, so this checks that the embedded node is a
// real mission bar and not a plain one.
TEST_F(MissionBar, TheLobbyAndTheResultPopupShowTheirEmbeddedBars) {
    storeMission("mission_01", 30, false);
    MyUserInfo::Inst()->gold = 2500;
    const std::string expected = InfoManager::Inst()->getMissionInfoById("mission_01").desc + " (30/150)";

    // Holds a reference of its own, so the scene outlives its removal from the stage further down.
    eng::RefPtr<eng::Node> lobbyScene(LobbyScene::create());
    auto* lobby = dynamic_cast<LobbyMainLayer*>(dynamic_cast<BaseScene*>(lobbyScene.get())->getBaseNode());
    ASSERT_NE(lobby, nullptr);
    scene()->addChild(lobbyScene.get());
    stepFrames(1);
    auto* top = dynamic_cast<UILobbyTop*>(lobby->getMemberNode(layout_contract::lobby::mTop));
    ASSERT_NE(top, nullptr) << "the lobby's top bar is a UILobbyTop";
    EXPECT_EQ(
        dynamic_cast<eng::Label*>(top->getMemberNode(layout_contract::lobby_top::mLblGold))->getString(),
        "2,500");
    eng::Node* lobbyBar = lobby->getMemberNode(layout_contract::lobby::mUIMissionBar);
    ASSERT_NE(dynamic_cast<UIMissionBar*>(lobbyBar), nullptr);
    EXPECT_EQ(label(lobbyBar), expected);
    // Taken off before the popup opens, so that the label read next comes from the result screen
    // alone.
    lobbyScene->removeFromParent();

    // The popup shows the last game's results, so they are set before it opens.
    data()->setResultValues(1000, 10, 100, 20, 1, 0);
    auto* popup = open<PopupGameResult>(layout_contract::result::file);
    ASSERT_NE(popup, nullptr);
    eng::Node* resultBar = popup->getMemberNode(layout_contract::result::mUIMissionBar);
    ASSERT_NE(dynamic_cast<UIMissionBar*>(resultBar), nullptr);
    // The result popup is asked to fill its bar here, whereas the lobby's bar was read right after
    // entering.
    popup->updateMissionLabel();
    EXPECT_EQ(label(resultBar), expected);
}

}  // namespace
}  // namespace lobby_test
