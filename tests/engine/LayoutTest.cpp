// Layout files: reading them into node trees (members, selectors, custom properties, embedded files,
// faults) and playing their timelines. The layouts are small files under tests/fixtures/layout.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "engine/base/Json.h"
#include "engine/io/FileUtils.h"
#include "engine/layout/FactoryNodeLoader.h"
#include "engine/layout/LayoutInterfaces.h"
#include "engine/layout/LayoutJson.h"
#include "engine/layout/LayoutReader.h"
#include "engine/layout/NodeLoaderLibrary.h"
#include "engine/layout/TimelineManager.h"
#include "engine/scene/ClippingLayer.h"
#include "engine/scene/ControlButton.h"
#include "engine/scene/Label.h"
#include "engine/scene/LabelBMFont.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/ScrollView.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TextureCache.h"
#include "tests/support/StageFixture.h"
#include "tests/support/TestSupport.h"

using namespace eng;
using testing_support::LogCapture;

namespace {

/// Stands in for a game object: takes members, resolves "onBtnOk"/"onBtnClose", receives custom
/// properties and timeline completions, and hears when its layout is loaded.
class TestOwner : public Node,
                  public MemberAssigner,
                  public SelectorResolver,
                  public CustomPropertyReceiver,
                  public TimelineDelegate,
                  public NodeLoadedListener {
  public:
    // The flag lives in the test, not in the node, so it can still be read after the node is gone.
    ~TestOwner() override {
        if (destroyed) *destroyed = true;
    }
    const char* className() const override { return "TestOwner"; }

    // The target handed over must be the object being called, whether it came in as the owner or
    // is the root itself. A second node with the same name replaces the first in the map.
    bool onAssignMember(Ref* target, const std::string& name, Node* node) override {
        EXPECT_EQ(target, static_cast<Ref*>(this));
        members[name] = node;
        return true;
    }
    // A null function means "not mine", which the reader reports as a Warn. The returned function
    // captures this object, so it must outlive the buttons that call it.
    std::function<void(Ref*)> onResolveSelector(Ref*, const std::string& selector) override {
        if (selector != "onBtnOk" && selector != "onBtnClose") return nullptr;
        return [this, selector](Ref* sender) { fired.push_back({selector, sender}); };
    }
    void onAssignCustomProperty(const std::string& name, const Value& value) override {
        properties[name] = value;
    }
    // The running name is noted before onCompleted runs, because that callback may start another
    // timeline. The callback comes last for a second reason: it may remove this node and drop the
    // last reference to it, after which no member may be touched.
    void completedAnimationSequenceNamed(const std::string& name) override {
        completed.push_back(name);
        runningWhenCompleted.push_back(manager()->getRunningSequenceName());
        if (onCompleted) onCompleted(name);
    }
    // The member count is copied at this moment, so a test can tell whether binding was finished
    // before the listener was called.
    void onNodeLoaded(Node* root, TimelineManager* m) override {
        ++loadedCalls;
        loadedRoot = root;
        loadedManager = m;
        membersWhenLoaded = members.size();
    }

    // The reader leaves the timeline manager of a file in the user object of that file's root. The
    // result is null when the user object is empty or of another type.
    TimelineManager* manager() const { return dynamic_cast<TimelineManager*>(getUserObject()); }
    // Uses find, since operator[] would add an empty entry for an unknown name and spoil the size
    // checks on members.
    Node* member(const std::string& name) const {
        auto it = members.find(name);
        return it == members.end() ? nullptr : it->second.get();
    }

    std::map<std::string, RefPtr<Node>> members;
    // Selector name and sender for each tap that got through. The senders are plain pointers, kept
    // only to be compared.
    std::vector<std::pair<std::string, Ref*>> fired;
    std::map<std::string, Value> properties;
    std::vector<std::string> completed;
    std::vector<std::string> runningWhenCompleted;
    std::function<void(const std::string&)> onCompleted;
    int loadedCalls = 0;
    Node* loadedRoot = nullptr;
    TimelineManager* loadedManager = nullptr;
    size_t membersWhenLoaded = 0;
    bool* destroyed = nullptr;
};

/// A node that takes its own custom properties.
class TestReceiver : public Node, public CustomPropertyReceiver {
  public:
    void onAssignCustomProperty(const std::string& name, const Value& value) override {
        properties[name] = value;
    }
    std::map<std::string, Value> properties;
};

// Gives each test a stage, the layout fixtures as the only search path, empty sprite and texture
// caches, and its own loader library. The three aliases below only sort the tests into suites;
// they all share this setup.
class LayoutStage : public testing_support::StageFixture {
  protected:
    void SetUp() override {
        StageFixture::SetUp();
        // FileUtils is one shared instance, so its paths are saved here and put back in TearDown;
        // otherwise later tests would look for their files in the layout folder.
        savedPaths_ = FileUtils::instance().searchPaths();
        FileUtils::instance().setSearchPaths({std::string(BC_TEST_FIXTURES) + "/layout"});
        // Frames and textures cached by earlier tests would hide whether a layout loads its own
        // sheet.
        purgeCaches();
        library_.registerNodeLoader("TestOwner",
                                    makeNodeLoader([] { return autoreleased(new TestOwner()); }));
        library_.registerNodeLoader("TestReceiver",
                                    makeNodeLoader([] { return autoreleased(new TestReceiver()); }));
    }
    void TearDown() override {
        StageFixture::TearDown();
        purgeCaches();  // textures point at this fixture's renderer
        FileUtils::instance().setSearchPaths(savedPaths_);
    }
    static void purgeCaches() {
        SpriteFrameCache::instance().removeSpriteFrames();
        TextureCache::instance().removeAllTextures();
    }

