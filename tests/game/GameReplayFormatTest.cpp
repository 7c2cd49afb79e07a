// The replay's bytes: what the writer writes the reader reads back exactly, and every kind of bad
// replay is refused with a reason (never a crash); the data folder keeps the newest replays only.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "Classes/game/GameReplayStore.h"
#include "engine/io/FileUtils.h"
#include "protocol/Base64.h"
#include "protocol/Envelope.h"
#include "protocol/GameReplay.h"
#include "protocol/ZlibBuffer.h"
#include "tests/support/TestSupport.h"

namespace {

using protocol::GameReplay;
using protocol::ReplayInput;

GameReplay sampleReplay() {
    GameReplay r;
    r.seed = 4000000001u;
    r.nonce = "5f0e9c2a7b3d41e6a8c09b1d2e3f4a5b";
    r.gameDataVersion = "00112233445566ff";
    r.loadout.tutorialStep = 4;
    r.loadout.character = "char_02";
    r.loadout.fruitLevel = 3;
    r.loadout.exp = 1200;
    r.loadout.topScore = 99999;
    r.loadout.creatures = {{"creature_01", 2, 40}};
    r.loadout.items = {"Item_Uid01"};
    r.frames = 130;
    r.hashes = {7, 4294967295u};
    r.events = {{10, ReplayInput::TouchBegan, 120.25f, 700.125f, 0, {}},
                {10, ReplayInput::TouchEnded, 0.1f, 959.9f, 0, {}},
                {40, ReplayInput::Pause, 0, 0, 0, {}},
                {40, ReplayInput::Resume, 0, 0, 0, {}},
                {90, ReplayInput::FriendCreature, 0, 0, 0, {"creature_07", 5, 0}},
                {129, ReplayInput::MagicTime, 0, 0, 1, {}}};
    r.ended = true;
    r.figures = {5000, 250, 300, 42, 3, 1};
    return r;
}

/// An input row [frames since the last input, kind].
Json::Value inputRow(int frames, ReplayInput kind) {
    Json::Value row(Json::arrayValue);
    row.append(frames);
    row.append(static_cast<int>(kind));
    return row;
}

std::string deflated(const std::string& text) {
    std::string out(text.size() + 64, '\0');
    size_t n = out.size();
    EXPECT_EQ(protocol::ezcompress(reinterpret_cast<unsigned char*>(&out[0]), &n,
                                   reinterpret_cast<const unsigned char*>(text.data()), text.size()),
              0);
    out.resize(n);
    return out;
}

std::string bytesOf(const Json::Value& root) {
    protocol::CompactJsonWriter writer;
    return deflated(writer.write(root));
}

TEST(GameReplayFormat, WhatIsWrittenReadsBackExactly) {
    const GameReplay r = sampleReplay();
    std::string bytes;
    ASSERT_TRUE(protocol::writeGameReplay(r, &bytes));
    GameReplay back;
    std::string why;
    ASSERT_TRUE(protocol::readGameReplay(bytes, &back, &why)) << why;
    EXPECT_EQ(back.seed, r.seed);
    EXPECT_EQ(back.nonce, r.nonce);
    EXPECT_EQ(back.gameDataVersion, r.gameDataVersion);
    EXPECT_EQ(back.loadout.creatures, r.loadout.creatures);
    EXPECT_EQ(back.loadout.items, r.loadout.items);
    EXPECT_EQ(back.hashes, r.hashes);
    EXPECT_EQ(back.figures, r.figures);
    ASSERT_EQ(back.events.size(), r.events.size());
    for (size_t i = 0; i < r.events.size(); ++i) {
        EXPECT_EQ(back.events[i].frame, r.events[i].frame);
        EXPECT_EQ(back.events[i].kind, r.events[i].kind);
        EXPECT_EQ(back.events[i].x, r.events[i].x) << "touches keep every bit";
        EXPECT_EQ(back.events[i].y, r.events[i].y);
        EXPECT_EQ(back.events[i].arg, r.events[i].arg);
        EXPECT_EQ(back.events[i].creature, r.events[i].creature);
    }
}

TEST(GameReplayFormat, EveryKindOfBadReplayIsRefusedWithAReason) {
    std::string good;
    ASSERT_TRUE(protocol::writeGameReplay(sampleReplay(), &good));
    const Json::Value sample = protocol::gameReplayToJson(sampleReplay());
    auto edited = [&](const std::function<void(Json::Value&)>& edit) {
        Json::Value root = sample;
        edit(root);
        return bytesOf(root);
    };
    protocol::ReplayLimits small;
    small.maxCompressedBytes = 64;
    protocol::ReplayLimits fewEvents;
    fewEvents.maxEvents = 3;
    // A few hundred bytes that inflate to a list of a quarter million empty lists.
    std::string flood = "{\"format\":1,\"events\":[";
    for (int i = 0; i < 250000; ++i) flood += "[],";
    flood += "[]]}";
    struct Case {
        const char* name;
        std::string bytes;
        protocol::ReplayLimits limits;
        const char* reason;  // a part of the reason given
    };
    const Case cases[] = {
        {"empty", "", {}, "empty"},
        {"truncated", good.substr(0, good.size() / 2), {}, "truncated"},
        {"not zlib", "this is no replay", {}, "corrupt"},
        {"too large", good, small, "too large"},
        {"not JSON", deflated("{\"format\": 1,"), {}, "not JSON"},
        {"an older game's format", edited([](Json::Value& r) { r["format"] = 1; }), {}, "older game (format 1)"},
        {"a newer format", edited([](Json::Value& r) { r["format"] = 3; }), {}, "newer"},
        {"seed not a number", edited([](Json::Value& r) { r["seed"] = "1"; }), {}, "seed"},
        {"longer than any game",
         edited([](Json::Value& r) { r["frames"] = 60 * 60 * 11; }),
         {},
         "frame count"},
        {"hashes that do not fit", edited([](Json::Value& r) { r["hashes"].append(1); }), {}, "hashes"},
        {"an input after the end", edited([](Json::Value& r) { r["events"][0][0] = 500; }), {}, "frame"},
        {"an input back in time", edited([](Json::Value& r) { r["events"][1][0] = -1; }), {}, "frame"},
        {"an unknown kind", edited([](Json::Value& r) { r["events"][0][1] = 99; }), {}, "kind"},
        {"a touch without a place",
         edited([](Json::Value& r) { r["events"][0].resize(2); }),
         {},
         "touch is not"},
        {"a touch far off any screen",
         edited([](Json::Value& r) { r["events"][0][2] = 1e9; }),
         {},
         "outside any screen"},
        {"an answer that is not 0 or 1", edited([](Json::Value& r) { r["events"][5][2] = 7; }), {}, "answer"},
        {"a creature of negative level",
         edited([](Json::Value& r) { r["loadout"]["creatures"][0][1] = -2; }),
         {},
         "creature level"},
        {"a loadout without items",
         edited([](Json::Value& r) { r["loadout"].removeMember("items"); }),
         {},
         "items"},
        {"many inputs in one frame",
         edited([](Json::Value& r) {
             for (int i = 0; i < 30; ++i) r["events"].append(inputRow(0, ReplayInput::Pause));
         }),
         {},
         "one frame"},
        {"inputs at an impossible rate",
         edited([](Json::Value& r) {
             r["frames"] = 6000;
             r["hashes"] = Json::Value(Json::arrayValue);
             for (int i = 0; i < 100; ++i) r["hashes"].append(0);
             for (int i = 0; i < 1100; ++i)
                 r["events"].append(inputRow(i % 20 == 0 ? 1 : 0, ReplayInput::Pause));
         }),
         {},
         "impossible rate"},
        {"a member this build does not know",
         edited([](Json::Value& r) { r["credit"] = 1; }),
         {},
         "not know"},
        {"a loadout member this build does not know",
         edited([](Json::Value& r) { r["loadout"]["gold"] = 100; }),
         {},
         "not know"},
        {"a nonce that is not a short text", edited([](Json::Value& r) { r["nonce"] = 7; }), {}, "nonce"},
        {"more inputs than any game sends", good, fewEvents, "any game"},
        {"a flood of values", deflated(flood), {}, "too many values"},
        {"figures below zero", edited([](Json::Value& r) { r["figures"]["gold"] = -1; }), {}, "gold"},
    };
    for (const Case& c : cases) {
        GameReplay out;
        std::string why;
        EXPECT_FALSE(protocol::readGameReplay(c.bytes, &out, &why, c.limits)) << c.name;
        EXPECT_FALSE(why.empty()) << c.name;
        EXPECT_NE(why.find(c.reason), std::string::npos) << c.name << ": " << why;
    }
}

TEST(GameReplayFormat, Base64RoundTripsEveryByteAndRefusesForeignText) {
    std::string all;
    for (int i = 0; i < 256; ++i) all += static_cast<char>(i);
    for (const std::string& bytes : {std::string(), std::string("a"), std::string("ab"), all}) {
        std::string back;
        ASSERT_TRUE(protocol::base64Decode(protocol::base64Encode(bytes), &back));
        EXPECT_EQ(back, bytes);
    }
    EXPECT_EQ(protocol::base64Encode("foobar"), "Zm9vYmFy");
    std::string out;
    for (const char* bad : {"Zm9", "Zm9v!mFy", "Z===", "Zm=vYmFy", "Zg==Zg=="})
        EXPECT_FALSE(protocol::base64Decode(bad, &out)) << bad;
}

TEST(GameReplayStoreTest, TheDataFolderKeepsTheNewestTwentyAndASavedOneStays) {
    testing_support::TempDir dir;
    eng::FileUtils& files = eng::FileUtils::instance();
    const std::string previous = files.writablePath();
    ASSERT_TRUE(files.setWritablePath(dir.path()));
    std::string last;
    for (int i = 1; i <= GameReplayStore::kKeepCount + 5; ++i)
        last = GameReplayStore::keep("replay " + std::to_string(i));
    EXPECT_EQ(GameReplayStore::newest(), last);
    EXPECT_EQ(testing_support::readFile(last), "replay 25");
    int kept = 0;
    for (const auto& entry : std::filesystem::directory_iterator(GameReplayStore::folder()))
        kept += entry.is_regular_file() ? 1 : 0;
    EXPECT_EQ(kept, GameReplayStore::kKeepCount);
    const std::string saved = GameReplayStore::saveNewest();
    ASSERT_FALSE(saved.empty());
    for (int i = 0; i < GameReplayStore::kKeepCount; ++i) GameReplayStore::keep("later");
    EXPECT_EQ(testing_support::readFile(saved), "replay 25") << "saved replays are never pruned";
    files.setWritablePath(previous);
}

}  // namespace
