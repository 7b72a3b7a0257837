/*
 * Moves the declared fields of an object into stored Data and back, and from one object to
 * another. FieldList goes through the fields, gets each value's address from locate and hands it
 * to the read, write or copy function of the field's type. The Detail functions serve the types
 * that need more than plain values: enumerators, nodes, components and rotations. References are
 * stored as indices, which ReadContext turns into nodes on reading and NodeIndices supplies on
 * writing.
 */
#include "engine/scene/Fields.h"

#include <algorithm>

#include "base/Format.h"
#include "engine/scene/NodeFactory.h"

namespace Engine {
namespace {

Node* ReadNodeReference(const Data& data, const ReadContext& context)
{
    // Null data is a valid empty reference. With three nodes in the context, index 2 resolves and
    // index 3 throws.
    if (data.isNull())
        return nullptr;
    const auto index = data.As<std::size_t>();
    if (index >= context.nodes.size())
        throw DataError(Base::Format("there is no node {0}", index));
    return context.nodes[index];
}

// A node outside the template cannot be stored.
Data WriteNodeReference(const Node* node, const NodeIndices& nodes)
{
    const auto found = nodes.find(node);
    return found == nodes.end() ? Data() : Data(found->second);
}

} // namespace

const Field* FieldList::Find(std::string_view name) const
{
    const auto found = std::ranges::find(m_Fields, name, &Field::name);
    return found == m_Fields.end() ? nullptr : &*found;
}

void FieldList::Read(void* object, const Data& data, const ReadContext& context) const
{
    // Going by the data, not by the fields, is what leaves absent fields alone. Entries before a
    // failing one have already been written to the object by the time the error is thrown.
    for (const auto& [name, value] : data.map()) {
        const Field* field = Find(name);
        if (!field)
            throw DataError(Base::Format("there is no field '{0}'", name));
        try {
            field->type->read(field->locate(object), value, context);
        } catch (const DataError& error) {
            // Puts the field's name in front, so an error that passes through nested lists of
            // fields reads like a path, as in "outer: inner: reason".
            throw DataError(Base::Format("{0}: {1}", name, error.what()));
        }
    }
}

Data FieldList::Write(const void* object, const NodeIndices& nodes) const
{
    Data::Map values;
    // locate takes a mutable pointer only, hence the cast; write gets the address as const again.
    for (const Field& field : m_Fields)
        values.emplace_back(field.name, field.type->write(field.locate(const_cast<void*>(object)), nodes));
    return values;
}

void FieldList::Copy(void* to, const void* from) const
{
    for (const Field& field : m_Fields)
        field.type->copy(field.locate(to), field.locate(const_cast<void*>(from)));
}

namespace Detail {

std::int64_t ReadEnumerator(const Data& data, std::span<const std::string_view> names)
{
    // A number is taken as it is, without a check against the names, so a value that has no name
    // can still be read.
    if (data.kind() != Data::Kind::Text)
        return data.As<std::int64_t>();
    const auto found = std::ranges::find(names, std::string_view(data.text()));
    // An empty name marks a value without one. With the names "A", "", "C", the text "C" gives 2,
    // while empty text would match the gap at 1 and is refused.
    if (found == names.end() || found->empty())
        throw DataError(Base::Format("there is no enumerator '{0}'", data.text()));
    return found - names.begin();
}

Data WriteEnumerator(std::int64_t value, std::span<const std::string_view> names)
{
    // A negative value becomes a huge index, so the one comparison below catches both ends, and
    // such a value is stored as a number.
    const auto index = static_cast<std::size_t>(value);
    return index < names.size() && !names[index].empty() ? Data(names[index]) : Data(value);
}

Component* ReadComponentReference(const Data& data, const ReadContext& context, const FieldType& type)
{
    const bool indexed = data.kind() == Data::Kind::List;
    const Node* node = ReadNodeReference(indexed ? data.At(0) : data, context);
    if (!node)
        return nullptr;
    for (int index = 0; index < node->componentCount(); ++index) {
        // The data [4, 2] accepts only component 2 of node 4, and only if it is of the right type;
        // a plain 4 accepts the first component that fits. An index past the last component ends
        // in the error below.
        if ((!indexed || index == data.At(1).As<int>()) && type.acceptsComponent(node->component(index)))
            return &node->component(index);
    }
    throw DataError(Base::Format("'{0}' has no such {1}", node->path(), ClassName(*type.target)));
}

Data WriteComponentReference(const Component* component, const NodeIndices& nodes)
{
    // Without the test for the node, a component outside the template would be stored as a list
    // with a null node, not as plain null.
    if (!component || !NodeFactory::IsReproducible(*component) || !nodes.contains(&component->node()))
        return {};
    return Data::List{WriteNodeReference(&component->node(), nodes), NodeFactory::StoredIndexOf(*component)};
}

Component* CopyOf(Component* component)
{
    return NodeFactory::CopyOf(component);
}

const FieldType& NodeFieldType()
{
    using Value = Base::Handle<Node>;
    static const FieldType type{
        .kind = FieldKind::Node,
        .read = [](void* value, const Data& data,
                   const ReadContext& context) { Cast<Value>(value) = ReadNodeReference(data, context); },
        .write = [](const void* value,
                    const NodeIndices& nodes) { return WriteNodeReference(Cast<Value>(value).get(), nodes); },
        .copy = [](void* to, const void* from) { Cast<Value>(to) = NodeFactory::CopyOf(Cast<Value>(from)); },
    };
    return type;
}

const FieldType& RotationFieldType()
{
    static const FieldType type{
        .kind = FieldKind::Rotation,
        .read = [](void* value, const Data& data,
                   const ReadContext&) { Cast<Quat>(value) = FromEuler(data.As<Vec3>()); },
        .write = [](const void* value, const NodeIndices&) { return Data(ToEuler(Cast<Quat>(value))); },
        .copy = Assign<Quat>,
    };
    return type;
}

} // namespace Detail
} // namespace Engine