    // The pool alone holds the returned tree, and it lets go once a frame is stepped. A test must
    // add the root to the scene or keep it in a RefPtr before its first stepFrames.
    Node* read(const std::string& file, Ref* owner = nullptr) {
        return LayoutReader(library_).readNodeGraphFromFile(file, owner);
    }
    // Null both when the read fails and when the root is of another class, so the tests assert on
    // it before using it.
    TestOwner* readOwner(const std::string& file, Ref* owner = nullptr) {
        return dynamic_cast<TestOwner*>(read(file, owner));
    }
    // Press and release at the same point with the same touch id and no frame between them, so
    // nothing can move under the finger.
    void tap(Vec2 p) {
        director().touchDispatcher().touchBegan(1, p);
        director().touchDispatcher().touchEnded(1, p);
    }
    // Takes exactly this level, unlike countAtLeast, so a Warn count is not raised by an Error.
    static std::vector<LogCapture::Line> linesAt(const LogCapture& log, LogLevel level) {
        std::vector<LogCapture::Line> out;
        for (const auto& l : log.lines())
            if (l.level == level) out.push_back(l);
        return out;
    }

    // Built by default, so it already knows the engine classes; passing false leaves them out.
    // Each test has its own, and registering or removing a loader does not reach the shared
    // instance.
    NodeLoaderLibrary library_;
    std::vector<std::string> savedPaths_;
};

using LayoutReaderTest = LayoutStage;
using LayoutLibraryTest = LayoutStage;
using TimelineTest = LayoutStage;

// Reading -----------------------------------------------------------------------------------------------

TEST_F(LayoutReaderTest, BindsMembersToTheOwnerAndFiresSelectorsOnTap) {
    // Created before the read, so that the lines the read logs are captured.
    LogCapture log;
    RefPtr<TestOwner> owner = make<TestOwner>();
    TestOwner* root = readOwner("members.ccbi", owner.get());
    ASSERT_NE(root, nullptr);

    for (const char* name : {"mRoot", "mLblTxt", "mBtnOk", "mBtnNope", "mSprOk"}) {
        SCOPED_TRACE(name);
        ASSERT_NE(owner->member(name), nullptr);
        EXPECT_EQ(owner->member(name)->getName(), name);
    }
    // With an owner the root is bound like any other node, by its own member name.
    EXPECT_EQ(owner->member("mRoot"), root);
    EXPECT_TRUE(root->members.empty());  // an owner was given: the root takes nothing
    auto* label = dynamic_cast<Label*>(owner->member("mLblTxt"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getTag(), 9);
    EXPECT_EQ(label->getString(), "hello");
    // The sprite frame comes from the sheet the layout names.
    auto* sprite = dynamic_cast<Sprite*>(owner->member("mSprOk"));
    ASSERT_NE(sprite, nullptr);
    EXPECT_FALSE(sprite->isPlaceholder());
    EXPECT_EQ(sprite->getContentSize(), Size(32, 16));

    // The unresolved selector is one Warn naming the file and the node; nothing else is reported.
    auto warns = linesAt(log, LogLevel::Warn);
    // Asserted rather than expected, because warns[0] is read next.
    ASSERT_EQ(warns.size(), 1u) << log.joined();
    EXPECT_NE(warns[0].message.find("members.ccbi"), std::string::npos);
    // The path to a node is spelled from the root down: the index in the children array, counted
    // from 0, then the member name in parentheses.
    EXPECT_NE(warns[0].message.find("root(mRoot)/children[2](mBtnNope)"), std::string::npos);
    EXPECT_NE(warns[0].message.find("onBtnNope"), std::string::npos);
    EXPECT_EQ(log.countAtLeast(LogLevel::Error), 0u);

    scene()->addChild(root);
    // Neither this tap nor the next may record anything, so the single entry checked afterwards
    // can only come from the tap on mBtnOk.
    tap(Vec2(300, 60));   // the unconnected button
    tap(Vec2(100, 160));  // beside both
    EXPECT_TRUE(owner->fired.empty());
    tap(Vec2(100, 60));
    ASSERT_EQ(owner->fired.size(), 1u);
    EXPECT_EQ(owner->fired[0].first, "onBtnOk");
    EXPECT_EQ(owner->fired[0].second, owner->member("mBtnOk"));
}

TEST_F(LayoutReaderTest, BindsMembersToTheRootWithoutAnOwner) {
    // With no owner, the root takes the owner's part for both members and selectors.
    TestOwner* root = readOwner("members.ccbi");
    ASSERT_NE(root, nullptr);
    // The same file binds five names to an owner. The root is not handed itself, which leaves
    // four.
    EXPECT_EQ(root->members.size(), 4u);  // not itself
    EXPECT_EQ(root->member("mRoot"), nullptr);
    EXPECT_NE(root->member("mSprOk"), nullptr);
    // The listener hears once, after the members are bound, with its file's root and timelines.
    EXPECT_EQ(root->loadedCalls, 1);
    EXPECT_EQ(root->membersWhenLoaded, 4u);
    EXPECT_EQ(root->loadedRoot, root);
    ASSERT_NE(root->manager(), nullptr);
    EXPECT_EQ(root->loadedManager, root->manager());

    scene()->addChild(root);
    tap(Vec2(100, 60));
    ASSERT_EQ(root->fired.size(), 1u);
    EXPECT_EQ(root->fired[0].first, "onBtnOk");
}

TEST_F(LayoutReaderTest, DeliversCustomPropertiesToTheNodeElseTheTarget) {
    // Owner and root are two separate TestOwner objects, so the test can tell which of them a
    // property reached.
    RefPtr<TestOwner> owner = make<TestOwner>();
    TestOwner* root = readOwner("properties.ccbi", owner.get());
    ASSERT_NE(root, nullptr);

    auto* self = dynamic_cast<TestReceiver*>(owner->member("mSelf"));
    ASSERT_NE(self, nullptr);
    // The size is checked before the values because operator[] adds a null entry for a name that
    // was not delivered.
    EXPECT_EQ(self->properties.size(), 2u);
    EXPECT_DOUBLE_EQ(self->properties["speed"].asDouble(), 2.5);
    EXPECT_EQ(self->properties["label"].asString(), "fast");

    EXPECT_EQ(root->properties.size(), 1u);  // the root is a receiver too
    EXPECT_EQ(root->properties["rootFlag"].asInt(), 1);

    // The plain node cannot take its own: the owner does; the clipping layers keep their flag.
    EXPECT_EQ(owner->properties.size(), 1u);
    EXPECT_EQ(owner->properties["count"].asInt(), 3);
    // The flag is taken by the clipping layers themselves and must not also turn up at the owner
    // as a custom property.
    EXPECT_EQ(owner->properties.count("useBackgroundColor"), 0u);
    for (const char* name : {"mClipKey", "mClipProp"}) {
        auto* clip = dynamic_cast<ClippingLayer*>(owner->member(name));
        ASSERT_NE(clip, nullptr) << name;
        EXPECT_TRUE(clip->isUseBackgroundColor()) << name;
    }
}

TEST_F(LayoutReaderTest, AppliesCommonAndClassKeys) {
    LogCapture log;
    Node* root = read("keys.ccbi");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(log.countAtLeast(LogLevel::Warn), 0u) << log.joined();
    auto child = [&](const char* name) { return root->getChildByName(name); };

    Node* pct = child("mPct");  // percentages of the root's 400 x 200
    ASSERT_NE(pct, nullptr);
    // 200 is 50% of the width 400 and 50 is 25% of the height 200; the size below is 10% and 50%
    // in the same way.
    EXPECT_EQ(pct->getPosition(), Vec2(200, 50));
    EXPECT_EQ(pct->getContentSize(), Size(40, 100));
    EXPECT_EQ(pct->getAnchorPoint(), Vec2(0, 1));
    EXPECT_EQ(pct->getScaleX(), 2);
    EXPECT_EQ(pct->getScaleY(), 3);
    EXPECT_EQ(pct->getRotation(), 45);
    EXPECT_EQ(pct->getOpacity(), 128);
    EXPECT_EQ(pct->getColor(), Color3B(10, 20, 30));
    EXPECT_FALSE(pct->isVisible());

    // Sizes win over the size a frame brings, whatever the key order in the file.
    auto* sized = dynamic_cast<Sprite*>(child("mSized"));
    ASSERT_NE(sized, nullptr);
    EXPECT_EQ(sized->getContentSize(), Size(10, 10));
    EXPECT_TRUE(sized->isFlipX());
    auto* nine = dynamic_cast<Scale9Sprite*>(child("mNine"));
    ASSERT_NE(nine, nullptr);
    EXPECT_EQ(nine->getContentSize(), Size(120, 50));
    EXPECT_EQ(nine->getCapInsets(), Rect(4, 4, 24, 8));
    EXPECT_FALSE(nine->isPlaceholder());

    auto* label = dynamic_cast<Label*>(child("mLbl"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getHorizontalAlignment(), TextAlign::Right);
    EXPECT_EQ(label->getVerticalAlignment(), TextVAlign::Bottom);
    EXPECT_EQ(label->getDimensions(), Size(100, 30));
    EXPECT_EQ(label->getFontName(), "font/a.ttf");

    Node* color = child("mColor");
    ASSERT_NE(dynamic_cast<LayerColor*>(color), nullptr);
    EXPECT_EQ(color->getColor(), Color3B(1, 2, 3));
    EXPECT_EQ(color->getOpacity(), 64);
    EXPECT_EQ(color->getContentSize(), Size(30, 40));
    // An [r, g, b] colour makes an opaque layer; no colour leaves it transparent.
    EXPECT_EQ(child("mOpaque")->getOpacity(), 255);
    EXPECT_EQ(child("mOpaque")->getColor(), Color3B(4, 5, 6));
    EXPECT_EQ(child("mClear")->getOpacity(), 0);

    // No frame has been stepped, so the children must already be in z order when the read returns.
    EXPECT_EQ(root->getChildren().front(), child("mBack"));  // z -1 goes first
    EXPECT_EQ(root->getChildren().back(), child("mFront"));

    auto* scroll = dynamic_cast<ScrollView*>(child("mScroll"));
    ASSERT_NE(scroll, nullptr);
    EXPECT_EQ(scroll->getViewSize(), Size(100, 80));
    EXPECT_EQ(scroll->getDirection(), ScrollView::Direction::Vertical);
    EXPECT_FALSE(scroll->isBounceable());
    // Searched through the whole tree, since the node is not a direct child of the root. The
    // reader hangs children of a scroll view under its container, not under the view itself.
    Node* inScroll = root->findDescendantByName("mInScroll");
    ASSERT_NE(inScroll, nullptr);
    EXPECT_EQ(inScroll->getParent(), scroll->getContainer());
}

TEST_F(LayoutReaderTest, EmbeddedFileBindsToTheSameOwnerAndKeepsItsTimelines) {
    RefPtr<TestOwner> owner = make<TestOwner>();
    TestOwner* root = readOwner("host.ccbi", owner.get());
    ASSERT_NE(root, nullptr);

    Node* panel = owner->member("mPanel");
    // This node stands in panel.ccbi, yet it is bound to the owner given for host.ccbi: the owner
    // is passed down into embedded files.
    Node* panelLabel = owner->member("mLblPanel");
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(panelLabel, nullptr);
    EXPECT_NE(owner->member("mBtnClose"), nullptr);
    EXPECT_EQ(panel->getParent(), root);
    EXPECT_EQ(panelLabel->getParent(), panel);
    // The entry's keys are applied over the embedded root's own.
    EXPECT_EQ(panel->getPosition(), Vec2(120, 80));
    EXPECT_EQ(panel->getTag(), 802);
    EXPECT_EQ(panelLabel->getTag(), 1001);

    // Each file keeps its own manager on its own root, and the sequences are not merged. Code that
    // wants to play P_in has to ask the panel's manager, as the host's does not know the name.
    auto* panelTimelines = dynamic_cast<TimelineManager*>(panel->getUserObject());
    ASSERT_NE(panelTimelines, nullptr);
    ASSERT_NE(root->manager(), nullptr);
    EXPECT_NE(panelTimelines, root->manager());
    EXPECT_EQ(panelTimelines->getRootNode(), panel);
    EXPECT_TRUE(panelTimelines->hasSequence("P_in"));
    EXPECT_FALSE(root->manager()->hasSequence("P_in"));
    EXPECT_TRUE(root->manager()->hasSequence("play_and_remove"));

    // The embedded file's autoplay runs on its own manager once the tree is on the stage.
    EXPECT_EQ(panelTimelines->getRunningSequenceName(), "P_in");
    // Already 0 before the tree is on the stage, since the first keys of an autoplay timeline are
    // applied during the read.
    EXPECT_EQ(panelLabel->getOpacity(), 0);
    scene()->addChild(root);
    // Frames are 1/60 s, so this is half a second, enough for P_in to end.
    stepFrames(30);
    EXPECT_EQ(panelLabel->getOpacity(), 255);
    EXPECT_EQ(panelTimelines->getRunningSequenceName(), "");
    // Playing P_in must not put the panel back to the position its own file gives it: the values
    // from the host's entry are the ones that stay.
    EXPECT_EQ(panel->getPosition(), Vec2(120, 80));
}

TEST_F(LayoutReaderTest, EachFaultIsOneErrorNamingTheFile) {
    struct Case {
        const char* file;
        // Splits the faults in two. When the text, the file or the root node itself is bad there
        // is nothing to return; a bad child or embedded file is left out and the rest of the tree
        // is still built.
        bool rootNull;
        const char* needle;
    };
    const Case cases[] = {
        {"not_json.ccbi", true, "not JSON"},
        {"no_root.ccbi", true, "no \"root\""},
        {"absent.ccbi", true, "file not found"},
        {"bad_root.ccbi", true, "root: key \"scale\""},
        {"unknown_class.ccbi", false, "root/children[1](mBad): unknown class 'NoSuchWidget'"},
        {"wrong_type.ccbi", false, "root/children[1](mBad): key \"position\""},
        {"bad_track.ccbi", false, "root/children[1](mBad): key \"tracks.T.position\""},
        {"missing_embed.ccbi", false, "embedded layout 'nowhere.ccbi': file not found"},
        {"self_embed.ccbi", false, "embedded layout 'self_embed.ccbi': already being read"},
    };
    // Each case has a log and an owner of its own, so neither errors nor members carry over from
    // the case before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        LogCapture log;
        RefPtr<TestOwner> owner = make<TestOwner>();
        Node* root = read(c.file, owner.get());
        auto errors = linesAt(log, LogLevel::Error);
        ASSERT_EQ(errors.size(), 1u) << log.joined();
        EXPECT_EQ(errors[0].tag, "Layout");
        // Found at position 0, so the message must begin with the file that was asked for, even
        // when the fault concerns an embedded one.
        EXPECT_EQ(errors[0].message.find(c.file), 0u) << errors[0].message;
        EXPECT_NE(errors[0].message.find(c.needle), std::string::npos) << errors[0].message;
        if (c.rootNull) {
            EXPECT_EQ(root, nullptr);
            // There is no tree to look at, so the checks below are for the partial results only.
            continue;
        }
        ASSERT_NE(root, nullptr);
        EXPECT_NE(root->getChildByName("mGood"), nullptr);
        // A faulty node goes with everything under it. Nothing from that branch may be bound to
        // the owner either, or the owner would hold nodes that are not in the tree.
        EXPECT_EQ(root->findDescendantByName("mBad"), nullptr);
        EXPECT_EQ(owner->member("mBad"), nullptr);
        EXPECT_EQ(owner->member("mUnderBad"), nullptr);
        // Only mGood is left, so the faulty entry leaves no empty node in its place.
        EXPECT_EQ(root->getChildrenCount(), 1u);
    }
}

TEST_F(LayoutReaderTest, DescribeListsWhatAFileCarriesWithoutLogging) {
    LogCapture log;
    LayoutReader reader(library_);
    // Embedded files are followed here too: mLblPanel is found through the host, and its file
    // field names panel.ccbi, where it stands.
    LayoutDescription host = reader.describe("host.ccbi");
    EXPECT_TRUE(host.ok);
    EXPECT_TRUE(host.errors.empty());
    const LayoutNodeInfo* panel = host.findMember("mPanel");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->embeds, "panel.ccbi");
    EXPECT_EQ(panel->tag, 802);
    const LayoutNodeInfo* inner = host.findMember("mLblPanel");
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->file, "panel.ccbi");
    EXPECT_TRUE(host.hasTag(1001));
    EXPECT_TRUE(host.hasSelector("onBtnClose"));
    EXPECT_FALSE(host.hasSelector("onBtnOk"));
    EXPECT_TRUE(host.hasTimeline("play_and_remove"));
    // By default only the host's own timelines count; passing false as the second argument
    // includes those of embedded files.
    EXPECT_FALSE(host.hasTimeline("P_in"));
    EXPECT_TRUE(host.hasTimeline("P_in", false));

