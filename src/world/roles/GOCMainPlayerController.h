#pragma once

#include "base/Handle.h"
#include "kernel/containers/ICacheAble.h"
#include "kernel/objects/ComponentBase.h"
#include "kernel/values/ObjectID.h"
#include "shell/GOComponentBase.h"

namespace Engine {
class Component;
class Node;
} // namespace Engine

namespace Brell {

class IOutBuilding;
class IPutBuilding;

// Turns the main player's object into the player's character: the chopping role host, the chop trigger fed by the
// collider's trigger volume, the bag, and the scene's audio listener carried along with the player.
class GOCMainPlayerController final : public GOComponentBase {
public:
    static constexpr std::string_view ListenerName = "[MainPlayer-AL]";

    Engine::Node* audioListenerNode() const;

    void Reset2Cache() override;

protected:
    void OnAwake() override;
    void OnUpdate() override;

private:
    Base::Handle<Engine::Component> m_AudioListener;
    Base::Handle<Engine::Node> m_SelfPos;
};

// Makes an engineer patrol the building it works at: from point to point of the building's "WorkPathRoot", checking
// at each.
class GOCEngineerController final : public DruneEngine::ComponentBase, public DruneEngine::ICacheAble {
public:
    static constexpr std::string_view WorkPathRoot = "WorkPathRoot";

    // The carrier endpoints that a porter has, named by their building objects. An engineer carries nothing, so the
    // game never sets them; null while unset or once the building is gone.
    IPutBuilding* putBuilding() const;
    void SetPutBuilding(DruneEngine::ObjectID building) { m_PutBuilding = building; }
    IOutBuilding* outBuilding() const;
    void SetOutBuilding(DruneEngine::ObjectID building) { m_OutBuilding = building; }

    // Drops both carrier endpoints, as every pooled component forgets what it held.
    void Reset2Cache() override
    {
        m_PutBuilding = {};
        m_OutBuilding = {};
    }

protected:
    void OnAwake() override;

private:
    DruneEngine::ObjectID m_PutBuilding;
    DruneEngine::ObjectID m_OutBuilding;
};

} // namespace Brell
