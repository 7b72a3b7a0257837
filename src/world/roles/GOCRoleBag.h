#pragma once

#include "base/Handle.h"
#include "engine/core/Math.h"
#include "kernel/containers/ICacheAble.h"
#include "kernel/objects/ComponentBase.h"

namespace Engine {
class Component;
class Node;
} // namespace Engine

namespace DruneEngine {
class IVarList;
}

namespace Brell {

class IItemPile;

// Keeps the pile of models on a role's back in step with the visible units of its "bag_rec": units still flying
// toward the role are not shown until they land. Without a "BagPosition" node the role carries its items unseen.
class GOCRoleBag final : public DruneEngine::ComponentBase, public DruneEngine::ICacheAble {
public:
    static constexpr std::string_view BagPosition = "BagPosition";

    void RefreshBagInfo();

    // Models in the pile; 0 without one.
    int itemCount() const;
    int GetBagItemCount() const { return itemCount(); }
    // The role's own position without a pile.
    Engine::Vec3 GetNextPos(int offset) const;
    Engine::Node* PeekItem() const;
    Engine::Node* GetItemAt(int index) const;
    // The pile's node, or the role's.
    Engine::Node* GetBagRoot() const;

    void Reset2Cache() override;

protected:
    void OnAwake() override;
    void OnDestroy() override;

private:
    IItemPile* pile() const;
    void OnRoleBagRecLateChanged(DruneEngine::ObjectID self, DruneEngine::ObjectID sender,
                                 const DruneEngine::IVarList& args);
    void StopListening();

    Base::Handle<Engine::Node> m_Transform;
    // The pile's component; a pile is an IItemPile.
    Base::Handle<Engine::Component> m_BagArea;
    bool m_Listening = false;
};

} // namespace Brell
