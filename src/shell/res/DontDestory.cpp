/*
 * Keeps one static list of handles to the nodes whose component has awoken, and answers queries
 * with those that still resolve.
 */
#include "shell/res/DontDestory.h"

#include "base/Statics.h"
#include "engine/scene/Node.h"

#include <algorithm>

namespace Brell {

namespace {

constinit Base::Static<std::vector<Base::Handle<Engine::Node>>> s_AllDontDestoryObjs;

} // namespace

std::vector<Engine::Node*> DontDestory::allDontDestoryObjs()
{
    std::vector<Engine::Node*> living;
    for (const auto& node : *s_AllDontDestoryObjs) {
        if (Engine::Node* alive = node.get())
            living.push_back(alive);
    }
    return living;
}

void DontDestory::OnAwake()
{
    s_AllDontDestoryObjs->push_back(node());
    node().KeepAcrossScenes();
}

void DontDestory::OnDestroy()
{
    auto& all = *s_AllDontDestoryObjs;
    const Base::Handle<Engine::Node> self = node();
    // Handles that no longer resolve go along with this node's own, so the list does not keep
    // entries for dead nodes.
    std::erase_if(all, [&](const auto& kept) { return kept == self || !kept; });
}

} // namespace Brell
