/*
 * Turns a tree of node descriptions into the list of nodes and components that a pack stores.
 * Write first has Flatten lay the kept nodes out in m_Nodes, parents before their children, while
 * nodes that are not kept melt into the one above. It then completes each node's components:
 * AddRect makes the canvas ones from the short rectangle keys, and the m_Shapes callback deals
 * with shapes. Only after that are the fields read, since a reference is stored as indexes into
 * these finished lists. The Resolver finds those indexes by name, starting from the node set as
 * its owner.
 */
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

// Takes the lengths of the matrix columns as scale and the columns divided by them as rotation.
// Position, rotation and scale can express the matrix exactly only if it holds no shear.
Transform Decompose(const Mat4& matrix)
{
    Vec3 columns[3] = {Vec3(matrix[0]), Vec3(matrix[1]), Vec3(matrix[2])};
    Vec3 scale(glm::length(columns[0]), glm::length(columns[1]), glm::length(columns[2]));
    // Lengths are never negative, so a mirroring matrix shows only in its determinant. The flip is
    // put on x, which leaves a proper rotation for quat_cast, as a quaternion cannot hold a
    // mirror.
    if (glm::determinant(glm::mat3(matrix)) < 0)
        scale.x = -scale.x;
    glm::mat3 rotation(1);
    for (int i = 0; i < 3; ++i) {
        // An axis scaled to zero keeps its identity column, which avoids a division by zero.
        if (scale[i] != 0)
            rotation[i] = columns[i] / scale[i];
    }
    return {Vec3(matrix[3]), Engine::ToEuler(glm::normalize(glm::quat_cast(rotation))), scale};
}

// A star counts only as the last character: "Wheel*" matches "Wheel" and "WheelLeft", and "*"
// alone matches every name. Anywhere else it is compared literally.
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

// The two corners are fractions of the parent's rectangle, with y growing upwards. Where min and
// max differ on an axis the node stretches along it; where they agree it is pinned to that point.
struct Anchor {
    std::string_view name;
    Engine::Vec2 min;
    Engine::Vec2 max;
};

// For example, "fill-top" runs from x 0 to 1 with y at 1 in both corners, so it spans the width
// and hangs from the top edge.
constexpr Anchor Anchors[] = {
    {"center", {0.5f, 0.5f}, {0.5f, 0.5f}}, {"left", {0, 0.5f}, {0, 0.5f}},
    {"right", {1, 0.5f}, {1, 0.5f}},        {"top", {0.5f, 1}, {0.5f, 1}},
    {"bottom", {0.5f, 0}, {0.5f, 0}},       {"top-left", {0, 1}, {0, 1}},
    {"top-right", {1, 1}, {1, 1}},          {"bottom-left", {0, 0}, {0, 0}},
    {"bottom-right", {1, 0}, {1, 0}},       {"fill", {0, 0}, {1, 1}},
    {"fill-x", {0, 0.5f}, {1, 0.5f}},       {"fill-y", {0.5f, 0}, {0.5f, 1}},
    {"fill-top", {0, 1}, {1, 1}},           {"fill-bottom", {0, 0}, {1, 0}},
    {"fill-left", {0, 0}, {0, 1}},          {"fill-right", {1, 0}, {1, 1}},
};

// One number fills both parts, so 10 reads as (10, 10). The form is only the wording of the error
// for a list of another length.
Engine::Vec2 ReadPair(const Value& value, std::string_view form)
{
    if (value.isNumber())
        return Engine::Vec2(static_cast<float>(value.AsNumber()));
    const Value::List& items = value.AsList();
    if (items.size() != 2)
        value.Fail(Base::Format("expected {0}", form));
    return {static_cast<float>(items[0].AsNumber()), static_cast<float>(items[1].AsNumber())};
}

// Left, top, right and bottom.
Engine::Vec4 ReadInset(const Value& value)
{
    if (value.isNumber())
        return Engine::Vec4(static_cast<float>(value.AsNumber()));
    // Two numbers are repeated for the opposite sides: [8, 4] becomes left 8, top 4, right 8,
    // bottom 4. Callers read the sides as x, y, z and w in that order.
    const Value::List& items = value.AsList();
    if (items.size() == 2)
        return {static_cast<float>(items[0].AsNumber()), static_cast<float>(items[1].AsNumber()),
                static_cast<float>(items[0].AsNumber()), static_cast<float>(items[1].AsNumber())};
    if (items.size() != 4)
        value.Fail("an inset is one number, [horizontal, vertical] or [left, top, right, bottom]");
    return {static_cast<float>(items[0].AsNumber()), static_cast<float>(items[1].AsNumber()),
            static_cast<float>(items[2].AsNumber()), static_cast<float>(items[3].AsNumber())};
}

} // namespace

