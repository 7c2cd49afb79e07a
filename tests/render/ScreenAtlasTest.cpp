// The screen atlas: every screen and popup of the game drawn headless in each of the game's languages, one
// PNG per screen under <atlas>/<language>/NN_name.png and one labelled contact sheet per language
// (<atlas>/contact_<language>.png), where <atlas> is $BC_SCREENS_DIR or "screens" beside the tests.
// `scripts/screens` runs it for a review of the whole game's look in one minute. A screen that cannot be
// built, or that draws one flat colour, fails here. A few screens whose art rarely changes are also held
// against reference pictures (tests/fixtures/render/screens), so a change that breaks them shows.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "Classes/data/GameLanguage.h"
#include "tests/render/ContactSheet.h"
#include "tests/render/GoldenPicture.h"
#include "tests/render/ScreenAtlasStage.h"

namespace {

namespace fs = std::filesystem;
using render_testing::AtlasScreen;
using render_testing::ScreenAtlasStage;

fs::path atlasDir() {
    const char* dir = std::getenv("BC_SCREENS_DIR");
    return fs::absolute(dir && *dir ? fs::path(dir) : fs::path("screens"));
}

std::string numbered(size_t index, const std::string& name) {
    char prefix[24];
    std::snprintf(prefix, sizeof prefix, "%02zu_", index + 1);
    return prefix + name;
}

/// True when a coarse grid of the picture holds more than one colour.
bool drewSomething(ScreenAtlasStage& stage) {
    std::set<uint32_t> colours;
    for (int y = 12; y < 960; y += 24)
        for (int x = 8; x < 640; x += 16) {
            const eng::Color4B c = stage.renderer().readPixel(x, y);
            colours.insert(uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b);
        }
    return colours.size() > 1;
}

/// Builds `screen` on a fresh stage in `language` and writes it to `path`; an empty answer means done.
std::string render(const AtlasScreen& screen, const std::string& language, const fs::path& path) {
    ScreenAtlasStage stage;
    stage.begin(language);
    std::string problem;
    if (!screen.show(stage))
        problem = "could not be built";
    else if (!drewSomething(stage))
        problem = "draws one flat colour";
    else if (!stage.save(path.string()))
        problem = "could not be written to " + path.string();
    stage.end();
    return problem;
}

class ScreenAtlas : public ::testing::TestWithParam<std::string> {};

TEST_P(ScreenAtlas, EveryScreenIsDrawnAndCollectedOnTheContactSheet) {
    const std::string language = GetParam();
    const fs::path dir = atlasDir() / language;
    // A fresh folder: pictures of an earlier run, numbered before a screen was added, would be taken for
    // screens of this one.
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::vector<render_testing::ContactSheetEntry> sheet;
    const std::vector<AtlasScreen>& screens = render_testing::atlasScreens();
    for (size_t i = 0; i < screens.size(); ++i) {
        const std::string name = numbered(i, screens[i].name);
        const fs::path path = dir / (name + ".png");
        fs::remove(path);
        const std::string problem = render(screens[i], language, path);
        EXPECT_EQ(problem, "") << name << " (" << language << ")";
        sheet.push_back({name, path.string()});
    }
    const fs::path contact = atlasDir() / ("contact_" + language + ".png");
    EXPECT_TRUE(render_testing::writeContactSheet(sheet, "bubbleclimb screens: " + language,
                                                  std::string(BC_RESOURCES_DIR) + "/font/NanumGothicBold.ttf",
                                                  contact.string()));
    EXPECT_TRUE(fs::exists(contact));
}

// Screens whose art rarely changes: the options, the inbox and the ready popup, held in English and Korean.
class SteadyScreens : public ::testing::TestWithParam<std::string> {};

TEST_P(SteadyScreens, MatchTheirReferencePictures) {
    const std::string language = GetParam();
    const fs::path dir = fs::absolute("screen_goldens");
    fs::create_directories(dir);
    for (const AtlasScreen& screen : render_testing::atlasScreens()) {
        const std::string name = screen.name;
        if (name != "options" && name != "inbox" && name != "ready") continue;
        SCOPED_TRACE(name + " (" + language + ")");
        const fs::path actual = dir / (language + "_" + name + ".png");
        ASSERT_EQ(render(screen, language, actual), "");
        const std::string reference =
            std::string(BC_TEST_FIXTURES) + "/render/screens/" + language + "_" + name + ".png";
        const render_testing::GoldenResult result =
            render_testing::compareWithGolden(actual.string(), reference);
        if (result.outcome == render_testing::GoldenResult::kUpdated) continue;
        EXPECT_EQ(result.outcome, render_testing::GoldenResult::kMatches)
            << result.describe(actual.string(), reference);
    }
}

// A test's name cannot hold "-": "zh-Hans" runs as .../zh_Hans.
std::string testName(const ::testing::TestParamInfo<std::string>& info) {
    std::string name = info.param;
    for (char& c : name)
        if (c == '-') c = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Languages, ScreenAtlas, ::testing::ValuesIn(game_language::knownCodes()), testName);
INSTANTIATE_TEST_SUITE_P(Languages, SteadyScreens, ::testing::Values("en", "ko"), testName);

}  // namespace
