// The lobby's lists at the sizes a well-connected player reaches, each with the size as its argument so
// the figures show how the cost grows:
//   - entering the lobby with N friends who play on the board: the shipped lobby layout read (its
//     document already parsed, as on every entry after the first), the board ranked and its table built,
//     up to the end of the first frame;
//   - scrolling that board by one whole screen in one frame (every visible row is new);
//   - opening the inbox with N gifts waiting: kept, sorted and cut to the server's limit, the table built,
//     up to the end of the first frame.
// Each reports frame_share, the mean time of one step as a share of a 1/60 s frame. Targets: bench/README.md.
#include <benchmark/benchmark.h>

#include <json/value.h>

#include <chrono>
#include <string>
#include <vector>

#include "Classes/data/IncomingGameRequest.h"
#include "Classes/frame/DlgMessageBox.h"
#include "Classes/frame/GFTableView.h"
#include "Classes/frame/LayoutContracts.h"
#include "Classes/lobby/LobbyLeaderBoardItemDataSource.h"
#include "Classes/lobby/LobbyLeaderBoardItemTableViewCell.h"
#include "Classes/lobby/LobbyMainLayer.h"
#include "Classes/lobby/MsgBoxItemDataSource.h"
#include "Classes/lobby/PopupMessageBox.h"
#include "Classes/server/FBManager.h"
#include "LobbyBenchStage.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kFrameSeconds = 1.0 / 60.0;
constexpr double kServerClock = 1700000000;
constexpr int kWeek = 7 * 86400;

double since(Clock::time_point begin) { return std::chrono::duration<double>(Clock::now() - begin).count(); }

void reportFrameShare(benchmark::State& state, double seconds, size_t steps) {
    if (steps > 0) state.counters["frame_share"] = seconds / static_cast<double>(steps) / kFrameSeconds;
}

/// The player and `count` friends who play, in no order of score (so the ranking has work to do), with
/// the characters, messages and creatures spread over them.
void fillBoard(int count) {
    MyUserInfo* me = MyUserInfo::Inst();
    me->userId = "me";
    me->name = "Me";
    me->gameTutorialStep = 4;
    std::vector<FacebookFriend> list;
    list.reserve(static_cast<size_t>(count));
    Json::Value records(Json::objectValue);
    records["me"]["leaderBoard"]["topFloor"] = 5;
    records["me"]["leaderBoard"]["topScore"] = 40000;
    records["me"]["selectedChar"] = "char_01";
    static const char* const characters[] = {"char_01", "char_02", "char_03", "char_04"};
    for (int i = 0; i < count; ++i) {
        const std::string id = "f_" + std::to_string(i);
        list.push_back({id, "Friend " + std::to_string(i), "", true});
        // A fixed scramble of the scores: i * a large odd number, modulo a prime.
        const int score = static_cast<int>((static_cast<long long>(i) * 7919 + 13) % 400009);
        Json::Value& r = records[id];
        r["leaderBoard"]["topFloor"] = score / 10000;
        r["leaderBoard"]["topScore"] = score;
        r["selectedChar"] = characters[i % 4];
        r["gameMsg"] = i % 3 == 0 ? "Catch me!" : "";
        if (i % 2 == 0) r["creature"]["items"]["creature_0" + std::to_string(1 + i % 9)]["lev"] = 3;
    }
    InfoManager::Inst()->updateFriendListFromFB(&list);
    InfoManager::Inst()->updateFriendListFromServer(records);
}

LobbyMainLayer* enterLobby(bench_support::LobbyBenchStage& stage) {
    auto* lobby = dynamic_cast<LobbyMainLayer*>(
        RegisterNodeLoader::Inst()->loadNodeFromLayout(layout_contract::lobby::file));
    if (lobby) stage.screen->addChild(lobby);
    bench_support::LobbyBenchStage::step(1);
    return lobby;
}

/// Takes away everything the step opened on the screen (the lobby and the notices it opened) and the
/// requests it sent.
void clearScreen(bench_support::LobbyBenchStage& stage) {
    bench_support::LobbyBenchStage::dropRequests();
    WaitPanel::Inst()->showWaitScreen(false);
    stage.screen->removeAllChildren(true);
    bench_support::LobbyBenchStage::step(1);
    eng::AutoreleasePool::instance().drain();
}

