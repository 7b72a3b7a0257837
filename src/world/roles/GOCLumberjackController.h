#pragma once

#include "base/Handle.h"
#include "engine/core/Math.h"
#include "engine/scene/Routine.h"
#include "shell/GOComponentBase.h"

#include <cstdint>
#include <optional>

namespace Brell {

class BagModule;
class IMineable;
class IWoodStore;
class MineableGroupMgr;

// Makes a lumberjack work on its own: while its bag has room it takes the nearest free tree of its store's grove,
// walks there, chops it until it falls, digs the log until it is used up; with a full bag it walks to its hand-in spot
// and waits until the store has emptied the bag. The work runs as routines on the lumberjack's node while the
// component is enabled.
class GOCLumberjackController final : public GOComponentBase {
public:
    // Seconds between the checks of the waits.
    static constexpr float TreePoll = 0.2f;
    static constexpr float StorePoll = 1;
    static constexpr float WalkHeight = 0.05f;
    static constexpr float TreeDistance = 1;
    static constexpr float TurnDegreesPerSecond = 60;

    IMineable* targetTree() const { return m_TargetTree.get(); }
    // Claims the tree and releases the one before; null releases only.
    void SetTargetTree(IMineable* tree);
    bool IsReached(Engine::Vec3 position) const;
    // Whether its work routine runs.
    bool isWorking() const { return m_Coroutine.isRunning(); }

    void Reset2Cache() override;

protected:
    void OnAwake() override;
    void OnEnable() override;
    // For a controller added without OnEnable, as the rules add theirs.
    void OnStart() override;
    void OnDisable() override;

private:
    IWoodStore* employer() const;
    MineableGroupMgr* grove() const;
    bool HasRoom() const;
    void RequestMainState(int state);

    Engine::Routine StartTask();
    Engine::Routine ChooseSearchOrCarry();
    Engine::Routine StartSearch();
    Engine::Routine StartChop();
    Engine::Routine RotateToTree();
    Engine::Routine ChopStandTree();
    Engine::Routine ChopFallenTree();
    Engine::Routine StartCarry();
    Engine::Routine PutItemToStorage();
    Engine::Routine RunToPos(Engine::Vec3 target, float range);

    DruneEngine::ObjectID m_Employer;
    Base::Handle<IMineable> m_TargetTree;
    Engine::RoutineHandle m_Coroutine;
    BagModule* m_BagModule = nullptr;
    // The trees' change count when the grove last had no free tree: until it moves on, none has become free.
    std::optional<std::uint64_t> m_NoFreeTreeAt;
};

} // namespace Brell
