/*
 * Checks the geometry behind truck movement with hand-picked points: the quarter ellipse of a
 * backing truck, the row of waiting slots, and a curve laid out as marker nodes. Each test builds
 * its own nodes, wires them into component fields by name with SetField, and compares positions
 * with values worked out by hand. Curve points are tested by putting them into the ellipse
 * equation, so the tests don't depend on how the points are spaced.
 */
#include "engine/support/EngineTest.h"

#include "engine/scene/Node.h"
#include "world/support/VehicleYard.h"
#include "world/vehicles/TruckEntity.h"
#include "world/vehicles/TruckPath.h"

using namespace Brell;
using Testing::IsNear;
using Testing::SetField;

namespace {

class TruckPathTest : public Testing::EngineTest {
protected:
    static Engine::Node& At(Engine::Vec3 position, Engine::Vec3 forward = {0, 0, 1}, Engine::Node* parent = nullptr)
    {
        Engine::Node& node = Engine::Node::Create("Point", parent);
        node.SetPosition(position);
        node.SetForward(forward);
        return node;
    }
};

TEST_F(TruckPathTest, TheQuarterEllipseRunsFromTheBackPointToTheBackEndPointAtGroundHeight)
{
    const Engine::Vec3 back{0, 1, 0};
    const Engine::Vec3 end{5, 2, -8};
    EXPECT_TRUE(IsNear(CalcBackupPos(back, end, 0), {0, 0, 0}));
    EXPECT_TRUE(IsNear(CalcBackupPos(back, end, 90), {5, 0, -8}));
    // Past 90 degrees the result stays at the end point.
    EXPECT_TRUE(IsNear(CalcBackupPos(back, end, 120), {5, 0, -8}));
    const Engine::Vec3 half = CalcBackupPos(back, end, 45);
    // The ellipse is centred on x = 5, z = 0. At 0 degrees x is 0, giving 25/25 + 0 = 1; at 90
    // degrees z is -8, giving 0 + 64/64 = 1.
    EXPECT_NEAR((half.x - 5) * (half.x - 5) / 25 + half.z * half.z / 64, 1, 1e-4) << "on the ellipse";
    EXPECT_EQ(half.y, 0);
}

TEST_F(TruckPathTest, WaitSlotsLineUpBehindTheWaitPointInWorldAxesAndTheLeavePathIsReadOnce)
{
    Engine::Node& roads = Engine::Node::Create("Roads");
    auto& directory = roads.AddComponent<TruckPathMgr>();
    EXPECT_EQ(TruckPathMgr::S(), &directory);
    SetField(directory, "m_WaitPoint", Base::Handle<Engine::Node>(&At({3, 0, 4}, {1, 0, 0})));
    EXPECT_TRUE(IsNear(directory.GetWaitPoint(0).position, {3, 0, 4}));
    // Slot 3 lies 15 units lower in z (4 to -11), 5 for each slot, although the wait point faces
    // along x.
    EXPECT_TRUE(IsNear(directory.GetWaitPoint(3).position, {3, 0, -11})) << "the offset does not turn with the point";
    EXPECT_NEAR(directory.GetWaitPoint(3).eulerAngles.y, 90, 1e-3);

    Engine::Node& path = Engine::Node::Create("LeavePath");
    SetField(directory, "m_LeavePath", Base::Handle<Engine::Node>(&path));
    // This first read finds no children and fixes the empty result, so it has to come before the
    // child is added.
    EXPECT_TRUE(directory.leavePath().empty());
    At({1, 0, 0}, {0, 0, 1}, &path);
    EXPECT_TRUE(directory.leavePath().empty()) << "children added later are not seen";
}

TEST_F(TruckPathTest, AnEllipsePathLaysTheInnerMarkersAndItsEndsAreThePointsThemselves)
{
    Engine::Node& host = Engine::Node::Create("Curve");
    auto& curve = host.AddComponent<EllipsePath>();
    Engine::Node& start = At({0, 0, 0}, {1, 0, 0});
    Engine::Node& end = At({4, 0, 3}, {0, 0, 1});
    Engine::Node& markers = Engine::Node::Create("Markers");
    SetField(curve, "m_StartPoint", Base::Handle<Engine::Node>(&start));
    SetField(curve, "m_EndPoint", Base::Handle<Engine::Node>(&end));
    SetField(curve, "m_PointRoot", Base::Handle<Engine::Node>(&markers));
    curve.Generate();
    // Point 64 is the end itself, so only the 63 points between the ends get a marker.
    EXPECT_EQ(markers.childCount(), 63);
    curve.Generate();
    EXPECT_EQ(markers.childCount(), 63) << "the old markers go";

    // The first quadrant around (4, 0, 0), with semi-axes 4 along x and 3 along z.
    for (Engine::Node& marker : markers.children()) {
        const Engine::Vec3 p = marker.position() - Engine::Vec3(4, 0, 0);
        EXPECT_NEAR(p.x * p.x / 16 + p.z * p.z / 9, 1, 1e-3);
    }
    Engine::Vec3 position;
    Engine::Vec3 forward;
    curve.GetPoint(64, position, forward);
    EXPECT_TRUE(IsNear(position, end.position()));
    SetField(curve, "m_Inverse", true);
    curve.GetPoint(0, position, forward);
    // Inverse swaps the ends, so index 0 now gives the end point with that point's own forward.
    EXPECT_TRUE(IsNear(position, end.position()));
    EXPECT_TRUE(IsNear(forward, {0, 0, 1}));
    EXPECT_TRUE(IsNear(curve.Calculate(90), curve.Calculate(0))) << "90 wraps to 0";
}

} // namespace
