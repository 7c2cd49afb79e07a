// Compiled into every test program: objects a test created with create() (autoreleased) and did not put
// on a stage are released when the test ends, as the end of a frame would, so each test leaves nothing
// behind for the next one or for the leak checker.
#include <gtest/gtest.h>

#include "engine/base/Ref.h"

namespace {

class DrainPoolAfterEachTest : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo&) override { eng::AutoreleasePool::instance().drain(); }
};

const bool registered = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new DrainPoolAfterEachTest);
    return true;
}();

}  // namespace