// Finds nodes by name or path from the node whose fields are being read: in its own subtree first, then in that of
// each node above it.
class TreeWriter::Resolver final : public References {
public:
    // Keeps a reference to the class lists, so they must outlive the resolver and be complete
    // before the first component is looked up.
    Resolver(TreeWriter& writer, std::vector<std::vector<const Engine::ComponentType*>>& classes)
        : m_Writer(writer), m_Classes(classes)
    {}

    // Must be called before a node's fields are read, as every pattern is resolved relative to
    // this node.
    void SetOwner(int node) { m_Owner = node; }

    // Returns at least one node index or fails; Fail throws, so there is nothing to return after
    // the last line.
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
        // The climb stops at the first base with a match, so a node below the owner hides one of
        // the same name further up. It ends at the owner's own root, so the trees of other roots
        // are not searched.
        for (int base = m_Owner; base >= 0; base = m_Writer.m_Nodes[base].parent) {
            std::vector<int> found = Search(base, parts);
            if (!found.empty())
                return found;
        }
        pattern.Fail(Base::Format("there is no node '{0}' here", path));
    }

    // Gives each component as a pair of node index and position in that node's component list. At
    // most one is taken per node, the first that the field's type accepts.
    std::vector<Data> Components(const Value& pattern, const Engine::FieldType& type) override
    {
        const std::string path = pattern.AsText();
        std::vector<Data> components;
        std::vector<int> candidates;
        // The error is raised again so that the message also names the class that the field wants.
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
            // A node named exactly must have the component. With a star, nodes that lack it are
            // skipped, so the result may even be empty.
            if (!found && path.find('*') == std::string::npos)
                pattern.Fail(
                    Base::Format("'{0}' has no {1}", m_Writer.m_Nodes[node].name, Engine::ClassName(*type.target)));
        }
        return components;
    }

    Data Asset(const Value& name, const Engine::FieldType& type) override
    {
        return ReferToAsset(m_Writer.m_Build, m_Writer.m_Bundle, name, type);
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
            // Flatten stores a parent before its children, so children can only stand at higher
            // indexes than the node itself.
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
        // Compares from the last part upwards and does not stop at the search's base. A node
        // "Door" under "House" can therefore be found as "House/Door" even when the search starts
        // at "Door". Running out of parents before parts is a mismatch.
        for (auto part = parts.rbegin(); part != parts.rend(); ++part) {
            if (node < 0 || !Matches(m_Writer.m_Nodes[node].name, *part))
                return false;
            node = m_Writer.m_Nodes[node].parent;
        }
        return true;
    }

    // The type's test needs a component object and not just its class, so one instance per class
    // is created on first use and kept. A class that has no create function is never accepted.
    bool Accepts(const Engine::FieldType& type, const Engine::ComponentType& component)
    {
        auto& prototype = m_Prototypes[&component];
        if (!prototype && component.create)
            prototype = component.create();
        return prototype && type.acceptsComponent(*prototype);
    }

    TreeWriter& m_Writer;
    // Indexed by node, then by the component's position in that node's list.
    std::vector<std::vector<const Engine::ComponentType*>>& m_Classes;
    std::map<const Engine::ComponentType*, std::unique_ptr<Engine::Component>> m_Prototypes;
    int m_Owner = 0;
};

