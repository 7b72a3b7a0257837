#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "pack/Content.h"

namespace Engine {
struct Registry;
}

namespace Pack {

// A component as content gives it: its class and the fields written, with values already put in.
struct ComponentDesc {
    const Engine::ComponentType* type;
    // A map of field names, or null for all defaults.
    Value fields;
    Location where;
};

// A shape of a model, with the colour and material it inherits, and where it stands in its node.
struct ShapeDesc {
    Value shape;
    Engine::Mat4 transform{1};
    // The `color`, `material` and `shadow` that it inherits.
    Value style;
};

// A node of a template or scene after reuse and repeats are worked out; its fields are not yet read.
struct NodeDesc {
    std::string name;
    std::string tag;
    std::optional<int> layer;
    bool active = true;
    Engine::Vec3 position{0};
    Engine::Vec3 rotation{0};
    Engine::Vec3 scale{1};
    std::vector<ComponentDesc> components;
    std::vector<ShapeDesc> shapes;
    // `color`, `material` and `shadow`, which the shapes of this node and those below inherit.
    Value style;
    // The keys that make it a rectangle of a canvas: `anchor`, `size`, `pos`, `inset`, `pivot`, `image`, `text`,
    // `style`, `align`, `fontSize`.
    Value rect;
    std::vector<std::unique_ptr<NodeDesc>> children;
    Location where;
    // A used template stays a node of its own even without a name.
    bool isTemplate = false;

    // A node that is named, has a component or is a template stays one; the others melt into the node above them.
    bool isKept() const { return !name.empty() || !components.empty() || isTemplate || !rect.isNull(); }
    Engine::Mat4 localMatrix() const;
    // The first node of the subtree with this name, nearest first; the node itself counts.
    NodeDesc* FindBelow(std::string_view name);
};

// Turns declarations into trees of NodeDesc: `use` with its parameters and overrides, `let`, `if` and the repeats.
// Throws a ContentError.
class Expander {
public:
    Expander(const Content& content, const Engine::Registry& registry) : m_Content(content), m_Registry(registry) {}

    // A template or part, with its defaults.
    std::unique_ptr<NodeDesc> ExpandDeclaration(const Declaration& declaration);
    // A template or part with parameters `given` (a map) in place of its defaults, as a `use` with them would give it:
    // what its own parameters do not take passes through to what it uses.
    std::unique_ptr<NodeDesc> ExpandWith(const Declaration& declaration, const Value& given);
    // Whether `key` is a parameter of the declaration or of one that it uses in turn.
    bool TakesParam(const Declaration& declaration, std::string_view key, int depth = 0) const;
    // A scene: the roots are the children of its declaration.
    std::vector<std::unique_ptr<NodeDesc>> ExpandScene(const Declaration& declaration);

private:
    std::unique_ptr<NodeDesc> Expand(const Value& node, const Scope& scope);
    std::unique_ptr<NodeDesc> ExpandUse(const Value& node, const Scope& scope, const Declaration*& used);
    void ApplyKeys(NodeDesc& node, const Value& keys, const Scope& scope, const Declaration* used);
    void ApplyKey(NodeDesc& node, const std::string& key, const Value& value, const Scope& scope);
    void MergeComponent(NodeDesc& node, const std::string& className, const Value& fields);
    void AddChildren(NodeDesc& parent, const Value& children, const Scope& scope);
    void AddChild(NodeDesc& parent, const Value& child, const Scope& scope);

    const Content& m_Content;
    const Engine::Registry& m_Registry;
    // The declarations being expanded, to catch one that uses itself.
    std::vector<const Declaration*> m_Using;
};

// Whether the key of a node describes a shape rather than the node.
bool IsShapeKey(std::string_view key);
// Whether the key of a node makes it a rectangle of a canvas.
bool IsRectKey(std::string_view key);

} // namespace Pack
