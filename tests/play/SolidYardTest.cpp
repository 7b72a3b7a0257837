#include "app/GameLauncher.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scenes.h"
#include "kernel/GameWorld.h"
#include "kernel/IKernel.h"
#include "logic/BuildingModule.h"
#include "play/support/PlayGame.h"
#include "play/support/Yard.h"
#include "shell/LocalHelper.h"
#include "support/Paths.h"
#include "tables/game/TDBuilding.h"
#include "world/QueryLayers.h"
#include "world/buildings/BuildingController.h"
#include "world/buildings/FactoryBuildingController.h"
#include "world/buildings/FactoryMachineController.h"
#include "world/buildings/GOCCanPortage.h"
#include "world/roles/GOCPorterController.h"

#include <gmock/gmock.h>

#include <fmt/format.h>

#include <map>
#include <memory>

namespace {

using namespace Brell;

DruneEngine::IKernel& Kernel()
{
    return GameLauncher::gameWorld()->kernel();
}

Engine::Node& PlayerNode()
{
    Engine::Node* node = LocalHelper::GetTransform(Kernel(), Kernel().GetMainPlayer());
    EXPECT_NE(node, nullptr);
    return *node;
}

// The ground plan of a collider, as the player's capsule meets it.
struct Plan {
    Engine::Vec2 min;
    Engine::Vec2 max;

    Engine::Vec2 centre() const { return (min + max) * 0.5f; }
    // How far a point lies outside, negative inside.
    float Distance(Engine::Vec2 point) const
    {
        const Engine::Vec2 outside = glm::max(glm::max(min - point, point - max), Engine::Vec2(0));
        const Engine::Vec2 inside = glm::min(point - min, max - point);
        return glm::length(outside) > 0 ? glm::length(outside) : -std::min(inside.x, inside.y);
    }
};

std::optional<Plan> PlanOf(std::string_view path)
{
    const Engine::Node* node = Engine::Scenes::Find(path);
    const auto* collider = node ? node->GetComponent<Engine::Collider>() : nullptr;
    if (!collider || !node->activeInHierarchy())
        return std::nullopt;
    const Engine::Bounds bounds = collider->bounds();
    return Plan{{bounds.min.x, bounds.min.z}, {bounds.max.x, bounds.max.z}};
}

class SolidYardTest : public testing::Test {
protected:
    void Launch()
    {
        Play::Options options;
        options.packageFile = Testing::ProgramPath("assets.zip");
        m_Game = std::make_unique<Play::PlayGame>(options);
        std::string why;
        ASSERT_TRUE(m_Game->Launch(why)) << why;
    }

    // Puts the player down there, on the ground, and lets the yard take a step.
    void PutPlayer(Engine::Vec2 at)
    {
        Engine::Node& player = PlayerNode();
        player.SetPosition({at.x, player.position().y, at.y});
        m_Game->RunFrames(2);
    }

    Engine::Vec2 PlayerAt()
    {
        const Engine::Vec3 at = PlayerNode().position();
        return {at.x, at.z};
    }

