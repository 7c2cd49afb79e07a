/*
 * Drives small scene trees through a staged scene and checks what the nodes report back. Attaching
 * a subtree to the running scene sets off its enter calls and removing it sets off exit and
 * cleanup, with a shared journal holding the order they came in. Other tests read state directly:
 * child order, converted points, displayed opacity and colour, and the scheduler's timer count.
 * The fixture supplies the scene, the director and the stepping of frames, and empties the journal
 * before each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Layer.h"
#include "engine/scene/Node.h"
#include "tests/support/StageFixture.h"

using eng::Node;
using eng::Vec2;

namespace {

std::vector<std::string> journal;

/// Records its lifecycle calls; the subclass code runs where a game class would put it.
class RecordingNode : public Node {
public:
    explicit RecordingNode(std::string id) : id_(std::move(id)) {}
    void onEnter() override {
        // Logged before the base call, because that call is what enters the children. Logging
        // after it would put the parent's line below theirs.
        journal.push_back("enter " + id_);
        Node::onEnter();
    }
    void onExit() override {
        // The base call comes first here, so the children have written their exit lines before
        // this node writes its own.
        Node::onExit();
        journal.push_back("exit " + id_);
    }
    void cleanup() override {
        journal.push_back("cleanup " + id_);
        Node::cleanup();
    }
    std::function<void()> onExitHook;

private:
    std::string id_;
};

class Node_ : public testing_support::StageFixture {
protected:
    void SetUp() override {
        StageFixture::SetUp();
        journal.clear();
    }
};

}  // namespace

TEST_F(Node_, EnterRunsParentFirstAndExitChildrenFirst) {
    auto parent = eng::make<RecordingNode>("parent");
    auto child = eng::make<RecordingNode>("child");
    auto grandchild = eng::make<RecordingNode>("grandchild");
    // The subtree is joined while still off stage, so the single `addChild` on the scene below has
    // to enter all three levels.
    child->addChild(grandchild.get());
    parent->addChild(child.get());

    scene()->addChild(parent.get());
    EXPECT_TRUE(grandchild->isRunning());
    // Removal cleans up by default, as the cleanup lines show. The whole subtree exits, deepest
    // node first, before the first cleanup, and cleanup then runs from the parent down.
    parent->removeFromParent();
    EXPECT_FALSE(grandchild->isRunning());

    std::vector<std::string> expected = {"enter parent", "enter child",   "enter grandchild", "exit grandchild",
                                         "exit child",   "exit parent",   "cleanup parent",   "cleanup child",
                                         "cleanup grandchild"};
    EXPECT_EQ(journal, expected);
}

TEST_F(Node_, ChildrenAreOrderedByZThenInsertion) {
    auto parent = eng::make<Node>();
    std::vector<eng::RefPtr<Node>> nodes;
    // The tag is the insertion index, so z values 2, -1, 0, 2, -1 sort to tags 1 and 4 (z -1),
    // then 2 (z 0), then 0 and 3 (z 2). Equal z keeps insertion order.
    int zs[] = {2, -1, 0, 2, -1};
    for (int i = 0; i < 5; ++i) {
        nodes.push_back(eng::make<Node>());
        nodes.back()->setTag(i);
        parent->addChild(nodes.back().get(), zs[i]);
    }
    std::vector<int> order;
    for (Node* n : parent->getChildren()) order.push_back(n->getTag());
    EXPECT_EQ(order, (std::vector<int>{1, 4, 2, 0, 3}));

    // Changing z on an attached child must move it: 5 is above the highest z of 2, so tag 2 goes
    // from the middle to the back.
    nodes[2]->setLocalZOrder(5);
    EXPECT_EQ(parent->getChildren().back()->getTag(), 2);
}

TEST_F(Node_, RemovingSiblingsFromAnExitCallbackIsSafe) {
    // A child whose exit removes its siblings (and itself) while the parent walks its children.
    class Remover : public Node {
    public:
        void onExit() override {
            Node::onExit();
            if (getParent()) getParent()->removeAllChildren();
        }
    };
    auto parent = eng::make<Node>();
    // The temporary pointer dies at the end of the statement, leaving the tree to keep each node
    // alive. A removal made inside `onExit` can therefore drop a node that is still in the middle
    // of its own call.
    for (int i = 0; i < 4; ++i) parent->addChild(eng::make<Remover>().get());
    scene()->addChild(parent.get());
    scene()->removeChild(parent.get());
    EXPECT_EQ(parent->getChildrenCount(), 0u);
    EXPECT_FALSE(parent->isRunning());
}

TEST_F(Node_, AddingAChildDuringEnterEntersItOnce) {
    class Adder : public Node {
    public:
        void onEnter() override {
            Node::onEnter();
            // The base call has already run, so the child joins a node that has entered. The check
            // keeps a second enter from making another child.
            if (!added) {
                added = eng::make<RecordingNode>("late");
                addChild(added.get());
            }
        }
        eng::RefPtr<Node> added;
    };
    auto adder = eng::make<Adder>();
    scene()->addChild(adder.get());
    EXPECT_TRUE(adder->added->isRunning());
    // Running alone would not show a double enter. The count fails both when the late child is
    // missed and when the add and the parent's walk each enter it.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "enter late"), 1);
}

TEST_F(Node_, TransformsPlaceTheAnchorAtThePosition) {
    // With a 200 x 100 size, a 0.5 anchor lies at local (100, 50). In the first case local (0, 0)
    // lands at (100 - 100, 50 - 50) = (0, 0). In the rotated case (10, 0) turns to (0, -10), and
    // adding the position gives (100, 40).
    struct Case {
        Vec2 position, anchor;
        float scale, rotation;
        bool ignoreAnchor;
        Vec2 local, world;
    } cases[] = {
        {{100, 50}, {0.5f, 0.5f}, 1, 0, false, {0, 0}, {0, 0}},
        {{100, 50}, {0.5f, 0.5f}, 2, 0, false, {100, 50}, {100, 50}},  // the anchor stays put under scale
        {{100, 50}, {0, 0}, 1, 90, false, {10, 0}, {100, 40}},          // clockwise: +x turns to -y
        {{100, 50}, {0.5f, 0.5f}, 1, 0, true, {0, 0}, {100, 50}},       // layers: position is the corner
    };
    for (const Case& c : cases) {
        auto n = eng::make<Node>();
        n->setContentSize(eng::Size(200, 100));
        n->setPosition(c.position);
        n->setAnchorPoint(c.anchor);
        n->setScale(c.scale);
        n->setRotation(c.rotation);
        n->setIgnoreAnchorPointForPosition(c.ignoreAnchor);
        Vec2 w = n->convertToWorldSpace(c.local);
        EXPECT_NEAR(w.x, c.world.x, 1e-3);
        EXPECT_NEAR(w.y, c.world.y, 1e-3);
        // Converting back must return the starting point, which checks the inverse transform under
        // the same scale, rotation and anchor.
        Vec2 back = n->convertToNodeSpace(w);
        EXPECT_NEAR(back.x, c.local.x, 1e-3);
        EXPECT_NEAR(back.y, c.local.y, 1e-3);
    }
}

TEST_F(Node_, NestedTransformsAndCascadingOpacityAndColour) {
    auto parent = eng::make<Node>();
    auto child = eng::make<Node>();
    parent->setPosition(10, 20);
    parent->setScale(2);
    parent->setOpacity(128);
    parent->setColor(eng::Color3B(255, 0, 255));
    child->setPosition(5, 5);
    child->setOpacity(128);
    child->setColor(eng::Color3B(255, 255, 0));
    // The child is attached after both nodes have their opacity and colour, so attaching has to
    // bring the child's displayed values up to date.
    parent->addChild(child.get());

    Vec2 w = child->convertToWorldSpace({0, 0});
    // The parent's scale applies to the child's position before the parent's own is added: 10 + 2
    // * 5 = 20 and 20 + 2 * 5 = 30.
    EXPECT_FLOAT_EQ(w.x, 20);
    EXPECT_FLOAT_EQ(w.y, 30);
    // Opacity multiplies in integers, 16384 / 255 = 64. Colour does the same per channel, so only
    // red, at 255 in both, survives.
    EXPECT_EQ(child->getDisplayedOpacity(), 128 * 128 / 255);
    EXPECT_EQ(child->getDisplayedColor(), eng::Color3B(255, 0, 0));
    child->setCascadeOpacityEnabled(false);
    EXPECT_EQ(child->getDisplayedOpacity(), 128);
}

TEST_F(Node_, DestroyingARunningNodesTreeStopsItsSchedules) {
    int ticks = 0;
    {
        // The block ends the test's own reference to the node, so after the removal nothing here
        // keeps it alive for the later frames.
        auto n = eng::make<Node>();
        scene()->addChild(n.get());
        n->schedule([&](float) { ++ticks; }, 0, "tick");
        stepFrames(2);
        n->removeFromParent();
    }
    stepFrames(3);
    EXPECT_EQ(ticks, 2);
    // An unchanged tick count could also mean a paused timer. A timer count of zero shows that the
    // entry is gone.
    EXPECT_EQ(director().scheduler().timerCount(), 0u);
}
