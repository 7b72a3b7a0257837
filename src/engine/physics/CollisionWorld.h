#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <unordered_map>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/scene/Layers.h"

struct btDbvt;

namespace Engine {

class Body;

// The enabled colliders and bodies and the contacts between them; private to this folder. A step looks only at bodies,
// contacts and the colliders that have changed, so resting ones cost nothing.
class CollisionWorld {
public:
    static CollisionWorld& Get();

    CollisionWorld();
    ~CollisionWorld();

    void Add(Collider& collider);
    void Remove(Collider& collider);
    void MarkStale(Collider& collider);
    void Add(Body& body);
    void Remove(Body& body);

    void SetLayersCollide(int first, int second, bool collide);

    // The solids that may reach into `bounds`. Good until the next search.
    std::span<Collider* const> SolidsNear(const Bounds& bounds, LayerMask layers);

private:
    using ColliderHandle = Base::Handle<Collider>;
    using Hook = void (Component::*)(Collider&);

    struct Contact {
        ColliderHandle trigger;
        ColliderHandle solid;

        bool operator==(const Contact&) const = default;
    };

    enum class Kind { Solid, Trigger };

    void Step();
    void Refresh();
    void MarkChanged(Collider& collider);
    std::span<Collider* const> Search(const Bounds& bounds, LayerMask layers, Kind kind);
    LayerMask PartnersOf(const Collider& collider) const;

    void PushOut(Body& body);
    bool PushOnce(Body& body, const Collider& collider);

    bool Holds(const Contact& contact) const;
    void FindExits();
    void FindEnters();
    static void Report(const Contact& contact, Hook hook);

    std::unique_ptr<btDbvt> m_Tree;
    std::array<LayerMask, LayerCount> m_Partners;
    std::vector<Body*> m_Bodies;
    std::vector<ColliderHandle> m_Stale;
    std::vector<ColliderHandle> m_Changed;
    // Oldest first.
    std::vector<Contact> m_Contacts;

    // The colliders in each body's subtree that were in the world when it was last looked at. Walking the subtree again
    // is needed only when that subtree has changed, and a collider coming or going counts as a change of its node's
    // (each one leaves through Remove, so no kept pointer outlives its collider).
    struct BodyParts {
        bool known = false;
        std::uint64_t subtree = 0;
        std::vector<const Collider*> parts;
    };
    std::unordered_map<const Body*, BodyParts> m_BodyParts;

    // Kept only for their capacity.
    std::vector<Contact> m_Exits;
    std::vector<Collider*> m_Found;
    std::vector<Collider*> m_Subtree;
};

} // namespace Engine