    std::unique_ptr<Play::PlayGame> m_Game;
};

// The player's capsule is 0.35 wide each way; it may sink a few centimetres into a wall within a step.
constexpr float Radius = 0.35f;
constexpr float Give = 0.15f;

// Walking straight at what stands in the yard, from its open side, the player stops at its edge: a store's log bin
// and its fenced shed, a factory's hall and its product pile, a trash can, the home, the pub, the coin mint and a
// barrier's post.
TEST_F(SolidYardTest, WalkingIntoWhatStandsStopsAtItsEdge)
{
    ASSERT_NO_FATAL_FAILURE(Launch());
    std::string why;
    ASSERT_TRUE(Play::BuildWholeYard(*m_Game, why, 1)) << why;
    for (const std::string_view wall : {"Yard/Store_20/ActiveRoot/PileWall", "Yard/Store_20/ActiveRoot/ShedWall",
                                        "Yard/Factory_30/ActiveRoot/HallWall", "Yard/Factory_31/ActiveRoot/OutPileWall",
                                        "Yard/TrashCan_12/ActiveRoot/BinWall", "Yard/Home_10/ActiveRoot/HouseWall",
                                        "Yard/Pub_60/ActiveRoot/HouseWall", "Yard/CoinsFactory_70/ActiveRoot/MintWall",
                                        "Yard/TruckRoad/ExitBarrier/Gate/PostWall"}) {
        SCOPED_TRACE(wall);
        const std::optional<Plan> plan = PlanOf(wall);
        ASSERT_TRUE(plan) << "no wall there";
        // From the south, two metres out, towards the middle.
        const Engine::Vec2 target = plan->centre();
        PutPlayer({target.x, plan->min.y - Radius - 2});
        EXPECT_FALSE(m_Game->Walk(target.x, target.y, why, 4, 0.2f)) << "walked into the middle";
        EXPECT_GT(plan->Distance(PlayerAt()), Radius - Give) << "stands " << -plan->Distance(PlayerAt()) << " m in";
        EXPECT_LT(plan->Distance(PlayerAt()), Radius + 0.3f) << "stopped short of the edge";
    }
    EXPECT_THAT(m_Game->errors(), testing::IsEmpty());
}

// A player who pays for the oak block mill while standing where its hall will rise ends on the spot of its upgrade
// bubble, clear of every wall.
TEST_F(SolidYardTest, ABuildingBoughtUnderThePlayerPutsThemOnItsPad)
{
    ASSERT_NO_FATAL_FAILURE(Launch());
    BuildingModule& buildings = *Kernel().GetModule<BuildingModule>();
    ASSERT_EQ(buildings.GetBuildingState(30), BuildingStateEnum::Locked);
    const Engine::Node* site = Engine::Scenes::Find("Yard/Factory_30");
    ASSERT_NE(site, nullptr);
    // The hall's middle, at the back left of the site; the new game's purse pays the mill.
    const Engine::Vec3 hall = site->TransformPoint({-1, 0, 0.8f});
    PutPlayer({hall.x, hall.z});
    for (int step = 0; step < 200 && buildings.GetBuildingState(30) != BuildingStateEnum::Activated; ++step)
        m_Game->Wait(0.1);
    ASSERT_EQ(buildings.GetBuildingState(30), BuildingStateEnum::Activated);
    m_Game->Wait(0.5);

    const std::optional<Plan> pad = PlanOf("Yard/Factory_30/ActiveRoot/MainTrigger");
    ASSERT_TRUE(pad);
    EXPECT_LT(pad->Distance(PlayerAt()), 0)
        << "the player stands at (" << PlayerAt().x << ", " << PlayerAt().y << "), off the spot";
    const Engine::Vec3 at = PlayerNode().position();
    EXPECT_FALSE(Engine::Physics::CheckBox(at + Engine::Vec3(0, 0.75f, 0),
                                           Engine::Vec3(Radius - Give, 0.6f, Radius - Give), Engine::NoRotation,
                                           QueryLayers::Walls))
        << "the player stands in a wall";
    EXPECT_THAT(m_Game->errors(), testing::IsEmpty());
}

// One place of a line at its longest: the building whose line it is, which line, and where.
struct LinePlace {
    int uid = 0;
    std::string_view line;
    int index = 0;
    Engine::Vec2 at{0};