    LayoutDescription self = reader.describe("self_embed.ccbi");
    // ok tells whether the file itself could be read. Faults further in are listed in errors while
    // ok stays true, so a caller has to look at both.
    EXPECT_TRUE(self.ok);
    ASSERT_EQ(self.errors.size(), 1u);
    EXPECT_NE(self.errors[0].find("already being read"), std::string::npos);
    LayoutDescription unknown = reader.describe("unknown_class.ccbi");
    ASSERT_EQ(unknown.errors.size(), 1u);
    EXPECT_NE(unknown.errors[0].find("NoSuchWidget"), std::string::npos);
    // As in a real read, what lies under a node of unknown class is left out.
    EXPECT_FALSE(unknown.hasMember("mUnderBad"));
    EXPECT_FALSE(reader.describe("not_json.ccbi").ok);

    // Checked last, so it covers every describe call above, the faulty files included.
    EXPECT_EQ(log.lines().size(), 0u) << log.joined();
}

// The layout parser builds what the engine's general JSON reader builds, and refuses broken text with
// a positioned one-line fault.
TEST(LayoutJsonTest, AgreesWithTheEngineJsonReaderAndRefusesBrokenText) {
    // Texts both readers must accept with equal results, including a byte order mark, comments,
    // trailing commas, repeated keys and raw control characters in strings. Two numbers test the
    // limits: 12345678901234567890 is above the signed 64-bit maximum, and 9007199254740993 is
    // 2^53 + 1, which a double would round to ...992.
    std::vector<std::string> valid = {
        R"({"a": [1, -2, 3.5, 1e3, 1.5E-2, -0, 12345678901234567890, 9007199254740993], "b": {"c": null}})",
        R"({"s": "q\"\\\/\b\f\n\r\t", "u": "\u00e9\u4e2d\ud83d\ude00", "raw": "한글"})",
        "\xEF\xBB\xBF {\"bom\": true} ",
        "// comment\n{\"a\": /* inside */ 1}\n",
        R"({"dup": 1, "dup": 2, "trailing": [1, 2,],})",
        "[\"tab\there\", \"line\nbreak\"]",
        R"([true, false, null, "", [], {}])",
        "7",
        std::string(200, '[') + std::string(200, ']'),
    };
    for (const std::string& text : valid) {
        SCOPED_TRACE(text.substr(0, 60));
        Value expected, actual;
        std::string error;
        ASSERT_TRUE(parseJson(text, expected));
        ASSERT_TRUE(layout_json::parse(text, actual, &error)) << error;
        EXPECT_EQ(actual, expected);
        EXPECT_EQ(writeJson(actual), writeJson(expected));  // integers stay integers
    }
    std::vector<std::string> broken = {
        "",
        "{",
        R"({"a": 1,,})",
        "[,]",
        R"({"a" 1})",
        R"({a: 1})",
        "[01]",
        "[1.]",
        "[.5]",
        "[1e]",
        "[+1]",
        "[-]",
        R"(["\x"])",
        R"(["\ud83d"])",
        R"(["\ude00"])",
        R"(["\u12G4"])",
        "[tru]",
        "{} {}",
        "/* open",
        R"({"a": 1} x)",
        "[NaN]",
        "['a']",
        "[\"open",
        std::string(300, '[') + std::string(300, ']'),
    };
    for (const std::string& text : broken) {
        SCOPED_TRACE(text.substr(0, 60));
        // Starts with a value in it, so the null check below shows that a failed parse clears the
        // result and does not leave the old one.
        Value out = Value("stale");
        std::string error;
        EXPECT_FALSE(layout_json::parse(text, out, &error));
        EXPECT_TRUE(out.isNull());
        EXPECT_EQ(error.find("line 1, column "), 0u) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos);
    }
}

