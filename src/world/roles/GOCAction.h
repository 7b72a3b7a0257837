#pragma once

#include "base/Handle.h"
#include "engine/core/Math.h"
#include "shell/GOComponentBase.h"
#include "world/roles/RoleStateEnum.h"

#include <memory>
#include <string>

namespace Engine {
class Animator;
class BoneMask;
class Node;
} // namespace Engine

namespace Brell {

class GOCRoleFSM;
class GOCRoleMotion;
class GOCRoleUpperFSM;
class ResLoader;
class RoleAnimSO;

// The animation host of a walking role: it owns the role's main and upper state machines and its motion, loads the
// role's clip set named by the role table, and applies the OnRoleChangeState requests meant for its role. Until the
// clip set has loaded it keeps the latest request and applies it once the states exist. Porters use it as it is;
// GOCRoleAction adds the upper chop and dig states, GOCEngineerAction the patrol states.
class GOCAction : public GOComponentBase {
public:
    GOCAction();
    ~GOCAction() override;

    // From the joystick: walks along `moveDir` while `movable` and the stick is off centre, stands otherwise.
    void SetMoveInput(Engine::Vec2 moveDir, bool movable);
    // On the main machine or the upper one; a repeated request changes nothing.
    void SetState(bool isMainState, RoleStateEnum state);

    // Idle when the machine is missing or has no current state.
    RoleStateEnum curStateMain() const;
    RoleStateEnum curStateUpper() const;
    // Whether the clip set has loaded, so that requests are applied at once.
    bool isAnimReady() const { return m_AnimSO != nullptr; }

    void Reset2Cache() override;

protected:
    void OnAwake() override;
    void OnEnable() override;
    // Registers the states of the variant beyond the main machine's idle, walk and run.
    virtual void OnSetupState() {}

    GOCRoleFSM* mainFSM() const;
    GOCRoleFSM* upperFSM() const;
    const std::shared_ptr<const RoleAnimSO>& animSO() const { return m_AnimSO; }

private:
    void LoadAnimations();
    void OnAnimationsLoaded();
    void SetupAnims();
    void SetupState();
    void OnRoleChangeState(DruneEngine::ObjectID self, DruneEngine::ObjectID sender, const DruneEngine::IVarList& args);

    Base::Handle<Engine::Node> m_SelfTran;
    std::unique_ptr<ResLoader> m_Loader;
    std::string m_AnimName;
    std::string m_MaskName;
    bool m_ExistCache = false;
    bool m_CacheIsMainState = false;
    RoleStateEnum m_CacheState = RoleStateEnum::Idle;
    std::shared_ptr<const RoleAnimSO> m_AnimSO;
    std::shared_ptr<const Engine::BoneMask> m_UpperMask;
    Base::Handle<Engine::Animator> m_AnimComponent;
    Base::Handle<GOCRoleFSM> m_MainFSM;
    Base::Handle<GOCRoleFSM> m_UpperFSM;
    Base::Handle<GOCRoleMotion> m_Motion;
};

// The main player's and the lumberjacks' host: chopping and digging on the upper body.
class GOCRoleAction final : public GOCAction {
protected:
    void OnSetupState() override;
};

// The engineers' host: the patrol states on the main machine.
class GOCEngineerAction final : public GOCAction {
protected:
    void OnSetupState() override;
};

} // namespace Brell
