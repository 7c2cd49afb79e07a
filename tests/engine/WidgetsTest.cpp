// The interactive widgets: buttons, menus, scroll and table views, edit boxes. Touches go through the
// director's dispatcher in design points, as the host sends them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/TouchDispatcher.h"
#include "engine/scene/ControlButton.h"
#include "engine/scene/EditBox.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/ScrollView.h"
#include "engine/scene/TableView.h"
#include "tests/support/StageFixture.h"

using namespace eng;

namespace {

// Drives the widgets by feeding touches straight into the dispatcher. Only dragTo and explicit
// stepFrames calls advance time, so whatever is checked right after a tap must have happened
// during the dispatch itself.
class WidgetStage : public testing_support::StageFixture {
  protected:
    TouchDispatcher& touches() { return director().touchDispatcher(); }
    // Begin and end share one point and no frame passes between them, so this can never turn into
    // a drag.
    void tap(Vec2 p, int id = 1) {
        touches().touchBegan(id, p);
        touches().touchEnded(id, p);
    }
    /// Moves a finger from `from` to `to` in `steps` moves, one frame apart, without lifting it.
    void dragTo(Vec2 from, Vec2 to, int steps, int id = 1) {
        // Starts at 1 because the caller has already sent touchBegan at `from`. The float cast
        // avoids integer division, which would give 0 until the last step. From y 120 to 280 in 4
        // steps the finger visits 160, 200, 240 and 280.
        for (int i = 1; i <= steps; ++i) {
            touches().touchMoved(id, from + (to - from) * (float(i) / steps));
            stepFrames(1);
        }
    }

