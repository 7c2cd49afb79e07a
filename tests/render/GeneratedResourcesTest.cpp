// The generated resources as the game will use them: every sheet artgen wrote parses through the sprite-frame
// cache and holds every frame its index names, on a real texture; the names the game code asks for are all
// there; bitmap fonts carry their characters; every sound resolves and the music loops without a jump.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Classes/data/GameLanguage.h"
#include "Classes/frame/GameApplication.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Json.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/LabelBMFont.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/Texture2D.h"
#include "tests/render/RenderTestSupport.h"

using namespace render_testing;

namespace {

// Checks the built resources from two sides: against the index written along with them, and
// against lists of names kept here. The fixture points the search path at the generated folder and
// parses the index into index_, which the tests read for sheets, fonts and sounds. Sheet tests
// load through the shared sprite-frame cache, either one sheet at a time to count its frames or
// all together to look names up. The sound test reads raw samples and judges the loop point by
// statistics.
std::string sprintfName(const char* pattern, int n) {
    // snprintf cuts off and terminates a result longer than 127 characters, so a name beyond that
    // would be looked up in shortened form.
    char buf[128];
    std::snprintf(buf, sizeof buf, pattern, n);
    return buf;
}

// Frame names the game code uses literally or through a number or grade format.
std::vector<std::string> framesTheGameUses() {
    std::vector<std::string> names = {"button_dial_01.png",
                                      "button_dial_02.png",
                                      "button_dial_03.png",
                                      "button_cancel_kr.png",
                                      "button_cancel_en.png",
                                      "feverline.png",
                                      "monster_bonus.png",
                                      "monster_00f.png",
                                      "creature_ball_15.png",
                                      "creature_jewel.png",
                                      "creature_gold.png",
                                      "creature_ghost.png",
                                      "gold.png",
                                      "soul.png",
                                      "icon_jewel.png",
                                      "creature_b_install2.png",
                                      "creature_b_install3.png",
                                      "lobby_button_arrow.png",
                                      "lobby_button_arrow2.png",
                                      "friendship_q.png",
                                      "monster_type_no.png",
                                      "monster_type_fire.png",
                                      "monster_type_water.png",
                                      "monster_type_ground.png",
                                      "bubble_yellow.png",
                                      "bubble_blue.png",
                                      "bubble_red.png"};
    for (const char* grade : {"S", "A", "B", "C"}) {
        names.push_back(std::string("mtype_") + grade + ".png");
        names.push_back(std::string("mtype_") + grade + "s.png");
        names.push_back(std::string("creature_it_") + grade + ".png");
    }
    for (int i = 1; i <= 4; ++i) names.push_back(sprintfName("monster_bstage_%df.png", i));
    for (int i = 1; i <= 61; ++i) names.push_back(sprintfName("monster_%df.png", i));
    for (int i = 1; i <= 9; ++i) names.push_back(sprintfName("icon_more_%d.png", i));
    for (int i = 0; i <= 3; ++i) names.push_back(sprintfName("lobby_ranking_%d.png", i));
    for (int i = 1; i <= 6; ++i) {
        names.push_back(sprintfName("goldshop_gold_%d.png", i));
        names.push_back(sprintfName("jewelshop_jewel_%d.png", i));
    }
    for (int i = 1; i <= 60; ++i) names.push_back(sprintfName("mon_%02d_B.png", i));
    return names;
}

const char* const kSheetsTheGameLoads[] = {
    "char/mon_BC_01_all_default.plist",          "char/mon_BC_02_all_default.plist",
    "char/mon_BC_special_all_default.plist",     "char/mon_attack_01_all_default.plist",
    "char/mon_attack_02_all_default.plist",      "char/mon_attack_03_all_default.plist",
    "char/mon_attack_special_all_default.plist", "char/monster_CB_default.plist",
};

const char* const kSoundsTheGamePlays[] = {
    "sound/7_do_02.mp3",         "sound/8_le_02.mp3",          "sound/9_mi_02.mp3",
    "sound/10_fa_02.mp3",        "sound/11_sol_02.mp3",        "sound/12_la_02.mp3",
    "sound/13_si_02.mp3",        "sound/14_do1_02.mp3",        "sound/17_shot_04.mp3",
    "sound/18_cookie_01.mp3",    "sound/20_creature_01.mp3",   "sound/23_pop up_03.mp3",
    "sound/24_countdown_02.mp3", "sound/25_choose_03.mp3",     "sound/26_rare choose_03.mp3",
    "sound/2_fever_01.mp3",      "sound/3_start_01.mp3",       "sound/4_rullet_01.mp3",
    "sound/5_page_02.mp3",       "sound/fever_ball3.mp3",      "sound/lastshot.mp3",
    "sound/timeover.mp3",        "sound/creature_select1.mp3", "sound/bgm/lobby_bgm.mp3",
    "sound/bgm/1_main_01.mp3",   "sound/bgm/2_fever_01.mp3",   "sound/bgm/3_bonus_01.mp3",
    "sound/bgm/4_clear_01.mp3",  "sound/ef_land.mp3",          "sound/ef_bounce.mp3",
    "sound/ef_coin.mp3",         "sound/ef_button.mp3",        "sound/ef_fanfare.mp3",
    "sound/ef_fever_01.mp3",     "sound/ef_fever_02.mp3",      "sound/ef_fever_03.mp3",
    "sound/ef_fever_04.mp3",     "sound/ef_fever_05.mp3",      "sound/ef_fever_06.mp3",
    "sound/ef_fever_07.mp3",     "sound/ef_fever_08.mp3",
};

class GeneratedResources : public HeadlessStage {
  protected:
    void SetUp() override {
        HeadlessStage::SetUp();
        savedPaths_ = eng::FileUtils::instance().searchPaths();
        eng::FileUtils::instance().setSearchPaths({BC_RESOURCES_DIR});
        // Read by its full path, so this step does not depend on the search paths. A missing or
        // broken index fails the fatal assertion in SetUp, and the test body then does not run.
        std::string text = eng::FileUtils::readFile(std::string(BC_RESOURCES_DIR) + "/artgen_index.json");
        ASSERT_TRUE(eng::parseJson(text, index_)) << "no artgen_index.json: build the target `resources`";
    }
    void TearDown() override {
        // Cached font data is dropped before the base stage is torn down, so that it does not
        // outlive the stage.
        eng::LabelBMFont::purgeCachedData();
        HeadlessStage::TearDown();
        eng::FileUtils::instance().setSearchPaths(savedPaths_);
    }