// Appends the node and what lies below it to m_Nodes. The carried matrix holds the transforms of
// the melted nodes between this node and the kept one above, so nothing is lost when they go: with
// plain offsets, a node at (1, 0, 0) inside a melted one at (0, 2, 0) ends up at (1, 2, 0).
void TreeWriter::Flatten(NodeDesc& node, int parent, const Mat4& carried, int layer, const Value& inherited)
{
    const Mat4 local = carried * node.localMatrix();
    const int ownLayer = node.layer.value_or(layer);
    // Styles merge key by key, the node's own keys winning over the inherited ones. The result is
    // written into the shapes of the description itself.
    Value style = inherited;
    if (node.style.isMap()) {
        for (const auto& [key, value] : node.style.AsMap())
            style.Set(key, value);
    }
    for (ShapeDesc& shape : node.shapes)
        shape.style = style;
    // A root has no node to melt into, so it is stored whether it is kept or not.
    if (!node.isKept() && parent >= 0) {
        // Melts into the node above: its shapes join that node's, and its children hang from it.
        for (ShapeDesc shape : node.shapes) {
            // Brings the shape from the melted node's space into that of the node it joins. The
            // loop works on a copy, so the description's own shape keeps its transform.
            shape.transform = local * shape.transform;
            m_Nodes[parent].shapes.push_back(std::move(shape));
        }
        for (const auto& child : node.children)
            Flatten(*child, parent, local, ownLayer, style);
        return;
    }
    const Transform transform = Decompose(local);
    std::string name = node.name;
    // Unnamed nodes are named after what they show, with text going before an image.
    if (name.empty())
        name = node.rect.Has("text") ? "Label" : node.rect.Has("image") ? "Image" : "Rect";
    FlatNode flat{&node,           parent,     std::move(name), ownLayer, transform.position, transform.rotation,
                  transform.scale, node.shapes};
    // The index is passed on instead of a reference, because m_Nodes can reallocate while the
    // children are added.
    const int index = static_cast<int>(m_Nodes.size());
    m_Nodes.push_back(std::move(flat));
    // The children hang from a stored node now, so their carried matrix starts again at identity.
    for (const auto& child : node.children)
        Flatten(*child, index, Mat4(1), ownLayer, style);
}

