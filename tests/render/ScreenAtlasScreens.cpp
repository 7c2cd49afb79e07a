// The atlas's table: every screen and popup of the game, each built on a fresh stage from the atlas
// profile the way the game reaches it, and run until it shows what a player sees there.
#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "Classes/data/DataManager.h"
#include "Classes/data/InfoManager.h"
#include "Classes/data/LevelTable.h"
#include "Classes/data/StringTable.h"
#include "Classes/frame/BaseLayer.h"
#include "Classes/frame/DlgCommonMsgBox.h"
#include "Classes/frame/DlgMessageBox.h"
#include "Classes/frame/GamePractice.h"
#include "Classes/frame/GlobalVars.h"
#include "Classes/frame/LayoutContracts.h"
#include "Classes/frame/NodeContent.h"
#include "Classes/frame/Scenes.h"
#include "Classes/game/GameCreatureStrike.h"
#include "Classes/game/GameReplayStore.h"
#include "Classes/game/gamelayer.h"
#include "Classes/lobby/CreatureBuyItem.h"
#include "Classes/lobby/CreatureShopItemPanel.h"
#include "Classes/lobby/CreaureShopGachaCard.h"
#include "Classes/lobby/GameReadyLeaderBoardItem.h"
#include "Classes/lobby/LobbyMainLayer.h"
#include "Classes/lobby/PopupBonusStage.h"
#include "Classes/lobby/PopupCharacterInfo.h"
#include "Classes/lobby/PopupCreatureInstall.h"
#include "Classes/lobby/PopupCreatureOdds.h"
#include "Classes/lobby/PopupCreatureShop.h"
#include "Classes/lobby/PopupGameReady.h"
#include "Classes/lobby/PopupGameResult.h"
#include "Classes/lobby/PopupInGameEvent.h"
#include "Classes/lobby/PopupJewelShop.h"
#include "Classes/lobby/PopupOneButtonAim.h"
#include "Classes/lobby/PopupOption.h"
#include "Classes/lobby/PopupPractice.h"
#include "Classes/lobby/PopupProfile.h"
#include "Classes/lobby/PopupReplayList.h"
#include "Classes/lobby/PopupUpgradeShop.h"
#include "Classes/lobby/ReplayViewer.h"
#include "Classes/server/MyUserInfo.h"
#include "Classes/server/ServerRequest.h"
#include "Classes/server/TitleMainLayer.h"
#include "bridge/KwGameIAP.h"
#include "engine/io/FileUtils.h"
#include "engine/net/HttpClient.h"
#include "protocol/GF.h"
#include "protocol/GameReplay.h"
#include "tests/lobby/CreatureProfile.h"
#include "tests/lobby/LobbyBoardFriends.h"
#include "tests/lobby/SocialFixtures.h"
#include "tests/render/ScreenAtlasStage.h"

