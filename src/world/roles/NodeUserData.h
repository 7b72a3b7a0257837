#pragma once

#include "base/Handle.h"
#include "kernel/values/IUserData.h"

#include <memory>

namespace Engine {
class Node;
}

namespace Brell {

// An engine node kept in a kernel object's user-data property, such as an engineer's "WorkPathRoot". It reads as
// null once the node is destroyed.
class NodeUserData final : public DruneEngine::IUserData {
public:
    explicit NodeUserData(Engine::Node* node) : m_Node(node) {}

    Engine::Node* node() const { return m_Node.get(); }

    static std::shared_ptr<NodeUserData> Make(Engine::Node* node) { return std::make_shared<NodeUserData>(node); }

private:
    Base::Handle<Engine::Node> m_Node;
};

} // namespace Brell
