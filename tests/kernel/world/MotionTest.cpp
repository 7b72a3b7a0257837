/*
 * Checks how objects turn, move, fly and jump, and how positions sent by a server are decoded. The
 * fixture starts a world whose "Thing" class notes the time of each stop, then spawns one walker
 * for the tests to steer. Moves begin either through the kernel or through ServerMoving on the
 * object's GameMotion, and advance only when a test calls Frame with a length in seconds. Expected
 * values therefore follow from speed multiplied by time. Kernel angles are in degrees, while
 * orientations from a server are in radians.
 */
#include "kernel/data/DataFixture.h"
#include "kernel/motion/GameMotion.h"
#include "kernel/motion/PosUtil.h"
#include "kernel/objects/SceneFactory.h"
#include "kernel/support/TestWorld.h"
#include "support/LogCapture.h"

#include <gmock/gmock.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace DruneEngine {
namespace {

using testing::ElementsAre;
using testing::FloatNear;

constexpr ObjectID Walker{1, 1};

// Little-endian bytes, as a server sends them.
class ByteArchive final : public IArchiveReader {
public:
    // Appends the values in the order given, each as wide as its type. Callers must spell the type
    // out: std::int16_t{15} takes two bytes, while a plain 15 would take four and shift everything
    // after it.
    template <class... Values>
    explicit ByteArchive(Values... values)
    {
        (Append(values), ...);
    }

    bool ReadInt8(std::int8_t& value) override { return Read(value); }
    bool ReadInt16(std::int16_t& value) override { return Read(value); }
    bool ReadInt32(std::int32_t& value) override { return Read(value); }
    bool ReadFloat(float& value) override { return Read(value); }
    bool ReadVar(OuterVarType, const std::shared_ptr<StringContainer>&, Var&, NetworkDataType) override
    {
        return false;
    }

private:
    template <class T>
    void Append(T value)
    {
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(&value);
        m_Bytes.insert(m_Bytes.end(), bytes, bytes + sizeof value);
    }

    template <class T>
    bool Read(T& value)
    {
        // The cursor never passes the end, so the subtraction cannot wrap. A read that does not
        // fit returns false and changes neither the value nor the cursor.
        if (m_Bytes.size() - m_Next < sizeof value)
            return false;
        // Copied bytewise because a value may start at an unaligned offset, such as a float after
        // a two-byte integer.
        std::memcpy(&value, m_Bytes.data() + m_Next, sizeof value);
        m_Next += sizeof value;
        return true;
    }

    std::vector<std::uint8_t> m_Bytes;
    std::size_t m_Next = 0;
};

class MotionTest : public testing::Test, public Testing::TestWorld {
protected:
    void SetUp() override
    {
        Start([&] {
            kernel.AddEventHook("Thing", LogicEvent::OnStop, [&](ObjectID, ObjectID, const IVarList&) {
                m_Trace.push_back(Base::Format("stop at {0}", localSystem.time));
            });
        });
        Spawn(Walker);
    }

    float Orient()
    {
        float x = 0, y = 0, z = 0, orient = 0;
        kernel.GetLocation(Walker, x, y, z, orient);
        return orient;
    }

    // Uses both pointers without a check, so the walker must exist and have been placed; an object
    // that was only created has no motion component.
    GameMotion& Motion() { return *world.sceneFactory().Find(Walker)->gameMotion(); }

