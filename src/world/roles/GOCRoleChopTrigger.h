#pragma once

#include "base/Handle.h"
#include "kernel/containers/ICacheAble.h"
#include "kernel/objects/ComponentBase.h"
#include "shell/res/ResLoader.h"
#include "world/roles/RoleStateEnum.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace Engine {
class Collider;
class Node;
} // namespace Engine

namespace DruneEngine {
class IVarList;
}

namespace Brell {

class BagModule;
class IMineable;
class RoleTriggerController;

// The trees a role is working on. The set picks the upper-body state (chop a standing tree, dig at a log, or stand)
// and takes each hit of the chop clip: damage to every tree in the set, and the drop of a finished tree flying into
// the role's bag. The player's set follows its trigger volume; a lumberjack's is filled by its work routine.
//
// The trigger volume only tells when an overlap begins or ends, so the role also keeps every tree collider inside it,
// whatever the tree's state or size: a tree that stands again while it overlaps (grown back, or entered while it
// grew) joins the set then, and a role put to rest by a full bag takes up its trees again once the bag has room.
class GOCRoleChopTrigger final : public DruneEngine::ComponentBase, public DruneEngine::ICacheAble {
public:
    // Seconds before a drop leaves the tree, and its landing height above the role.
    static constexpr float DropDelay = 0.2f;
    static constexpr float DropHeight = 0.5f;

    void AddTreeToTarget(IMineable* tree);
    void CleanTargetTree(IMineable* tree);
    bool Contains(const IMineable* tree) const;
    int treeCount() const { return static_cast<int>(m_ChoppableTrees.size()); }
    void CheckTreeCount();
    // Tells the main player, once in a while, that a full bag stops the chopping and where to empty it.
    void TellBagFull();

    void Reset2Cache() override;

protected:
    void OnAwake() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    using TreeEntry = std::pair<Base::Handle<IMineable>, int>;

    // A tree collider inside the role's trigger volume.
    struct Overlap {
        Base::Handle<Engine::Collider> collider;
        Base::Handle<IMineable> tree;
    };

    void OnTriggerEnter(Engine::Collider& collider);
    void OnTriggerExit(Engine::Collider& collider);
    // Adds the choppable trees that overlap the volume but are not in the set; true when any was added.
    bool JoinOverlappingTrees();
    int OverlapCount(const IMineable* tree) const;
    void OnRoleChopHit(DruneEngine::ObjectID self, DruneEngine::ObjectID sender, const DruneEngine::IVarList& args);
    TreeEntry* Find(const IMineable* tree);
    void Remove(const IMineable* tree);
    void DropItems(IMineable& tree);
    void Unsubscribe();

    Base::Handle<RoleTriggerController> m_Trigger;
    Base::Handle<Engine::Node> m_Transform;
    // In the order the trees came; the count is the tree's colliders inside the role's trigger volume.
    std::vector<TreeEntry> m_ChoppableTrees;
    // One entry for each enter not yet matched by its exit.
    std::vector<Overlap> m_Overlaps;
    // The trees' change count when the overlaps were last looked at: they are looked at again only once it moves.
    std::uint64_t m_SeenTreeChanges = 0;
    // The last check found trees in the set but no room in the bag, and put the role to rest.
    bool m_WaitingForRoom = false;
    // When the main player was last told that their full bag stops the chopping.
    double m_ToldBagFullAt = -1e9;
    BagModule* m_BagModule = nullptr;
    bool m_Listening = false;
};

// Shows in the role's hand the tool that the worked item names, while the role chops or digs.
class GOCRoleTools final : public DruneEngine::ComponentBase, public DruneEngine::ICacheAble {
public:
    static constexpr std::string_view ToolsPrefab = "Pre_Tools";
    static constexpr std::string_view ToolsBone = "weapon_r";

    RoleStateEnum state() const { return m_State; }
    Engine::Node* tools() const { return m_Tools.get(); }
    void Refresh();

    void Reset2Cache() override;

protected:
    void OnAwake() override;
    void OnDestroy() override;

private:
    void OnToolsLoaded();
    void OnRoleEnterWorkState(DruneEngine::ObjectID self, DruneEngine::ObjectID sender,
                              const DruneEngine::IVarList& args);
    void StopListening();

    std::unique_ptr<ResLoader> m_Loader;
    Base::Handle<Engine::Node> m_Transform;
    Base::Handle<Engine::Node> m_ToolsRoot;
    Base::Handle<Engine::Node> m_Tools;
    RoleStateEnum m_State = RoleStateEnum::Idle;
    bool m_Listening = false;
};

} // namespace Brell
