#include "pack/TreeWriter.h"

#include <deque>

#include <glm/gtc/matrix_transform.hpp>

#include "base/Format.h"
#include "engine/assets/Asset.h"
#include "engine/core/Reflection.h"
#include "engine/core/Registry.h"
#include "pack/FieldReader.h"

namespace Pack {
namespace {

using Engine::Data;
using Engine::Mat4;
using Engine::Vec3;

struct Transform {
    Vec3 position;
    Vec3 rotation;
    Vec3 scale;
};

Transform Decompose(const Mat4& matrix)
{
    Vec3 columns[3] = {Vec3(matrix[0]), Vec3(matrix[1]), Vec3(matrix[2])};
    Vec3 scale(glm::length(columns[0]), glm::length(columns[1]), glm::length(columns[2]));
    if (glm::determinant(glm::mat3(matrix)) < 0)
        scale.x = -scale.x;
    glm::mat3 rotation(1);
    for (int i = 0; i < 3; ++i) {
        if (scale[i] != 0)
            rotation[i] = columns[i] / scale[i];
    }
    return {Vec3(matrix[3]), Engine::ToEuler(glm::normalize(glm::quat_cast(rotation))), scale};
}

bool Matches(std::string_view name, std::string_view pattern)
{
    if (pattern.ends_with('*'))
        return name.starts_with(pattern.substr(0, pattern.size() - 1));
    return name == pattern;
}

Data Vector(Vec3 v)
{
    return Data::List{static_cast<double>(v.x), static_cast<double>(v.y), static_cast<double>(v.z)};
}

} // namespace

// Finds nodes by name or path from the node whose fields are being read: in its own subtree first, then in that of
// each node above it.
class TreeWriter::Resolver final : public References {
public:
    Resolver(TreeWriter& writer, std::vector<std::vector<const Engine::ComponentType*>>& classes)
        : m_Writer(writer), m_Classes(classes)
    {}

    void SetOwner(int node) { m_Owner = node; }

    std::vector<int> Nodes(const Value& pattern) override
    {
        const std::string path = pattern.AsText();
        if (path == ".")
            return {m_Owner};
        if (path == "..") {
            if (m_Writer.m_Nodes[m_Owner].parent < 0)
                pattern.Fail("the root has no parent");
            return {m_Writer.m_Nodes[m_Owner].parent};
        }
        const std::vector<std::string_view> parts = Base::Split(path, '/');
        for (int base = m_Owner; base >= 0; base = m_Writer.m_Nodes[base].parent) {
            std::vector<int> found = Search(base, parts);
            if (!found.empty())
                return found;
        }
        pattern.Fail(Base::Format("there is no node '{0}' here", path));
    }

    std::vector<Data> Components(const Value& pattern, const Engine::FieldType& type) override
    {
        const std::string path = pattern.AsText();
        std::vector<Data> components;
        std::vector<int> candidates;
        try {
            candidates = Nodes(pattern);
        } catch (const ContentError&) {
            pattern.Fail(Base::Format("there is no node '{0}' with a {1} here", path, Engine::ClassName(*type.target)));
        }
        for (const int node : candidates) {
            const auto& classes = m_Classes[node];
            bool found = false;
            for (std::size_t i = 0; i < classes.size() && !found; ++i) {
                if (Accepts(type, *classes[i])) {
                    components.push_back(Data::List{node, static_cast<int>(i)});
                    found = true;
                }
            }
            if (!found && path.find('*') == std::string::npos)
                pattern.Fail(
                    Base::Format("'{0}' has no {1}", m_Writer.m_Nodes[node].name, Engine::ClassName(*type.target)));
        }
        return components;
    }

    Data Asset(const Value& name, const Engine::FieldType& type) override
    {
        const std::string text = name.AsText();
        const AssetEntry* entry = m_Writer.m_Build.FindAsset(text);
        const std::string wanted = Engine::ClassName(*type.target);
        if (!entry)
            name.Fail(Base::Format("there is no {0} named '{1}'", wanted, text));
        const auto prototype = m_Writer.m_Build.Prototype(entry->kind);
        if (!prototype || !type.acceptsAsset(*prototype))
            name.Fail(Base::Format("'{0}' is a {1}, not a {2}", text, entry->kind, wanted));
        if (m_Writer.m_Bundle == BuiltinBundle && entry->bundle != BuiltinBundle)
            name.Fail(
                Base::Format("a built-in resource cannot refer to '{0}' of the bundle '{1}'", text, entry->bundle));
        if (entry->bundle != BuiltinBundle)
            m_Writer.m_Build.AddDependency(m_Writer.m_Bundle, entry->bundle);
        return text;
    }

private:
    // Breadth first, so that the nearest match wins; all matches of a pattern with `*` in its last part.
    std::vector<int> Search(int base, const std::vector<std::string_view>& parts) const
    {
        std::vector<int> matches;
        std::deque<int> queue{base};
        while (!queue.empty()) {
            const int node = queue.front();
            queue.pop_front();
            if (EndsWith(node, parts)) {
                matches.push_back(node);
                if (!parts.back().ends_with('*'))
                    return matches;
            }
            for (int child = node + 1; child < static_cast<int>(m_Writer.m_Nodes.size()); ++child) {
                if (m_Writer.m_Nodes[child].parent == node)
                    queue.push_back(child);
            }
        }
        return matches;
    }

