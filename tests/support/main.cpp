#include "base/Statics.h"

#include <gtest/gtest.h>

namespace {

// No test sees what an earlier one left in a static.
class StaticsCleaner : public testing::EmptyTestEventListener {
    void OnTestEnd(const testing::TestInfo&) override { Base::ResetStatics(); }
};

} // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new StaticsCleaner);
    return RUN_ALL_TESTS();
}
