#pragma once

#include "base/Handle.h"
#include "engine/core/Math.h"
#include "ui/DruneBehaviour.h"

#include <cstdint>
#include <memory>

namespace Engine {
class Camera;
class Node;
} // namespace Engine

namespace Brell {

enum class WorldUIBindUpdateType : std::int32_t { AfterFrame = 0, FixedStep = 1 };

// Places a UI element over a world point, or over a transform that it follows.
class WorldUIBinding {
public:
    enum class BindMode : std::int32_t { None = 0, Position = 1, Transform = 2 };

    void Set(Engine::Node* ui, Engine::Node* worldObj, Engine::Vec3 uiOffset, Engine::Vec3 worldOffset);
    void Set(Engine::Node* ui, Engine::Vec3 position, Engine::Vec3 uiOffset, Engine::Vec3 worldOffset);
    // Logs what fails and leaves the element where it was.
    void Update();
    void SetDirty() { m_IsDirty = true; }

    Engine::Vec3 worldOffset() const { return m_WorldOffset; }
    void SetWorldOffset(Engine::Vec3 offset);
    Engine::Vec3 uiOffset() const { return m_UIOffset; }
    void SetUIOffset(Engine::Vec3 offset);
    BindMode mode() const { return m_BindMode; }

    // Writes only when the point moved or the binding is dirty.
    void ScenePosition2UIPosition(const Engine::Camera& sceneCamera, const Engine::Camera& uiCamera,
                                  Engine::Vec3 posInScene, Engine::Node& uiTarget, Engine::Vec3 offset);

private:
    Base::Handle<Engine::Node> m_TargetUI;
    Base::Handle<Engine::Node> m_TargetObject;
    Engine::Vec3 m_TargetPosition{0};
    Engine::Vec3 m_WorldOffset{0};
    Engine::Vec3 m_UIOffset{0};
    Engine::Vec3 m_OldPos{0};
    // Where the element stood after the last write; a canvas that fits itself to a new screen moves it.
    Engine::Vec3 m_PlacedPos{0};
    bool m_IsDirty = false;
    BindMode m_BindMode = BindMode::None;
};

// A UI element that follows a world point while the point stays within a window around the screen.
class WorldUI : public DruneBehaviour {
public:
    static void Describe(Engine::Fields<WorldUI>& fields);

    Engine::Vec3 worldOffset() const { return m_WorldOffset; }
    void SetWorldOffset(Engine::Vec3 offset);
    Engine::Vec3 uiOffset() const { return m_UIOffset; }
    void SetUIOffset(Engine::Vec3 offset);
    Engine::Node* targetUI() const { return m_TargetUI.get(); }
    void SetTargetUI(Engine::Node* target);
    // The depth of the last point tested.
    float zPos() const { return m_ViewPos.z; }
    void SetDirty();
    const WorldUIBinding* binding() const { return m_Binding.get(); }

protected:
    virtual void OnWorldUIBinding() {}
    virtual bool IsNeedUpdate() { return false; }
    void UpdateBinding();
    bool IsWorldPositionInView(Engine::Vec3 point);
    WorldUIBinding& MakeBinding();

    Base::Handle<Engine::Node> m_TargetUI;
    Engine::Vec3 m_WorldOffset{0};
    Engine::Vec3 m_UIOffset{0};

private:
    void Step();
    void OnLateUpdate() override
    {
        if (m_UpdateType == WorldUIBindUpdateType::AfterFrame)
            Step();
    }
    void OnFixedUpdate() override
    {
        if (m_UpdateType == WorldUIBindUpdateType::FixedStep)
            Step();
    }

    WorldUIBindUpdateType m_UpdateType = WorldUIBindUpdateType::AfterFrame;
    Engine::Vec2 m_ViewPosMin{-0.2f, -0.2f};
    Engine::Vec2 m_ViewPosMax{1.2f, 1.2f};
    Engine::Vec3 m_ViewPos{0};
    bool m_IsDirty = false;
    std::unique_ptr<WorldUIBinding> m_Binding;
    bool m_IsInScene = false;
};

// Follows a fixed world position.
class WorldUIBindPos : public WorldUI {
public:
    static void Describe(Engine::Fields<WorldUIBindPos>& fields);

    Engine::Vec3 followPosition() const { return m_FollowPosition; }
    void SetFollowPosition(Engine::Vec3 position);

protected:
    void OnWorldUIBinding() override;
    // Tests the bare position, without the world offset.
    bool IsNeedUpdate() override { return IsWorldPositionInView(m_FollowPosition); }

private:
    Engine::Vec3 m_FollowPosition{0};
};

// Follows a transform; once it is gone, the position it had when bound.
class WorldUIBindTransform final : public WorldUI {
public:
    Engine::Node* followTransform() const { return m_FollowObject.get(); }
    void SetFollowTransform(Engine::Node* follow);

protected:
    void OnWorldUIBinding() override;
    bool IsNeedUpdate() override;

private:
    Base::Handle<Engine::Node> m_FollowObject;
};

} // namespace Brell
