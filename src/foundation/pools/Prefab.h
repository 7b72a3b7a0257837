#pragma once

#include "engine/scene/Template.h"

#include <memory>

namespace Brell {

// What a pool makes its copies from: a template asset, which it keeps loaded, or a node of the scene.
class Prefab {
public:
    Prefab() = default;
    Prefab(std::nullptr_t) {}
    Prefab(Engine::Node* node) : m_Node(node) {}
    Prefab(Engine::Node& node) : m_Node(node) {}
    Prefab(Base::Handle<Engine::Node> node) : m_Node(node) {}
    Prefab(std::shared_ptr<const Engine::Template> asset) : m_Asset(std::move(asset)) {}
    Prefab(std::shared_ptr<Engine::Template> asset) : m_Asset(std::move(asset)) {}

    // Null when there is none, or the node has been destroyed.
    const Engine::Node* get() const { return m_Asset ? &m_Asset->root() : m_Node.get(); }
    const Engine::Node* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }

    // Destroys a node; an asset is only let go.
    void Destroy()
    {
        if (m_Node)
            m_Node->Destroy();
        *this = {};
    }

private:
    std::shared_ptr<const Engine::Template> m_Asset;
    Base::Handle<Engine::Node> m_Node;
};

} // namespace Brell
