#pragma once

#include "engine/physics/Shape.h"
#include "engine/scene/Component.h"

struct btDbvtNode;

namespace Engine {

// A volume that follows its node, scale included, while it is enabled. A solid stops bodies and is seen by queries; a
// trigger reports the solids inside it to the components on both nodes (Component::OnTriggerEnter).
//
// A collider that is disabled or deactivated gives its exits in the next fixed step. One that is destroyed first is no
// longer there to be reported, and gives none.
class Collider : public Component {
public:
    static void Describe(Fields<Collider>& fields);

    bool isTrigger() const { return m_IsTrigger; }
    void SetTrigger(bool isTrigger) { Change(m_IsTrigger, isTrigger); }
    // In the node's space, as are all sizes.
    Vec3 center() const { return m_Center; }
    void SetCenter(Vec3 center) { Change(m_Center, center); }

    // In the world, as the node stands now; also while disabled.
    Shape shape() const;
    Bounds bounds() const { return shape().bounds(); }

protected:
    template <class Value>
    void Change(Value& setting, Value value)
    {
        setting = value;
        NoteChange();
    }

private:
    friend class CollisionWorld;

    // The half size and the radius under a scale that is nowhere negative.
    virtual Shape Scaled(Vec3 scale) const = 0;

    void OnEnable() final;
    void OnDisable() final;
    void OnTransformChanged() final { NoteChange(); }
    void OnLayerChanged() final { NoteChange(); }
    void NoteChange();

    Vec3 m_Center{0};
    bool m_IsTrigger = false;

    // What the collision world keeps for an enabled collider.
    btDbvtNode* m_Leaf = nullptr;
    // Which of the world's trees holds the leaf: solids and triggers are kept apart.
    bool m_LeafIsTrigger = false;
    Shape m_Placed;
    bool m_Stale = false;
    bool m_ChangedSinceStep = false;
};

class BoxCollider final : public Collider {
public:
    static void Describe(Fields<BoxCollider>& fields);

    Vec3 size() const { return m_Size; }
    void SetSize(Vec3 size) { Change(m_Size, size); }

private:
    Shape Scaled(Vec3 scale) const override;

    Vec3 m_Size{1};
};

// Grows with the largest of its node's scales.
class SphereCollider final : public Collider {
public:
    static void Describe(Fields<SphereCollider>& fields);

    float radius() const { return m_Radius; }
    void SetRadius(float radius) { Change(m_Radius, radius); }

private:
    Shape Scaled(Vec3 scale) const override;

    float m_Radius = 0.5f;
};

// Stands along its node's y axis; the height includes both caps.
class CapsuleCollider final : public Collider {
public:
    static void Describe(Fields<CapsuleCollider>& fields);

    float radius() const { return m_Radius; }
    void SetRadius(float radius) { Change(m_Radius, radius); }
    float height() const { return m_Height; }
    void SetHeight(float height) { Change(m_Height, height); }

private:
    Shape Scaled(Vec3 scale) const override;

    float m_Radius = 0.5f;
    float m_Height = 2;
};

} // namespace Engine
