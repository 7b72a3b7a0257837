#pragma once

#include "base/Handle.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "kernel/values/ObjectID.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Engine {
class Collider;
class ParticleEmitter;
class Template;
} // namespace Engine

namespace Brell {

// Anything that roles can chop. The only kind is TreeController.
class IMineable : public Engine::Component {
public:
    enum class TreeStateEnum { Stand = 0, Fallen = 1, Stump = 2, Waiting = 3 };

    static void Describe(Engine::Fields<IMineable>& fields);

    // The item that a felled tree gives.
    const std::string& outputItemID() const { return m_OutputItemID; }
    // Units per felled tree, from the constant table.
    static int outputItemNum();

    // Both are read freely but written through SetState and SetAiOwner, which count the change, so that a lumberjack
    // that found no free tree looks again only once some tree has changed.
    TreeStateEnum state = TreeStateEnum::Stand;
    // The lumberjack that has claimed the tree; zero when free.
    DruneEngine::ObjectID aiOwner;

    void SetState(TreeStateEnum next);
    void SetAiOwner(DruneEngine::ObjectID owner);
    // Rises whenever the state or the claim of any tree changes, and when a grove gathers its trees.
    static std::uint64_t changeCount();

    virtual bool IsTreeChoppable() const = 0;
    // One hit; true when it used up the last hit points, which is when the hitting role takes the drop.
    virtual bool OnChop(float dmg) = 0;
    // Where a unit of the drop starts from.
    virtual Engine::Vec3 GetChoppedPosition() = 0;
    // The store that owns the tree, by its kernel object; zero for none.
    virtual void SetOwerBuilding(DruneEngine::ObjectID building) = 0;
    // Where roles stand to work the tree; null while it falls, grows or is a stump.
    virtual Engine::Node* GetTrsInteract() = 0;

protected:
    std::string m_OutputItemID;
};

// Hash and equality in one, for unordered containers of trees: by each tree's identity in the engine, the life that
// its handles name. Null equals only null.
struct MineableComparer {
    bool operator()(const IMineable* a, const IMineable* b) const
    {
        if (!a || !b)
            return a == b;
        return a->life() == b->life();
    }
    std::size_t operator()(const IMineable* mineable) const { return mineable ? mineable->life().hash() : 0; }
};

// A tree of a grove: it stands, falls at half its hit points, lies as a log until nothing is left, then leaves a
// stump until it grows back after the owning store's regrow time (at least 60 s).
class TreeController final : public IMineable {
public:
    static void Describe(Engine::Fields<TreeController>& fields);

    bool IsTreeChoppable() const override;
    bool OnChop(float dmg) override;
    Engine::Vec3 GetChoppedPosition() override;
    void SetOwerBuilding(DruneEngine::ObjectID building) override { m_OwerBuilding = building; }
    Engine::Node* GetTrsInteract() override;

    // For a tree built in code rather than from a template; before it wakes.
    void SetModel(Engine::Node* stand, Engine::Node* fall, Engine::ParticleEmitter* shake,
                  Engine::ParticleEmitter* down, std::string outputItemID);

    float stateHp() const { return m_StateHp; }
    // The id of the pending regrow timer; 0 when none was started.
    int regrowTimer() const { return m_Timer; }

private:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

    void Shake(Engine::Node& part);
    void PlayFallSound();
    void FinishFall();
    void HopLog(bool hideAfter);
    void HideLog();
    void StartRegrowTimer();
    void Regrow();
    void OnGrown();
    void OnRegrowTimer(int tick);
    static void Show(const Base::Handle<Engine::Node>& part, bool show);
    static void PlayEffect(const Base::Handle<Engine::ParticleEmitter>& effect);

    Base::Handle<Engine::Node> m_StandRoot;
    Base::Handle<Engine::Node> m_FallRoot;
    Base::Handle<Engine::Node> m_StumpRoot;
    Base::Handle<Engine::ParticleEmitter> m_PsShake;
    Base::Handle<Engine::ParticleEmitter> m_PsDown;
    float m_StateHp = 600;
    float m_OriginHp = 600;
    Engine::Vec3 m_OriginScale{1};
    Engine::Vec3 m_OriginScale_Stand{1};
    Engine::Vec3 m_OriginScale_Fall{1};
    int m_Timer = 0;
    DruneEngine::ObjectID m_OwerBuilding;
};

// A grove: a grid of trees spawned under its node when it is created, owned by one store.
class MineableGroupMgr final : public Engine::Component {
public:
    static void Describe(Engine::Fields<MineableGroupMgr>& fields);

    // Spawns the grid anew. Without templates it keeps the trees placed under it.
    void Create();
    // Takes every tree at or under the grove's node as one of its trees.
    void CollectTrees();
    void ClearAll();
    // Among the choppable trees that no lumberjack has claimed, the nearest; on a tie the earlier one.
    IMineable* GetNearestAvailableTree(Engine::Vec3 position) const;

    const std::vector<Base::Handle<IMineable>>& allTrees() const { return m_AllTrees; }
    // The kernel object of the owning store; zero when the grove has none.
    DruneEngine::ObjectID buildingObject() const;

    // For a grove built in code; before it wakes.
    void SetBuilding(Engine::Node* building) { m_Building = Base::Handle<Engine::Node>(building); }

private:
    void OnAwake() override;
    void SetOwerBuilding(Engine::Node* tree) const;

    std::vector<std::shared_ptr<const Engine::Template>> m_TreePrefabs;
    int m_Row = 10;
    int m_Col = 10;
    float m_Interval = 2;
    float m_PosOffset = 0.5f;
    Engine::Vec2 m_RandomSize{0.8f, 1.2f};
    // The store's node; its kernel object is found through the LocalBehaviour at or above it.
    Base::Handle<Engine::Node> m_Building;
    std::vector<Base::Handle<IMineable>> m_AllTrees;
};

} // namespace Brell
