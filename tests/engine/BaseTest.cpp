#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/base/NotificationCenter.h"
#include "engine/base/Random.h"
#include "engine/base/Ref.h"

namespace {

struct Counted : eng::Ref {
    static int alive;
    Counted() { ++alive; }
    ~Counted() override { --alive; }
};
int Counted::alive = 0;

}  // namespace

TEST(Ref, AutoreleasedObjectsLiveUntilTheDrainUnlessRetained) {
    eng::AutoreleasePool::instance().drain();
    Counted* loose = eng::autoreleased(new Counted());
    eng::RefPtr<Counted> kept = eng::autoreleased(new Counted());
    EXPECT_EQ(Counted::alive, 2);
    eng::AutoreleasePool::instance().drain();
    EXPECT_EQ(Counted::alive, 1);
    EXPECT_EQ(kept->referenceCount(), 1u);
    (void)loose;
    kept.reset();
    EXPECT_EQ(Counted::alive, 0);
}

TEST(NotificationCenter, ObserversRemovedOrAddedDuringAPostAreHandledSafely) {
    eng::NotificationCenter center;
    std::vector<std::string> heard;
    int a, b, c;
    center.addObserver(&a, "n", [&](eng::Ref*) {
        heard.push_back("a");
        center.removeObserver(&b, "n");
        center.addObserver(&c, "n", [&](eng::Ref*) { heard.push_back("c"); });
    });
    center.addObserver(&b, "n", [&](eng::Ref*) { heard.push_back("b"); });
    center.postNotification("n");
    EXPECT_EQ(heard, (std::vector<std::string>{"a"}));
    center.removeAllObservers(&a);
    heard.clear();
    center.postNotification("n");
    center.postNotification("other");
    EXPECT_EQ(heard, (std::vector<std::string>{"c"}));
}

TEST(Random, AFixedSeedRepeatsBothGeneratorsAndIgnoresTimeSeeding) {
    auto draw = [] {
        std::vector<double> out;
        for (int i = 0; i < 3; ++i) out.push_back(eng::random::uniform32());
        eng::random::seed48FromTime();
        eng::random::srand48(99);
        for (int i = 0; i < 3; ++i) out.push_back(eng::random::drand48());
        return out;
    };
    eng::random::setFixedSeed(7);
    std::vector<double> first = draw();
    eng::random::setFixedSeed(7);
    eng::random::seedFromSystem();  // ignored: the fixed seed holds
    EXPECT_EQ(draw(), first);
    eng::random::clearFixedSeed();

    // Without one, two starts from the system's source give different streams (the chance of four equal
    // 32-bit draws is 2^-128), and neither is the fixed seed's.
    auto fourDraws = [] {
        std::vector<uint32_t> out;
        for (int i = 0; i < 4; ++i) out.push_back(eng::random::uniform32());
        return out;
    };
    eng::random::seedFromSystem();
    const std::vector<uint32_t> one = fourDraws();
    eng::random::seedFromSystem();
    EXPECT_NE(fourDraws(), one);

    // Without a fixed seed, srand48 follows the drand48 family: the same seed gives the same stream.
    eng::random::srand48(1);
    double x = eng::random::drand48();
    eng::random::srand48(1);
    EXPECT_EQ(eng::random::drand48(), x);
    ::srand48(1);
    EXPECT_EQ(::drand48(), x);  // the same arithmetic as the C library's drand48
}
