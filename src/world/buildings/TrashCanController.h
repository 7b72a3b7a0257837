#pragma once

#include "world/buildings/BuildingController.h"

#include <vector>

namespace Brell {

class BagModule;
class BuildingTrigger;

// The lid of the trash can's model.
class TrashCanEntity final : public Engine::Component {
public:
    // "m_Cover", "m_OpenAngles", "m_CloseAngles".
    static void Describe(Engine::Fields<TrashCanEntity>& fields);

    // Set once the lid has finished opening; cleared as soon as it starts closing.
    bool isOpen() const { return m_IsOpen; }
    void OpenCover();
    void CloseCover();

protected:
    void OnStart() override;

private:
    void OnOpened() { m_IsOpen = true; }

    Base::Handle<Engine::Node> m_Cover;
    Engine::Vec3 m_OpenAngles{0};
    Engine::Vec3 m_CloseAngles{0};
    bool m_IsOpen = false;
};

// The trash can: roles throw the items of their bags in, one at a time, for coins at each item's recycle price. The
// first user opens the lid and the last to leave closes it; nothing goes in until the lid is fully open. The player
// stands idle in the can's trigger; a forklift calls the can directly.
class TrashCanController final : public ModelBuildingController {
public:
    // The building's fields and "m_MainTrigger".
    static void Describe(Engine::Fields<TrashCanController>& fields);

    // The lid on the can's model; looked for again while the model has not arrived.
    TrashCanEntity* trashCan();
    bool isTrashCanOpen();
    // Opens the lid for the first user.
    void AddRecycle(DruneEngine::ObjectID role);
    // Closes the lid after the last.
    void RemoveRecycle(DruneEngine::ObjectID role);
    // Sells the top item of the role's bag and flies it into the can; false when the bag is empty.
    bool RecycleItem(DruneEngine::ObjectID role);
    void OpenTrashCan();
    void CloseTrashCan();

    const std::vector<DruneEngine::ObjectID>& recycleList() const { return m_RecycleList; }

protected:
    void OnAwake() override;
    void OnRefreshBuilding(BuildingStateEnum state) override;

private:
    void FlyBagItem(DruneEngine::ObjectID role);
    void OnEnter(Engine::Collider& other);
    void OnStay(Engine::Collider& other);
    void OnExit(Engine::Collider& other);
    static float interval();

    Base::Handle<BuildingTrigger> m_MainTrigger;
    Base::Handle<TrashCanEntity> m_TrashCan;
    float m_CheckTime = 0;
    BagModule* m_BagModule = nullptr;
    std::vector<DruneEngine::ObjectID> m_RecycleList;
};

} // namespace Brell
