/*
 * Keeps a shared list of the nodes whose back-key items are enabled, and answers whether one of
 * them holds the key. Enabling adds a node and disabling removes it; weak handles let a destroyed
 * node drop out at the next prune.
 */
#include "shell/diag/EscItem.h"

#include "base/Handle.h"
#include "base/Statics.h"
#include "engine/scene/Node.h"

#include <algorithm>

namespace Brell {

namespace {

struct Items {
    std::vector<Base::Handle<Engine::Node>> nodes;

    void Prune()
    {
        std::erase_if(nodes, [](const Base::Handle<Engine::Node>& node) { return !node.get(); });
    }
};

constinit Base::Static<Items> s_Items;

} // namespace

void EscItem::Describe(Engine::Fields<EscItem>& fields)
{
    fields.Add("m_HoldEsc", &EscItem::m_HoldEsc);
}

void EscItem::OnEnable()
{
    Items& items = *s_Items;
    items.Prune();
    Engine::Node* self = &node();
    // A node already listed keeps its place; one that was disabled and enabled again moves to the
    // end.
    if (std::ranges::none_of(items.nodes, [self](const auto& node) { return node.get() == self; }))
        items.nodes.emplace_back(self);
}

void EscItem::OnDisable()
{
    Engine::Node* self = &node();
    std::erase_if(s_Items->nodes, [self](const auto& node) { return !node.get() || node.get() == self; });
}

std::vector<Engine::Node*> EscItem::allItems()
{
    Items& items = *s_Items;
    // Pruning first means that no returned pointer is null. The pointers do not keep their nodes
    // alive, so don't store them.
    items.Prune();
    std::vector<Engine::Node*> nodes;
    for (const auto& node : items.nodes)
        nodes.push_back(node.get());
    return nodes;
}

bool EscItem::isHoldEsc()
{
    for (Engine::Node* node : allItems()) {
        if (const auto* item = node->GetComponent<EscItem>(); item && item->holdsEsc())
            return true;
    }
    return false;
}

} // namespace Brell
