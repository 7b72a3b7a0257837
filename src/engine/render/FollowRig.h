#pragma once

#include "base/Statics.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"

namespace Engine {

// Says where a camera should be: turned like the rig's own node, and looking at the target from a fixed distance.
// A FollowDriver does the moving.
class FollowRig final : public Component {
public:
    static void Describe(Fields<FollowRig>& fields);

    // Null when there is none, or it has been destroyed.
    Node* target() const { return m_Target.get(); }
    void SetTarget(Node* target) { m_Target = Base::Handle<Node>(target); }

    // From the target to the point in the middle of the screen.
    Vec3 aimOffset() const { return m_AimOffset; }
    void SetAimOffset(Vec3 offset) { m_AimOffset = offset; }
    // From that point back to the camera.
    float distance() const { return m_Distance; }
    void SetDistance(float distance) { m_Distance = distance; }
    // In this many seconds the camera makes up about two thirds of its lag; 0 follows rigidly.
    float damping() const { return m_Damping; }
    void SetDamping(float seconds) { m_Damping = seconds; }

    // Where the camera comes to rest for a target at that position.
    Vec3 ViewpointFor(Vec3 targetPosition) const;

private:
    Base::Handle<Node> m_Target;
    Vec3 m_AimOffset{0};
    float m_Distance = 30;
    float m_Damping = 0.15f;
};

// Moves its node, a camera's, as a rig says: after tweens and animation, and before the late steps, so that labels
// over the world never trail it. It runs on scaled time. It jumps to the first target it gets. While it is disabled
// other code may move the camera, which afterwards glides back.
class FollowDriver final : public Component {
public:
    static void Describe(Fields<FollowDriver>& fields);

    FollowRig* rig() const { return m_Rig.get(); }
    void SetRig(FollowRig* rig) { m_Rig = Base::Handle<FollowRig>(rig); }

private:
    struct System;
    static Base::Static<System> s_System;

    void OnEnable() override;
    void OnDisable() override;
    void Follow();

    Base::Handle<FollowRig> m_Rig;
    bool m_HasArrived = false;
};

} // namespace Engine
