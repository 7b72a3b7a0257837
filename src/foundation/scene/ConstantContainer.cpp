/*
 * Keeps named root nodes below one node that survives scene loads. GetRoot reaches that node
 * through `instance`, then looks the name up in its map and makes the root anew when the handle is
 * empty or its node is about to be destroyed.
 */
#include "foundation/scene/ConstantContainer.h"

#include "engine/scene/Node.h"
#include "foundation/scene/GameObjectHelper.h"

namespace Brell {

using Engine::Node;

Node& ConstantContainer::GetRoot(std::string_view rootName)
{
    ConstantContainer& container = instance();
    Base::Handle<Node>& root = container.m_RootDic[std::string(rootName)];
    if (!root || root->isDestroyPending())
        root = Node::Create(std::string(rootName), &container.node());
    return *root;
}

ConstantContainer& ConstantContainer::instance()
{
    constexpr const char* NodeName = "[ConstantContainer]";
    if (!m_S || m_S->isDestroyPending()) {
        // An active node may still bear the name without a live component behind it; it goes
        // first, so that two do not stand side by side.
        if (Node* const leftover = GameObjectHelper::FindGameObject(nullptr, NodeName, false, false))
            leftover->Destroy();
        Node& node = Node::Create(NodeName);
        node.KeepAcrossScenes();
        m_S = node.AddComponent<ConstantContainer>();
    }
    return *m_S;
}

} // namespace Brell
