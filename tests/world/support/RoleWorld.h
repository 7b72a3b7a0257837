#pragma once

#include "engine/animation/AnimationClip.h"
#include "logic/support/YardWorld.h"
#include "world/roles/RoleAnimSO.h"
#include "world/roles/RoleStateEnum.h"

#include <memory>
#include <string_view>

namespace Engine {
class Animator;
class Node;
} // namespace Engine

namespace Brell {
class BagModule;
class GOCAction;
class TreeController;
} // namespace Brell

namespace Testing {

// The yard's world with the real bag module, a role table whose roles name one clip set, and that clip set loaded:
// each clip is one second long, and the chop and dig clips hit halfway.
class RoleWorld : public YardWorld {
protected:
    static constexpr std::string_view PlayerRole = "MainPlayer_001";
    static constexpr std::string_view JackRole = "Jack_1";
    static constexpr std::string_view PorterRole = "Porter_1";
    static constexpr std::string_view EngineerRole = "Engineer_1";
    static constexpr std::string_view NoAnimRole = "Still_1";
    static constexpr std::string_view Log = "Log";

    RoleWorld();

    // Starts the world with the bag module and these modules. Without `provideAnimations` the clip set must come from a
    // bundle.
    void StartRoles(std::vector<DruneEngine::ILogicModule*> modules = {}, bool provideAnimations = true);

    // An object of the script with its role, placed, with a model under its node that has an animator.
    DruneEngine::ObjectID AddRole(DruneEngine::ObjectID id, std::string_view script, std::string_view role,
                                  Engine::Vec3 position = Engine::Vec3(0));
    Engine::Node& NodeOf(DruneEngine::ObjectID id);
    Engine::Animator* AnimatorOf(DruneEngine::ObjectID id);
    Brell::RoleStateEnum MainState(DruneEngine::ObjectID id);
    Brell::RoleStateEnum UpperState(DruneEngine::ObjectID id);
    void SetBag(DruneEngine::ObjectID id, int capacity);
    int BagCount(DruneEngine::ObjectID id);
    // A tree of `Log` at the position: a standing part and a log with its working spot one unit along x.
    Brell::TreeController& AddTree(Engine::Vec3 position, Engine::Node* parent = nullptr);
    // The error lines, without those of the resource names that no bundle lists here.
    std::vector<std::string> GameErrors() const;
    // Steps the engine with this frame time.
    static void Step(double seconds, int frames = 1);

    std::shared_ptr<Brell::RoleAnimSO> m_Anim;
    Brell::BagModule* m_Bags = nullptr;
};

} // namespace Testing