    std::string Name() const { return fmt::format("place {} of the {} line of {}", index + 1, line, uid); }
};

// Every line of the yard as long as it can grow: a put line holds the building's own porters, a take-out line the
// porters of every factory that takes its goods, and a forklift's place at a factory it loads from.
std::vector<LinePlace> LongestLines()
{
    DruneEngine::IKernel& kernel = Kernel();
    std::map<int, int> porters;
    std::vector<std::pair<int, GOCCanPortage*>> ends;
    const DruneEngine::ObjectID scene = kernel.GetScene();
    for (auto child = kernel.GetFirstChild(scene); !child.isZero(); child = kernel.GetNextChild(scene)) {
        if (kernel.GetComponent<GOCPorterController>(child))
            ++porters[BuildingModule::GetBuildingId(kernel.GetObjectID(child, "Owner"))];
        if (auto* end = kernel.GetComponent<GOCCanPortage>(child))
            ends.emplace_back(BuildingModule::GetBuildingId(child), end);
    }
    const auto takers = [&](const std::string& item) {
        int count = 0;
        for (const auto& [home, number] : porters) {
            const TDBuilding* row = TDBuildingTable::GetData(home);
            if (row && !item.empty() && (row->inStoreItem1() == item || row->inStoreItem2() == item))
                count += number;
        }
        return count;
    };
    const auto loadedByForklift = [](int uid) {
        for (const FactoryBuildingController* factory : Engine::Scenes::FindComponents<FactoryBuildingController>()) {
            if (factory->UID() == uid)
                return factory->xTruckIndex() >= 0;
        }
        return false;
    };
    std::vector<LinePlace> places;
    const auto line = [&](int uid, std::string_view name, const Engine::Node* head, Engine::Vec3 step, int length) {
        for (int index = 0; head && index < length; ++index) {
            const Engine::Vec3 at = head->position() + step * static_cast<float>(index);
            places.push_back({uid, name, index, {at.x, at.z}});
        }
    };
    for (const auto& [uid, end] : ends) {
        line(uid, "put", end->putPoint(), GOCCanPortage::PutLineStep, porters[uid]);
        line(uid, "take-out", end->outPoint(), GOCCanPortage::OutLineStep,
             takers(end->outItemID()) + (loadedByForklift(uid) ? 1 : 0));
    }
    return places;
}

// Where a worker standing there would be in a building: its walls, and the machines, which stand inside the factories'
// ground plans.
std::optional<std::string> InSomething(Engine::Vec2 at)
{
    const Engine::Vec3 middle(at.x, 0.75f, at.y);
    if (Engine::Physics::CheckBox(middle, Engine::Vec3(Radius, 0.6f, Radius), Engine::NoRotation, QueryLayers::Walls))
        return "a wall";
    for (const FactoryMachineController* machine : Engine::Scenes::FindComponents<FactoryMachineController>()) {
        std::vector<Engine::MeshRenderer*> meshes;
        machine->node().CollectComponentsInChildren(meshes);
        for (const Engine::MeshRenderer* mesh : meshes) {
            const Engine::Bounds box = mesh->bounds();
            if (at.x > box.min.x - Radius && at.x < box.max.x + Radius && at.y > box.min.z - Radius &&
                at.y < box.max.z + Radius)
                return "the machine " + machine->node().path();
        }
    }
    return std::nullopt;
}

// In the fully raised yard, with every worker hired, each line at its longest lies on open ground: no place in a
// building's walls or on a machine, and no two workers of any lines in each other.
TEST_F(SolidYardTest, TheLongestLinesOfTheRaisedYardStandOnOpenGround)
{
    ASSERT_NO_FATAL_FAILURE(Launch());
    std::string why;
    ASSERT_TRUE(Play::BuildWholeYard(*m_Game, why, 1)) << why;
    ASSERT_TRUE(Play::RaiseWholeYard(*m_Game, why, 1)) << why;
    const std::vector<LinePlace> places = LongestLines();
    ASSERT_GT(places.size(), 60u) << "the raised yard's lines are missing";
    std::vector<std::string> faults;
    for (std::size_t first = 0; first < places.size(); ++first) {
        if (const std::optional<std::string> thing = InSomething(places[first].at))
            faults.push_back(places[first].Name() + " lies in " + *thing);
        for (std::size_t second = first + 1; second < places.size(); ++second) {
            if (glm::length(places[first].at - places[second].at) < 2 * Radius)
                faults.push_back(places[first].Name() + " and " + places[second].Name() + " overlap");
        }
    }
    EXPECT_THAT(faults, testing::IsEmpty());
    EXPECT_THAT(m_Game->errors(), testing::IsEmpty());
}

} // namespace
