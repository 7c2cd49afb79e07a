/*
 * Runs file lookups against real temporary folders and checks which root answers a name, which
 * names are refused and where writes may go. Each fixture test starts from a freshly written tree,
 * and the two a.png files differ in content, so the text read back shows which root won. A refused
 * name and a missing one both come back empty, so the captured log tells them apart. The last test
 * needs no folders: it changes environment variables and puts them back.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "engine/io/FileUtils.h"
#include "tests/support/TestSupport.h"

using eng::FileUtils;
using testing_support::LogCapture;
using testing_support::TempDir;
namespace fs = std::filesystem;

namespace {

// A patch root in front of a resource root, a folder outside both, and symlinks that stay in or leave.
struct FileUtilsTest : ::testing::Test {
    TempDir dir;
    FileUtils files;

    void SetUp() override {
        dir.write("patch/a.png", "patch-a");
        dir.write("res/a.png", "res-a");
        dir.write("res/only/res.txt", "res-only");
        dir.write("res/sub/x.txt", "x");
        dir.write("res/empty.txt", "");
        dir.write("outside/secret.txt", "secret");
        fs::create_symlink("../outside/secret.txt", dir.file("res/link_out"));
        fs::create_symlink("../outside", dir.file("res/dir_out"));
        fs::create_symlink("a.png", dir.file("res/link_in"));
        files.setSearchPaths({dir.file("patch"), dir.file("res")});
    }
};

}  // namespace

TEST_F(FileUtilsTest, ResolvesNamesAndRefusesEscapes) {
    struct Case {
        // Held as std::string because the last row has a NUL inside: 5 + 1 + 4 = 10 characters. A
        // char pointer would end it at a.png, a name that does exist.
        std::string name;
        std::optional<std::string> content;  // nullopt: not found
        size_t warnings;
    } cases[] = {
        {"only/res.txt", "res-only", 0},
        {"a.png", "patch-a", 0},
        {"./sub/x.txt", "x", 0},
        {"link_in", "res-a", 0},
        {"empty.txt", "", 0},
        {"missing.png", std::nullopt, 0},
        {"sub", std::nullopt, 0},  // a folder is not a file
        {"", std::nullopt, 0},
        {dir.file("res/a.png"), std::nullopt, 1},
        {"../outside/secret.txt", std::nullopt, 1},
        {"..", std::nullopt, 1},
        {"sub/../../outside/secret.txt", std::nullopt, 1},
        {"link_out", std::nullopt, 1},
        {"dir_out/secret.txt", std::nullopt, 1},
        {std::string("a.png\0.txt", 10), std::nullopt, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        // Starts as true, so a miss passes only if the call really writes false. The empty file
        // and a miss both give empty data, and this flag separates them.
        bool ok = true;
        std::string data = files.getDataFromFile(c.name, &ok);
        EXPECT_EQ(ok, c.content.has_value());
        EXPECT_EQ(data, c.content.value_or(""));
        EXPECT_EQ(files.isFileExist(c.name), c.content.has_value());
        EXPECT_EQ(files.fullPathForFilename(c.name).empty(), !c.content.has_value());
        // Three lookups above: a refused name warns on each of them, a miss never.
        EXPECT_EQ(log.countAtLeast(eng::LogLevel::Warn), 3 * c.warnings) << log.joined();
        EXPECT_EQ(log.count("refused resource name"), 3 * c.warnings);
    }
}

TEST_F(FileUtilsTest, ChangingTheSearchPathsDropsCachedResolutions) {
    // This first read creates a resolution that could go stale; if it were kept, the next read
    // would still say patch-a.
    EXPECT_EQ(files.getStringFromFile("a.png"), "patch-a");
    files.setSearchPaths({dir.file("res")});
    EXPECT_EQ(files.getStringFromFile("a.png"), "res-a");
    files.addSearchPath(dir.file("patch"), true);
    EXPECT_EQ(files.getStringFromFile("a.png"), "patch-a");
    files.addSearchPath(dir.file("patch"));  // moves it behind res
    EXPECT_EQ(files.getStringFromFile("a.png"), "res-a");
    EXPECT_EQ(files.searchPaths().size(), 2u);
}

TEST_F(FileUtilsTest, WritablePathsAreConfinedToTheDataFolder) {
    const std::string data = dir.file("data/deep");
    ASSERT_TRUE(files.setWritablePath(data));
    EXPECT_TRUE(fs::is_directory(data));
    EXPECT_EQ(files.writablePath(), data + "/");
    // The link sits inside the data folder but leads out of it, so out/secret.txt looks local as
    // text. It can be made only after setWritablePath has created the folder.
    fs::create_symlink(dir.file("outside"), data + "/out");

    struct Case {
        const char* name;
        const char* expected;  // relative to the data folder; nullptr: refused
    } cases[] = {
        {"UserDefault.json", "UserDefault.json"},
        {"cache/new/pic.png", "cache/new/pic.png"},
        {"../escape.json", nullptr},
        {"/etc/passwd", nullptr},
        {"out/secret.txt", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        std::string full = files.fullPathForWritable(c.name);
        if (c.expected) {
            // The temporary folder may itself lie behind a symlink, so the expected path starts
            // from the resolved data folder.
            EXPECT_EQ(full, fs::weakly_canonical(data).string() + "/" + c.expected);
            EXPECT_EQ(log.countAtLeast(eng::LogLevel::Warn), 0u);
        } else {
            EXPECT_EQ(full, "");
            EXPECT_EQ(log.count("refused resource name"), 1u);
        }
    }
}

TEST(FileUtils, DefaultDataFolderFollowsXdgThenHome) {
    // Restores a variable on leaving the test. The optional separates unset from set but empty,
    // and the value is copied because a later setenv may invalidate the getenv pointer.
    struct Saved {
        std::string name;
        std::optional<std::string> value;
        explicit Saved(const char* n) : name(n) {
            if (const char* v = std::getenv(n)) value = v;
        }
        ~Saved() {
            if (value) {
                setenv(name.c_str(), value->c_str(), 1);
            } else {
                unsetenv(name.c_str());
            }
        }
    } xdg("XDG_DATA_HOME"), home("HOME");

    struct Case {
        const char* xdg;  // nullptr: unset
        const char* expected;
    } cases[] = {
        {"/xdg/data", "/xdg/data/bubbleclimb"},
        {"relative/data", "/home/player/.local/share/bubbleclimb"},
        {nullptr, "/home/player/.local/share/bubbleclimb"},
    };
    // Set after both Saved objects have read the old values. A relative XDG_DATA_HOME counts as
    // unset, so rows two and three expect the same folder under HOME.
    setenv("HOME", "/home/player", 1);
    for (const Case& c : cases) {
        if (c.xdg) {
            setenv("XDG_DATA_HOME", c.xdg, 1);
        } else {
            unsetenv("XDG_DATA_HOME");
        }
        EXPECT_EQ(FileUtils::defaultWritablePath(), c.expected) << (c.xdg ? c.xdg : "(unset)");
    }
}
