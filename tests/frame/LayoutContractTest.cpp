// Every layout under resources/ reads without faults, and every layout the code reads carries the
// members, tags, selectors and timelines the code asks for.
#include <gtest/gtest.h>

#include <filesystem>

#include "Classes/frame/BaseLayer.h"
#include "Classes/frame/LayoutContracts.h"
#include "Classes/frame/RegisterNodeLoader.h"
#include "Classes/frame/Scenes.h"
#include "engine/layout/LayoutReader.h"
#include "tests/frame/FrameStage.h"

namespace frame_test {
namespace {

// Adds the loader library to the stage. The library belongs to the shared RegisterNodeLoader and
// is only borrowed here through a pointer.
class LayoutContractTest : public FrameStage {
  protected:
    void SetUp() override {
        FrameStage::SetUp();
        library = &RegisterNodeLoader::Inst()->getNodeLoaderLibrary();
        // The walk below reads every layout, including those for the game field, so the field's
        // classes are registered as well.
        GameScene::registerFieldClasses(*library);
    }
    eng::NodeLoaderLibrary* library = nullptr;
};

TEST_F(LayoutContractTest, EveryLayoutInResourcesReadsWithoutFaults) {
    namespace fs = std::filesystem;
    const fs::path root(BC_SOURCE_RESOURCES_DIR);
    eng::LayoutReader reader(*library);
    int walked = 0;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (entry.path().extension() != ".ccbi") continue;
        // The path is made relative with forward slashes, so root/ui/a.ccbi becomes ui/a.ccbi. The
        // reader can find it in that form because FrameStage puts this same root on the search
        // paths.
        const std::string file = fs::relative(entry.path(), root).generic_string();
        eng::LayoutDescription d = reader.describe(file);
        EXPECT_TRUE(d.ok) << file;
        // Each fault is reported as a failure of its own and the walk goes on, so one run lists
        // the faults of all layouts.
        for (const std::string& error : d.errors) ADD_FAILURE() << file << ": " << error;
        ++walked;
    }
    // Without this check a wrong or empty root would pass, since the loop would have nothing to
    // look at.
    EXPECT_GT(walked, 0);
}

TEST_F(LayoutContractTest, EveryLayoutCarriesWhatTheCodeLooksUp) {
    eng::LayoutReader reader(*library);
    for (const layout_contract::LayoutContract& c : layout_contract::all()) {
        // The messages below name only a member, tag, selector or timeline; the trace adds the
        // layout file to them.
        SCOPED_TRACE(c.file);
        eng::LayoutDescription d = reader.describe(c.file);
        // A failed assertion leaves the whole test, so the contracts after an unreadable layout
        // are not looked at. The next one guards front(), which must not be called on an empty
        // list.
        ASSERT_TRUE(d.ok);
        ASSERT_FALSE(d.nodes.empty());
        // A contract may leave its root class empty; the root is then free to be of any class, and
        // only the lookups are checked.
        if (!c.rootClass.empty()) {
            EXPECT_EQ(d.nodes.front().className, c.rootClass);
        }
        for (const std::string& m : c.members) EXPECT_TRUE(d.hasMember(m)) << "member " << m;
        for (int t : c.tags) EXPECT_TRUE(d.hasTag(t)) << "tag " << t;
        for (const std::string& s : c.selectors) EXPECT_TRUE(d.hasSelector(s)) << "selector " << s;
        for (const std::string& t : c.timelines) EXPECT_TRUE(d.hasTimeline(t)) << "timeline " << t;
    }
}

TEST_F(LayoutContractTest, TheCheckNoticesAMissingMember) {
    // The same check over a layout that lacks the text label must fail: the walk above is not vacuous.
    eng::LayoutReader reader(*library);
    eng::LayoutDescription d = reader.describe(layout_contract::wait::file);
    ASSERT_TRUE(d.ok);
    EXPECT_FALSE(d.hasMember(layout_contract::common_msgbox::mLblTxt));
}

TEST_F(LayoutContractTest, ScreensReadIntoTheirOwnClassesWithTheirMembersBound) {
    // A table row holds how to build a scene, the class expected at its root and one member that
    // must be bound. The lambdas capture nothing, so they convert to plain function pointers.
    struct Case {
        eng::Node* (*make)();
        const char* rootClass;
        const char* member;
    };
    const Case cases[] = {
        {[]() -> eng::Node* { return TitleScene::create(); }, "TitleMainLayer",
         layout_contract::title::mBtnGuestLogin},
        {[]() -> eng::Node* { return LobbyScene::create(); }, "LobbyMainLayer",
         layout_contract::lobby::mTableViewRoot},
        {[]() -> eng::Node* { return TutorialScene::create(); }, "TutorialMainLayer", "mBtnSkip"},
        {[]() -> eng::Node* { return GameLoadingScene::create(); }, "GameLoadingLayer",
         layout_contract::loading::mTipNode},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rootClass);
        auto* scene = dynamic_cast<BaseScene*>(c.make());
        ASSERT_NE(scene, nullptr);
        ASSERT_NE(scene->getBaseNode(), nullptr);
        // The exact class name is compared because the cast to BaseLayer below would also accept a
        // plain BaseLayer, which is what a wrongly registered loader might produce.
        EXPECT_STREQ(scene->getBaseNode()->className(), c.rootClass);
        auto* layer = dynamic_cast<BaseLayer*>(scene->getBaseNode());
        ASSERT_NE(layer, nullptr);
        EXPECT_NE(layer->getMemberNode(c.member), nullptr);
    }
}

}  // namespace
}  // namespace frame_test