    // A plist the index does not know yields an empty list, because a const lookup of a missing
    // key in JsonCpp gives a null value, and iterating that visits nothing.
    std::vector<std::string> frameNames(const std::string& plist) const {
        std::vector<std::string> names;
        for (const Json::Value& v : index_["sheets"][plist]) names.push_back(v.asString());
        return names;
    }
    // Adds the sheets to one cache without clearing it between them, so a later lookup finds a
    // frame whichever sheet holds it. It returns void because the fatal assertion needs that, and
    // it stops at the first sheet that fails.
    void loadEverySheet() {
        for (const std::string& plist : index_["sheets"].getMemberNames())
            ASSERT_TRUE(eng::SpriteFrameCache::instance().addSpriteFramesWithFile(plist)) << plist;
    }

    Json::Value index_;
    std::vector<std::string> savedPaths_;
};

TEST_F(GeneratedResources, EverySheetParsesAndHoldsItsFramesOnItsTexture) {
    eng::SpriteFrameCache& cache = eng::SpriteFrameCache::instance();
    // Guards against a nearly empty index, with which the loop below would pass after checking
    // almost nothing.
    ASSERT_GE(index_["sheets"].size(), 20u);
    for (const std::string& plist : index_["sheets"].getMemberNames()) {
        // Emptied for each sheet, so the count below covers this sheet alone and a frame from an
        // earlier sheet cannot stand in for a missing one.
        cache.removeSpriteFrames();
        ASSERT_TRUE(cache.addSpriteFramesWithFile(plist)) << plist;
        std::vector<std::string> names = frameNames(plist);
        ASSERT_FALSE(names.empty()) << plist;
        // Together with the lookups below this works in both directions: the lookups catch frames
        // that are missing, the count catches extra ones. A name listed twice in the index would
        // also break the equality.
        EXPECT_EQ(cache.frameCount(), names.size()) << plist << " holds frames its index does not name";
        for (const std::string& name : names) {
            eng::SpriteFrame* frame = cache.findSpriteFrame(name);
            ASSERT_NE(frame, nullptr) << name << " missing from " << plist;
            eng::Texture2D* texture = frame->getTexture();
            ASSERT_NE(texture, nullptr) << name;
            ASSERT_FALSE(texture->isPlaceholder()) << plist << ": its texture did not load";
            const eng::Rect& r = frame->getRect();
            // The far edges may touch the texture border: a frame 64 wide at x 448 on a texture
            // 512 wide ends at 512 and passes.
            EXPECT_TRUE(r.size.width > 0 && r.size.height > 0 && r.minX() >= 0 && r.minY() >= 0 &&
                        r.maxX() <= texture->pixelsWide() && r.maxY() <= texture->pixelsHigh())
                << name << " lies outside its texture";
        }
    }
}

TEST_F(GeneratedResources, TheNamesTheGameAsksForExist) {
    for (const char* plist : kSheetsTheGameLoads)
        EXPECT_TRUE(index_["sheets"].isMember(plist)) << "no sheet " << plist;
    for (const std::string& code : game_language::knownCodes())
        for (const std::string& plist : GameApplication::localizedSheets(code))
            EXPECT_TRUE(index_["sheets"].isMember(plist)) << "no sheet " << plist;
    loadEverySheet();
    for (const std::string& name : framesTheGameUses())
        EXPECT_NE(eng::SpriteFrameCache::instance().findSpriteFrame(name), nullptr) << "no frame " << name;
    eng::FileUtils& files = eng::FileUtils::instance();
    for (const char* file : {"common/transparent.png", "font/NanumGothicBold.ttf",
                             game_language::kCollectionFont, "ccbResources/font/sss .fnt"})
        EXPECT_TRUE(files.isFileExist(file)) << "no file " << file;
}

// A language's sheet only replaces pictures: each of its frames has a default-language frame of that name
// (in its "resen/" twin, which holds the same text frames, or in a default sheet such as the common one),
// and it replaces every frame of that twin, so no English word is left among the language's pictures.
TEST_F(GeneratedResources, LanguageSheetsReplaceOnlyFramesTheDefaultLanguageHas) {
    std::set<std::string> languageSheets;
    for (const std::string& code : game_language::knownCodes())
        for (const std::string& plist : GameApplication::localizedSheets(code)) languageSheets.insert(plist);
    ASSERT_EQ(languageSheets.size(), 6 * (game_language::knownCodes().size() - 1));
    std::set<std::string> defaults;
    for (const std::string& plist : index_["sheets"].getMemberNames())
        if (!languageSheets.count(plist))
            for (const std::string& name : frameNames(plist)) defaults.insert(name);
    for (const std::string& plist : languageSheets) {
        SCOPED_TRACE(plist);
        std::string fallback = "resen/" + plist.substr(plist.find('/') + 1);
        ASSERT_TRUE(index_["sheets"].isMember(fallback)) << "no default-language twin";
        std::vector<std::string> own = frameNames(plist);
        for (const std::string& name : frameNames(fallback))
            EXPECT_NE(std::find(own.begin(), own.end(), name), own.end()) << "lacks " << name;
        for (const std::string& name : own) EXPECT_TRUE(defaults.count(name)) << name;
        // A word drawn across the field ("LAST SHOT!") stays inside the 640-point screen in every language.
        eng::SpriteFrameCache& cache = eng::SpriteFrameCache::instance();
        cache.removeSpriteFrames();
        ASSERT_TRUE(cache.addSpriteFramesWithFile(plist));
        for (const std::string& name : own)
            if (eng::SpriteFrame* frame = cache.findSpriteFrame(name))
                EXPECT_LE(frame->getRect().size.width, 600.0f) << name;
    }
}

TEST_F(GeneratedResources, BitmapFontsCarryEveryListedCharacter) {
    ASSERT_GE(index_["fonts"].size(), 1u);
    for (const Json::Value& font : index_["fonts"]) {
        std::string chars = font["chars"].asString();
        eng::LabelBMFont* label = eng::LabelBMFont::create(chars, font["fnt"].asString());
        ASSERT_TRUE(label->hasFont()) << font["fnt"].asString();
        // Spaces are left out of the expected count, so "AB 1" expects 3 glyphs. The count is in
        // bytes, so it equals the number of characters only while the list holds single-byte ones.
        size_t visible = std::count_if(chars.begin(), chars.end(), [](char c) { return c != ' '; });
        EXPECT_EQ(label->glyphCount(), visible) << font["fnt"].asString();
        EXPECT_GT(label->getContentSize().width, 0) << font["fnt"].asString();
    }
}

// Samples of a generated 16-bit mono WAV.
std::vector<int16_t> loadWav(const std::string& path, SDL_AudioSpec& spec) {
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    std::vector<int16_t> samples;
    // A failed load returns no samples; the caller's size check turns that into a failure and
    // prints the SDL error.
    if (!SDL_LoadWAV(path.c_str(), &spec, &buffer, &length)) return samples;
    // The length is in bytes and a sample takes two, so 88200 bytes become 44100 samples. They are
    // copied, which allows the SDL buffer to be freed right after.
    samples.assign(reinterpret_cast<int16_t*>(buffer), reinterpret_cast<int16_t*>(buffer) + length / 2);
    SDL_FreeWAV(buffer);
    return samples;
}

TEST_F(GeneratedResources, EverySoundResolvesDiffersFromTheOthersAndMusicLoopsWithoutAJump) {
    std::map<std::vector<int16_t>, std::string> heard;  // every sound's samples, by the first name
    std::set<std::string> generated;
    for (const Json::Value& sound : index_["sounds"]) generated.insert(sound["name"].asString());
    for (const char* name : kSoundsTheGamePlays) EXPECT_TRUE(generated.count(name)) << "no sound " << name;

    for (const Json::Value& sound : index_["sounds"]) {
        const std::string name = sound["name"].asString();
        std::string file = eng::resolveSoundFile(name);
        ASSERT_FALSE(file.empty()) << name << " does not resolve";
        std::string full = eng::FileUtils::instance().fullPathForFilename(file);
        if (!full.empty()) file = full;
        SDL_AudioSpec spec{};
        std::vector<int16_t> s = loadWav(file, spec);
        ASSERT_GT(s.size(), 1000u) << name << ": " << SDL_GetError();
        EXPECT_EQ(spec.channels, 1) << name;
        EXPECT_EQ(spec.freq, 44100) << name;
        const auto same = heard.emplace(s, name);
        EXPECT_TRUE(same.second) << name << " is the same sound as " << same.first->second;
        if (name == "sound/bgm/1_main_01.mp3")
            EXPECT_GE(static_cast<double>(s.size()) / spec.freq, 60.0)
                << "the main music repeats within a game";
        if (!sound["loop"].asBool()) continue;
        // The step across the loop point must look like any other step of the track.
        std::vector<int> steps;
        for (size_t i = 1; i < s.size(); ++i) steps.push_back(std::abs(s[i] - s[i - 1]));
        std::nth_element(steps.begin(), steps.begin() + steps.size() * 999 / 1000, steps.end());
        int typical = steps[steps.size() * 999 / 1000];
        int seam = std::abs(s.front() - s.back());
        EXPECT_LE(seam, typical) << name << " clicks where it loops";
        EXPECT_GT(static_cast<double>(s.size()) / spec.freq, 4.0) << name << " is too short to loop";
    }
}

}  // namespace