// Also runs for nodes without rectangle keys that lie below a node with them; these get a
// RectTransform that fills the parent.
void TreeWriter::AddRect(const FlatNode& node, std::vector<ComponentDesc>& components)
{
    const Engine::Registry& registry = m_Build.registry();
    const Engine::ComponentType* rectType = registry.components.Find("RectTransform");
    const Engine::ComponentType* imageType = registry.components.Find("Image");
    const Engine::ComponentType* labelType = registry.components.Find("Label");
    const Value& rect = node.desc->rect;
    const Location where = node.desc->where;
    if (!rectType || !imageType || !labelType)
        throw ContentError(where, "rectangles need the engine's canvas, which this build lacks");
    const auto has = [&](const Engine::ComponentType* type) {
        return std::ranges::find(components, type, &ComponentDesc::type) != components.end();
    };

    // Without an anchor, a node that has a size or a place of its own is centred, and any other fills its parent.
    const Value* anchorValue = rect.Find("anchor");
    // An image counts as a size of its own because its sprite can supply one. A node with only a
    // text fills its parent.
    const bool placed = rect.Has("size") || rect.Has("pos") || rect.Has("image");
    const std::string anchorName = anchorValue ? anchorValue->AsText() : placed ? "center" : "fill";
    const auto anchor = std::ranges::find(Anchors, anchorName, &Anchor::name);
    // Both default names are in the table, so an unknown one can only come from the key and
    // anchorValue is not null here.
    if (anchor == std::end(Anchors))
        anchorValue->Fail(
            Base::Format("'{0}' is no anchor: center, left, top-left, fill, fill-x, fill-top and so on", anchorName));
    const glm::bvec2 stretched(anchor->min.x != anchor->max.x, anchor->min.y != anchor->max.y);
    const Engine::Vec4 inset = rect.Find("inset") ? ReadInset(*rect.Find("inset")) : Engine::Vec4(0);

    Value image;
    std::optional<Engine::Vec2> size;
    if (const Value* sprite = rect.Find("image")) {
        image = Value::MakeMap({}, sprite->where());
        // A "plain" image gets no sprite and so no size from one; unless it is stretched, it needs
        // the size key.
        if (sprite->AsText() != "plain") {
            const PackedAsset* packed = m_Build.FindPacked(sprite->AsText());
            const Declaration* declared = m_Build.content().Find(sprite->AsText());
            bool sliced = false;
            if (packed && packed->kind == "Sprite") {
                const Data& region = packed->data["region"];
                size = Engine::Vec2(region.At(2).As<float>(), region.At(3).As<float>());
                const Data& border = packed->data["border"];
                // A border on any side makes the image sliced; with none it is simple.
                sliced = border["left"].Or(0.0f) + border["top"].Or(0.0f) + border["right"].Or(0.0f) +
                             border["bottom"].Or(0.0f) >
                         0;
            } else if (declared && declared->kind == DeclarationKind::Sprite) {
                // The picture of a model, taken once the models are packed.
                const Value* side = declared->body.Find("size");
                size = Engine::Vec2(side ? static_cast<float>(side->AsNumber()) : 128.0f);
            } else {
                sprite->Fail(Base::Format("there is no sprite named '{0}'", sprite->AsText()));
            }
            image.Set("sprite", *sprite);
            image.Set("type", Value::Text(sliced ? "Sliced" : "Simple", where));
        }
    }
    // Comes after the sprite so that a size given by hand replaces the sprite's own.
    if (const Value* sizeValue = rect.Find("size")) {
        if (sizeValue->isNumber()) {
            // One number: a square, or the side that is not filled.
            const auto side = static_cast<float>(sizeValue->AsNumber());
            size = Engine::Vec2(side);
        } else {
            size = ReadPair(*sizeValue, "[width, height] or one number");
        }
    }
    Engine::Vec2 sizeDelta(0);
    Engine::Vec2 position = rect.Find("pos") ? ReadPair(*rect.Find("pos"), "[x, y]") : Engine::Vec2(0);
    for (int axis = 0; axis < 2; ++axis) {
        // Low is the left or bottom side, high the right or top one; the inset's order is left,
        // top, right, bottom, hence w and y for the vertical axis.
        const float low = axis == 0 ? inset.x : inset.w;
        const float high = axis == 0 ? inset.z : inset.y;
        if (stretched[axis]) {
            // The size is stored relative to the stretched span. With left 10 and right 30 in a
            // parent 100 wide, the delta is -40 and the offset -10: the node is 60 wide with its
            // centre at 40, so it runs from 10 to 70 when its pivot is central.
            sizeDelta[axis] = -(low + high);
            position[axis] += (low - high) / 2;
        } else if (size) {
            // The node keeps its size and is anchored to the parent's rectangle less the inset, so an inset moves it
            // away from the side it is anchored to (half of each for a centred one).
            const float along = anchor->min[axis];
            sizeDelta[axis] = (*size)[axis];
            // An inset of 20 moves a node anchored "right" by 20 * 0 - 20 * 1 = -20, and one
            // anchored "left" by +20. A centred node with left 10 and right 30 moves by 5 - 15 =
            // -10.
            position[axis] += low * (1 - along) - high * along;
        } else if (!rect.isNull()) {
            // An anchor such as "fill-x" stretches one axis only, so the other still needs a size.
            throw ContentError(where, Base::Format("'{0}' needs a size, or a sprite to take it from", node.name));
        }
    }
    // By default the pivot follows the anchor: (0, 1) for "top-left", so that corner meets the
    // parent's corner, and the middle for "fill".
    const Engine::Vec2 pivot =
        rect.Find("pivot") ? ReadPair(*rect.Find("pivot"), "[x, y]") : (anchor->min + anchor->max) * 0.5f;
    // A RectTransform given beside the keys is left just as it is; its fields are not merged as
    // those of Image and Label are.
    if (!has(rectType)) {
        Value fields = Value::MakeMap({}, where);
        const auto pair = [&](Engine::Vec2 v) {
            return Value::MakeList({Value::Number(v.x, where), Value::Number(v.y, where)}, where);
        };
        fields.Set("anchorMin", pair(anchor->min));
        fields.Set("anchorMax", pair(anchor->max));
        fields.Set("pivot", pair(pivot));
        fields.Set("sizeDelta", pair(sizeDelta));
        fields.Set("anchoredPosition", pair(position));
        // Going in at the front shifts the positions of the other components, so Write must list
        // the classes only after this call.
        components.insert(components.begin(), {rectType, std::move(fields), where});
    }

    // A component of the same class given beside the keys keeps its own fields over the ones the keys make.
    const auto addMade = [&](const Engine::ComponentType* type, Value made) {
        const auto given = std::ranges::find(components, type, &ComponentDesc::type);
        if (given == components.end()) {
            components.push_back({type, std::move(made), where});
            return;
        }
        if (given->fields.isMap()) {
            for (const auto& [key, value] : given->fields.AsMap())
                made.Set(key, value);
        }
        // Replaced in place, so the component keeps its position in the list.
        given->fields = std::move(made);
    };

    // This is the node's own style; the inherited one that Flatten merges reaches only the shapes.
    const Value* color = node.desc->style.Find("color");
    if (image.isMap()) {
        if (color)
            image.Set("color", *color);
        addMade(imageType, std::move(image));
    }
    if (const Value* text = rect.Find("text")) {
        Value label = Value::MakeMap({}, text->where());
        // The rectangle's style key names a declared text style, unlike the node's style used for
        // the colour. Its fields go in first, so that the text, alignment, font size and colour
        // set below win over them, and a Label given beside the keys wins over all of these in
        // addMade.
        if (const Value* styleName = rect.Find("style")) {
            const Declaration* style = m_Build.content().Find(styleName->AsText());
            if (!style || style->kind != DeclarationKind::Style)
                styleName->Fail(Base::Format("there is no style named '{0}'", styleName->AsText()));
            const Value fields = Evaluate(style->body, m_Build.content().globals());
            for (const auto& [key, value] : fields.AsMap())
                label.Set(key, value);
        }
        // A text key without a value still makes a Label.
        label.Set("text", text->isNull() ? Value::Text("", where) : Value::Text(text->AsText(), text->where()));
        if (const Value* align = rect.Find("align"))
            label.Set("alignment", *align);
        if (const Value* fontSize = rect.Find("fontSize"))
            label.Set("fontSize", *fontSize);
        if (color)
            label.Set("color", *color);
        addMade(labelType, std::move(label));
    } else if (rect.Find("style") || rect.Find("align") || rect.Find("fontSize")) {
        throw ContentError(where, "'style', 'align' and 'fontSize' belong to a node with a 'text'");
    }
}