void BM_LobbyEntryWithFriends(benchmark::State& state) {
    bench_support::LobbyBenchStage stage;
    if (!stage.ready) {
        state.SkipWithError("the shipped game data did not load");
        return;
    }
    GlobalVars::GuestMode = false;
    fillBoard(static_cast<int>(state.range(0)));
    double seconds = 0;
    size_t rows = 0;
    for (auto _ : state) {
        const auto begin = Clock::now();
        LobbyMainLayer* lobby = enterLobby(stage);
        seconds += since(begin);
        if (!lobby || !lobby->getDataSource()) {
            state.SkipWithError("the lobby did not build its board");
            break;
        }
        rows = lobby->getDataSource()->getUsers().size();
        clearScreen(stage);
    }
    reportFrameShare(state, seconds, static_cast<size_t>(state.iterations()));
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_LobbyEntryWithFriends)->Arg(500)->Arg(1000)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_LobbyBoardScrollOneScreen(benchmark::State& state) {
    bench_support::LobbyBenchStage stage;
    if (!stage.ready) {
        state.SkipWithError("the shipped game data did not load");
        return;
    }
    GlobalVars::GuestMode = false;
    fillBoard(static_cast<int>(state.range(0)));
    LobbyMainLayer* lobby = enterLobby(stage);
    GFTableView* table = lobby ? lobby->getTableView() : nullptr;
    if (!table) {
        state.SkipWithError("the lobby did not build its board");
        return;
    }
    bench_support::LobbyBenchStage::dropRequests();
    const float screen = table->getViewSize().height;
    const float lowest = table->minContainerOffset().y;
    const float highest = table->maxContainerOffset().y;
    // The board opens on its first row; a screen further down that row is gone and the rows of the
    // next screen are there, or the benchmark would time a scroll that shows nothing new.
    const unsigned rowsPerScreen = static_cast<unsigned>(screen / LobbyLeaderBoardItemTableViewCell::kHeight);
    const eng::Vec2 start = table->getContentOffset();
    table->setContentOffset(eng::Vec2(start.x, start.y + screen));
    bench_support::LobbyBenchStage::step(1);
    if (table->cellAtIndex(0) || !table->cellAtIndex(rowsPerScreen + 1)) {
        state.SkipWithError("scrolling a screen did not bring the next rows into view");
        return;
    }
    table->setContentOffset(start);
    bench_support::LobbyBenchStage::step(1);
    double seconds = 0;
    for (auto _ : state) {
        // Down the list a screen at a time, and back to its top after the last screen.
        eng::Vec2 offset = table->getContentOffset();
        offset.y = offset.y + screen > highest ? lowest : offset.y + screen;
        const auto begin = Clock::now();
        table->setContentOffset(offset);
        bench_support::LobbyBenchStage::step(1);
        seconds += since(begin);
        bench_support::LobbyBenchStage::dropRequests();
    }
    reportFrameShare(state, seconds, static_cast<size_t>(state.iterations()));
}
BENCHMARK(BM_LobbyBoardScrollOneScreen)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);

/// While alive, the inbox reads `count` cookie gifts sent over the last week as the pending requests.
class PendingGifts {
  public:
    explicit PendingGifts(int count) {
        for (int i = 0; i < count; ++i) {
            auto gift = eng::make<IncomingGameRequest>();
            gift->requestId = "g" + std::to_string(i);
            gift->senderId = "f_" + std::to_string(i % 5000);
            gift->senderName = "Friend " + std::to_string(i);
            gift->data = eng::Value::makeDictionary();
            gift->data.set("giftType", "cookie");
            // Spread over the kept week, out of order.
            const long long age = (static_cast<long long>(i) * 7919) % (kWeek - 60);
            gift->data.set("sentAt", std::to_string(static_cast<long long>(kServerClock) - age));
            gifts_.push_back(gift);
        }
        FBManager::Inst();  // installs its own links first
        saved_ = InfoManager::links();
        InfoManagerLinks links = saved_;
        links.pendingRequests = [this] { return gifts_; };
        links.guestMode = [] { return false; };
        InfoManager::setLinks(links);
    }
    ~PendingGifts() { InfoManager::setLinks(saved_); }

  private:
    std::vector<eng::RefPtr<IncomingGameRequest>> gifts_;
    InfoManagerLinks saved_;
};

void BM_InboxOpenWithGifts(benchmark::State& state) {
    bench_support::LobbyBenchStage stage;
    if (!stage.ready) {
        state.SkipWithError("the shipped game data did not load");
        return;
    }
    GlobalVars::GuestMode = false;
    GameInfo& info = InfoManager::Inst()->getGameInfo();
    info.serverClock = kServerClock;
    info.messageExpireDay = kWeek;
    info.messageLimit = 50;
    PendingGifts gifts(static_cast<int>(state.range(0)));
    double seconds = 0;
    size_t rows = 0;
    for (auto _ : state) {
        const auto begin = Clock::now();
        auto* inbox = dynamic_cast<PopupMessageBox*>(
            DlgMessageBox::createDialog(stage.screen, layout_contract::message_inbox::file, false));
        bench_support::LobbyBenchStage::step(1);
        seconds += since(begin);
        if (!inbox || !inbox->getDataSource()) {
            state.SkipWithError("the inbox did not open");
            break;
        }
        rows = inbox->getDataSource()->requests().size();
        clearScreen(stage);
    }
    reportFrameShare(state, seconds, static_cast<size_t>(state.iterations()));
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_InboxOpenWithGifts)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