namespace render_testing {
namespace {

using Stage = ScreenAtlasStage;
namespace L = layout_contract;

// The game ----------------------------------------------------------------------------------------------

/// A game whose clock is cut to `seconds`, so its end comes within a few frames.
gamelayer* shortGame(Stage& s, float seconds) {
    gamelayer* layer = s.enterGame();
    if (layer) layer->clock().start(seconds, false);
    return layer;
}

void fire(gamelayer* layer, eng::Vec2 at) {
    layer->touchBeganAt(at);
    layer->touchEndedAt(at);
}

/// A few shots into the field, each left to land.
void playShots(Stage& s, gamelayer* layer) {
    for (eng::Vec2 at :
         {eng::Vec2(200, 700), eng::Vec2(420, 720), eng::Vec2(320, 760), eng::Vec2(120, 640)}) {
        fire(layer, at);
        s.run(40);
    }
}

/// A game a few seconds from its end, run in coarse frames up to time-over.
gamelayer* gameAtTimeOver(Stage& s) {
    gamelayer* layer = shortGame(s, 6.0f);
    for (int i = 0; layer && i < 100 && !layer->isTimeOver(); ++i) s.runCoarse(1, 0.1f);
    return layer && layer->isTimeOver() ? layer : nullptr;
}

/// Runs until time-over has turned into the last shot (or `frames` pass).
bool runToLastShot(Stage& s, gamelayer* layer, int frames = 400) {
    for (int i = 0; i < frames && !layer->isLastShotMode(); ++i) s.run(1);
    return layer->isLastShotMode();
}

bool showCountdown(Stage& s) {
    if (!s.enterGame(true)) return false;
    s.run(70);
    return true;
}

bool showPlayWithMarks(Stage& s, bool marks) {
    gamelayer* layer = s.enterGame();
    if (!layer) return false;
    if (marks) layer->setColorBlindMarks(true);  // as the options popup turns them on for a running game
    s.run(100);  // the quiet time after the start
    playShots(s, layer);
    layer->touchBeganAt(eng::Vec2(260, 700));  // aiming: the dotted line shows
    layer->touchMovedAt(eng::Vec2(250, 720));
    s.run(6);
    return true;
}

bool showPlay(Stage& s) {
    return showPlayWithMarks(s, false);
}

// The same play with the colour-blind option on: every bubble, the shooter's two and the dots carry marks.
bool showColourBlindMarks(Stage& s) {
    return showPlayWithMarks(s, true);
}

bool showFever(Stage& s) {
    gamelayer* layer = s.enterGame();
    if (!layer) return false;
    s.run(5);
    const int lamps = Singleton<DataManager>::instance()->getSettingInt(SettingKey::kFeverfireCount);
    for (int i = 0; i < lamps; ++i) {
        layer->fever().onScoringLanding();
        s.run(2);
    }
    s.run(30);
    return layer->fever().isActive();
}

bool showStrike(Stage& s) {
    gamelayer* layer = s.enterGame();
    if (!layer) return false;
    s.run(100);
    GameCreatureStrike& strike = layer->creatureStrike();
    strike.creatureBallReadyCheck(1000);
    if (!strike.isReady()) return false;
    strike.press(false);
    for (int i = 0; i < 120 && !strike.isStrikeShown(); ++i) s.run(1);
    s.run(6);
    return strike.isStrikeShown();
}

bool showHurryUp(Stage& s) {
    // A little over the countdown's five seconds, so its figures and the clock start together as in a
    // whole game, then most of its first second: the pulse at its height.
    gamelayer* layer = shortGame(s, 5.2f);
    if (!layer) return false;
    s.run(12 + 45);
    return !layer->isTimeOver();
}

bool showTimeOver(Stage& s) {
    if (!gameAtTimeOver(s)) return false;
    s.run(40);
    return true;
}

bool showLastShot(Stage& s) {
    gamelayer* layer = gameAtTimeOver(s);
    if (!layer || !runToLastShot(s, layer)) return false;
    s.run(30);
    return true;
}

bool showPause(Stage& s) {
    gamelayer* layer = s.enterGame();
    if (!layer) return false;
    s.run(5);
    layer->gamePause();
    s.run(30);
    return layer->openPopup() != nullptr;
}

bool showMagicTime(Stage& s) {
    gamelayer* layer = s.enterGame();
    if (!layer) return false;
    s.run(5);
    GlobalVars::lastTopScore = 48210;
    layer->setMagicTimeDlg(47950);
    s.run(30);
    return layer->openPopup() != nullptr;
}

/// A game played to its end, its results sent and accepted at one level more than before.
bool showLevelUp(Stage& s) {
    gamelayer* layer = gameAtTimeOver(s);
    if (!layer || !runToLastShot(s, layer)) return false;
    fire(layer, eng::Vec2(320, 600));
    for (int i = 0; i < 900 && !layer->isEnded(); ++i) s.run(1);
    if (!layer->isEnded()) return false;
    s.dropRequests();
    int exp = MyUserInfo::Inst()->exp;
    while (LevelTable::Inst()->expToLevel(exp) <= GlobalVars::lastLev && exp < 10000000) exp += 10;
    Json::Value accepted;
    accepted["exp"] = exp;
    ServerRequest::Inst()->dispatchResponse("resultGame", true, 1, accepted);
    s.dropRequests();
    ServerRequest::Inst()->dispatchResponse("levelUpReward", true, 1, Json::Value());
    s.run(40);
    return layer->openPopup() != nullptr;
}

/// The result popup over a finished game on floor 3 with two monsters beaten.
bool showResult(Stage& s) {
    gamelayer* layer = s.enterGame(true);
    if (!layer) return false;
    layer->unschedule(gamelayer::kRealStartKey);
    InfoManager::Inst()->clearClearedMonsterInfoList();
    for (int i = 0; i < 2; ++i)
        InfoManager::Inst()->addClearedMonsterInfo(InfoManager::Inst()->getMonsterInfoList()[i]);
    GlobalVars::lastTopScore = 48210;
    GlobalVars::lastTopFloor = 7;
    GlobalVars::goldRatio = 1.5f;
    GlobalVars::expRatio = 2.0f;
    Singleton<DataManager>::instance()->setResultValues(31870, 1593, 1240, 86, 3, 45);
    auto* popup = dynamic_cast<PopupGameResult*>(DlgMessageBox::createDialog(layer, L::result::file, false));
    if (!popup) return false;
    for (int i = 0; i < 200 && !popup->areButtonsLive(); ++i) s.run(1);
    s.run(10);
    return popup->areButtonsLive();
}

bool showRoulette(Stage& s) {
    Singleton<DataManager>::instance()->setResultValues(0, 0, 1250, 0, 0, 0);
    return s.openPopup<PopupBonusStage>(L::bonus_stage::file, 20) != nullptr;
}

bool showRouletteSpun(Stage& s) {
    Singleton<DataManager>::instance()->setResultValues(0, 0, 1250, 0, 0, 0);
    auto* popup = s.openPopup<PopupBonusStage>(L::bonus_stage::file, 20);
    if (!popup) return false;
    popup->onBtnRun(nullptr);
    for (int i = 0; i < 300 && popup->isSpinning(); ++i) s.run(1);
    s.run(20);
    return !popup->isSpinning();
}

bool showTutorialGame(Stage& s) {
    if (!s.enterTutorialGame()) return false;
    s.run(200);
    return true;
}

// Start-up ----------------------------------------------------------------------------------------------

bool showTitle(Stage& s) {
    auto* title = dynamic_cast<TitleMainLayer*>(s.openLayout(L::title::file, 2));
    if (!title) return false;
    s.dropRequests();
    // The popups a first start raises over the title belong to other pictures.
    for (eng::Node* child : std::vector<eng::Node*>(s.scene()->getChildren()))
        if (child != title) child->removeFromParent(true);
    // The login buttons show once the game data has come, which also names the Facebook bonus.
    title->loadSettings(
        Json::Value(testing_support::readFile(std::string(BC_SOURCE_RESOURCES_DIR) + "/gamedata/gamedata.json")));
    title->showLoginBtn(true);
    s.run(30);
    return true;
}

bool showTerms(Stage& s) {
    return s.openPopup<DlgMessageBox>(L::article::file, 30) != nullptr;
}

bool showLoading(Stage& s) {
    return s.openLayout(L::loading::file, 40) != nullptr;
}

bool showTutorialPages(Stage& s) {
    return s.openLayout(L::tutorial::file, 120) != nullptr;
}

/// A practice's result: no rewards, and a note in the mission bar's place.
bool showPracticeResult(Stage& s) {
    game_practice::begin({false, false});
    Singleton<DataManager>::instance()->setResultValues(31870, 1593, 0, 0, 3, 0);
    const bool shown = [&] {
        gamelayer* layer = s.enterGame(true);
        if (!layer) return false;
        layer->unschedule(gamelayer::kRealStartKey);
        InfoManager::Inst()->clearClearedMonsterInfoList();
        auto* popup =
            dynamic_cast<PopupGameResult*>(DlgMessageBox::createDialog(layer, L::result::file, false));
        if (!popup) return false;
        for (int i = 0; i < 200 && !popup->areButtonsLive(); ++i) s.run(1);
        return popup->areButtonsLive();
    }();
    game_practice::end();
    return shown;
}

bool showOneButtonAim(Stage& s) {
    return s.openPopup<PopupOneButtonAim>(L::one_button_aim::file) != nullptr;
}

bool showPractice(Stage& s) {
    return s.openPopup<PopupPractice>(L::practice::file) != nullptr;
}

// The lobby ---------------------------------------------------------------------------------------------

LobbyMainLayer* openLobby(Stage& s) {
    return dynamic_cast<LobbyMainLayer*>(s.openLayout(L::lobby::file, 40));
}

bool showLobbyGuest(Stage& s) {
    GlobalVars::GuestMode = true;
    lobby_test::fillBoard("guest_1", {});
    return openLobby(s) != nullptr;
}

bool showLobbyFacebook(Stage& s) {
    GlobalVars::GuestMode = false;
    lobby_test::fillBoard("me_1", lobby_test::sampleFriends());
    MyUserInfo::Inst()->getSendCookieInfo()["f_ari"] = {"f_ari", 1700000000 - 1200};
    return openLobby(s) != nullptr;
}

bool showLobbyTutorial(Stage& s) {
    MyUserInfo::Inst()->gameTutorialStep = 0;
    lobby_test::fillBoard("me_1", {});
    return openLobby(s) != nullptr;
}

bool showReady(Stage& s) {
    MyUserInfo::Inst()->getGameItemInfo()["Item_Uid03"] = {"Item_Uid03", 2};
    auto* popup = s.openPopup<PopupGameReady>(L::game_ready::file, 2);
    if (!popup || !popup->getSlot(1)) return false;
    popup->getSlot(1)->onBtnSelect(nullptr);
    s.run(60);
    return true;
}

bool showFriendPopup(Stage& s) {
    lobby_test::fillBoard("me_1", lobby_test::sampleFriends());
    return s.openPopup<DlgMessageBox>(L::friendship::file) != nullptr;
}

// Shops -------------------------------------------------------------------------------------------------

bool showUpgradeShop(Stage& s) {
    return s.openPopup<PopupUpgradeShop>(L::upgrade_shop::file) != nullptr;
}

bool showCharacterInfo(Stage& s) {
    Singleton<DataManager>::instance()->setCharacterInfoId("char_03");
    return s.openPopup<PopupCharacterInfo>(L::upgrade_shop::infoFile) != nullptr;
}

bool showCreatureShop(Stage& s) {
    if (!s.openPopup<PopupCreatureShop>(L::creature_shop::file, 20)) return false;
    s.run(60);
    return true;
}

/// The chances of the second box (its first draw weighs otherwise: two columns).
bool showCreatureOdds(Stage& s) {
    auto* popup = s.openPopup<PopupCreatureShop>(L::creature_shop::file, 20);
    if (!popup) return false;
    const auto& boxes = InfoManager::Inst()->getCreatureBuyItemInfo();
    if (boxes.size() < 2) return false;
    auto* odds = dynamic_cast<PopupCreatureOdds*>(DlgMessageBox::openOver(popup, L::creature_odds::file));
    if (!odds) return false;
    odds->setBox(*boxes[1]);
    s.run(40);
    return true;
}

/// Draws from the box at `index` and answers the draw with `creature`.
bool drawCreature(Stage& s, PopupCreatureShop* popup, int index, const std::string& creature) {
    const std::string uid = InfoManager::Inst()->getCreatureBuyItemInfo()[index]->uid;
    CreatureBuyItem* ball = nullptr;
    std::function<void(eng::Node*)> walk = [&](eng::Node* n) {
        auto* b = dynamic_cast<CreatureBuyItem*>(n);
        if (b && b->getBox() && b->getBox()->uid == uid) ball = b;
        for (eng::Node* c : n->getChildren()) walk(c);
    };
    walk(popup);
    if (!ball) return false;
    ball->onBtnSelect(nullptr);
    s.run(2);
    auto* confirm = s.newest<DlgCommonMsgBox>();
    if (!confirm) return false;
    confirm->onBtnOk(nullptr);
    s.dropRequests();
    ServerRequest::Inst()->dispatchResponse(GF::PT::gachaCreature, true, 1,
                                            creature_testing::drawAnswer(creature, 2));
    return true;
}

bool showCreatureStrip(Stage& s) {
    auto* popup = s.openPopup<PopupCreatureShop>(L::creature_shop::file, 20);
    if (!popup || !drawCreature(s, popup, 2, "creature_15")) return false;
    s.runCoarse(64, 0.1f);
    s.run(1);
    return popup->getPanel() && popup->getPanel()->isSelecting();
}

std::function<bool(Stage&)> showGradeCard(int boxIndex, const char* creature) {
    return [=](Stage& s) {
        auto* popup = s.openPopup<PopupCreatureShop>(L::creature_shop::file, 20);
        if (!popup || !drawCreature(s, popup, boxIndex, creature)) return false;
        s.runCoarse(80, 0.1f);
        s.run(30);
        return s.newest<CreaureShopGachaCard>() != nullptr;
    };
}

bool showCreatureInstall(Stage& s) {
    auto* popup = s.openPopup<PopupCreatureInstall>(L::creature_install::file, 20);
    if (!popup) return false;
    popup->equipCreature(1, "creature_10");
    s.run(80);
    return true;
}

bool showCreatureDetail(Stage& s) {
    auto* popup = s.openPopup<PopupCreatureInstall>(L::creature_install::file, 20);
    if (!popup || !popup->previewCreature("creature_01")) return false;
    s.run(20);
    return true;
}

// The store describes a product as a player's store would: in dollars, or in won on a Korean device (at
// the store's usual price points for the game data's dollar prices).
void storeDescribes(const Stage& s, const std::string& storeId, const std::string& dollars) {
    static const std::map<std::string, const char*> kWon = {{"$0.99", "1200"},   {"$2.99", "3900"},
                                                            {"$4.99", "6500"},   {"$9.99", "12000"},
                                                            {"$19.99", "25000"}, {"$49.99", "65000"}};
    const auto won = kWon.find(dollars);
    std::string reported = dollars.size() > 1 ? dollars.substr(1) + " USD" : "";
    if (s.language() == "ko" && won != kWon.end()) reported = std::string(won->second) + " KRW";
    KwGameIAP::sharedInstance()->onProductInfoResult(storeId.c_str(), reported.c_str(), "");
}

bool showJewelShop(Stage& s) {
    auto* shop = s.openPopup<PopupJewelShop>(L::jewel_shop::file, 1);
    if (!shop) return false;
    for (const auto& item : shop->getItems()) storeDescribes(s, item.storeId, item.priceText);
    s.run(19);
    return true;
}
bool showGoldShop(Stage& s) {
    return s.openPopup<DlgMessageBox>(L::gold_shop::file, 20) != nullptr;
}
bool showCookieShop(Stage& s) {
    return s.openPopup<DlgMessageBox>(L::cookie_shop::file, 20) != nullptr;
}

// Lists, social, options and notices --------------------------------------------------------------------

bool showMonsterList(Stage& s) {
    return s.openPopup<DlgMessageBox>(L::monster_list::file, 20) != nullptr;
}
bool showTodayMission(Stage& s) {
    return s.openPopup<DlgMessageBox>(L::today_mission::file) != nullptr;
}
bool showBestScore(Stage& s) {
    return s.openPopup<DlgMessageBox>(L::best_score::file) != nullptr;
}
// Replays written into a data folder of their own: two games, one of them saved, and one of other game data.
bool showReplayList(Stage& s) {
    eng::FileUtils& files = eng::FileUtils::instance();
    const std::string before = files.writablePath();
    const std::string dir = testing::TempDir() + "atlas_replays_" + s.language();
    std::filesystem::remove_all(dir);
    files.setWritablePath(dir);
    for (int i = 0; i < 3; ++i) {
        protocol::GameReplay replay;
        replay.gameDataVersion =
            i == 0 ? "0123456789abcdef" : Singleton<DataManager>::instance()->gameDataVersion();
        replay.frames = 6000 + 600 * i;
        replay.hashes.assign(replay.frames / protocol::kReplayHashEvery, 0);
        replay.ended = true;
        replay.figures.floor = 7 + 5 * i;
        replay.figures.score = 184200 + 95130 * i;
        std::string bytes;
        protocol::writeGameReplay(replay, &bytes);
        GameReplayStore::keep(bytes);
        if (i == 1) GameReplayStore::saveNewest();
    }
    const bool shown = s.openPopup<PopupReplayList>(L::replay_list::file) != nullptr;
    files.setWritablePath(before);
    return shown;
}

// A game of a few shots shown again in the viewer, held still on a frame of the middle.
bool showReplayViewer(Stage& s) {
    gamelayer* layer = s.enterGame();
    if (!layer) return false;
    s.run(100);
    playShots(s, layer);
    std::string bytes;
    if (!protocol::writeGameReplay(layer->replayRecorder().replay(), &bytes)) return false;
    if (eng::Node* played = layer->getParent()) played->removeFromParent();
    std::string why;
    eng::Scene* viewer = ReplayViewer::createScene(bytes, &why);
    if (!viewer) return false;
    s.scene()->addChild(viewer);
    s.run(200);
    if (ReplayViewer* v = ReplayViewer::current()) v->setPaused(true);
    s.run(2);
    return ReplayViewer::current() != nullptr;
}

bool showMissionClear(Stage& s) {
    return s.openPopup<DlgMessageBox>(L::mission_clear::file) != nullptr;
}

bool showInbox(Stage& s) {
    social_fixture::PendingGifts gifts({social_fixture::gift("g1", "f_ari", "Ari Kim", 1699990000),
                                        social_fixture::gift("g2", "f_ben", "Ben Park", 1699995000),
                                        social_fixture::gift("g3", "f_cleo", "Cleo Lee", 1699980000)});
    GlobalVars::GuestMode = false;
    social_fixture::serverParams(1700000000);
    return s.openPopup<DlgMessageBox>(L::message_inbox::file) != nullptr;
}

bool showInvite(Stage& s) {
    GlobalVars::GuestMode = false;
    social_fixture::serverParams(1700000000);
    social_fixture::friends(6);
    MyUserInfo::Inst()->getInviteFriend()["n_0"] = InviteInfo{"n_0", 1699999000};
    for (int i = 0; i < 6; ++i)
        MyUserInfo::Inst()->getInviteFriend()["old_" + std::to_string(i)] = InviteInfo{"x", 1};
    MyUserInfo::Inst()->getInvitePresent()["invite_01"] = InvitePresent{"invite_01", true};
    return s.openPopup<DlgMessageBox>(L::invite::file) != nullptr;
}

bool showGreetingEditor(Stage& s) {
    return s.openPopup<DlgMessageBox>(L::game_message::file) != nullptr;
}

bool showOptions(Stage& s) {
    MyUserInfo::Inst()->userId = "100000000000001";
    return s.openPopup<PopupOption>(L::option::file) != nullptr;
}

bool showLanguageList(Stage& s) {
    auto* option = s.openPopup<PopupOption>(L::option::file);
    if (!option) return false;
    option->onBtnLang(nullptr);
    s.run(20);
    return option->getLangList() != nullptr;
}

bool showProfile(Stage& s) {
    GlobalVars::GuestMode = false;
    social_fixture::serverParams(1700000000);
    social_fixture::friends(0);
    auto* profile = s.openPopup<PopupProfile>(L::profile::file);
    if (!profile) return false;
    profile->setUserId("f_ari");
    s.run(10);
    return true;
}

std::function<bool(Stage&)> showEvent(const char* file, const char* event, bool rewardMode) {
    return [=](Stage& s) {
        DlgMessageBox* box = DlgMessageBox::openOver(s.screen(), file);
        auto* popup = dynamic_cast<PopupInGameEvent*>(box);
        if (!popup) return false;
        popup->setInGameEventInfo(event, rewardMode);
        for (const auto& [uid, item] : popup->getSaleTable())
            storeDescribes(s, item.storeId, item.storePrice);
        s.run(30);
        return true;
    };
}

std::function<bool(Stage&)> showNotice(const char* file, int textTag, const char* textKey) {
    return [=](Stage& s) {
        DlgMessageBox* box = DlgMessageBox::openOver(s.screen(), file);
        if (!box) return false;
        node_content::setChildText(box, textTag, StringTable::String(textKey));
        s.run(30);
        return true;
    };
}

std::function<bool(Stage&)> showMessageBox(const char* textKey, int boxType) {
    return [=](Stage& s) {
        s.screen();
        if (!DlgCommonMsgBox::createDialog(nullptr, 0, StringTable::String(textKey), boxType)) return false;
        s.run(30);
        return true;
    };
}

}  // namespace

const std::vector<AtlasScreen>& atlasScreens() {
    namespace E = layout_contract::in_game_event;
    namespace N = layout_contract::lobby_notices;
    static const std::vector<AtlasScreen> screens = {
        {"title", showTitle},
        {"terms", showTerms},
        {"tutorial_pages", showTutorialPages},
        {"lobby_guest", showLobbyGuest},
        {"lobby_facebook", showLobbyFacebook},
        {"lobby_tutorial", showLobbyTutorial},
        {"ready", showReady},
        {"friend_popup", showFriendPopup},
        {"loading", showLoading},
        {"guided_game", showTutorialGame},
        {"game_countdown", showCountdown},
        {"game_play", showPlay},
        {"game_marks", showColourBlindMarks},
        {"game_fever", showFever},
        {"game_strike", showStrike},
        {"game_hurry_up", showHurryUp},
        {"game_time_over", showTimeOver},
        {"game_last_shot", showLastShot},
        {"game_pause", showPause},
        {"magic_time", showMagicTime},
        {"level_up", showLevelUp},
        {"result", showResult},
        {"result_practice", showPracticeResult},
        {"practice", showPractice},
        {"one_button_aim", showOneButtonAim},
        {"best_score", showBestScore},
        {"mission_clear", showMissionClear},
        {"replay_list", showReplayList},
        {"replay_viewer", showReplayViewer},
        {"roulette", showRoulette},
        {"roulette_spun", showRouletteSpun},
        {"upgrade_shop", showUpgradeShop},
        {"character_info", showCharacterInfo},
        {"creature_shop", showCreatureShop},
        {"creature_strip", showCreatureStrip},
        {"creature_odds", showCreatureOdds},
        {"creature_card_c", showGradeCard(0, "creature_02")},
        {"creature_card_b", showGradeCard(0, "creature_07")},
        {"creature_card_a", showGradeCard(2, "creature_11")},
        {"creature_card_s", showGradeCard(2, "creature_16")},
        {"creature_install", showCreatureInstall},
        {"creature_detail", showCreatureDetail},
        {"jewel_shop", showJewelShop},
        {"gold_shop", showGoldShop},
        {"cookie_shop", showCookieShop},
        {"monster_list", showMonsterList},
        {"today_mission", showTodayMission},
        {"inbox", showInbox},
        {"invitations", showInvite},
        {"greeting_editor", showGreetingEditor},
        {"options", showOptions},
        {"language_list", showLanguageList},
        {"profile", showProfile},
        {"event_free", showEvent(E::freeFile, "event_play_01", false)},
        {"event_discount", showEvent(E::discountFile, "event_sale_01", false)},
        {"event_reward", showEvent(E::rewardFile, "event_daily_01", true)},
        {"notice_ghost", showNotice(N::ghostFile, 9, "str_desc_ghost")},
        {"notice_facebook", showNotice(N::facebookFile, 201, "str_desc_facebook_login")},
        {"notice_gift", showNotice(N::reparationFile, 9, "str_today_gift")},
        {"message_ok", showMessageBox("str_result_send_fail", DlgCommonMsgBox::kOkOnly)},
        {"message_ok_cancel", showMessageBox("str_creatureshop_nogem", DlgCommonMsgBox::kOkCancel)},
        {"message_yes_no", showMessageBox("str_exit_game", DlgCommonMsgBox::kYesNo)},
    };
    return screens;
}

}  // namespace render_testing
