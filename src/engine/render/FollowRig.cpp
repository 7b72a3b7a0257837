/*
 * Moves a node to the viewpoint that a rig keeps on its target. FollowRig works out the place,
 * while enabled FollowDrivers stand in one shared system that lets them follow in the animation
 * phase. A driver takes over the rig's position and rotation, at once or by closing a part of the
 * gap at each step.
 */
#include "engine/render/FollowRig.h"

#include "base/Statics.h"
#include "base/WalkCopy.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

#include <cmath>
#include <vector>

namespace Engine {

void FollowRig::Describe(Fields<FollowRig>& fields)
{
    fields.Add("target", &FollowRig::m_Target).Add("aimOffset", &FollowRig::m_AimOffset);
    fields.Add("distance", &FollowRig::m_Distance).Add("damping", &FollowRig::m_Damping);
}

Vec3 FollowRig::ViewpointFor(Vec3 targetPosition) const
{
    // With the target at (0, 0, 0), an offset of (0, 1, 0), forward (0, 0, 1) and a distance of
    // 10, this gives (0, 1, -10).
    return targetPosition + m_AimOffset - node().forward() * m_Distance;
}

struct FollowDriver::System {
    std::vector<FollowDriver*> drivers;
    // Kept for its capacity.
    std::vector<FollowDriver*> walkSpare;

    System() { Runtime::AddSystem(Phase::Animation, {this, &System::Step}); }

    void Step()
    {
        // A driver's move may disable another; walk a copy.
        const Base::WalkCopy present(walkSpare, drivers);
        for (FollowDriver* driver : present) {
            // Looks the pointer up before using it, since a driver that has left the list may be
            // gone. One enabled during the walk waits for the next step.
            if (std::ranges::find(drivers, driver) != drivers.end())
                driver->Follow();
        }
    }
};

constinit Base::Static<FollowDriver::System> FollowDriver::s_System;

void FollowDriver::Describe(Fields<FollowDriver>& fields)
{
    fields.Add("rig", &FollowDriver::m_Rig);
}

void FollowDriver::OnEnable()
{
    s_System->drivers.push_back(this);
}

void FollowDriver::OnDisable()
{
    std::erase(s_System->drivers, this);
}

void FollowDriver::Follow()
{
    FollowRig* rig = m_Rig.get();
    Node* target = rig && rig->isActiveAndEnabled() ? rig->target() : nullptr;
    if (!target)
        return;

    const Vec3 position = rig->ViewpointFor(target->position());
    const Quat rotation = rig->node().rotation();
    Node& camera = node();
    // The first time there is no earlier view to glide from, and a damping of 0 must not reach the
    // division below.
    if (!m_HasArrived || rig->damping() <= 0) {
        camera.SetPosition(position);
        camera.SetRotation(rotation);
        m_HasArrived = true;
        return;
    }
    // Makes up 1 - 1/e of the lag in `damping` seconds, whatever the frame rate.
    const float share = 1 - std::exp(-Time::deltaTime() / rig->damping());
    // With a damping of 0.5 and a frame of 0.1 seconds the share is 1 - exp(-0.2), about 0.18; two
    // frames of 0.05 leave the same gap.
    camera.SetPosition(Lerp(camera.position(), position, share));
    camera.SetRotation(Slerp(camera.rotation(), rotation, share));
}

} // namespace Engine