    Testing::LogCapture m_Log;
    std::vector<std::string> m_Trace;
};

TEST(AngleTest, AnglesComeOutInAFullTurnFromTheForwardAxis)
{
    constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
    // A negative angle gains a full turn: -90 becomes 270. The tiny -1e-7 is the hard case, since
    // adding 360 rounds to exactly 360 in a float, which has to come out as 0. NaN becomes 0 too.
    for (const auto& [angle, normal] : {std::pair{-90.0f, 270.0f}, {720, 0}, {-1e-7f, 0}, {NaN, 0}, {359.5f, 359.5f}})
        EXPECT_EQ(GameMotion::NormalizeAngle(angle), normal) << angle;
    EXPECT_NEAR(GameMotion::TranslateOrient(-1.5707964f), 270, 1e-3);
    EXPECT_EQ(GameMotion::TranslateOrient(NaN), 0);

    // Zero degrees points along positive z and angles grow towards positive x, so the point (1, 0)
    // lies at 90 and (-1, 0) at 270. Two equal points have no direction and give 0.
    EXPECT_EQ(GameMotion::GetLineOrient(0, 0, 0, 1), 0);
    EXPECT_NEAR(GameMotion::GetLineOrient(0, 0, 1, 0), 90, 1e-3);
    EXPECT_NEAR(GameMotion::GetLineOrient(0, 0, -1, 0), 270, 1e-3);
    EXPECT_EQ(GameMotion::GetLineOrient(2, 2, 2, 2), 0);
    EXPECT_EQ(PosUtil::Distance2D(0, 0, 3, 4), 5);
    EXPECT_FLOAT_EQ(GameMotion::Distance3D(0, 0, 0, 2, 3, 6), 7);
}

TEST_F(MotionTest, APlacedObjectRestsWhereItWasPutFacingTheGivenWay)
{
    // CreateObject leaves the object unplaced, so that PlaceTo has something to do. Being placed
    // does not count as a stop and raises no OnStop.
    kernel.CreateObject({1, 2}, "Thing");
    ASSERT_TRUE(kernel.PlaceTo({1, 2}, 4, 1, 5, 90));
    float x = 0, y = 0, z = 0, orient = 0;
    kernel.GetLocation({1, 2}, x, y, z, orient);
    EXPECT_THAT((std::vector{x, y, z}), ElementsAre(4, 1, 5));
    EXPECT_NEAR(orient, 90, 1e-3);
    EXPECT_EQ(kernel.GetMotionMode({1, 2}), MotionMode::Stop);
    EXPECT_TRUE(m_Trace.empty());
}

TEST_F(MotionTest, ATurnTakesTheShortWayAtSevenHundredTwentyDegreesASecond)
{
    // In 0.01 s a turn covers 7.2 degrees. From 350 to 10 the short way is up through 360, giving
    // 357.2; from 10 to 350 it is down, giving 2.8.
    for (const auto& [from, to, after] : {std::tuple{350.0f, 10.0f, 357.2f}, {10, 350, 2.8f}, {100, 50, 92.8f}}) {
        kernel.SetLocation(Walker, 0, 0, 0, from);
        kernel.CheckRotate(Walker, to);
        Frame(0.01f);
        EXPECT_NEAR(Orient(), after, 1e-3) << from << " to " << to;
    }

    kernel.SetLocation(Walker, 0, 0, 0, 0);
    kernel.CheckRotate(Walker, 90);
    // 0.1 s covers 72 degrees. The remaining 18 need exactly 0.025 s, so the next frame ends on
    // the target.
    Frame(0.1f);
    EXPECT_NEAR(Orient(), 72, 1e-3);
    Frame(0.025f);
    EXPECT_NEAR(Orient(), 90, 1e-3);
}

TEST_F(MotionTest, AStraightMoveStopsInTheFrameThatReachesItsPoint)
{
    m_Trace.clear();
    // One unit at speed 2 takes 0.5 s, which is two frames of 0.25 s. On the way the reported
    // orientation is that of the line travelled, 90 degrees towards positive x.
    ASSERT_TRUE(kernel.Motion(Walker, 1, 0, 0, 2));
    EXPECT_EQ(kernel.GetMotionSpeed(Walker), 2);
    Frame(0.25f);
    float x = 0, z = 0, orient = 0;
    bool isFixed = true;
    EXPECT_TRUE(kernel.GetMotionDestination(Walker, x, z, orient, isFixed));
    EXPECT_THAT((std::vector{x, z, orient}), ElementsAre(1, 0, FloatNear(90, 1e-3)));
    Frame(0.25f);
    EXPECT_THAT(m_Trace, ElementsAre("stop at 0.5"));
    EXPECT_FALSE(kernel.GetMotionDestination(Walker, x, z, orient, isFixed));
    // Nothing is moving any more, so there is nothing to stop and the call returns false.
    EXPECT_FALSE(kernel.CheckStop(Walker));

    kernel.CreateObject({1, 2}, "Thing");
    // The object was never placed and so has no motion component; the call is refused and logged.
    // An unknown object is logged as well, but reads as standing still.
    EXPECT_FALSE(kernel.StopAt({1, 2}, 0, 0, 0));
    EXPECT_TRUE(m_Log.Contains("[Kernel:StopServerMove]object has no motion component."));
    EXPECT_EQ(kernel.GetMotionMode({9, 9}), MotionMode::Stop);
    EXPECT_TRUE(m_Log.Contains("[Kernel:GetMotionMode]can't find object."));
}

TEST_F(MotionTest, AServerKeepsSixteenMotionsWaitingAndDropsTheOldest)
{
    world.serverData().SetPropDatas({{"Script", OuterVarType::String}});
    ListArchive archive{1, 0, "Thing", 0};
    // No class name is passed here: "Thing" comes from the archive, which is read with the Script
    // property declared above.
    GameObject* pushed = world.sceneFactory().CreateObjectInScene({2, 1}, archive, {}, {});
    ASSERT_NE(pushed, nullptr);
    // The targets lie at 100, 200 and so on up to 1700. Sixteen can wait, so the seventeenth
    // pushes out the one for 100.
    for (int i = 1; i <= 17; ++i) {
        const auto far = static_cast<float>(100 * i);
        pushed->gameMotion()->ServerMoving(
            {}, {.x = far, .moveSpeed = 1, .mode = MotionMode::Motion, .states = MotionState::ClientRequest});
    }
    // The first motion waits a moment for those that follow it.
    Frame(0.2f);
    EXPECT_EQ(kernel.GetMotionMode({2, 1}), MotionMode::Stop);
    Frame(0.2f);
    float x = 0, z = 0, orient = 0;
    bool isFixed = false;
    ASSERT_TRUE(kernel.GetMotionDestinationInStage({2, 1}, x, z, orient, isFixed));
    // The first motion to run is the second one sent, which shows that the oldest was dropped and
    // not the newest.
    EXPECT_EQ(x, 200);
}

TEST_F(MotionTest, AServerFlightGoesStraightAndAJumpRisesAndFacesWhereItLands)
{
    const auto position = [&] {
        float x = 0, y = 0, z = 0, orient = 0;
        kernel.GetLocation(Walker, x, y, z, orient);
        return std::vector{x, y, z};
    };
    m_Trace.clear();
    // The target is 5 away (3 up, 4 ahead) and the speed is 5, so the flight takes one second and
    // is at (0, 1.5, 2) halfway. The orientation of 1 radian shows as 57.2958 degrees.
    Motion().ServerMoving({}, {.y = 3, .z = 4, .orient = 1, .moveSpeed = 5, .mode = MotionMode::Fly});
    EXPECT_EQ(kernel.GetMotionMode(Walker), MotionMode::Fly);
    Frame(0.5f);
    EXPECT_THAT(position(), ElementsAre(0, FloatNear(1.5f, 1e-4), FloatNear(2, 1e-4)));
    EXPECT_NEAR(Orient(), 57.2958f, 1e-3);
    Frame(0.5f);
    EXPECT_THAT(m_Trace, ElementsAre("stop at 1"));

    kernel.SetLocation(Walker, 0, 0, 0, 0);
    // After 0.25 s the ground distance is 1.25 of 5, which gives x 0.75 and z 1. Gravity is taken
    // from the rising speed before the step: (4 - 8 * 0.25) * 0.25 = 0.5. The jump faces its
    // landing point at 36.87 degrees, and the orientation sent with it is not used.
    Motion().ServerMoving(
        {}, {.x = 3, .z = 4, .orient = 2, .moveSpeed = 5, .jumpSpeed = 4, .gravity = 8, .mode = MotionMode::Jump});
    Frame(0.25f);
    EXPECT_THAT(position(), ElementsAre(FloatNear(0.75f, 1e-4), FloatNear(0.5f, 1e-4), FloatNear(1, 1e-4)));
    EXPECT_NEAR(Orient(), 36.8699f, 1e-3);
}

TEST_F(MotionTest, PositionsReadFromAServerInHalfAndFullForms)
{
    OuterPost pos;
    // The half form sends x and z in tenths and the orientation in hundredths, each as a 16-bit
    // integer, with y as a full float: 15 becomes 1.5, -20 becomes -2 and 314 becomes 3.14.
    ByteArchive half{std::int16_t{15}, 2.5f, std::int16_t{-20}, std::int16_t{314}};
    ASSERT_TRUE(pos.LoadHalf(half));
    EXPECT_THAT((std::vector{pos.x, pos.y, pos.z, pos.orient}), ElementsAre(1.5f, 2.5f, -2.0f, FloatNear(3.14f, 1e-6)));
    ByteArchive cut{std::int16_t{15}, 2.5f};
    EXPECT_FALSE(pos.LoadHalf(cut));
    EXPECT_EQ(pos.x, 1.5f);

    OuterDest dest;
    // The last integer packs two things: 1 in the low bits selects Motion, and 1 << 8 marks a
    // client request.
    ByteArchive full{1.0f, 2.0f, 3.0f, 0.5f, 4.0f, 1.0f, 0.0f, 0.0f, std::int32_t{1 | 1 << 8}};
    ASSERT_TRUE(dest.LoadFloat(full));
    EXPECT_EQ(dest.mode, MotionMode::Motion);
    EXPECT_TRUE(dest.isClientRequest());
    EXPECT_EQ(dest.ToString(), "[pos:1,2,3 orient:0.5 speed:4 mode:Motion]");
}

} // namespace
} // namespace DruneEngine