// Library -----------------------------------------------------------------------------------------------

TEST_F(LayoutLibraryTest, EveryEngineClassIsCreatedByItsName) {
    const char* classes[] = {"Node",          "Layer",          "LayerColor",    "Scene",         "Sprite",
                             "Label",         "LabelBMFont",    "Scale9Sprite",  "ControlButton", "Menu",
                             "MenuItemImage", "MenuItemSprite", "MenuItemLabel", "ScrollView",    "TableView",
                             "EditBox",       "ClippingLayer"};
    std::string text = R"({"root": {"class": "Node", "children": [)";
    // Each class adds an entry with a comma after it. The last comma is then overwritten with the
    // bracket that closes the children, and "}}" closes the root and the whole text.
    for (const char* c : classes) text += std::string(R"({"class": ")") + c + R"("},)";
    text.back() = ']';
    text += "}}";
    LogCapture log;
    // Reads through the shared library and not the fixture's, so this checks what is registered
    // for everyone.
    Node* root = LayoutReader(NodeLoaderLibrary::instance()).readNodeGraphFromString(text, "generated.ccbi");
    ASSERT_NE(root, nullptr) << log.joined();
    ASSERT_EQ(root->getChildrenCount(), std::size(classes));
    std::vector<std::string> made, expected(std::begin(classes), std::end(classes));
    for (Node* child : root->getChildren()) made.push_back(child->className());
    // Both lists are sorted, so the order of the children does not matter, while a class built as
    // some other class still shows.
    std::sort(made.begin(), made.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(made, expected);
    EXPECT_NE(NodeLoaderLibrary::instance().find("File"), nullptr);

    // Game classes come and go by name.
    EXPECT_NE(library_.find("TestOwner"), nullptr);
    // Removes it from this test's library only; the next test registers it again in its own SetUp.
    EXPECT_TRUE(library_.unregisterNodeLoader("TestOwner"));
    EXPECT_EQ(library_.find("TestOwner"), nullptr);
    EXPECT_EQ(NodeLoaderLibrary(false).find("Node"), nullptr);
}

// Timelines ---------------------------------------------------------------------------------------------

TEST_F(TimelineTest, AutoplayWaitsForTheStageThenChainsIntoNext) {
    // Held in a RefPtr because frames are stepped before the tree is in the scene, and the pool
    // would otherwise free it.
    RefPtr<TestOwner> root = readOwner("timeline.ccbi");
    ASSERT_NE(root, nullptr);
    TimelineManager* timelines = root->manager();
    ASSERT_NE(timelines, nullptr);
    timelines->setDelegate(root.get());
    auto* spr = dynamic_cast<Sprite*>(root->member("mSpr"));
    ASSERT_NE(spr, nullptr);
    // Looked up after the read, since the caches start empty and it is the layout that brings in
    // the sheet.
    SpriteFrame* okFrame = SpriteFrameCache::instance().findSpriteFrame("ok.png");
    SpriteFrame* onFrame = SpriteFrameCache::instance().findSpriteFrame("ok_on.png");

    // Time 0 is applied by the read; off the stage nothing moves.
    EXPECT_EQ(timelines->getRunningSequenceName(), "Default Timeline");
    stepFrames(20);
    EXPECT_EQ(timelines->getRunningSequenceTime(), 0);
    // These are the values at time 0, chosen unlike the layout's own (position 10, 10, scale 1,
    // visible), which come back when M_loop starts.
    EXPECT_EQ(spr->getPosition(), Vec2(0, 0));
    EXPECT_EQ(spr->getScale(), 0.5f);
    EXPECT_FALSE(spr->isVisible());

    Vec2 endPosition;
    float endScale = 0;
    SpriteFrame* endFrame = nullptr;
    // The end values have to be taken inside the callback: the next timeline starts within the
    // same step and resets them before stepFrames returns. M_loop completes through this callback
    // too, hence the check on the name.
    root->onCompleted = [&](const std::string& name) {
        if (name != "Default Timeline") return;
        endPosition = spr->getPosition();
        endScale = spr->getScaleX();
        endFrame = spr->getSpriteFrame();
    };
    scene()->addChild(root.get());
    stepFrames(15);  // t = 0.25
    // 15 of 30 frames is halfway from (0, 0) to (100, 50).
    EXPECT_NEAR(spr->getPositionX(), 50, 0.01);
    EXPECT_NEAR(spr->getPositionY(), 25, 0.01);
    EXPECT_NEAR(spr->getScaleX(), 0.875, 0.001);  // ease out: 0.5 + 0.5 * (1 - 0.5^2)
    EXPECT_TRUE(spr->isVisible());
    EXPECT_EQ(spr->getSpriteFrame(), okFrame);  // frames swap, they do not blend

    stepFrames(14);  // one frame short of 0.5 s
    EXPECT_TRUE(root->completed.empty());
    EXPECT_EQ(spr->getSpriteFrame(), onFrame);
    stepFrames(1);
    ASSERT_EQ(root->completed, std::vector<std::string>{"Default Timeline"});
    EXPECT_EQ(root->runningWhenCompleted[0], "");  // heard before the next one starts
    EXPECT_EQ(endPosition, Vec2(100, 50));
    EXPECT_EQ(endScale, 1.0f);
    EXPECT_EQ(endFrame, onFrame);

    // M_loop animates rotation and colour only: the rest returns to the layout's values.
    EXPECT_EQ(timelines->getRunningSequenceName(), "M_loop");
    EXPECT_EQ(spr->getPosition(), Vec2(10, 10));
    EXPECT_EQ(spr->getScale(), 1.0f);
    EXPECT_EQ(spr->getSpriteFrame(), okFrame);
    EXPECT_TRUE(spr->isVisible());
    stepFrames(15);
    EXPECT_EQ(root->completed, (std::vector<std::string>{"Default Timeline", "M_loop"}));
    EXPECT_EQ(spr->getRotation(), 90);
    EXPECT_EQ(spr->getColor(), Color3B(255, 128, 0));
    // M_loop plays once, whatever its name suggests, and nothing follows it. The 30 further frames
    // confirm that it does not complete again.
    EXPECT_EQ(timelines->getRunningSequenceName(), "");
    stepFrames(30);
    EXPECT_EQ(root->completed.size(), 2u);
}

TEST_F(TimelineTest, StartingAnotherReplacesTheRunningOne) {
    TestOwner* root = readOwner("timeline.ccbi");
    ASSERT_NE(root, nullptr);
    TimelineManager* timelines = root->manager();
    timelines->setDelegate(root);
    Node* spr = root->member("mSpr");
    scene()->addChild(root);
    stepFrames(10);

    LogCapture log;
    // An unknown name costs one Warn and leaves the running timeline alone.
    timelines->runAnimationsForSequenceNamed("No Such Timeline");
    EXPECT_EQ(linesAt(log, LogLevel::Warn).size(), 1u);
    EXPECT_EQ(log.count("No Such Timeline"), 1u);
    EXPECT_EQ(timelines->getRunningSequenceName(), "Default Timeline");

    timelines->runAnimationsForSequenceNamed("M_fade");
    EXPECT_EQ(timelines->getSequenceDuration("M_fade"), 1.0f);
    EXPECT_EQ(spr->getPosition(), Vec2(10, 10));  // not animated by M_fade: back to the layout's value
    EXPECT_EQ(spr->getOpacity(), 255);
    stepFrames(30);
    // 30 of the 60 frames: half of 255 is 127.5, so either way of rounding is accepted.
    EXPECT_NEAR(spr->getOpacity(), 128, 1);
    stepFrames(30);
    EXPECT_EQ(root->completed, std::vector<std::string>{"M_fade"});  // the replaced one never completes
    EXPECT_EQ(spr->getOpacity(), 0);
}

TEST_F(TimelineTest, ATimelineTheDelegateStartsWinsOverNext) {
    RefPtr<TestOwner> root = readOwner("timeline.ccbi");
    ASSERT_NE(root, nullptr);
    TimelineManager* timelines = root->manager();
    timelines->setDelegate(root.get());
    // The delegate is called before the manager chains on. Since the callback has already started
    // M_fade, M_loop, the next one in the file, must not replace it.
    root->onCompleted = [&](const std::string& name) {
        if (name == "Default Timeline") timelines->runAnimationsForSequenceNamed("M_fade");
    };
    scene()->addChild(root.get());
    stepFrames(30);
    EXPECT_EQ(root->completed, std::vector<std::string>{"Default Timeline"});
    EXPECT_EQ(timelines->getRunningSequenceName(), "M_fade");
    // The full second of M_fade. M_loop is absent from the completed list, so it was dropped and
    // not merely put off.
    stepFrames(60);
    EXPECT_EQ(root->completed, (std::vector<std::string>{"Default Timeline", "M_fade"}));
}

TEST_F(TimelineTest, DelegateMayRemoveTheRootOnCompletion) {
    bool destroyed = false;
    // A plain pointer on purpose: a RefPtr would keep the node alive and the removal would not
    // destroy it.
    TestOwner* root = readOwner("host.ccbi");
    ASSERT_NE(root, nullptr);
    root->destroyed = &destroyed;
    root->manager()->setDelegate(root);
    // Removing the root here deletes it, and the reference it holds on its manager, while that
    // manager is still delivering the completion. The manager has to get through the rest of its
    // step without relying on either.
    root->onCompleted = [root](const std::string& name) {
        if (name == "play_and_remove") root->removeFromParent();
    };
    scene()->addChild(root);
    stepFrames(1);  // the pool lets go: the scene holds the only reference
    root->manager()->runAnimationsForSequenceNamed("play_and_remove");
    stepFrames(24);  // 0.4 s
    // From here on root is a dangling pointer, so only the flag and the scene are read.
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(scene()->getChildrenCount(), 0u);
    // A few more frames, to show that nothing still scheduled calls into the deleted tree.
    stepFrames(5);
}

}  // namespace
