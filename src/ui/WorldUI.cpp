/*
 * Keeps UI elements over points of the scene by taking each point through the main camera's
 * viewport into the UI camera's world. The WorldUI classes hand their target and offsets to a
 * WorldUIBinding made on first use, which places the element at once. From then on Step, run in
 * the late or the fixed update, has the binding place it again while the point is in view or
 * WorldUI is dirty. The binding has a dirty flag of its own, which forces the write even if the
 * point stood still.
 */
#include "ui/WorldUI.h"

#include "base/Log.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "ui/PanelTypes.h"
#include "ui/UIRoot.h"

#include <stdexcept>

namespace Brell {

void WorldUIBinding::Set(Engine::Node* ui, Engine::Node* worldObj, Engine::Vec3 uiOffset, Engine::Vec3 worldOffset)
{
    // Cleared first, so that a null element or object switches the binding off instead of leaving
    // the earlier target in force.
    m_BindMode = BindMode::None;
    if (!ui || !worldObj)
        return;
    m_TargetUI = ui;
    m_TargetObject = worldObj;
    m_TargetPosition = worldObj->position();
    m_UIOffset = uiOffset;
    m_WorldOffset = worldOffset;
    m_IsDirty = true;
    m_BindMode = BindMode::Transform;
    Update();
}

void WorldUIBinding::Set(Engine::Node* ui, Engine::Vec3 position, Engine::Vec3 uiOffset, Engine::Vec3 worldOffset)
{
    m_BindMode = BindMode::None;
    if (!ui)
        return;
    m_TargetUI = ui;
    m_TargetPosition = position;
    m_UIOffset = uiOffset;
    m_WorldOffset = worldOffset;
    m_IsDirty = true;
    m_BindMode = BindMode::Position;
    Update();
}

void WorldUIBinding::SetWorldOffset(Engine::Vec3 offset)
{
    m_WorldOffset = offset;
    m_IsDirty = true;
}

void WorldUIBinding::SetUIOffset(Engine::Vec3 offset)
{
    m_UIOffset = offset;
    m_IsDirty = true;
}

void WorldUIBinding::Update()
{
    try {
        if (m_BindMode == BindMode::None)
            return;
        Engine::Vec3 point = m_TargetPosition;
        if (m_BindMode == BindMode::Transform) {
            if (const Engine::Node* followed = m_TargetObject.get())
                point = followed->position();
        }
        const Engine::Camera* const sceneCamera = Engine::Camera::main();
        const UIRoot* const root = UIRoot::S();
        const Engine::Camera* const uiCamera = root ? root->uiCamera() : nullptr;
        if (!sceneCamera || !uiCamera)
            throw std::runtime_error("no main camera or UI camera");
        Engine::Node& target = *m_TargetUI;
        ScenePosition2UIPosition(*sceneCamera, *uiCamera, point + m_WorldOffset, target, m_UIOffset);
        const Engine::Vec3 local = target.localPosition();
        // Drops the depth that the UI offset brought in, so the element lies in its parent's
        // plane.
        target.SetLocalPosition(Engine::Vec3(local.x, local.y, 0));
        // Read back after the depth is flattened. Taken earlier, it would differ from the
        // element's real position and the next call would see a move that never happened.
        m_PlacedPos = target.position();
    } catch (...) {
        Base::Log::Error("[WorldUIBinding:Update]{0}", Base::CurrentExceptionMessage());
    }
}

void WorldUIBinding::ScenePosition2UIPosition(const Engine::Camera& sceneCamera, const Engine::Camera& uiCamera,
                                              Engine::Vec3 posInScene, Engine::Node& uiTarget, Engine::Vec3 offset)
{
    const Engine::Vec3 viewport = sceneCamera.WorldToViewportPoint(posInScene);
    // The viewport is what the two cameras share: (0.5, 0.5) is the centre of the view for both,
    // however far apart they stand.
    const Engine::Vec3 world = uiCamera.ViewportToWorldPoint(viewport);
    // The last test catches an element that something else has moved while its world point stayed
    // where it was.
    if (!m_IsDirty && world == m_OldPos && uiTarget.position() == m_PlacedPos)
        return;
    m_IsDirty = false;
    m_OldPos = world;
    uiTarget.SetPosition(world);
    const Engine::Vec3 local = uiTarget.localPosition();
    // The offset is added in the parent's local units, after the world position is set, so it does
    // not shrink with the distance to the scene camera. Its z replaces the depth rather than
    // adding to it.
    uiTarget.SetLocalPosition(Engine::Vec3(local.x + offset.x, local.y + offset.y, offset.z));
}

void WorldUI::Describe(Engine::Fields<WorldUI>& fields)
{
    fields.Add("m_TargetUI", &WorldUI::m_TargetUI)
        .Add("m_WorldOffset", &WorldUI::m_WorldOffset)
        .Add("m_UIOffset", &WorldUI::m_UIOffset)
        .Add("m_UpdateType", &WorldUI::m_UpdateType)
        .Add("m_ViewPosMin", &WorldUI::m_ViewPosMin)
        .Add("m_ViewPosMax", &WorldUI::m_ViewPosMax);
}

void WorldUI::SetWorldOffset(Engine::Vec3 offset)
{
    m_WorldOffset = offset;
    UpdateBinding();
}

void WorldUI::SetUIOffset(Engine::Vec3 offset)
{
    m_UIOffset = offset;
    UpdateBinding();
}

void WorldUI::SetTargetUI(Engine::Node* target)
{
    m_TargetUI = target;
    UpdateBinding();
}

// Both flags are needed: this one gets Step past a failed view test, the binding's gets it past
// the check for an unchanged position.
void WorldUI::SetDirty()
{
    m_IsDirty = true;
    if (m_Binding)
        m_Binding->SetDirty();
}

// Without a target element the new values are only stored; SetTargetUI brings them to the binding
// later.
void WorldUI::UpdateBinding()
{
    if (!m_TargetUI)
        return;
    m_IsDirty = true;
    OnWorldUIBinding();
}

WorldUIBinding& WorldUI::MakeBinding()
{
    if (!m_Binding)
        m_Binding = std::make_unique<WorldUIBinding>();
    return *m_Binding;
}

// The default window runs from -0.2 to 1.2 on both axes, so an element leaves the screen fully
// before it stops: x = 1.1 is still followed, x = 1.3 is not.
bool WorldUI::IsWorldPositionInView(Engine::Vec3 point)
{
    if (node().layer() == UILayer::Hide_UI)
        return false;
    const Engine::Camera* const camera = Engine::Camera::main();
    if (!camera)
        return false;
    m_ViewPos = camera->WorldToViewportPoint(point);
    if (m_ViewPos.x < m_ViewPosMin.x || m_ViewPos.x > m_ViewPosMax.x || m_ViewPos.y < m_ViewPosMin.y ||
        m_ViewPos.y > m_ViewPosMax.y) {
        // Set once on leaving the window, so that one last update carries the element outside
        // instead of letting it stick near the edge.
        if (m_IsInScene) {
            m_IsInScene = false;
            m_IsDirty = true;
        }
        return false;
    }
    m_IsInScene = true;
    return true;
}

void WorldUI::Step()
{
    if (!m_Binding)
        return;
    // Must run before the flag is read, because the view test may set it.
    const bool needed = IsNeedUpdate();
    if (needed || m_IsDirty) {
        m_IsDirty = false;
        m_Binding->Update();
    }
}

void WorldUIBindPos::Describe(Engine::Fields<WorldUIBindPos>& fields)
{
    fields.Inherit<WorldUI>().Add("m_FollowPosition", &WorldUIBindPos::m_FollowPosition);
}

void WorldUIBindPos::SetFollowPosition(Engine::Vec3 position)
{
    m_FollowPosition = position;
    UpdateBinding();
}

void WorldUIBindPos::OnWorldUIBinding()
{
    MakeBinding().Set(m_TargetUI.get(), m_FollowPosition, m_UIOffset, m_WorldOffset);
}

void WorldUIBindTransform::SetFollowTransform(Engine::Node* follow)
{
    m_FollowObject = follow;
    UpdateBinding();
}

void WorldUIBindTransform::OnWorldUIBinding()
{
    if (Engine::Node* followed = m_FollowObject.get())
        MakeBinding().Set(m_TargetUI.get(), followed, m_UIOffset, m_WorldOffset);
}

// Once the followed node is gone this stays false, and only the dirty flag still leads to an
// update.
bool WorldUIBindTransform::IsNeedUpdate()
{
    const Engine::Node* const followed = m_FollowObject.get();
    return followed && IsWorldPositionInView(followed->position() + m_WorldOffset);
}

} // namespace Brell