    // Whether the node's path ends with these parts.
    bool EndsWith(int node, const std::vector<std::string_view>& parts) const
    {
        for (auto part = parts.rbegin(); part != parts.rend(); ++part) {
            if (node < 0 || !Matches(m_Writer.m_Nodes[node].name, *part))
                return false;
            node = m_Writer.m_Nodes[node].parent;
        }
        return true;
    }

    bool Accepts(const Engine::FieldType& type, const Engine::ComponentType& component)
    {
        auto& prototype = m_Prototypes[&component];
        if (!prototype && component.create)
            prototype = component.create();
        return prototype && type.acceptsComponent(*prototype);
    }

    TreeWriter& m_Writer;
    std::vector<std::vector<const Engine::ComponentType*>>& m_Classes;
    std::map<const Engine::ComponentType*, std::unique_ptr<Engine::Component>> m_Prototypes;
    int m_Owner = 0;
};

void TreeWriter::Flatten(NodeSpec& node, int parent, const Mat4& carried, int layer, const Value& inherited)
{
    const Mat4 local = carried * node.localMatrix();
    const int ownLayer = node.layer.value_or(layer);
    Value style = inherited;
    if (node.style.isMap()) {
        for (const auto& [key, value] : node.style.AsMap())
            style.Set(key, value);
    }
    for (ShapeSpec& shape : node.shapes)
        shape.style = style;
    if (!node.isKept() && parent >= 0) {
        // Melts into the node above: its shapes join that node's, and its children hang from it.
        for (ShapeSpec shape : node.shapes) {
            shape.transform = local * shape.transform;
            m_Nodes[parent].shapes.push_back(std::move(shape));
        }
        for (const auto& child : node.children)
            Flatten(*child, parent, local, ownLayer, style);
        return;
    }
    const Transform transform = Decompose(local);
    FlatNode flat{&node,           parent,     node.name, ownLayer, transform.position, transform.rotation,
                  transform.scale, node.shapes};
    const int index = static_cast<int>(m_Nodes.size());
    m_Nodes.push_back(std::move(flat));
    for (const auto& child : node.children)
        Flatten(*child, index, Mat4(1), ownLayer, style);
}

Data TreeWriter::Write(const std::vector<NodeSpec*>& roots)
{
    m_Nodes.clear();
    for (NodeSpec* root : roots)
        Flatten(*root, -1, Mat4(1), 0, Value());

    // Every node's components, those that its shapes need last, so that references can see them all.
    std::vector<std::vector<ComponentSpec>> components(m_Nodes.size());
    std::vector<std::vector<const Engine::ComponentType*>> classes(m_Nodes.size());
    for (std::size_t i = 0; i < m_Nodes.size(); ++i) {
        components[i] = m_Nodes[i].spec->components;
        if (!m_Nodes[i].shapes.empty()) {
            if (!m_Shapes)
                throw ContentError(m_Nodes[i].shapes.front().shape.where(), "this tree cannot hold shapes");
            m_Shapes(m_Nodes[i], components[i]);
        }
        for (const ComponentSpec& component : components[i])
            classes[i].push_back(component.type);
    }

    Resolver resolver(*this, classes);
    FieldReader reader(m_Build.content().palette(), resolver);
    Data::List entries;
    for (std::size_t i = 0; i < m_Nodes.size(); ++i) {
        const FlatNode& node = m_Nodes[i];
        resolver.SetOwner(static_cast<int>(i));
        Data entry = Data::Map{{"name", node.name}};
        if (node.parent >= 0)
            entry.Set("parent", node.parent);
        if (!node.spec->tag.empty())
            entry.Set("tag", node.spec->tag);
        if (node.layer != 0)
            entry.Set("layer", node.layer);
        if (!node.spec->active)
            entry.Set("active", false);
        if (node.position != Vec3(0))
            entry.Set("position", Vector(node.position));
        if (node.rotation != Vec3(0))
            entry.Set("rotation", Vector(node.rotation));
        if (node.scale != Vec3(1))
            entry.Set("scale", Vector(node.scale));
        Data::List stored;
        for (const ComponentSpec& component : components[i]) {
            Data fields = reader.ReadAll(component.type->fields, component.fields, component.type->name);
            stored.emplace_back(Data::Map{{"class", component.type->name}, {"fields", std::move(fields)}});
        }
        if (!stored.empty())
            entry.Set("components", std::move(stored));
        entries.push_back(std::move(entry));
    }
    return Data::Map{{"nodes", std::move(entries)}};
}

} // namespace Pack
