// The one-way layering of the source tree: platform -> game, bridge -> engine, and the server beside them on
// the protocol alone. The check reads the include lines of every source file, so an include against the
// arrows fails here, with the file and the line, before it becomes a knot that nobody can untie.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Rule {
    const char* folder;                  // the files the rule is about, relative to the source root
    std::vector<const char*> forbidden;  // include prefixes they may not name
    const char* why;
    const char* exempt = nullptr;  // files under this folder are not bound by the rule
};

const std::vector<Rule>& rules() {
    static const std::vector<Rule> kRules = {
        {"engine/",
         {"Classes/", "bridge/", "platform/", "server/", "protocol/"},
         "the engine knows nothing of the game"},
        {"protocol/",
         {"Classes/", "bridge/", "platform/", "server/", "engine/"},
         "the protocol is shared with the server, which links neither the game nor the engine"},
        {"bridge/",
         {"Classes/", "platform/", "server/", "SDL"},
         "the platform services do not reach up into the game"},
        {"server/",
         {"Classes/", "bridge/", "platform/", "engine/scene/"},
         "the server shares only the protocol with the game"},
        {"Classes/", {"platform/", "server/", "SDL"}, "the game is written against the engine only"},
    };
    static const std::vector<Rule> kAll = [] {
        std::vector<Rule> all = kRules;
        // A module's internal folder is its own business: callers use the headers beside it.
        for (const char* folder :
             {"engine/", "Classes/", "bridge/", "platform/", "server/", "tests/", "bench/"})
            all.push_back(
                {folder, {"engine/layout/internal/"}, "the layout module's internals", "engine/layout/"});
        return all;
    }();
    return kAll;
}

/// "file:line: includes X (why)" for every include against the rules under `root`.
std::vector<std::string> layeringViolations(const fs::path& root) {
    static const std::regex kInclude(R"(^\s*#\s*include\s*["<]([^">]+)[">])");
    std::vector<std::string> found;
    for (const Rule& rule : rules()) {
        const fs::path folder = root / rule.folder;
        if (!fs::is_directory(folder)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(folder)) {
            const std::string ext = entry.path().extension().string();
            if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp" && ext != ".hpp")) continue;
            const std::string relative = fs::relative(entry.path(), root).generic_string();
            if (rule.exempt && relative.rfind(rule.exempt, 0) == 0) continue;
            std::ifstream in(entry.path());
            std::string line;
            for (int number = 1; std::getline(in, line); ++number) {
                std::smatch m;
                if (!std::regex_search(line, m, kInclude)) continue;
                const std::string target = m[1];
                for (const char* prefix : rule.forbidden) {
                    if (target.rfind(prefix, 0) != 0) continue;
                    found.push_back(relative + ":" + std::to_string(number) + ": includes " + target + " (" +
                                    rule.why + ")");
                }
            }
        }
    }
    return found;
}

void writeFile(const fs::path& path, const std::string& text) {
    // An ofstream does not create folders, so the parents must exist first.
    fs::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

}  // namespace

TEST(Layering, NoSourceFileIncludesAgainstTheLayers) {
    const std::vector<std::string> violations = layeringViolations(BC_SOURCE_DIR);
    std::string report;
    for (const std::string& v : violations) report += v + "\n";
    EXPECT_TRUE(violations.empty()) << report;
}

TEST(Layering, NamesTheFileAndLineOfEachIncludeAgainstTheLayers) {
    const fs::path root = fs::temp_directory_path() /
                          ("layering_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    fs::remove_all(root);
    writeFile(root / "engine/scene/Node.h",
              "#pragma once\n#include \"engine/base/Ref.h\"\n  #  include \"Classes/frame/BaseLayer.h\"\n");
    writeFile(root / "bridge/Sound.cpp",
              "// #include \"Classes/data/SettingVal.h\" in a comment is not an include\n#include "
              "\"Classes/data/SettingVal.h\"\n");
    writeFile(root / "server/Rules.cpp",
              "#include \"engine/base/Value.h\"\n#include \"engine/scene/Node.h\"\n");
    writeFile(root / "Classes/game/Field.cpp", "#include <SDL2/SDL.h>\n#include <vector>\n");
    writeFile(root / "engine/notes.txt", "#include \"Classes/x.h\"\n");
    writeFile(root / "engine/layout/Reader.cpp", "#include \"engine/layout/internal/LabelLoader.h\"\n");
    writeFile(root / "Classes/frame/Screens.cpp", "#include \"engine/layout/internal/LabelLoader.h\"\n");

    std::vector<std::string> found = layeringViolations(root);
    std::sort(found.begin(), found.end());
    ASSERT_EQ(found.size(), 5u);
    EXPECT_EQ(found[0].rfind("Classes/frame/Screens.cpp:1: includes engine/layout/internal/LabelLoader.h", 0),
              0u)
        << found[0];
    EXPECT_EQ(found[1].rfind("Classes/game/Field.cpp:1: includes SDL2/SDL.h", 0), 0u) << found[1];
    EXPECT_EQ(found[2].rfind("bridge/Sound.cpp:2: includes Classes/data/SettingVal.h", 0), 0u) << found[2];
    EXPECT_EQ(found[3].rfind("engine/scene/Node.h:3: includes Classes/frame/BaseLayer.h", 0), 0u) << found[3];
    EXPECT_EQ(found[4].rfind("server/Rules.cpp:2: includes engine/scene/Node.h", 0), 0u) << found[4];
    fs::remove_all(root);
}
