#pragma once

#include "base/Handle.h"
#include "engine/core/Math.h"
#include "kernel/host/ILocalSystem.h"

#include <memory>

namespace DruneEngine {
class IKernel;
}

namespace Engine {
class Node;
}

namespace Brell {

class LocalBehaviour;

// The engine node of one kernel object. Positions, orientation and scale are those of the node relative to its parent.
// Every such node is a copy of one template and carries a LocalBehaviour that links back here.
class LocalGameObject final : public DruneEngine::ILocalGameObject, public Base::Tracked {
public:
    // Without a root node the object is a root of the scene.
    LocalGameObject(DruneEngine::IKernel* kernel, std::string_view name, Engine::Node* rootNode);
    // Destroys the node if the kernel never called DestroySelf.
    ~LocalGameObject() override;

    DruneEngine::ILocalGameObject* parent() const override { return m_Parent.get(); }
    // Keeps the world placement; null hangs the node under the root node again.
    void SetParent(DruneEngine::ILocalGameObject* parent) override;

    std::string name() const override;
    void SetName(std::string_view name) override;

    float posX() const override;
    float posY() const override;
    float posZ() const override;
    void SetPostion(float x, float y, float z) override;

    // The local angle about the vertical axis, in degrees; setting it keeps the tilt about x and z.
    float orient() const override;
    void SetOrient(float degrees) override;

    // Reads the y scale; sets all three.
    float scale() const override;
    void SetScale(float scale) override;

    DruneEngine::ObjectID objectId() const override { return m_ObjectId; }
    void SetObjectId(DruneEngine::ObjectID id) override { m_ObjectId = id; }

    void DestroySelf() override;

    // Null once the node is gone.
    Engine::Node* gameObject() const { return m_Object.get(); }
    Engine::Node* transform() const { return m_Object.get(); }
    LocalBehaviour* localBehaviour() const;

private:
    DruneEngine::IKernel* m_Kernel;
    Base::Handle<Engine::Node> m_Root;
    Base::Handle<LocalGameObject> m_Parent;
    Base::Handle<Engine::Node> m_Object;
    Base::Handle<LocalBehaviour> m_LocalBehaviour;
    DruneEngine::ObjectID m_ObjectId;
};

// The kernel's host in the engine: its clocks, and a node for every kernel object under the root "GameWorld", which
// outlives scene loads. One per run; the launcher owns it.
class LocalSystem final : public DruneEngine::ILocalSystem {
public:
    static constexpr std::string_view RootName = "GameWorld";

    explicit LocalSystem(DruneEngine::IKernel* kernel);
    ~LocalSystem() override;
    LocalSystem(const LocalSystem&) = delete;
    LocalSystem& operator=(const LocalSystem&) = delete;

    // The one made last; null when it is gone.
    static LocalSystem* S();

    DruneEngine::ILocalGameObject* root() override { return m_Root.get(); }
    LocalGameObject& rootObject() const { return *m_Root; }
    // An unnamed node under "GameWorld"; the kernel sets the id itself.
    std::unique_ptr<DruneEngine::ILocalGameObject> CreateGameObject(DruneEngine::ObjectID objID,
                                                                    std::string_view script) override;

    float GetTime() const override;
    float GetDeltaTime() const override;
    // Unaffected by the time scale and by pauses.
    float GetRealTimeFromStartUp() const override;
    // Local wall-clock milliseconds since 0001-01-01 00:00 local time: not Unix time.
    std::int64_t GetLocalTimeStamp() const override;

private:
    DruneEngine::IKernel* m_Kernel;
    std::unique_ptr<LocalGameObject> m_Root;
};

// Milliseconds from 0001-01-01 to 1970-01-01.
inline constexpr std::int64_t MillisecondsFromYearOneToUnixEpoch = 62135596800000;

} // namespace Brell