// Works in two passes: the first completes every node's components, the second reads their fields.
// A field may refer to a node further down the list, so the passes cannot be joined.
Data TreeWriter::Write(const std::vector<NodeDesc*>& roots)
{
    // Drops the nodes of an earlier call, as indexes must count from the first node of this tree.
    m_Nodes.clear();
    for (NodeDesc* root : roots)
        Flatten(*root, -1, Mat4(1), 0, Value());

    // Every node's components, those that its shapes need last, so that references can see them all.
    std::vector<std::vector<ComponentDesc>> components(m_Nodes.size());
    std::vector<std::vector<const Engine::ComponentType*>> classes(m_Nodes.size());
    std::vector<bool> inRect(m_Nodes.size());
    for (std::size_t i = 0; i < m_Nodes.size(); ++i) {
        components[i] = m_Nodes[i].desc->components;
        // A node is in a rectangle if it or any node above it has the keys. The parent's entry is
        // already set, as parents come first.
        inRect[i] = !m_Nodes[i].desc->rect.isNull() || (m_Nodes[i].parent >= 0 && inRect[m_Nodes[i].parent]);
        if (inRect[i])
            AddRect(m_Nodes[i], components[i]);
        if (!m_Nodes[i].shapes.empty()) {
            if (!m_Shapes)
                throw ContentError(m_Nodes[i].shapes.front().shape.where(), "this tree cannot hold shapes");
            m_Shapes(m_Nodes[i], components[i]);
        }
        // Must follow AddRect and m_Shapes, which can change the list. The order here is the order
        // in which the components are stored below, and references rely on both being the same.
        for (const ComponentDesc& component : components[i])
            classes[i].push_back(component.type);
    }

    Resolver resolver(*this, classes);
    FieldReader reader(m_Build.content().palette(), resolver);
    Data::List entries;
    for (std::size_t i = 0; i < m_Nodes.size(); ++i) {
        const FlatNode& node = m_Nodes[i];
        resolver.SetOwner(static_cast<int>(i));
        Data entry = Data::Map{{"name", node.name}};
        // The parent is an index into this same list; a root has no such entry.
        if (node.parent >= 0)
            entry.Set("parent", node.parent);
        if (!node.desc->tag.empty())
            entry.Set("tag", node.desc->tag);
        // From here on, values that equal the defaults are left out: layer 0, active, no offset,
        // no rotation and a scale of 1.
        if (node.layer != 0)
            entry.Set("layer", node.layer);
        if (!node.desc->active)
            entry.Set("active", false);
        if (node.position != Vec3(0))
            entry.Set("position", Vector(node.position));
        if (node.rotation != Vec3(0))
            entry.Set("rotation", Vector(node.rotation));
        if (node.scale != Vec3(1))
            entry.Set("scale", Vector(node.scale));
        Data::List stored;
        for (const ComponentDesc& component : components[i]) {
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
