/*
 * Checks written values against reflected field types and turns them into stored Data. ReadAll
 * looks up each written name in the field list and passes its value to Read, which switches on the
 * type's kind and calls itself for list items and ReadAll for structures. Nodes, components and
 * assets are left to the References given to the constructor; ReferToAsset does the lookup and the
 * bundle checks for an asset reference. DescribeType walks the same types to put them in words.
 */
#include "pack/FieldReader.h"

#include <cmath>

#include "base/Format.h"
#include "engine/assets/Asset.h"
#include "engine/core/Reflection.h"
#include "pack/Build.h"

namespace Pack {
namespace {

using Engine::Data;
using Engine::FieldKind;

Data Numbers(const Value& value, std::size_t count, std::string_view form)
{
    const Value::List& items = value.AsList();
    if (items.size() != count)
        value.Fail(Base::Format("expected {0}", form));
    Data::List numbers;
    for (const Value& item : items)
        numbers.emplace_back(item.AsNumber());
    return numbers;
}

// Skips unnamed enumerators, which Read refuses as well.
std::string EnumeratorList(std::span<const std::string_view> names)
{
    std::string list;
    for (const std::string_view name : names) {
        if (!name.empty())
            list += (list.empty() ? "" : ", ") + std::string(name);
    }
    return list;
}

} // namespace

Data FieldReader::ReadAll(const Engine::FieldList& list, const Value& fields, const std::string& owner)
{
    // Fields that are not written are left out of the map rather than filled in; a null body gives
    // an empty map.
    Data::Map values;
    if (fields.isNull())
        return values;
    for (const auto& [name, value] : fields.AsMap()) {
        const Engine::Field* field = list.Find(name);
        if (!field) {
            std::string known;
            for (const Engine::Field& each : list.all())
                known += (known.empty() ? "" : ", ") + each.name;
            value.Fail(Base::Format("{0} has no field '{1}'{2}", owner, name,
                                    known.empty() ? std::string(" (it has none)") : " (it has " + known + ")"));
        }
        values.emplace_back(name, Read(*field->type, value));
    }
    return values;
}

Data FieldReader::Read(const Engine::FieldType& type, const Value& value)
{
    // Null is a reference to nothing. Other kinds go on: a null text, list or structure becomes an
    // empty one below.
    if (value.isNull() &&
        (type.kind == FieldKind::Node || type.kind == FieldKind::Component || type.kind == FieldKind::Asset))
        return {};
    switch (type.kind) {
    case FieldKind::Bool: return value.AsBool();
    case FieldKind::Integer: {
        // Any whole number that a double holds exactly; the field's own type checks its range.
        const double number = value.AsNumber();
        // The negated test also catches NaN, for which <= is false, and must precede the cast,
        // which is undefined outside the range of the integer. 2.5 fails the second test, as its
        // floor is 2.
        if (!(std::abs(number) <= 9007199254740992.0) || number != std::floor(number))
            value.Fail(Base::Format("expected a whole number, not {0}", number));
        return static_cast<std::int64_t>(number);
    }
    case FieldKind::Real: return value.AsNumber();
    case FieldKind::Text: return value.isNull() ? std::string() : value.AsText();
    case FieldKind::Enum: {
        // A number passes without a look at the enumerators.
        if (value.isNumber())
            return value.AsInt();
        const std::string name = value.AsText();
        if (std::ranges::find(type.enumerators, std::string_view(name)) == type.enumerators.end() || name.empty())
            value.Fail(Base::Format("'{0}' is not one of {1}", name, EnumeratorList(type.enumerators)));
        return name;
    }
    case FieldKind::Vec2: return Numbers(value, 2, "[x, y]");
    case FieldKind::Vec3: return Numbers(value, 3, "[x, y, z]");
    case FieldKind::Vec4: return Numbers(value, 4, "[x, y, z, w]");
    case FieldKind::Rect: return Numbers(value, 4, "[x, y, width, height]");
    case FieldKind::Rotation:
        // A turn of 90 is stored as [0, 90, 0].
        if (value.isNumber())
            return Data::List{0.0, value.AsNumber(), 0.0};
        return Numbers(value, 3, "[x, y, z] in degrees, or one number about y");
    case FieldKind::Color: return Data(m_Palette.Read(value));
    case FieldKind::Node: {
        const std::vector<int> nodes = m_References.Nodes(value);
        // A pattern with `*` is allowed here as long as it matches exactly one node.
        if (nodes.size() != 1)
            value.Fail("a single node is meant here");
        return nodes.front();
    }
    case FieldKind::Component: {
        std::vector<Data> components = m_References.Components(value, type);
        if (components.size() != 1)
            value.Fail("a single component is meant here");
        return std::move(components.front());
    }
    case FieldKind::Asset: return m_References.Asset(value, type);
    case FieldKind::List: {
        const Engine::FieldType& element = type.element();
        Data::List items;
        // The copy has a name so that the items live as long as the loop over them.
        const Value list = value.isNull() ? Value::MakeList({}, value.where()) : value;
        for (const Value& item : list.AsList()) {
            // A text may be a pattern for several nodes or components, which all join the list at
            // this place, so the list can be longer than written. Going through Read would demand
            // exactly one. Items that are not text, such as null, do go through Read.
            if (element.kind == FieldKind::Node && item.isText()) {
                for (const int node : m_References.Nodes(item))
                    items.emplace_back(node);
            } else if (element.kind == FieldKind::Component && item.isText()) {
                for (Data& component : m_References.Components(item, element))
                    items.push_back(std::move(component));
            } else {
                items.push_back(Read(element, item));
            }
        }
        return items;
    }
    case FieldKind::Struct: return ReadAll(type.fields(), value, "this structure");
    }
    return {};
}

// Expects a type with a target class. The checks run from existence to kind to bundle, so the
// message names the first that fails, and the dependency is noted only after they have passed.
Data ReferToAsset(Build& build, const std::string& fromBundle, const Value& name, const Engine::FieldType& type)
{
    const std::string text = name.AsText();
    const AssetEntry* entry = build.FindAsset(text);
    const std::string wanted = Engine::ClassName(*type.target);
    if (!entry)
        name.Fail(Base::Format("there is no {0} named '{1}'", wanted, text));
    // An entry whose kind has no prototype is refused like one of the wrong kind.
    const auto prototype = build.Prototype(entry->kind);
    if (!prototype || !type.acceptsAsset(*prototype))
        name.Fail(Base::Format("'{0}' is {1}, not {2}", text, WithArticle(entry->kind), WithArticle(wanted)));
    if (fromBundle == BuiltinBundle && entry->bundle != BuiltinBundle)
        name.Fail(Base::Format("a built-in resource cannot refer to '{0}' of the bundle '{1}'", text, entry->bundle));
    // A built-in target adds no dependency, whatever bundle refers to it.
    if (entry->bundle != BuiltinBundle)
        build.AddDependency(fromBundle, entry->bundle, name.where());
    return text;
}

std::string WithArticle(const std::string& noun)
{
    // Goes by the first letter, not the sound; an empty noun takes "a".
    const bool vowel = !noun.empty() && std::string_view("AEIOUaeiou").find(noun.front()) != std::string_view::npos;
    return (vowel ? "an " : "a ") + noun;
}

// Recurses through lists and structures: a list of structures with one Real field x reads "a list
// of {x: a number}".
std::string DescribeType(const Engine::FieldType& type)
{
    switch (type.kind) {
    case FieldKind::Bool: return "true or false";
    case FieldKind::Integer: return "a whole number";
    case FieldKind::Real: return "a number";
    case FieldKind::Text: return "a text";
    case FieldKind::Enum: return "one of " + EnumeratorList(type.enumerators);
    case FieldKind::Vec2: return "[x, y]";
    case FieldKind::Vec3: return "[x, y, z]";
    case FieldKind::Vec4: return "[x, y, z, w]";
    case FieldKind::Rotation: return "a turn: [x, y, z] or one number about y";
    case FieldKind::Color: return "a colour";
    case FieldKind::Rect: return "[x, y, width, height]";
    case FieldKind::Node: return "a node";
    case FieldKind::Component: return WithArticle(Engine::ClassName(*type.target)) + " component";
    case FieldKind::Asset: return WithArticle(Engine::ClassName(*type.target)) + " by name";
    case FieldKind::List: return "a list of " + DescribeType(type.element());
    case FieldKind::Struct: {
        std::string fields;
        for (const Engine::Field& field : type.fields().all())
            fields += (fields.empty() ? "" : ", ") + field.name + ": " + DescribeType(*field.type);
        return "{" + fields + "}";
    }
    }
    return {};
}

} // namespace Pack
