/*
 * Plays the part of the buildings and the world around the trucks in a test, and steps the engine
 * frame by frame. The constructor puts the fixture's own sites and world behind the global links,
 * so calls made through those links arrive in the fakes here. Items move between the string bags
 * and stocks of the shared yard, while item flights wait as callbacks that land after an engine
 * step. `yard` and `kernel` are used without a null check, so both must be set before items move.
 */
#include "world/support/VehicleYard.h"

#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Node.h"
#include "kernel/IKernel.h"
#include "logic/AbstractStaticObject.h"
#include "shell/LocalBehaviour.h"
#include "shell/ObjectPropName.h"
#include "world/QueryLayers.h"
#include "world/vehicles/ParkingSpaceController.h"
#include "world/vehicles/TruckPath.h"
#include "world/vehicles/TruckWorld.h"

#include <algorithm>

namespace Testing {

using namespace Brell;
using namespace DruneEngine;

// ---- VehicleTestSites

std::optional<int> VehicleTestSites::GetFactoryIndex(ObjectID building)
{
    const auto found = factoryIndices.find(building);
    return found == factoryIndices.end() ? std::nullopt : std::optional(found->second);
}

std::string VehicleTestSites::GetOutItemID(ObjectID factory)
{
    return factoryIndices.contains(factory) ? "Board" : "";
}

bool VehicleTestSites::AddOutRole(ObjectID factory, ObjectID role)
{
    // An ID without an index is no factory, so it gets no queue.
    if (!factoryIndices.contains(factory))
        return false;
    outRoles[factory].push_back(role);
    return true;
}

void VehicleTestSites::RemoveOutRole(ObjectID factory, ObjectID role)
{
    // Takes out the role wherever it stands in the queue, even if it was added twice. The queue
    // itself stays, perhaps empty, which is why `ServeOutRoles` skips empty ones.
    std::erase(outRoles[factory], role);
}

void VehicleTestSites::AddRecycle(ObjectID, ObjectID role)
{
    recyclers.push_back(role);
}

void VehicleTestSites::RemoveRecycle(ObjectID, ObjectID role)
{
    // All cans share one list and the can's ID is ignored, so this ends the role's recycling
    // everywhere.
    std::erase(recyclers, role);
}

bool VehicleTestSites::RecycleItem(ObjectID, ObjectID role)
{
    std::vector<std::string>& bag = yard->bags[role];
    if (bag.empty())
        return false;
    // The last item goes first. It is copied before `pop_back`, which would end the reference from
    // `back`.
    recycled.push_back(bag.back());
    bag.pop_back();
    return true;
}

void VehicleTestSites::ServeOutRoles()
{
    for (auto& [factory, roles] : outRoles) {
        if (roles.empty())
            continue;
        const ObjectID role = roles.front();
        std::vector<std::string>& bag = yard->bags[role];
        // A reference, so the decrement below lowers the yard's own count. One call moves at most
        // one item per factory: a stock of 3 becomes 2.
        int& stock = yard->outputItems[factory];
        if (stock > 0 && kernel->GetBool(role, "CanTakeOut") &&
            static_cast<int>(bag.size()) < kernel->GetInt(role, ObjectPropName::BagMaxCapacity)) {
            bag.push_back(GetOutItemID(factory));
            --stock;
        }
    }
}

// ---- VehicleTestWorld

bool VehicleTestWorld::PlayPutInItem(ObjectID, ObjectID, int, int, std::function<void()> landed)
{
    // The callback is kept, not called, so the flight is still under way when the caller goes on.
    flights.push_back(std::move(landed));
    return true;
}

// ---- VehicleYard

VehicleYard::VehicleYard()
{
    YardLinks::Get().world = &m_World;
    VehicleLinks::Get().sites = &m_Sites;
    Engine::Layers::SetName(QueryLayers::Player, "Player");
    Engine::Layers::SetName(QueryLayers::Npc, "Npc");
    Engine::Layers::SetName(QueryLayers::TrafficObstacle, "TrafficObstacle");
}

VehicleYard::~VehicleYard()
{
    // `m_Sites` dies with the fixture, so the global link must not keep its address.
    VehicleLinks::Get() = {};
}

void VehicleYard::Step(int fps, double seconds)
{
    // Rounded, since the product can fall just short of a whole number: 0.29 s at 100 fps gives
    // 28.999..., which a plain cast would cut to 28 frames.
    const int frames = static_cast<int>(std::lround(seconds * fps));
    for (int frame = 0; frame < frames; ++frame) {
        Engine::Runtime::Step(1.0 / fps);
        // The hook runs last, so it sees the frame's movement and the items that landed after it.
        LandFlights();
        if (m_EachFrame)
            m_EachFrame();
    }
}

bool VehicleYard::StepUntil(int fps, const std::function<bool()>& condition, double seconds)
{
    // The condition is tested before the first frame and again after the last, ahead of the time
    // check. One that already holds costs no frame, and one met by the final frame still counts.
    for (double elapsed = 0; !condition(); elapsed += 1.0 / fps) {
        if (elapsed >= seconds)
            return false;
        Engine::Runtime::Step(1.0 / fps);
        LandFlights();
        if (m_EachFrame)
            m_EachFrame();
    }
    return true;
}

void VehicleYard::LandFlights()
{
    // The list is emptied before the callbacks run, so one that starts a new flight does not
    // disturb this loop; that flight lands at the next call.
    for (auto& landed : std::exchange(m_World.flights, {}))
        landed();
}

std::vector<std::string> VehicleYard::errors() const
{
    std::vector<std::string> lines = m_Log.errors();
    std::erase_if(lines, [](const std::string& line) {
        return line.starts_with("[ResLoadMgr:LoadRes]") || line.starts_with("[GOCAction:OnAwake]");
    });
    return lines;
}

Engine::Node& VehicleYard::Point(std::string_view name, Engine::Vec3 position, Engine::Vec3 forward,
                                 Engine::Node* parent)
{
    Engine::Node& point = Engine::Node::Create(std::string(name), parent);
    point.SetPosition(position);
    point.SetForward(forward);
    return point;
}

Engine::Node& VehicleYard::Block(Engine::Vec3 position, Engine::Vec3 size, int layer)
{
    Engine::Node& block = Engine::Node::Create("Block");
    block.SetLayer(layer);
    block.SetPosition(position);
    block.AddComponent<Engine::BoxCollider>().SetSize(size);
    return block;
}

ParkingSpaceController& VehicleYard::AddParkingSpace(int uid, TruckPath* bay, Engine::Node* forkliftHome)
{
    Engine::Node& host = Engine::Node::Create("ParkingSpace" + std::to_string(uid));
    ParkingSpaceController& controller = host.AddComponent<ParkingSpaceController>();
    controller.SetUID(uid);
    // `SetField` writes through an untyped pointer, so the handle types given here must be exactly
    // those of the fields.
    SetField(controller, "m_TruckPath", Base::Handle<TruckPath>(bay));
    SetField(controller, "m_XTruckPoint", Base::Handle<Engine::Node>(forkliftHome));
    const ObjectID space = AddBuilding(uid, "ParkingSpace");
    controller.SetObjectInfo(kernel(), space);
    kernel().SetUserData(space, "StaticObject", std::make_shared<StaticObjectRef>(controller));
    return controller;
}

} // namespace Testing