    /// A button of 80 x 40 centred on `centre`, recording the events it sends.
    ControlButton* addButton(Node* parent, Vec2 centre, std::vector<unsigned>& events) {
        ControlButton* button = ControlButton::create();
        button->setPreferredSize(Size(80, 40));
        button->setPosition(centre);
        // The handler keeps a reference to the caller's vector, so the vector must outlive the
        // last event the button sends. AllEvents lets tests compare complete sequences, which also
        // catches events that should not have been sent.
        button->addTargetWithActionForControlEvents(
            [&events](Ref*, unsigned event) { events.push_back(event); }, ControlButton::AllEvents);
        parent->addChild(button);
        return button;
    }
};

// For checks where one event matters and the rest of the sequence does not.
bool has(const std::vector<unsigned>& events, unsigned event) {
    for (unsigned e : events)
        if (e == event) return true;
    return false;
}

// ControlButton -----------------------------------------------------------------------------------------

using ControlButtonTest = WidgetStage;

TEST_F(ControlButtonTest, ReleaseInsideAndOutside) {
    std::vector<unsigned> events;
    ControlButton* button = addButton(scene(), Vec2(100, 100), events);  // covers (60..140, 80..120)

    touches().touchBegan(1, Vec2(130, 110));
    EXPECT_TRUE(button->isHighlighted());
    EXPECT_GT(button->getScaleX(), 1.0f);  // squashed while pressed: wider and lower
    EXPECT_LT(button->getScaleY(), 1.0f);
    touches().touchEnded(1, Vec2(130, 110));
    EXPECT_EQ(events, (std::vector<unsigned>{ControlButton::TouchDown, ControlButton::TouchUpInside}));
    EXPECT_FLOAT_EQ(button->getScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(button->getScaleY(), 1.0f);
    EXPECT_FALSE(button->isHighlighted());

    events.clear();
    touches().touchBegan(1, Vec2(100, 100));
    touches().touchMoved(1, Vec2(200, 100));
    touches().touchMoved(1, Vec2(210, 100));
    touches().touchEnded(1, Vec2(210, 100));
    EXPECT_EQ(events,
              (std::vector<unsigned>{ControlButton::TouchDown, ControlButton::TouchDragExit,
                                     ControlButton::TouchDragOutside, ControlButton::TouchUpOutside}));

    events.clear();
    touches().touchBegan(1, Vec2(100, 100));
    touches().touchCancelled(1, Vec2(100, 100));
    EXPECT_EQ(events, (std::vector<unsigned>{ControlButton::TouchDown, ControlButton::TouchCancel}));

    // Disabled while pressed: the release sends nothing.
    events.clear();
    touches().touchBegan(1, Vec2(100, 100));
    button->setEnabled(false);
    touches().touchEnded(1, Vec2(100, 100));
    EXPECT_EQ(events, (std::vector<unsigned>{ControlButton::TouchDown}));
    button->setEnabled(true);

    // Outside from the start: not claimed at all.
    events.clear();
    tap(Vec2(141.5f, 100));
    EXPECT_TRUE(events.empty());
}

TEST_F(ControlButtonTest, IgnoresTouchesWhenDisabledOrNotShown) {
    enum Case { Disabled, Hidden, ParentHidden, GrandparentHidden };
    // Each round builds a fresh tree and applies a single reason for not taking touches, so a
    // failure points at one cause; the trace prints which.
    for (Case c : {Disabled, Hidden, ParentHidden, GrandparentHidden}) {
        SCOPED_TRACE(c);
        auto grandparent = Node::create();
        auto parent = Node::create();
        grandparent->addChild(parent);
        scene()->addChild(grandparent);
        std::vector<unsigned> upper, lower;
        ControlButton* button = addButton(parent, Vec2(100, 100), upper);
        // A smaller number is asked first. The upper button therefore gets its chance before the
        // lower one, and the lower one can only receive the tap if the upper declined it.
        button->setTouchPriority(-1);
        // Attached to the scene itself, not to `parent`, so hiding either ancestor leaves this
        // button visible.
        addButton(scene(), Vec2(100, 100), lower);  // below it, at priority 0
        if (c == Disabled) button->setEnabled(false);
        if (c == Hidden) button->setVisible(false);
        if (c == ParentHidden) parent->setVisible(false);
        if (c == GrandparentHidden) grandparent->setVisible(false);

        tap(Vec2(100, 100));
        EXPECT_TRUE(upper.empty());
        EXPECT_TRUE(has(lower, ControlButton::TouchUpInside));  // the touch was not swallowed
        // Takes both buttons off the stage before the vectors their handlers refer to go out of
        // scope, and leaves the next round an empty scene.
        scene()->removeAllChildren();
    }
}

// Checks that a touch is tested against the button's full chain of transforms and not just its own
// position and size.
TEST_F(ControlButtonTest, HitTestsInWorldSpace) {
    // A parent at (300, 300), scaled twice and turned 90 degrees clockwise: the button's local x runs
    // down the screen and its local y to the right.
    auto parent = Node::create();
    parent->setPosition(Vec2(300, 300));
    parent->setScale(2);
    parent->setRotation(90);
    scene()->addChild(parent);
    std::vector<unsigned> events;
    ControlButton* button = addButton(parent, Vec2(0, 0), events);  // local 80 x 40 -> 80 wide, 160 tall

    struct Probe {
        Vec2 world;
        bool hits;
    };
    // Half sizes of 40 and 20 are doubled and swapped by the turn, so the button covers x 260 to
    // 340 and y 220 to 380. (335, 370) hits only if both scale and rotation count; (370, 320)
    // would hit if the rotation were ignored.
    for (Probe p : {Probe{{300, 300}, true}, Probe{{335, 370}, true}, Probe{{300, 230}, true},
                    Probe{{345, 300}, false}, Probe{{300, 385}, false}, Probe{{370, 320}, false}}) {
        SCOPED_TRACE(testing::Message() << p.world.x << "," << p.world.y);
        events.clear();
        tap(p.world);
        EXPECT_EQ(has(events, ControlButton::TouchUpInside), p.hits);
    }
    EXPECT_TRUE(button->isTouchEnabled());
}

TEST_F(ControlButtonTest, SmallerPriorityGetsTheTouchAndSwallowsIt) {
    std::vector<unsigned> a, b;
    ControlButton* first = addButton(scene(), Vec2(100, 100), a);
    ControlButton* second = addButton(scene(), Vec2(100, 100), b);
    // Both buttons cover the same area, so priority alone has to decide: -5 goes before 0,
    // although the button with 0 was added first.
    first->setTouchPriority(0);
    second->setTouchPriority(-5);
    tap(Vec2(100, 100));
    EXPECT_TRUE(a.empty());
    EXPECT_TRUE(has(b, ControlButton::TouchUpInside));

    // A change of priority on the stage takes effect for the next touch.
    a.clear();
    b.clear();
    // The button is already registered here, so the setter has to reorder the existing
    // registration; storing the number would not be enough.
    first->setTouchPriority(-10);
    tap(Vec2(100, 100));
    EXPECT_TRUE(has(a, ControlButton::TouchUpInside));
    EXPECT_TRUE(b.empty());

    // Off the stage the button is not registered.
    first->removeFromParent();
    // The dispatcher is asked about the delegate interface, so the cast selects that base of the
    // button. Both pointers are still held here, and no frame has run since the removal.
    EXPECT_FALSE(touches().hasDelegate(static_cast<TargetedTouchDelegate*>(first)));
    EXPECT_TRUE(touches().hasDelegate(static_cast<TargetedTouchDelegate*>(second)));
}

TEST_F(ControlButtonTest, HandlerMayTakeTheButtonOffTheStage) {
    std::vector<unsigned> events;
    ControlButton* button = addButton(scene(), Vec2(100, 100), events);
    int calls = 0;
    // This handler is added beside the recording one and removes the sender while the button is
    // still dispatching its own event. The button must survive until that dispatch has returned.
    button->addTargetWithActionForControlEvents(
        [&calls](Ref* sender, unsigned) {
            ++calls;
            // The sender arrives as a plain Ref; the cast is valid because this handler is only
            // registered on a button, which is a Node.
            static_cast<Node*>(sender)->removeFromParent();
        },
        ControlButton::TouchUpInside);
    tap(Vec2(100, 100));
    // From here on `button` may be gone, so the test looks only at the call count and the scene.
    stepFrames(2);  // the pool drops the last reference
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(scene()->getChildrenCount(), 0u);
    // The same spot again: a registration left behind in the dispatcher would show up as a second
    // call.
    tap(Vec2(100, 100));
    EXPECT_EQ(calls, 1);
}

TEST_F(ControlButtonTest, ShowsTheLookOfItsState) {
    auto normal = Scale9Sprite::create();
    auto pressed = Scale9Sprite::create();
    ControlButton* button = ControlButton::create(Label::create("OK", "", 20), normal);
    button->setBackgroundSpriteForState(pressed, ControlButton::State::Highlighted);
    button->setTitleForState("Go", ControlButton::State::Highlighted);
    // Set after both backgrounds are in place. The size must reach the hidden sprite too, or the
    // button would change size when pressed.
    button->setPreferredSize(Size(120, 50));
    button->setPosition(Vec2(200, 200));
    scene()->addChild(button);

    EXPECT_EQ(button->getContentSize(), Size(120, 50));
    EXPECT_EQ(normal->getContentSize(), Size(120, 50));
    EXPECT_EQ(pressed->getContentSize(), Size(120, 50));
    EXPECT_TRUE(normal->isVisible());
    EXPECT_FALSE(pressed->isVisible());
    EXPECT_EQ(button->getTitleLabel()->getString(), "OK");

    touches().touchBegan(1, Vec2(200, 200));
    // State, background and title have to switch together during the touch, before any frame is
    // drawn.
    EXPECT_EQ(button->getState(), ControlButton::State::Highlighted);
    EXPECT_FALSE(normal->isVisible());
    EXPECT_TRUE(pressed->isVisible());
    EXPECT_EQ(button->getTitleLabel()->getString(), "Go");
    touches().touchEnded(1, Vec2(200, 200));

    // No disabled look of its own: the normal one shows.
    button->setEnabled(false);
    EXPECT_EQ(button->getState(), ControlButton::State::Disabled);
    // The getter returns the sprite actually in use, so a state without its own look yields the
    // normal sprite and not null.
    EXPECT_EQ(button->getBackgroundSprite(), normal);
    EXPECT_EQ(button->getTitleLabel()->getString(), "OK");

    std::vector<unsigned> events;
    button->addTargetWithActionForControlEvents([&](Ref*, unsigned e) { events.push_back(e); },
                                                ControlButton::ValueChanged);
    // The second call changes nothing and must stay silent, so one event is expected from two
    // calls. The button is still disabled at this point, so a selection made from code is reported
    // even then.
    button->setSelected(true);
    button->setSelected(true);
    EXPECT_EQ(events.size(), 1u);
}

// Menu --------------------------------------------------------------------------------------------------

class MenuTest : public WidgetStage {
  protected:
    /// An item of 100 x 40 centred on `centre` (world space: the menu sits at the origin).
    MenuItem* addItem(Menu* menu, Vec2 centre, int& activations) {
        // The callback counts into the caller's variable, which therefore has to outlive any touch
        // that can reach this item.
        MenuItem* item = MenuItem::create([&activations](Ref*) { ++activations; });
        // The size is set by hand because the item has no picture to take one from; hit testing
        // relies on it.
        item->setContentSize(Size(100, 40));
        item->setPosition(centre);
        menu->addItem(item);
        return item;
    }
    Menu* addMenu(Node* parent) {
        Menu* menu = Menu::create();
        menu->setPosition(Vec2(0, 0));
        parent->addChild(menu);
        return menu;
    }
};

TEST_F(MenuTest, BeatsAButtonAtTheDefaultPriority) {
    std::vector<unsigned> buttonEvents;
    addButton(scene(), Vec2(100, 100), buttonEvents);  // added first, priority 0
    int activations = 0;
    Menu* menu = addMenu(scene());
    addItem(menu, Vec2(100, 100), activations);
    // Below the button's 0, so the menu is asked first whatever the order in which the two were
    // added.
    EXPECT_EQ(menu->getTouchPriority(), -128);

    tap(Vec2(100, 100));
    EXPECT_EQ(activations, 1);
    EXPECT_TRUE(buttonEvents.empty());

    // Where the menu has no item, the touch goes on to the button.
    menu->getChildren()[0]->setPosition(Vec2(400, 400));
    // The menu claims a touch only when it begins on an item. The count stays at 1 from the first
    // tap, and the button now receives the whole touch.
    tap(Vec2(100, 100));
    EXPECT_EQ(activations, 1);
    EXPECT_TRUE(has(buttonEvents, ControlButton::TouchUpInside));
}

// The item under the finger at release is the one activated, not the one where the touch began.
TEST_F(MenuTest, SelectionFollowsTheFingerAndCancelActivatesNothing) {
    int a = 0, b = 0;
    Menu* menu = addMenu(scene());
    MenuItem* itemA = addItem(menu, Vec2(100, 100), a);
    MenuItem* itemB = addItem(menu, Vec2(100, 200), b);

    touches().touchBegan(1, Vec2(100, 100));
    EXPECT_TRUE(itemA->isSelected());
    // One touch moves the selection: leaving the first item unselects it in the same move that
    // selects the second.
    touches().touchMoved(1, Vec2(100, 200));
    EXPECT_FALSE(itemA->isSelected());
    EXPECT_TRUE(itemB->isSelected());
    touches().touchEnded(1, Vec2(100, 200));
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
    // The selection is cleared by the release as well, so an activated item does not stay lit.
    EXPECT_FALSE(itemB->isSelected());

    // Released off every item: nothing.
    touches().touchBegan(1, Vec2(100, 100));
    // Leaving every item must drop the selection without ending the touch, so the release that
    // follows has nothing to activate.
    touches().touchMoved(1, Vec2(400, 500));
    touches().touchEnded(1, Vec2(400, 500));
    EXPECT_EQ(a, 0);

    // Cancelled: the item is unselected and not activated.
    touches().touchBegan(1, Vec2(100, 100));
    touches().touchCancelled(1, Vec2(100, 100));
    EXPECT_FALSE(itemA->isSelected());
    EXPECT_EQ(a, 0);
    // The menu's own record has to be cleared along with the item's flag; otherwise the two would
    // disagree at the next touch.
    EXPECT_EQ(menu->getSelectedItem(), nullptr);
}

TEST_F(MenuTest, IgnoresTouchesWhenHiddenOrDisabled) {
    enum Case { MenuHidden, ParentHidden, MenuDisabled, ItemDisabled, ItemHidden };
    // Covers both levels: the menu or an ancestor being out of action, and the single item being
    // so. Each round starts from a new tree.
    for (Case c : {MenuHidden, ParentHidden, MenuDisabled, ItemDisabled, ItemHidden}) {
        SCOPED_TRACE(c);
        auto parent = Node::create();
        scene()->addChild(parent);
        int activations = 0;
        Menu* menu = addMenu(parent);
        MenuItem* item = addItem(menu, Vec2(100, 100), activations);
        if (c == MenuHidden) menu->setVisible(false);
        if (c == ParentHidden) parent->setVisible(false);
        if (c == MenuDisabled) menu->setEnabled(false);
        if (c == ItemDisabled) item->setEnabled(false);
        if (c == ItemHidden) item->setVisible(false);
        tap(Vec2(100, 100));
        EXPECT_EQ(activations, 0);
        // The item's callback refers to this round's counter, so the item leaves the stage before
        // the counter does.
        scene()->removeAllChildren();
    }
}

TEST_F(MenuTest, TopmostItemWinsAndItemsHitTestInWorldSpace) {
    auto parent = Node::create();
    parent->setPosition(Vec2(200, 300));
    parent->setScale(2);
    scene()->addChild(parent);
    int below = 0, above = 0;
    Menu* menu = addMenu(parent);
    addItem(menu, Vec2(0, 0), below);
    // In menu space the lower item spans x -50 to 50 and this one -10 to 90. Local x 20 lies in
    // both, while -45 lies only in the lower one.
    addItem(menu, Vec2(40, 0), above);  // added later: drawn on top where they overlap

    // The parent's scale doubles local distances, so local 20 becomes 40 on the screen. A hit test
    // that ignored the scale would look at local 40 here and still hit, which is why the next tap
    // goes further out.
    tap(Vec2(200 + 2 * 20, 300));  // in both
    EXPECT_EQ(above, 1);
    EXPECT_EQ(below, 0);
    tap(Vec2(200 - 2 * 45, 300));  // only in the lower one, 90 points left in world space
    EXPECT_EQ(below, 1);
}

TEST_F(MenuTest, AlignsItems) {
    int n = 0;
    Menu* menu = addMenu(scene());
    MenuItem* a = addItem(menu, Vec2(), n);
    MenuItem* b = addItem(menu, Vec2(), n);
    // Unequal sizes make the gaps matter: spacing must run between edges, not between centres.
    b->setContentSize(Size(60, 20));
    // Stacked downward from 35: the first item takes 35 to -5, centre 15; after the gap the second
    // takes -15 to -35, centre -25.
    menu->alignItemsVertically(10);  // 40 + 10 + 20 = 70 tall, centred on the origin
    EXPECT_EQ(a->getPosition(), Vec2(0, 15));
    EXPECT_EQ(b->getPosition(), Vec2(0, -25));
    // Laid out rightward from -85: the first item takes -85 to 15, centre -35; after the gap the
    // second takes 25 to 85, centre 55. The earlier vertical positions must be reset to 0.
    menu->alignItemsHorizontally(10);  // 100 + 10 + 60 = 170 wide
    EXPECT_EQ(a->getPosition(), Vec2(-35, 0));
    EXPECT_EQ(b->getPosition(), Vec2(55, 0));
}

// ScrollView --------------------------------------------------------------------------------------------

class ScrollViewTest : public WidgetStage, public ScrollViewDelegate {
  protected:
    // The base set-up runs first because the scene it prepares is needed below.
    void SetUp() override {
        WidgetStage::SetUp();
        view_ = ScrollView::create(Size(200, 200));
        view_->setPosition(Vec2(100, 100));  // the view covers (100..300, 100..300)
        view_->setDirection(ScrollView::Direction::Vertical);
        // Three times the height of the view, which leaves the vertical offset a range from 200 -
        // 600 = -400 up to 0.
        view_->setContainerSize(Size(200, 600));
        // The fixture is its own delegate, so scroll notices end up in `scrolls_`.
        view_->setDelegate(this);
        scene()->addChild(view_);
    }
    void scrollViewDidScroll(ScrollView*) override { ++scrolls_; }
    // Runs frames until a glide, spring-back or animated move has ended. Callers assert the
    // result, because a final offset means nothing while the view is still moving.
    bool settle() {
        return stepUntil([&] { return !view_->isScrolling(); });
    }

    // Belongs to the scene graph once added; this is only a plain pointer to it.
    ScrollView* view_ = nullptr;
    int scrolls_ = 0;
};

TEST_F(ScrollViewTest, DragMovesTheContentAlongItsDirection) {
    touches().touchBegan(1, Vec2(200, 250));
    touches().touchMoved(1, Vec2(200, 245));  // within the tap slop: nothing moves
    EXPECT_FALSE(view_->isTouchMoved());
    EXPECT_EQ(view_->getContentOffset(), Vec2(0, 0));
    touches().touchMoved(1, Vec2(200, 240));  // past it: a drag from here on
    EXPECT_TRUE(view_->isTouchMoved());
    // The offset is measured from where the slop was passed: 140 - 240 = -100, not -110 from the
    // first contact. The 30 points sideways leave x at 0.
    touches().touchMoved(1, Vec2(230, 140));  // sideways motion is ignored by a vertical view
    EXPECT_EQ(view_->getContentOffset(), Vec2(0, -100));
    EXPECT_GT(scrolls_, 0);
    touches().touchEnded(1, Vec2(230, 140));
    // The release hands over to the glide, so the offset is read only after it has stopped. It
    // must have gone further the same way, yet not past the lower limit of -400.
    ASSERT_TRUE(settle());
    Vec2 offset = view_->getContentOffset();
    EXPECT_LT(offset.y, -100);  // it glided on after the release
    EXPECT_GE(offset.y, view_->minContainerOffset().y);
}

TEST_F(ScrollViewTest, SpringsBackWhenReleasedBeyondTheBounds) {
    // Content is 400 points taller than the view. At 0 its bottom edge meets the view's, at -400
    // its top edge does.
    EXPECT_EQ(view_->minContainerOffset(), Vec2(0, -400));
    EXPECT_EQ(view_->maxContainerOffset(), Vec2(0, 0));
    touches().touchBegan(1, Vec2(200, 120));
    dragTo(Vec2(200, 120), Vec2(200, 280), 4);  // pulls the container up, past its lower bound
    // The first step, to y 160, uses up the slop; the 120 points left move the container above its
    // limit of 0. More than 100 proves that the drag was not held at the bound.
    EXPECT_GT(view_->getContentOffset().y, 100);
    touches().touchEnded(1, Vec2(200, 280));
    ASSERT_TRUE(settle());
    // Exact equality: the spring must finish on the bound itself, not merely close to it.
    EXPECT_EQ(view_->getContentOffset(), Vec2(0, 0));

    // Not bounceable: held inside the bounds during the drag.
    view_->setBounceable(false);
    touches().touchBegan(1, Vec2(200, 120));
    // The same gesture as before, so the bounce setting is the only difference.
    dragTo(Vec2(200, 120), Vec2(200, 280), 4);
    EXPECT_EQ(view_->getContentOffset(), Vec2(0, 0));
    touches().touchEnded(1, Vec2(200, 280));

    // An animated offset change lands exactly, through the frames.
    view_->setContentOffset(Vec2(0, -250), true);
    // True at once, before any frame has run; without that, settle() would return immediately and
    // the target would not have been reached.
    EXPECT_TRUE(view_->isScrolling());
    ASSERT_TRUE(settle());
    EXPECT_EQ(view_->getContentOffset(), Vec2(0, -250));
}

TEST_F(ScrollViewTest, ClaimsOnlyTouchesInsideAVisibleView) {
    std::vector<unsigned> below;
    // A larger number is asked later, so the view decides first and the buttons get what it
    // leaves. The second button covers y 300 to 340, above the view's top edge at 300.
    addButton(scene(), Vec2(200, 200), below)->setTouchPriority(10);
    addButton(scene(), Vec2(200, 320), below)->setTouchPriority(10);

    tap(Vec2(200, 200));
    EXPECT_TRUE(below.empty());  // the view swallowed it
    tap(Vec2(200, 320));         // outside the view: the button below gets it
    EXPECT_TRUE(has(below, ControlButton::TouchUpInside));

    // Both buttons record into the same list, so it is emptied to make the next event come from
    // the button behind the view.
    below.clear();
    view_->setVisible(false);
    tap(Vec2(200, 200));
    EXPECT_TRUE(has(below, ControlButton::TouchUpInside));
}

TEST_F(ScrollViewTest, ClipsItsContentToTheViewRectangle) {
    auto parent = Node::create();
    // An offset parent makes the expected clip (10 + 100, 20 + 100), so a clip rectangle taken
    // from the view's local position would be caught.
    parent->setPosition(Vec2(10, 20));
    scene()->addChild(parent);
    // Between the two calls no parent holds the view, so it is added again before any frame runs.
    view_->removeFromParent(false);
    parent->addChild(view_);
    // The pure red serves as a mark for finding this layer among the recorded draw calls. At 600
    // points high it sticks out of the view, so clipping is really needed.
    view_->getContainer()->addChild(LayerColor::create(Color4B(255, 0, 0, 255), 200, 600));
    stepFrames(1);
    // Without this flag the test would pass even if the layer had never been drawn, since the loop
    // would check nothing.
    bool drew = false;
    for (const auto& call : renderer_.calls()) {
        if (call.color != Color4B(255, 0, 0, 255)) continue;
        drew = true;
        EXPECT_TRUE(call.clipped);
        EXPECT_EQ(call.clip, Rect(110, 120, 200, 200));
    }
    EXPECT_TRUE(drew);
}

// TableView ---------------------------------------------------------------------------------------------

class Rows : public TableViewDataSource, public TableViewDelegate {
  public:
    // The count is only a starting value; tests change it before they tell the table about rows
    // added or lost.
    explicit Rows(unsigned count) : count(count) {}
    Size cellSizeForTable(TableView*) override { return Size(200, 100); }
    // Asks for a used cell first and creates one only when none is free, so `created` measures how
    // well recycling works. The index is ignored because the cells have no content; tests
    // recognise them by the index the table gives them.
    TableViewCell* tableCellAtIndex(TableView* table, unsigned) override {
        TableViewCell* cell = table->dequeueCell();
        if (!cell) {
            cell = TableViewCell::create();
            cell->setContentSize(Size(200, 100));
            ++created;
        }
        return cell;
    }
    unsigned numberOfCellsInTableView(TableView*) override { return count; }
    void tableCellTouched(TableView*, TableViewCell* cell) override { log.push_back("touched " + idx(cell)); }
    void tableCellHighlight(TableView*, TableViewCell* cell) override {
        log.push_back("highlight " + idx(cell));
    }
    void tableCellUnhighlight(TableView*, TableViewCell* cell) override {
        log.push_back("unhighlight " + idx(cell));
    }
    // Logged with the cell's index, so the table has to send this before the cell loses its old
    // number.
    void tableCellWillRecycle(TableView*, TableViewCell* cell) override {
        log.push_back("recycle " + idx(cell));
    }
    static std::string idx(TableViewCell* cell) { return std::to_string(cell->getIdx()); }

    unsigned count;
    int created = 0;
    std::vector<std::string> log;
};

class TableViewTest : public WidgetStage {
  protected:
    /// A 200 x 300 table at (100, 100) over `rows` (cells of 100 points).
    TableView* addTable(Rows& rows,
                        TableView::VerticalFillOrder order = TableView::VerticalFillOrder::TopDown) {
        TableView* table = TableView::create(&rows, Size(200, 300));
        table->setVerticalFillOrder(order);
        table->setDelegate(&rows);
        table->setPosition(Vec2(100, 100));
        scene()->addChild(table);
        // Comes last because loading creates and places the cells, which depends on the fill order
        // and position set above.
        table->reloadData();
        return table;
    }
    // Lists, in ascending order, the rows that currently have a cell. cellAtIndex gives null for a
    // row out of view, so asking for every row shows exactly what is on the screen.
    std::vector<unsigned> shownIndices(TableView* table, unsigned count) {
        std::vector<unsigned> out;
        for (unsigned i = 0; i < count; ++i)
            if (table->cellAtIndex(i)) out.push_back(i);
        return out;
    }
};

TEST_F(TableViewTest, CreatesOnlyTheCellsInViewInFillOrder) {
    struct Case {
        const char* name;
        bool horizontal;
        // Has no effect on the horizontal case, where it is filled in only to complete the entry.
        TableView::VerticalFillOrder order;
        Vec2 cell0World;  // lower-left corner of cell 0 on the screen
        Vec2 cell1World;
    };
    // The upright view spans y 100 to 400, so top-down puts cell 0 at 400 - 100 = 300 and cell 1
    // at 200, while bottom-up counts up from 100. Horizontal cells are 200 wide, which puts cell 1
    // at 100 + 200 = 300.
    for (const Case& c :
         {Case{"top-down", false, TableView::VerticalFillOrder::TopDown, {100, 300}, {100, 200}},
          Case{"bottom-up", false, TableView::VerticalFillOrder::BottomUp, {100, 100}, {100, 200}},
          Case{"horizontal", true, TableView::VerticalFillOrder::TopDown, {100, 100}, {300, 100}}}) {
        SCOPED_TRACE(c.name);
        Rows rows(20);
        TableView* table = TableView::create(&rows, Size(c.horizontal ? 300 : 200, c.horizontal ? 100 : 300));
        if (c.horizontal) table->setDirection(ScrollView::Direction::Horizontal);
        table->setVerticalFillOrder(c.order);
        table->setPosition(Vec2(100, 100));
        scene()->addChild(table);
        EXPECT_EQ(table->usedCellCount(), 0u);  // nothing before the first load
        table->reloadData();

        unsigned visible =
            c.horizontal ? 2 : 3;  // the 300-point view holds 3 cells of 100 (horizontal: 2 of 200)
        EXPECT_EQ(table->usedCellCount(), visible);
        // No spare cells may be made in advance: the number created equals the number shown.
        EXPECT_EQ(rows.created, static_cast<int>(visible));
        for (unsigned i = 0; i < visible; ++i) EXPECT_NE(table->cellAtIndex(i), nullptr) << i;
        // The cell's local origin is its lower-left corner; converting it through the container
        // and the table gives the place on the screen.
        EXPECT_EQ(table->cellAtIndex(0)->convertToWorldSpace(Vec2()), c.cell0World);
        EXPECT_EQ(table->cellAtIndex(1)->convertToWorldSpace(Vec2()), c.cell1World);
        scene()->removeAllChildren();
    }
}

TEST_F(TableViewTest, RecyclesCellsThatLeaveTheView) {
    Rows rows(20);
    TableView* table = addTable(rows);
    // The start of a top-down list is the lowest offset, 300 - 2000 = -1700; adding to it moves
    // the content up and shows later rows.
    Vec2 top = table->getContentOffset();
    table->setContentOffset(top + Vec2(0, 250));  // shows the list from 250 to 550 points down
    // Rows 2 and 5 are cut by the view's edges but still need cells, so four are in use where
    // three were enough before.
    EXPECT_EQ(shownIndices(table, 20), (std::vector<unsigned>{2, 3, 4, 5}));
    EXPECT_EQ(rows.log, (std::vector<std::string>{"recycle 0", "recycle 1"}));
    EXPECT_EQ(table->cellAtIndex(5)->convertToWorldSpace(Vec2()), Vec2(100, 50));  // 350 below the top

    // Through the whole list and back: a handful of cells serve all twenty.
    for (float y = 0; y <= 1700; y += 50) table->setContentOffset(top + Vec2(0, y));
    // Row 16 ends exactly where the view begins, at 1700, and must not count as shown.
    EXPECT_EQ(shownIndices(table, 20), (std::vector<unsigned>{17, 18, 19}));
    table->setContentOffset(top);
    EXPECT_EQ(shownIndices(table, 20), (std::vector<unsigned>{0, 1, 2}));
    // At most four rows are in view at a time, so the limit allows a single spare.
    EXPECT_LE(rows.created, 5);
    // Every cell ever created is either in use or waiting for reuse; a lost cell would make the
    // sum too small.
    EXPECT_EQ(table->usedCellCount() + table->freeCellCount(), static_cast<size_t>(rows.created));
}

TEST_F(TableViewTest, TapTouchesTheCellAndADragDoesNot) {
    Rows rows(20);
    addTable(rows);
    tap(Vec2(150, 250));  // cell 1: 100..200 points below the view's top (y 400)
    // The highlight is taken back before the touch is reported, so a handler that changes the
    // screen finds the cell in its normal look.
    EXPECT_EQ(rows.log, (std::vector<std::string>{"highlight 1", "unhighlight 1", "touched 1"}));

    rows.log.clear();
    // 250 points below the view's top, which is row 2.
    touches().touchBegan(1, Vec2(150, 150));
    // Steps of 20 points pass the tap slop on the first move, which is when the highlight must go.
    dragTo(Vec2(150, 150), Vec2(150, 250), 5);
    touches().touchEnded(1, Vec2(150, 250));
    // Time for the glide to run, so that a touch reported late would also reach the log.
    stepFrames(60);
    ASSERT_FALSE(rows.log.empty());
    EXPECT_EQ(rows.log[0], "highlight 2");
    EXPECT_EQ(rows.log[1], "unhighlight 2");
    // The drag may also recycle cells, so the rest of the log is searched for touches instead of
    // being compared whole.
    for (const std::string& entry : rows.log) EXPECT_EQ(entry.find("touched"), std::string::npos) << entry;
}

TEST_F(TableViewTest, InsertAndRemoveKeepTheIndicesInStep) {
    Rows rows(5);
    TableView* table = addTable(rows);
    TableViewCell* first = table->cellAtIndex(0);
    TableViewCell* second = table->cellAtIndex(1);

    // The data source changes first and the table is told second, so that the table finds the new
    // row count when it asks.
    rows.count = 6;
    table->insertCellAtIndex(0);
    // Cells already on the screen are renumbered and moved, not replaced: the same object now
    // answers to index 1.
    EXPECT_EQ(first->getIdx(), 1u);
    EXPECT_EQ(table->cellAtIndex(1), first);
    ASSERT_NE(table->cellAtIndex(0), nullptr);
    EXPECT_NE(table->cellAtIndex(0), first);
    EXPECT_EQ(table->cellAtIndex(0)->convertToWorldSpace(Vec2()), Vec2(100, 300));  // still the top row
    EXPECT_EQ(first->convertToWorldSpace(Vec2()), Vec2(100, 200));
    // Three rows fit, so the row that was at index 2 is pushed out of view as index 3.
    EXPECT_EQ(table->cellAtIndex(3), nullptr);

    rows.count = 5;
    table->removeCellAtIndex(0);
    // Removal is the mirror image: the surviving cells move back up with their old numbers, and
    // the freed place at the bottom is filled again.
    EXPECT_EQ(table->cellAtIndex(0), first);
    EXPECT_EQ(table->cellAtIndex(1), second);
    EXPECT_EQ(first->convertToWorldSpace(Vec2()), Vec2(100, 300));
    EXPECT_EQ(shownIndices(table, 5), (std::vector<unsigned>{0, 1, 2}));

    // A reload after the list shrank keeps the view inside the shorter list.
    rows.count = 2;
    // Two rows are 200 points high in a view of 300. The short list must hang from the top, with
    // row 0 still at y 300, and leave the gap below.
    table->reloadData();
    EXPECT_EQ(shownIndices(table, 5), (std::vector<unsigned>{0, 1}));
    EXPECT_EQ(table->cellAtIndex(0)->convertToWorldSpace(Vec2()), Vec2(100, 300));
}

// EditBox -----------------------------------------------------------------------------------------------

class EditBoxTest : public WidgetStage, public EditBoxDelegate {
  protected:
    EditBox* addBox(Vec2 centre) {
        EditBox* box = EditBox::create(Size(300, 60));
        box->setPosition(centre);
        // The fixture hears every box it creates, so one log holds the events of all boxes in the
        // order they came.
        box->setDelegate(this);
        scene()->addChild(box);
        return box;
    }
    void editBoxEditingDidBegin(EditBox* box) override { log.push_back(name(box) + " begin"); }
    void editBoxTextChanged(EditBox* box, const std::string& text) override {
        log.push_back(name(box) + " changed " + text);
    }
    void editBoxEditingDidEnd(EditBox* box) override { log.push_back(name(box) + " end"); }
    void editBoxReturn(EditBox* box) override { log.push_back(name(box) + " return"); }
    // Tests that read the log have to name their boxes, or the entries could not be told apart.
    static std::string name(EditBox* box) { return box->getName(); }

    std::vector<std::string> log;
};

TEST_F(EditBoxTest, MaxLengthCountsCodePoints) {
    EditBox* box = addBox(Vec2(320, 480));
    box->setMaxLength(5);
    box->beginEditing();
    // Each of these syllables takes three bytes in UTF-8, so a limit of 5 counted in bytes would
    // cut off after the first. Text over the limit is shortened, not refused.
    box->insertText("안녕하세요반갑습니다");
    EXPECT_EQ(box->getText(), "안녕하세요");
    // Must remove a whole syllable, all three bytes, or the text would end in a broken sequence.
    box->deleteBackward();
    EXPECT_EQ(box->getText(), "안녕하세");
    // The literal is split because a hex escape takes in every hex digit after it, and "bc" would
    // be read as part of it. With four code points present, only "a" fits.
    box->insertText(
        "a\xFF"
        "bc");  // a stray byte is dropped; only one more code point fits
    EXPECT_EQ(box->getText(), "안녕하세a");

    box->setInputFlag(EditBox::InputFlag::Password);
    // One mark per code point, not per byte: five code points give five marks.
    EXPECT_EQ(box->getDisplayLabel()->getString(), "●●●●●");
    // Setting the text directly obeys the same limit as typing, so seven syllables become five.
    box->setText("가나다라마바사");
    EXPECT_EQ(box->getText(), "가나다라마");
}

TEST_F(EditBoxTest, TapBeginsEditingAndTheDelegateHearsEachStepInOrder) {
    EditBox* first = addBox(Vec2(320, 480));
    first->setName("first");
    EditBox* second = addBox(Vec2(320, 600));
    second->setName("second");
    first->setPlaceholder("name");
    EXPECT_EQ(first->getDisplayLabel()->getString(), "name");

    // The active box is shared by all boxes, so the test first makes sure that none is left over.
    EXPECT_EQ(EditBox::activeEditBox(), nullptr);
    tap(Vec2(400, 490));
    ASSERT_EQ(EditBox::activeEditBox(), first);
    EditBox::activeEditBox()->insertText("가");
    // Everything before the break is kept and reported, then editing ends; what follows the break
    // is dropped.
    EditBox::activeEditBox()->insertText("나\n다");  // the line break confirms
    EXPECT_EQ(EditBox::activeEditBox(), nullptr);
    EXPECT_EQ(first->getText(), "가나");
    EXPECT_EQ(first->getDisplayLabel()->getString(), "가나");

    tap(Vec2(320, 480));
    tap(Vec2(320, 600));                         // another box takes over: the first one ends
    // The second box is empty, so this must not add a change entry to the log.
    EditBox::activeEditBox()->deleteBackward();  // nothing to delete: no change reported
    EditBox::activeEditBox()->finishEditing();
    // The first box sends its end and return before the second one begins, so a delegate never
    // sees two boxes being edited at once.
    EXPECT_EQ(log, (std::vector<std::string>{"first begin", "first changed 가", "first changed 가나",
                                             "first end", "first return", "first begin", "first end",
                                             "first return", "second begin", "second end", "second return"}));

    // A box that leaves the stage stops being the active one, quietly.
    log.clear();
    tap(Vec2(320, 600));
    second->removeFromParent();
    EXPECT_EQ(EditBox::activeEditBox(), nullptr);
    // Only the begin is logged: leaving the stage clears the active box without an end or return,
    // unlike finishing or switching to another box.
    EXPECT_EQ(log, (std::vector<std::string>{"second begin"}));
}

}  // namespace
