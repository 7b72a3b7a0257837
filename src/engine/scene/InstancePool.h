#pragma once

#include <memory>
#include <vector>

#include "engine/scene/Node.h"
#include "engine/scene/Template.h"

namespace Engine {

// Reuses copies of one template. Put a pool on a node to have its idle copies die with that node, or use the shared
// pools, which last for the whole run:
//
//     Node* log = InstancePool::Spawn(logTemplate, &pile);
//     InstancePool::Despawn(log);
//
// An instance may also just be destroyed, alone or with its parent.
class InstancePool final : public Component {
public:
    // What to copy: an asset, or a node of the scene, which may be inactive.
    void SetTemplate(std::shared_ptr<const Template> source);
    void SetTemplate(const Node& source);

    // An active instance as the last child of `parent` (or a root), with the template's local position, rotation and
    // scale. Null when there is no template.
    Node* Spawn(Node* parent = nullptr);
    // Despawns every instance of this pool that is out.
    void DespawnAll();

    int spawnedCount() const;
    int idleCount() const;

    // The shared pool of a template, made on first use.
    static InstancePool& Shared(const std::shared_ptr<const Template>& source);
    static InstancePool& Shared(const Node& source);
    // Null for a null template.
    static Node* Spawn(const std::shared_ptr<const Template>& source, Node* parent = nullptr);
    static Node* Spawn(const Node& source, Node* parent = nullptr);
    static void DespawnAllShared();

    // Takes an instance of any pool from its parent at once, deactivates it and kills its tweens. Handles to the
    // instance's own node read as empty from then on, except in its declared fields. Null and a second despawn are
    // ignored; a node that belongs to no pool is destroyed.
    static void Despawn(Node* instance);

private:
    class Member;

    Node& shelf();
    Node& TakeIdle(const Node& source);
    void Shelve(Node& instance);

    // Keeps the source alive when it is an asset.
    std::shared_ptr<const Template> m_Asset;
    Base::Handle<const Node> m_Source;
    // The inactive child under which idle instances wait.
    Base::Handle<Node> m_Shelf;
    std::vector<Base::Handle<Member>> m_Members;
};

} // namespace Engine
