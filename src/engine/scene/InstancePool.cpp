/*
 * Hands out copies of a template node and takes them back for another use. Spawn takes an idle
 * copy from the pool's inactive shelf, or clones one onto it, then resets its transform, activates
 * it and moves it to the caller's parent. Despawn finds the pool through the Member on the copy's
 * root and returns the copy to the shelf. Shared pools sit in one map, by the id of their source
 * node, below a home node that outlives scene loads.
 */
#include "engine/scene/InstancePool.h"

#include <algorithm>
#include <map>

#include "base/Statics.h"
#include "engine/scene/NodeFactory.h"
#include "engine/tween/Tweens.h"

namespace Engine {
namespace {

struct SharedPools {
    Node& home()
    {
        // The handle reads empty before the first use and again if the node has been destroyed, so
        // a new home is made in either case.
        if (!m_Home) {
            m_Home = Node::Create("InstancePools");
            m_Home->KeepAcrossScenes();
        }
        return *m_Home;
    }

    // By the id of the node they copy.
    std::map<int, Base::Handle<InstancePool>> pools;

private:
    Base::Handle<Node> m_Home;
};

constinit Base::Static<SharedPools> s_Shared;

} // namespace

// Marks an instance's root. Having no default constructor, it is left out of clones.
class InstancePool::Member final : public Component {
public:
    explicit Member(InstancePool& home) : pool(home) {}

    Base::Handle<InstancePool> pool;
    // Tells a copy that is out from an idle one; the counts and the check for a second despawn
    // rest on it.
    bool spawned = false;
};

void InstancePool::SetTemplate(std::shared_ptr<const Template> source)
{
    if (source)
        SetTemplate(source->root());
    else
        m_Source.Reset();
    // Replaced last, so that the former asset stays alive while its copies are being dropped.
    m_Asset = std::move(source);
}

void InstancePool::SetTemplate(const Node& source)
{
    if (m_Source.get() == &source)
        return;
    // Copies of the former template are no use any more.
    for (const auto& member : std::exchange(m_Members, {})) {
        // A copy that is out stays in the scene and only loses its pool, so a later Despawn
        // destroys it. Idle copies go at once.
        if (member && member->spawned)
            member->pool.Reset();
        else if (member)
            member->node().Destroy();
    }
    m_Source = source;
}

Node* InstancePool::Spawn(Node* parent)
{
    if (!m_Source)
        return nullptr;
    const Node& source = *m_Source;
    Node& instance = TakeIdle(source);
    // Set before anything can wake, so that a hook which despawns the instance right away is not
    // ignored as a second despawn.
    instance.GetComponent<Member>()->spawned = true;
    instance.SetLocalTransform(source.localPosition(), source.localRotation(), source.localScale());
    // The instance is still below the inactive shelf, so it wakes only in SetParent, with its
    // transform already set.
    instance.SetActive(true);
    instance.SetParent(parent, Keep::Local);
    return &instance;
}

void InstancePool::DespawnAll()
{
    // A copy, since disable hooks may spawn.
    for (const auto& member : std::vector(m_Members)) {
        // Idle members need no test here, as Despawn returns early for them.
        if (member)
            Despawn(&member->node());
    }
}

int InstancePool::spawnedCount() const
{
    // Instances destroyed by other means leave empty handles, which count neither as spawned nor
    // as idle.
    return static_cast<int>(
        std::ranges::count_if(m_Members, [](const auto& member) { return member && member->spawned; }));
}

int InstancePool::idleCount() const
{
    return static_cast<int>(
        std::ranges::count_if(m_Members, [](const auto& member) { return member && !member->spawned; }));
}

InstancePool& InstancePool::Shared(const std::shared_ptr<const Template>& source)
{
    if (!source)
        throw std::invalid_argument("A shared pool needs a template");
    InstancePool& pool = Shared(source->root());
    pool.m_Asset = source;
    return pool;
}

InstancePool& InstancePool::Shared(const Node& source)
{
    auto& pools = s_Shared->pools;
    if (const auto found = pools.find(source.id()); found != pools.end() && found->second)
        return *found->second;

    // Drops pools that are gone or have lost their source. This must come before emplace, which
    // would not replace a dead entry under the same id.
    std::erase_if(pools, [](const auto& entry) {
        const auto& pool = entry.second;
        if (pool && !pool->m_Source)
            pool->node().Destroy();
        return !pool || !pool->m_Source;
    });
    auto& pool = Node::Create(source.name() + " pool", &s_Shared->home()).AddComponent<InstancePool>();
    pool.SetTemplate(source);
    pools.emplace(source.id(), pool);
    return pool;
}

Node* InstancePool::Spawn(const std::shared_ptr<const Template>& source, Node* parent)
{
    return source ? Shared(source).Spawn(parent) : nullptr;
}

Node* InstancePool::Spawn(const Node& source, Node* parent)
{
    return Shared(source).Spawn(parent);
}

void InstancePool::DespawnAllShared()
{
    // Walks a copy, since hooks set off by a despawn may call Shared and so change the map.
    for (const auto& [id, pool] : std::map(s_Shared->pools)) {
        if (pool)
            pool->DespawnAll();
    }
}

void InstancePool::Despawn(Node* instance)
{
    if (!instance)
        return;
    Member* member = instance->GetComponent<Member>();
    // Tests and clears the flag in one step, before any hook runs, so a nested Despawn of the same
    // instance ends here. A node without a Member goes on to be destroyed.
    if (member && !std::exchange(member->spawned, false))
        return;

    Tweens::Kill(*instance);
    if (member && member->pool && !member->pool->isDestroyPending()) {
        member->pool->Shelve(*instance);
    } else {
        // Destroy takes effect only at the end of the frame, so the node is switched off and
        // detached first.
        instance->SetActive(false);
        instance->SetParent(nullptr);
        instance->Destroy();
    }
}

Node& InstancePool::shelf()
{
    if (!m_Shelf) {
        m_Shelf = Node::Create("Idle", &node());
        m_Shelf->SetActive(false);
    }
    return *m_Shelf;
}

Node& InstancePool::TakeIdle(const Node& source)
{
    // Starts at the back, so the copy shelved last is reused first.
    for (int index = shelf().childCount(); index-- > 0;) {
        if (Node& idle = shelf().child(index); !idle.isDestroyPending())
            return idle;
    }
    Node& made = source.Clone(&shelf());
    std::erase(m_Members, nullptr);
    // The list holds the Member, not the node, because handles to the node read as empty after a
    // despawn.
    m_Members.emplace_back(made.AddComponent<Member>(*this));
    return made;
}

void InstancePool::Shelve(Node& instance)
{
    instance.SetActive(false);
    instance.SetParent(&shelf(), Keep::Local);
    NodeFactory::BeginNewLife(instance);
}

} // namespace Engine
