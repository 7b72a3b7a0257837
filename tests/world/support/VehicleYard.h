#pragma once

#include "world/vehicles/TruckWorld.h"

#include "engine/scene/Component.h"
#include "logic/support/YardWorld.h"
#include "world/vehicles/VehicleLinks.h"

#include <functional>
#include <string>
#include <vector>

namespace Brell {
class ParkingSpaceController;
class TruckPath;
} // namespace Brell

namespace Testing {

// Sets a declared field as a scene file would.
template <class T, class Value>
void SetField(T& component, std::string_view name, Value value)
{
    const Engine::Field* field = Engine::FieldsOf<T>().Find(name);
    ASSERT_TRUE(field) << name;
    *static_cast<Value*>(field->locate(&component)) = std::move(value);
}

// The buildings beside the vehicles: factories have the indices given here, and the trash can and the factories'
// endpoints move items between the fake bags.
class VehicleTestSites final : public Brell::IVehicleSites {
public:
    std::map<DruneEngine::ObjectID, int> factoryIndices;
    std::map<DruneEngine::ObjectID, std::vector<DruneEngine::ObjectID>> outRoles;
    DruneEngine::ObjectID trashCan;
    bool lidOpen = false;
    std::vector<DruneEngine::ObjectID> recyclers;
    std::vector<std::string> recycled;
    FakeYard* yard = nullptr;
    DruneEngine::IKernel* kernel = nullptr;

    std::optional<int> GetFactoryIndex(DruneEngine::ObjectID building) override;
    std::string GetOutItemID(DruneEngine::ObjectID factory) override;
    bool AddOutRole(DruneEngine::ObjectID factory, DruneEngine::ObjectID role) override;
    void RemoveOutRole(DruneEngine::ObjectID factory, DruneEngine::ObjectID role) override;
    bool IsTrashCan(DruneEngine::ObjectID building) override { return building == trashCan; }
    void AddRecycle(DruneEngine::ObjectID can, DruneEngine::ObjectID role) override;
    void RemoveRecycle(DruneEngine::ObjectID can, DruneEngine::ObjectID role) override;
    bool IsTrashCanOpen(DruneEngine::ObjectID) override { return lidOpen; }
    bool RecycleItem(DruneEngine::ObjectID can, DruneEngine::ObjectID role) override;

    // Hands one item of each factory's store to the first role of its queue that has "CanTakeOut" and room.
    void ServeOutRoles();
};

// The rules' world link answered by the vehicles for trucks and truck roads; item flights wait in `flights` until the
// test lands them, and start for any truck.
class VehicleTestWorld final : public Brell::TruckYardWorld {
public:
    std::vector<std::function<void()>> flights;

    void SetUpBody(DruneEngine::ObjectID, int) override {}
    std::optional<Engine::Vec3> GetCarryInPos(DruneEngine::ObjectID, int) override { return std::nullopt; }
    std::optional<Engine::Vec3> FindScenePoint(std::string_view) override { return std::nullopt; }
    std::optional<Engine::Vec3> GetBuildingSpot(DruneEngine::ObjectID, Brell::BuildingSpot) override
    {
        return std::nullopt;
    }
    std::optional<Engine::Vec3> FindStandingTree(std::string_view, Engine::Vec3) override { return std::nullopt; }
    void SeatDriver(DruneEngine::ObjectID, Engine::Node&, std::string_view, std::string_view) override {}
    bool PlayPutInItem(DruneEngine::ObjectID role, DruneEngine::ObjectID truck, int slot, int inFlight,
                       std::function<void()> landed) override;
    void LoadCashBox(std::string_view, std::function<void(bool)>) override {}
    void PlaceCashBox(Engine::Vec3) override {}
    void DestroyCashBox() override {}
};

// The yard's rules over a small scene of vehicle roads, stepped at a chosen frame rate.
class VehicleYard : public YardWorld {
protected:
    VehicleYard();
    ~VehicleYard() override;

    // Frames of 1 / fps seconds.
    void Step(int fps, double seconds);
    // Steps until the condition holds, landing item flights after every frame; false when the time runs out first.
    bool StepUntil(int fps, const std::function<bool()>& condition, double seconds);
    void LandFlights();
    // The errors logged, without those of the models and animation sets that the test's package lacks.
    std::vector<std::string> errors() const;

    // A node with that name, position and forward.
    static Engine::Node& Point(std::string_view name, Engine::Vec3 position, Engine::Vec3 forward = {0, 0, 1},
                               Engine::Node* parent = nullptr);
    // A solid box on a layer.
    static Engine::Node& Block(Engine::Vec3 position, Engine::Vec3 size, int layer);

    // A parking space building (3, uid), activated, with its controller as the kernel object's "StaticObject".
    Brell::ParkingSpaceController& AddParkingSpace(int uid, Brell::TruckPath* bay,
                                                   Engine::Node* forkliftHome = nullptr);

    VehicleTestSites m_Sites;
    VehicleTestWorld m_World;
    // Runs after every frame of Step and StepUntil.
    std::function<void()> m_EachFrame;
};

} // namespace Testing
