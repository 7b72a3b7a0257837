/*
 * Pushes bodies out of solids and reports triggers, using a Bullet bounding-volume tree to find
 * colliders near each other. Colliders that move are queued as stale; Refresh brings their placed
 * shape and leaf up to date and queues them as changed. Each Step pushes the bodies, refreshes,
 * ends old contacts, finds new ones from the changed colliders and then calls the hooks. Searches
 * share one result buffer, so a result has to be used up before the next search.
 */
#include "engine/physics/CollisionWorld.h"

#include <algorithm>

#include <BulletCollision/BroadphaseCollision/btDbvt.h>

#include "base/Log.h"
#include "base/Statics.h"
#include "engine/assets/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Body.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Node.h"

namespace Engine {

namespace {

// A collider moves this far, in metres, before the tree is changed for it.
constexpr float TreeSlack = 0.25f;
// A way out of one solid may lead into the next, as in a corner.
constexpr int MaxPushRounds = 4;
// Stops rounding errors from counting as contact, which would use up push rounds on a body that
// merely touches a wall.
constexpr float IgnoredDepth = 1e-4f;
// A way out that is less horizontal than this comes from a floor or a ceiling.
constexpr float MinSidewaysShare = 0.3f;

constinit Base::Static<CollisionWorld> s_World;

btDbvtVolume VolumeOf(const Bounds& bounds)
{
    return btDbvtVolume::FromMM({bounds.min.x, bounds.min.y, bounds.min.z}, {bounds.max.x, bounds.max.y, bounds.max.z});
}

// Visits the leaves whose volumes meet `volume`, recursing into the first child and looping on to
// the second. An empty tree has a null root and visits nothing. `visit` must not change the tree.
template <class Visit>
void ForEachLeaf(const btDbvtNode* branch, const btDbvtVolume& volume, const Visit& visit)
{
    for (; branch && Intersect(branch->volume, volume); branch = branch->childs[1]) {
        // A leaf keeps its collider in the same storage where a branch keeps its children, so the
        // walk must stop here.
        if (branch->isleaf())
            return visit(*static_cast<Collider*>(branch->data));
        ForEachLeaf(branch->childs[0], volume, visit);
    }
}

} // namespace

CollisionWorld& CollisionWorld::Get()
{
    return *s_World;
}

CollisionWorld::CollisionWorld() : m_Tree(std::make_unique<btDbvt>())
{
    const auto table = Resources::Load<CollisionTable>(CollisionTable::ResourcePath);
    // Without a table every layer meets every other; with one, only the listed pairs do.
    m_Partners.fill(table ? 0 : AllLayers);
    if (table) {
        for (const auto& pair : table->pairs)
            SetLayersCollide(pair.at(0), pair.at(1), true);
    }
    Runtime::AddSystem(Phase::Physics, {this, &CollisionWorld::Step});
}

// Defined here because the header only declares btDbvt, and destroying the unique_ptr needs the
// whole type.
CollisionWorld::~CollisionWorld() = default;

void CollisionWorld::Add(Collider& collider)
{
    collider.m_Placed = collider.shape();
    collider.m_Leaf = m_Tree->insert(VolumeOf(collider.m_Placed.bounds()), &collider);
    collider.node().NoteSubtreeChange();
    MarkChanged(collider);
}

// Contacts are left alone: the cleared leaf makes Holds fail in the next step, which then reports
// the exit. The subtree note makes bodies above the node drop their pointer to this collider
// before they next use it.
void CollisionWorld::Remove(Collider& collider)
{
    collider.node().NoteSubtreeChange();
    if (collider.m_Leaf)
        m_Tree->remove(std::exchange(collider.m_Leaf, nullptr));
}

void CollisionWorld::MarkStale(Collider& collider)
{
    collider.m_Stale = true;
    m_Stale.emplace_back(collider);
}

void CollisionWorld::Add(Body& body)
{
    m_Bodies.push_back(&body);
}

void CollisionWorld::Remove(Body& body)
{
    std::erase(m_Bodies, &body);
    // The cache is keyed by address, so a later body at the same address must not find this one's
    // entry.
    m_BodyParts.erase(&body);
}

void CollisionWorld::SetLayersCollide(int first, int second, bool collide)
{
    if (!MaskOf(first) || !MaskOf(second))
        return Base::Log::Error("The layers {0} and {1} are no collision pair.", first, second);
    // Both directions are written, so PartnersOf gives the same answer from either side of a pair.
    for (const auto& [layer, partner] : {std::pair(first, second), std::pair(second, first)}) {
        LayerMask& partners = m_Partners[static_cast<std::size_t>(layer)];
        partners = collide ? partners | MaskOf(partner) : partners & ~MaskOf(partner);
    }
    // The root's volume encloses every leaf, so this visits all colliders. Unless they are marked
    // as changed, Holds would keep the contacts of resting ones without looking at the new layers.
    if (m_Tree->m_root)
        ForEachLeaf(m_Tree->m_root, m_Tree->m_root->volume, [this](Collider& collider) { MarkChanged(collider); });
}

std::span<Collider* const> CollisionWorld::SolidsNear(const Bounds& bounds, LayerMask layers)
{
    Refresh();
    return Search(bounds, layers, Kind::Solid);
}

void CollisionWorld::Step()
{
    for (Body* body : m_Bodies)
        PushOut(*body);
    // The pushes have moved nodes, and the contact tests below read m_Placed.
    Refresh();

    FindExits();
    // FindEnters only appends, so the contacts from this index on are the new ones.
    const std::size_t staying = m_Contacts.size();
    FindEnters();

    // Only a step changes these lists, so the hooks may do as they like.
    for (const Contact& contact : m_Exits)
        Report(contact, &Component::OnTriggerExit);
    for (const Contact& contact : std::span(m_Contacts).subspan(staying))
        Report(contact, &Component::OnTriggerEnter);
    // New contacts get their first stay in the same step as their enter. An enter hook may have
    // disabled a collider, which clears its leaf; that contact is passed over here and ends in the
    // next step.
    for (const Contact& contact : m_Contacts) {
        if (contact.trigger->m_Leaf && contact.solid->m_Leaf)
            Report(contact, &Component::OnTriggerStay);
    }
}

void CollisionWorld::Refresh()
{
    for (const ColliderHandle& handle : m_Stale) {
        Collider* collider = handle.get();
        if (!collider)
            continue;
        // Cleared even for a collider that has left the tree, or NoteChange would never queue it
        // again once it is back.
        collider->m_Stale = false;
        if (!collider->m_Leaf)
            continue;
        collider->m_Placed = collider->shape();
        btDbvtVolume volume = VolumeOf(collider->m_Placed.bounds());
        // Bullet leaves the tree alone while the leaf's volume still contains the new one, and
        // otherwise stores the new one grown by the slack. Leaves can thus be larger than their
        // colliders, and a search gives candidates, not hits.
        m_Tree->update(collider->m_Leaf, volume, TreeSlack);
        MarkChanged(*collider);
    }
    m_Stale.clear();
}

void CollisionWorld::MarkChanged(Collider& collider)
{
    if (!std::exchange(collider.m_ChangedSinceStep, true))
        m_Changed.emplace_back(collider);
}

std::span<Collider* const> CollisionWorld::Search(const Bounds& bounds, LayerMask layers, Kind kind)
{
    m_Found.clear();
    ForEachLeaf(m_Tree->m_root, VolumeOf(bounds), [&](Collider& collider) {
        if (collider.isTrigger() == (kind == Kind::Trigger) && (layers & MaskOf(collider.node().layer())))
            m_Found.push_back(&collider);
    });
    return m_Found;
}

LayerMask CollisionWorld::PartnersOf(const Collider& collider) const
{
    return m_Partners[static_cast<std::size_t>(collider.node().layer())];
}

// Walks the subtree again only when its version differs from the cached one, then pushes for each
// part until a round moves nothing or MaxPushRounds is reached.
void CollisionWorld::PushOut(Body& body)
{
    BodyParts& known = m_BodyParts[&body];
    const std::uint64_t subtree = body.node().subtreeVersion();
    if (!known.known || known.subtree != subtree) {
        m_Subtree.clear();
        body.node().CollectComponentsInChildren(m_Subtree);
        known.parts.clear();
        for (const Collider* part : m_Subtree) {
            if (part->m_Leaf)
                known.parts.push_back(part);
        }
        known.known = true;
        known.subtree = subtree;
    }
    for (const Collider* part : known.parts) {
        // Checked in every step, because switching a collider between solid and trigger marks it
        // stale but does not note a subtree change.
        if (!part->m_Leaf || part->isTrigger())
            continue;
        for (int round = 0; round < MaxPushRounds && PushOnce(body, *part); ++round) {
        }
    }
}

bool CollisionWorld::PushOnce(Body& body, const Collider& collider)
{
    bool pushed = false;
    for (const Collider* obstacle : SolidsNear(collider.bounds(), PartnersOf(collider) & ~body.excludedLayers())) {
        // The body's own colliders move along with it, so pushing away from them would never end
        // the overlap.
        if (obstacle->node().IsInside(body.node()))
            continue;
        // The shape is computed anew for each obstacle, since a push earlier in this loop has
        // already moved the node.
        const auto penetration = Penetrate(collider.shape(), obstacle->m_Placed);
        if (!penetration || penetration->depth < IgnoredDepth)
            continue;
        const Vec3 sideways(penetration->normal.x, 0, penetration->normal.z);
        const float share = glm::length(sideways);
        if (share < MinSidewaysShare)
            continue;
        // Moving sideways by d gains only d * share along the normal, so d must be depth / share;
        // the second division makes `sideways` a unit vector. With normal (0.6, 0.8, 0) and depth
        // 0.3 the push is 0.6 * 0.3 / 0.36 = 0.5, and 0.5 * 0.6 = 0.3 clears the depth.
        body.node().SetPosition(body.node().position() + sideways * (penetration->depth / (share * share)));
        pushed = true;
    }
    return pushed;
}

bool CollisionWorld::Holds(const Contact& contact) const
{
    const Collider* trigger = contact.trigger.get();
    const Collider* solid = contact.solid.get();
    if (!trigger || !solid || !trigger->m_Leaf || !solid->m_Leaf)
        return false;
    // If neither has changed since the last step, the contact stands without a new overlap test.
    // This relies on FindExits running before FindEnters, which clears these flags.
    if (!trigger->m_ChangedSinceStep && !solid->m_ChangedSinceStep)
        return true;
    return trigger->isTrigger() && !solid->isTrigger() && (PartnersOf(*trigger) & MaskOf(solid->node().layer())) &&
           Overlap(trigger->m_Placed, solid->m_Placed);
}

void CollisionWorld::FindExits()
{
    m_Exits.clear();
    std::erase_if(m_Contacts, [this](const Contact& contact) {
        const bool ended = !Holds(contact);
        if (ended)
            m_Exits.push_back(contact);
        return ended;
    });
}

void CollisionWorld::FindEnters()
{
    for (const ColliderHandle& handle : m_Changed) {
        Collider* changed = handle.get();
        if (!changed)
            continue;
        changed->m_ChangedSinceStep = false;
        if (!changed->m_Leaf)
            continue;
        // Only a solid and a trigger form a contact, so each changed collider searches for the
        // other kind.
        const Kind opposite = changed->isTrigger() ? Kind::Solid : Kind::Trigger;
        for (Collider* other : Search(changed->m_Placed.bounds(), PartnersOf(*changed), opposite)) {
            const Contact contact = changed->isTrigger() ? Contact{changed, other} : Contact{other, changed};
            // When both colliders of a pair have changed, the pair turns up twice, once from each
            // side. Colliders on the same node never form a contact.
            const bool known = std::ranges::find(m_Contacts, contact) != m_Contacts.end();
            if (!known && &other->node() != &changed->node() &&
                Overlap(contact.trigger->m_Placed, contact.solid->m_Placed))
                m_Contacts.push_back(contact);
        }
    }
    m_Changed.clear();
}

void CollisionWorld::Report(const Contact& contact, Hook hook)
{
    // The handle of a destroyed collider is empty, and an exit cannot be told without both.
    if (!contact.trigger || !contact.solid)
        return;
    const auto tell = [hook](const Node& node, Collider& other) {
        // The count is read before the first hook runs, so components that a hook adds do not
        // lengthen this loop.
        for (int i = 0, count = node.componentCount(); i < count; ++i) {
            // What waits to be destroyed hears no more.
            if (Component& listener = node.component(i); listener.enabled() && !listener.isDestroyPending())
                Base::Guard("Trigger", [&] { (listener.*hook)(other); });
        }
    };
    tell(contact.trigger->node(), *contact.solid);
    tell(contact.solid->node(), *contact.trigger);
}

} // namespace Engine
