/*
 * Pins down how GameBubbleField fills, links, pushes and recycles its bubbles, with 66-point
 * bubbles in staggered rows of nine. The fill tests take a field from newField(), fill it with
 * addDefaultBubbles() and read it back by row and column through grid(); expectedNeighbour() works
 * out, without asking the field, which slots must be linked. The tests of a bubble coming to rest
 * place single bubbles with looseBubble() and pass them to crashProcess(), the settled ones before
 * the arriving one. Pool and child counts are checked together, because a bubble stays a child of
 * the layer whether it is pooled or on the field.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "tests/game/GameFieldTestSupport.h"

namespace {

using game_testing::FieldStage;
using Cell = std::pair<int, int>;

constexpr int kRows = GameBubbleField::kDefaultRows;
// Has to agree with geometry_.bubblesPerLine, which the geometry test below holds at 9.
constexpr int kColumns = 9;

// The slot a neighbour of (row, column) occupies on `side`, for the rows of one fill (even rows start half
// a bubble in, odd rows a whole bubble in); {-1, -1} when the slot lies outside the six rows.
Cell expectedNeighbour(int row, int column, BubbleSide side) {
    bool even = row % 2 == 0;
    int upOrDown = -1;
    // The half-bubble shift between rows decides the column. Slot (2,4) is centred at x = 297, so
    // its upper neighbours at 264 and 330 are (1,3) and (1,4). Slot (3,4) is centred at 330, so
    // its upper neighbours at 297 and 363 are (2,4) and (2,5). The right-hand diagonal is
    // therefore one column after the left-hand one in both kinds of row.
    int diagonalLeft = even ? column - 1 : column;  // column of the upper-left / lower-left slot
    Cell cell{-1, -1};
    switch (side) {
        case BubbleSide::Left:
            cell = {row, column - 1};
            break;
        case BubbleSide::Right:
            cell = {row, column + 1};
            break;
        case BubbleSide::UpperLeft:
            cell = {row + upOrDown, diagonalLeft};
            break;
        case BubbleSide::UpperRight:
            cell = {row + upOrDown, diagonalLeft + 1};
            break;
        case BubbleSide::LowerLeft:
            cell = {row + 1, diagonalLeft};
            break;
        case BubbleSide::LowerRight:
            cell = {row + 1, diagonalLeft + 1};
            break;
    }
    // One bounds check serves all six sides: the right of (3,8) gives column 9, the upper left of
    // (2,0) gives column -1, and both become "no slot".
    if (cell.first < 0 || cell.first >= kRows || cell.second < 0 || cell.second >= kColumns) return {-1, -1};
    return cell;
}

const BubbleSide kSides[] = {BubbleSide::UpperLeft,  BubbleSide::Left,  BubbleSide::LowerLeft,
                             BubbleSide::UpperRight, BubbleSide::Right, BubbleSide::LowerRight};

TEST_F(FieldStage, GeometryOfTheFieldComesFromTheDataStore) {
    EXPECT_EQ(geometry_.bubbleSize, 66);
    EXPECT_EQ(geometry_.halfBubble(), 33);
    // Whole-number division: 66 / 4 is 16, not 16.5. The same 16 is the length of a full push in
    // the resting tests.
    EXPECT_EQ(geometry_.quarterBubble(), 16);
    EXPECT_EQ(geometry_.bubblesPerLine, 9);
    EXPECT_FLOAT_EQ(geometry_.startTop(), 804);
    // Rows are packed like a honeycomb, so the height is 66 * sqrt(3) / 2, which leaves diagonal
    // neighbours exactly 66 points apart.
    EXPECT_NEAR(geometry_.lineHeight, 57.157677f, 1e-4);
    EXPECT_NEAR(geometry_.shiftSpeed, 714.4709f, 1e-3);
    EXPECT_NEAR(geometry_.upLine, 255.58093f, 1e-3);
    EXPECT_NEAR(geometry_.refillLine, 600.52698f, 1e-3);
}

TEST_F(FieldStage, DefaultFillHangsSixRowsOfNineFromTheTop) {
    GameBubbleField& field = newField();
    field.addDefaultBubbles();

    ASSERT_EQ(field.field().size(), size_t(kRows * kColumns));
    auto cells = grid(field);
    // The grid is keyed by slot, so two bubbles in one slot would leave it smaller than the field
    // even if the field's own count were right.
    ASSERT_EQ(cells.size(), size_t(kRows * kColumns));
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            GameBubbleManager* b = cells.at({row, column});
            float x = (row % 2 == 0 ? 33.0f : 66.0f) + 66.0f * column;
            EXPECT_FLOAT_EQ(b->getPositionX(), x) << row << "," << column;
            // 771 is the centre of the top row: startTop 804 less half a bubble, 33.
            EXPECT_NEAR(b->getPositionY(), 771 - row * geometry_.lineHeight, 1e-3) << row << "," << column;
            EXPECT_TRUE(b->isVisible());
            EXPECT_EQ(b->getParent(), layer_.get());
            EXPECT_GE(b->getType(), 1);
            EXPECT_LE(b->getType(), 3);
        }
    }
    // 150 nodes were made; the fill took 54 of them out of the pool.
    EXPECT_EQ(field.pooledCount(1) + field.pooledCount(2) + field.pooledCount(3), size_t(150 - 54));
    // Taking a bubble out of the pool neither adds a node to the layer nor removes one, so the
    // count is still three types of 50.
    EXPECT_EQ(layer_->getChildrenCount(), size_t(150));
}

TEST_F(FieldStage, FirstRowHoldsThreeOfEachTypeAndLowerRowsMostlyFollowTheRowAbove) {
    GameBubbleField& field = newField();
    int same = 0, lower = 0;
    for (int fill = 0; fill < 40; ++fill) {
        field.resetForGame();
        field.addDefaultBubbles();
        auto cells = grid(field);
        // Indexed by bubble type, 1 to 3; entry 0 stays unused.
        int perType[4] = {0, 0, 0, 0};
        for (int column = 0; column < kColumns; ++column) ++perType[cells.at({0, column})->getType()];
        EXPECT_EQ(perType[1], 3);
        EXPECT_EQ(perType[2], 3);
        EXPECT_EQ(perType[3], 3);
        // Starts at row 1 because the top row has no row above to follow. The inner loop advances
        // `lower` with the column, giving 40 fills * 5 rows * 9 columns = 1800 comparisons.
        for (int row = 1; row < kRows; ++row)
            for (int column = 0; column < kColumns; ++column, ++lower)
                if (cells.at({row, column})->getType() == cells.at({row - 1, column})->getType()) ++same;
    }
    // 1800 draws at 70 %: a fair choice (33 %) or a broken walk lies far outside this band.
    EXPECT_NEAR(double(same) / lower, 0.70, 0.05);
}

TEST_F(FieldStage, SameSeedFillsTheSameField) {
    GameBubbleField& field = newField();
    auto fillWithSeed = [&](uint32_t seed) {
        field.resetForGame();
        // Seeded directly before the fill, so that nothing run earlier, the reset included, can
        // shift the sequence of draws.
        eng::random::setFixedSeed(seed);
        field.addDefaultBubbles();
        std::vector<int> types;
        for (auto& cell : grid(field)) types.push_back(cell.second->getType());
        return types;
    };
    std::vector<int> first = fillWithSeed(99);
    EXPECT_EQ(fillWithSeed(99), first);
    EXPECT_NE(fillWithSeed(100), first);
}

TEST_F(FieldStage, TutorialFieldIsAllTypeOne) {
    GameBubbleField& field = newField();
    field.setTutorial(true);
    field.addDefaultBubbles();
    for (GameBubbleManager* b : field.field()) EXPECT_EQ(b->getType(), 1);
}

TEST_F(FieldStage, OneColourItemColoursOnlyTheFirstFill) {
    GameBubbleField& field = newField();
    field.setOneColourItem(true);
    field.addDefaultBubbles();
    // The fill itself uses up the item, so the flag is already down when addDefaultBubbles()
    // returns.
    EXPECT_FALSE(field.isOneColourItem());
    // The test does not say which colour is picked, so any bubble of the field can serve as the
    // reference.
    int type = (*field.field().begin())->getType();
    for (GameBubbleManager* b : field.field()) EXPECT_EQ(b->getType(), type);

    // The next fill (a refill of an emptied field) is mixed again.
    std::vector<GameBubbleManager*> first(field.field().begin(), field.field().end());
    // Walks the copy, since removeFromField() takes entries out of the container that field()
    // exposes. Each bubble leaves the field, and loses its links, before it goes back to the pool.
    for (GameBubbleManager* b : first) {
        field.removeFromField(b);
        field.returnBubble(b);
    }
    // Refills without resetForGame(), so a mixed result shows that the item was spent by the first
    // fill and not cleared by a reset.
    field.addDefaultBubbles();
    int perType[4] = {0, 0, 0, 0};
    for (auto& cell : grid(field))
        if (cell.first.first == 0) ++perType[cell.second->getType()];
    // Only the top row is counted, as it is the one with a fixed share of three per type; lower
    // rows are drawn by chance.
    EXPECT_EQ(perType[1], 3);
    EXPECT_EQ(perType[2], 3);
    EXPECT_EQ(perType[3], 3);
}

TEST_F(FieldStage, FilledFieldLinksEveryExistingNeighbourOfEvenAndOddRowsAndNoOther) {
    GameBubbleField& field = newField();
    field.addDefaultBubbles();
    auto cells = grid(field);
    int links = 0;
    for (const auto& entry : cells) {
        auto [row, column] = entry.first;
        GameBubbleManager* b = entry.second;
        for (BubbleSide side : kSides) {
            Cell want = expectedNeighbour(row, column, side);
            GameBubbleManager* expected = want.first < 0 ? nullptr : cells.at(want);
            EXPECT_EQ(b->getNeighbour(side), expected)
                << "row " << row << " column " << column << " side " << static_cast<int>(side);
            if (expected) {
                // A link must be held from both ends, or removing one bubble could leave the other
                // pointing at it.
                EXPECT_EQ(expected->getNeighbour(oppositeSide(side)), b);
                ++links;
            }
        }
    }
    // 6 rows of 8 horizontal pairs and 5 row gaps of 17 diagonal pairs, each counted from both ends.
    EXPECT_EQ(links, 2 * (6 * 8 + 5 * 17));

    // The edges, spelled out: an even row starts at the left wall, an odd row ends at the right one.
    GameBubbleManager* evenLeft = cells.at({2, 0});
    EXPECT_EQ(evenLeft->getLeft(), nullptr);
    EXPECT_EQ(evenLeft->getUpperLeft(), nullptr);
    EXPECT_EQ(evenLeft->getLowerLeft(), nullptr);
    EXPECT_EQ(evenLeft->getUpperRight(), cells.at({1, 0}));
    EXPECT_EQ(evenLeft->getLowerRight(), cells.at({3, 0}));
    GameBubbleManager* oddRight = cells.at({3, 8});
    EXPECT_EQ(oddRight->getRight(), nullptr);
    EXPECT_EQ(oddRight->getUpperRight(), nullptr);
    EXPECT_EQ(oddRight->getLowerRight(), nullptr);
    EXPECT_EQ(oddRight->getUpperLeft(), cells.at({2, 8}));
    EXPECT_EQ(oddRight->getLowerLeft(), cells.at({4, 8}));
    for (int column = 0; column < kColumns; ++column) {
        EXPECT_EQ(cells.at({0, column})->getUpperLeft(), nullptr);
        EXPECT_EQ(cells.at({0, column})->getUpperRight(), nullptr);
        EXPECT_EQ(cells.at({5, column})->getLowerLeft(), nullptr);
        EXPECT_EQ(cells.at({5, column})->getLowerRight(), nullptr);
    }
}

// A bubble coming to rest next to one field bubble Q: the side it links on, and the push Q gets.
struct LinkCase {
    // Also becomes the suffix of the generated test name, so it must be unique and hold only
    // characters that GoogleTest accepts there.
    const char* name;
    float dx, dy;  // Q relative to the resting bubble
    BubbleSide side;
    float pushX, pushY;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name in failures instead
// of the raw bytes of the struct.
void PrintTo(const LinkCase& c, std::ostream* os) {
    *os << c.name;
}

class RestingBubbleLinks : public FieldStage, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(RestingBubbleLinks, LinksBothWaysAndPushesTheNeighbourAway) {
    const LinkCase& c = GetParam();
    GameBubbleField& field = newField();
    const eng::Vec2 p(300, 400);
    GameBubbleManager* q = looseBubble(p.x + c.dx, p.y + c.dy);
    field.crashProcess(q, false);
    // q lies still before the other bubble arrives, so the movement checked below can only come
    // from that arrival.
    EXPECT_FALSE(q->isCrashMoving());

    GameBubbleManager* resting = looseBubble(p.x, p.y);
    field.crashProcess(resting, true);
    EXPECT_EQ(field.field().count(resting), 1u);
    EXPECT_EQ(resting->getNeighbour(c.side), q);
    EXPECT_EQ(q->getNeighbour(oppositeSide(c.side)), resting);
    // With a single bubble in reach, the five other sides must stay empty; q must not be linked
    // twice.
    for (BubbleSide other : kSides) {
        if (other == c.side) continue;
        EXPECT_EQ(resting->getNeighbour(other), nullptr);
    }
    ASSERT_TRUE(q->isCrashMoving());
    EXPECT_NEAR(q->getCrashOffset().x, c.pushX, 1e-4);
    EXPECT_NEAR(q->getCrashOffset().y, c.pushY, 1e-4);
}

// Equal x and y parts of 11.3137 make a vector of length 16, so a diagonal push is as strong as a
// level one. It runs at 45 degrees, although the neighbour itself lies at (33, 57.16), about 60
// degrees up.
const float kB = std::sqrt(16.0f * 16.0f * 0.5f);  // the diagonal push, 11.3137
// The line height again: (33, 57.157677) is 66 points long, so the diagonal cases just touch the
// resting bubble.
const float kL = 57.157677f;
INSTANTIATE_TEST_SUITE_P(
    Sides, RestingBubbleLinks,
    ::testing::Values(LinkCase{"left", -66, 0, BubbleSide::Left, -16, 0},
                      LinkCase{"right", 66, 0, BubbleSide::Right, 16, 0},
                      LinkCase{"upperLeft", -33, kL, BubbleSide::UpperLeft, -kB, kB},
                      LinkCase{"upperRight", 33, kL, BubbleSide::UpperRight, kB, kB},
                      LinkCase{"lowerLeft", -33, -kL, BubbleSide::LowerLeft, -kB, -kB},
                      LinkCase{"lowerRight", 33, -kL, BubbleSide::LowerRight, kB, -kB},
                      // Rows a little off the grid still count as one row within 3 points.
                      LinkCase{"leftSlightlyHigher", -66, 2.5f, BubbleSide::Left, -16, 0}),
    [](const ::testing::TestParamInfo<LinkCase>& info) { return std::string(info.param.name); });

TEST_F(FieldStage, RestingBubbleIgnoresBubblesBeyondReachAndPushesTheRingBehindItsNeighbour) {
    GameBubbleField& field = newField();
    // A row: far-left, left and the slot the bubble comes to rest in; one more bubble 69 points away.
    GameBubbleManager* farLeft = looseBubble(168, 400);
    GameBubbleManager* left = looseBubble(234, 400);
    GameBubbleManager* beyond = looseBubble(300, 469);
    for (GameBubbleManager* b : {farLeft, left, beyond}) field.crashProcess(b, false);
    // The second ring is reached through this link, so it has to exist before the resting bubble
    // arrives.
    EXPECT_EQ(left->getLeft(), farLeft);

    GameBubbleManager* resting = looseBubble(300, 400);
    field.crashProcess(resting, true);
    EXPECT_EQ(resting->getLeft(), left);
    EXPECT_EQ(resting->getUpperLeft(), nullptr);
    EXPECT_EQ(resting->getUpperRight(), nullptr);
    // At 69 points straight up, the bubble is just outside the 66 of touching neighbours: it gets
    // neither a link nor a push.
    EXPECT_FALSE(beyond->hasNeighbours());
    EXPECT_FALSE(beyond->isCrashMoving());
    // The neighbour's own left neighbour takes half the push.
    ASSERT_TRUE(farLeft->isCrashMoving());
    // Half of the 16 that the direct neighbour takes, in the same direction.
    EXPECT_FLOAT_EQ(farLeft->getCrashOffset().x, -8);
    EXPECT_FLOAT_EQ(farLeft->getCrashOffset().y, 0);
}

TEST_F(FieldStage, PushBackShowsHalfFullHalfAndZeroOffsetOnFourFrames) {
    GameBubbleManager* b = looseBubble(100, 100);
    b->setCrashMoving(-16, 0);
    std::vector<float> shown;
    for (int frame = 0; frame < 4; ++frame) {
        // Checked before each step: the movement must last through all four frames and end with
        // the fourth, not earlier.
        ASSERT_TRUE(b->isCrashMoving());
        b->runCrashMoving();
        shown.push_back(b->getSprite()->getPositionX());
    }
    // Exact comparison is fine here, as 16 and its half have exact float values.
    EXPECT_EQ(shown, (std::vector<float>{-8, -16, -8, 0}));
    EXPECT_FALSE(b->isCrashMoving());
    EXPECT_EQ(b->getSprite()->getPosition(), eng::Vec2());
    EXPECT_EQ(b->getPosition(), eng::Vec2(100, 100));  // only the sprite moves
}

TEST_F(FieldStage, UnlinkingClearsBothEndsOfEveryLink) {
    GameBubbleField& field = newField();
    field.addDefaultBubbles();
    auto cells = grid(field);
    // An inner slot with all six neighbours: (2,3), (2,5), (1,3), (1,4), (3,3) and (3,4).
    GameBubbleManager* middle = cells.at({2, 4});
    std::vector<GameBubbleManager*> around;
    // Gathered before the removal, because afterwards the bubble no longer knows its neighbours.
    for (BubbleSide side : kSides) around.push_back(middle->getNeighbour(side));
    field.removeFromField(middle);
    EXPECT_FALSE(middle->hasNeighbours());
    EXPECT_EQ(field.field().count(middle), 0u);
    for (GameBubbleManager* n : around) {
        ASSERT_NE(n, nullptr);
        // Looks at every side of each neighbour, so a link left on an unexpected side is caught
        // too.
        for (BubbleSide side : kSides) EXPECT_NE(n->getNeighbour(side), middle);
    }
}

TEST_F(FieldStage, PoolHandsOutItsFirstNodeAndMakesMoreWhenEmpty) {
    GameBubbleField& field = newField();
    EXPECT_EQ(field.pooledCount(2), 50u);
    GameBubbleManager* first = field.takeBubble(2);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getType(), 2);
    EXPECT_EQ(field.pooledCount(2), 49u);
    field.returnBubble(first);
    EXPECT_EQ(field.pooledCount(2), 50u);
    EXPECT_FALSE(first->isVisible());

    for (int i = 0; i < 50; ++i) field.takeBubble(3);
    EXPECT_EQ(field.pooledCount(3), 0u);
    GameBubbleManager* extra = field.takeBubble(3);
    ASSERT_NE(extra, nullptr);
    EXPECT_EQ(extra->getType(), 3);
    EXPECT_EQ(extra->getParent(), layer_.get());
    // The extra node goes straight to the caller without passing through the pool, so the pool
    // stays at 0 while the layer gains its 151st child.
    EXPECT_EQ(field.pooledCount(3), 0u);
    EXPECT_EQ(layer_->getChildrenCount(), size_t(151));
}

}  // namespace
