/*
 * Gives a follow rig the main player as target whenever it has none, and moves the main camera by
 * tweening a separate aim node. A target set elsewhere stays until it is cleared. During a glide
 * the camera copies the aim's movement through an offset fixed at the start.
 */
#include "world/camera/CameraFollowTarget.h"

#include "engine/render/Camera.h"
#include "engine/render/FollowRig.h"
#include "engine/tween/Tweens.h"
#include "kernel/GameWorld.h"
#include "kernel/IKernel.h"
#include "shell/LocalHelper.h"

namespace Brell {

void CameraFollowTarget::Describe(Engine::Fields<CameraFollowTarget>& fields)
{
    fields.Add("m_CVC", &CameraFollowTarget::m_CVC).Add("m_CustomAim", &CameraFollowTarget::m_CustomAim);
}

void CameraFollowTarget::SetRig(Engine::FollowRig* rig, Engine::Node* customAim)
{
    m_CVC = Base::Handle<Engine::FollowRig>(rig);
    m_CustomAim = Base::Handle<Engine::Node>(customAim);
}

void CameraFollowTarget::FollowPlayerIfNecessary()
{
    Engine::FollowRig* rig = m_CVC.get();
    DruneEngine::IKernel* kernel = DruneEngine::GameWorld::gameKernel();
    if (!rig || rig->target() || !kernel)
        return;
    rig->SetTarget(LocalHelper::GetTransform(*kernel, kernel->GetMainPlayer()));
}

void CameraFollowTarget::SetDefaultTarget()
{
    // The target is cleared first because FollowPlayerIfNecessary leaves a rig that has one alone.
    if (Engine::FollowRig* rig = m_CVC.get())
        rig->SetTarget(nullptr);
    FollowPlayerIfNecessary();
}

void CameraFollowTarget::SetCustomPos(Engine::Vec3 fromPos, Engine::Vec3 toPos)
{
    Engine::Node* aim = m_CustomAim.get();
    if (!aim)
        return;
    aim->SetPosition(fromPos);
    Engine::Camera* camera = Engine::Camera::main();
    if (!camera)
        return;
    m_GlidingCamera = Base::Handle<Engine::Node>(&camera->node());
    // Measured after the aim has moved to fromPos. With the camera at (0, 10, -5) and the aim
    // going from (0, 0, 0) to (4, 0, 0), the camera ends at (4, 10, -5).
    m_GlideOffset = camera->node().position() - aim->position();
    Engine::Tweens::Kill(*aim);
    Engine::Tweens::Move(*aim, toPos, GlideSeconds)
        .SetEase(Engine::Ease::InOutCubic)
        .OnUpdate({this, &CameraFollowTarget::OnGlide});
}

void CameraFollowTarget::OnGlide()
{
    const Engine::Node* aim = m_CustomAim.get();
    if (Engine::Node* camera = m_GlidingCamera.get(); camera && aim)
        camera->SetPosition(aim->position() + m_GlideOffset);
}

} // namespace Brell
