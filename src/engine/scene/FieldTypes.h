/*
 * Builds, for each C++ type a field can have, a table of functions that read, write and copy a
 * value through untyped pointers. FieldTypeOf passes a typed null pointer to MakeFieldType, and
 * overload resolution picks the table by that type. Lists and structs delegate to the tables of
 * their elements and fields, so nested values work to any depth. FieldsOf does the same job for a
 * class, by running its Describe once. Tables and field lists are built on first use and then
 * shared.
 */
#pragma once

#include "engine/scene/Fields.h"

// How each kind of field is read, written and copied. Only Fields.h includes this.
namespace Engine {
namespace Detail {

std::int64_t ReadEnumerator(const Data& data, std::span<const std::string_view> names);
Data WriteEnumerator(std::int64_t value, std::span<const std::string_view> names);
Component* ReadComponentReference(const Data& data, const ReadContext& context, const FieldType& type);
Data WriteComponentReference(const Component* component, const NodeIndices& nodes);
// The copy that the running clone has made of `component`, or `component` itself.
Component* CopyOf(Component* component);
const FieldType& NodeFieldType();
const FieldType& RotationFieldType();

// Nothing is checked here: the pointer must really lead to a Value, so a table's functions may
// only be given values of the type it was made for.
template <class Value>
Value& Cast(void* value)
{
    return *static_cast<Value*>(value);
}

template <class Value>
const Value& Cast(const void* value)
{
    return *static_cast<const Value*>(value);
}

template <class Value>
void Assign(void* to, const void* from)
{
    Cast<Value>(to) = Cast<Value>(from);
}

// Gives the kind of a type that no more special overload handles; any type not listed fails to
// compile.
template <class Value>
constexpr FieldKind PlainKind()
{
    // Has to come before the integral test, which bool would also pass.
    if constexpr (std::same_as<Value, bool>)
        return FieldKind::Bool;
    else if constexpr (std::integral<Value>)
        return FieldKind::Integer;
    else if constexpr (std::floating_point<Value>)
        return FieldKind::Real;
    else if constexpr (std::same_as<Value, std::string>)
        return FieldKind::Text;
    else if constexpr (std::same_as<Value, Vec2>)
        return FieldKind::Vec2;
    else if constexpr (std::same_as<Value, Vec3>)
        return FieldKind::Vec3;
    else if constexpr (std::same_as<Value, Vec4>)
        return FieldKind::Vec4;
    else if constexpr (std::same_as<Value, Color>)
        return FieldKind::Color;
    else {
        static_assert(std::same_as<Value, Rect>, "A field cannot hold this type; a struct needs a public Describe.");
        return FieldKind::Rect;
    }
}

template <class Value>
concept Described = requires
{
    &Value::Describe;
};

// The parameter only selects the overload. It is null and must not be read.
template <class Value>
FieldType MakeFieldType(const Value*)
{
    return {
        .kind = PlainKind<Value>(),
        .read = [](void* value, const Data& data, const ReadContext&) { Cast<Value>(value) = data.As<Value>(); },
        .write = [](const void* value, const NodeIndices&) { return Data(Cast<Value>(value)); },
        .copy = Assign<Value>,
    };
}

inline FieldType MakeFieldType(const Quat*)
{
    return RotationFieldType();
}

// The constraint makes this overload win over the plain one for enums. Names stand for the values
// in the data, so both directions need the same list of names.
template <class Enum>
requires std::is_enum_v<Enum> FieldType MakeFieldType(const Enum*)
{
    return {
        .kind = FieldKind::Enum,
        .enumerators = EnumeratorNames<Enum>(),
        .read =
            [](void* value, const Data& data, const ReadContext&) {
                // The number is wrapped in Data again so that As does the conversion to the enum.
                Cast<Enum>(value) = Data(ReadEnumerator(data, EnumeratorNames<Enum>())).As<Enum>();
            },
        .write =
            [](const void* value, const NodeIndices&) {
                return WriteEnumerator(static_cast<std::int64_t>(Cast<Enum>(value)), EnumeratorNames<Enum>());
            },
        .copy = Assign<Enum>,
    };
}

// Not a template, so it is preferred to the Handle<T> overload below, which is for components.
inline FieldType MakeFieldType(const Base::Handle<Node>*)
{
    return NodeFieldType();
}

template <class T>
FieldType MakeFieldType(const Base::Handle<T>*)
{
    using Value = Base::Handle<T>;
    return {
        .kind = FieldKind::Component,
        .target = &typeid(T),
        .acceptsComponent = [](const Component& component) { return dynamic_cast<const T*>(&component) != nullptr; },
        .read =
            [](void* value, const Data& data, const ReadContext& context) {
                // The static_cast tests nothing itself; the table passed along tells
                // ReadComponentReference which components fit. Asking for that table here is fine
                // because the lambda runs later, whereas a call while the table is being built
                // would re-enter its own initialization.
                Cast<Value>(value) =
                    Value(static_cast<T*>(ReadComponentReference(data, context, FieldTypeOf<Value>())));
            },
        .write = [](const void* value,
                    const NodeIndices& nodes) { return WriteComponentReference(Cast<Value>(value).get(), nodes); },
        .copy = [](void* to,
                   const void* from) { Cast<Value>(to) = Value(static_cast<T*>(CopyOf(Cast<Value>(from).get()))); },
    };
}

// Copying assigns the pointer, so the copy shares the asset with the original.
template <class T>
FieldType MakeFieldType(const std::shared_ptr<T>*)
{
    using Value = std::shared_ptr<T>;
    return {
        .kind = FieldKind::Asset,
        .target = &typeid(T),
        .acceptsAsset = [](const Asset& asset) { return dynamic_cast<const T*>(&asset) != nullptr; },
        .read = [](void* value, const Data& data,
                   const ReadContext& context) { Cast<Value>(value) = context.assets.Resolve<T>(data); },
        .write = [](const void* value, const NodeIndices&) { return AssetReference(Cast<Value>(value)); },
        .copy = Assign<Value>,
    };
}

template <class Element>
FieldType MakeFieldType(const std::vector<Element>*)
{
    using Value = std::vector<Element>;
    // The element's table is stored as a function, not fetched here. A struct that holds a list of
    // its own type would otherwise need its table while it is still being built.
    return {
        .kind = FieldKind::List,
        .element = FieldTypeOf<Element>,
        .read =
            [](void* value, const Data& data, const ReadContext& context) {
                // The data replaces the old items instead of adding to them.
                Cast<Value>(value).clear();
                for (const Data& item : data.list())
                    FieldTypeOf<Element>().read(&Cast<Value>(value).emplace_back(), item, context);
            },
        .write =
            [](const void* value, const NodeIndices& nodes) {
                Data::List items;
                for (const Element& element : Cast<Value>(value))
                    items.push_back(FieldTypeOf<Element>().write(&element, nodes));
                return Data(std::move(items));
            },
        .copy =
            [](void* to, const void* from) {
                // Copies item by item, not by assigning the vector, so that component handles
                // inside go through CopyOf and can lead to the clone's components. A target of
                // five items copied from three ends with three.
                Value& copies = Cast<Value>(to);
                copies.resize(Cast<Value>(from).size());
                for (std::size_t i = 0; i < copies.size(); ++i)
                    FieldTypeOf<Element>().copy(&copies[i], &Cast<Value>(from)[i]);
            },
    };
}

// More constrained than the plain overload, so a struct with a reachable Describe comes here and
// its fields are handled one by one.
template <Described Struct>
FieldType MakeFieldType(const Struct*)
{
    return {
        .kind = FieldKind::Struct,
        .fields = FieldsOf<Struct>,
        .read = [](void* value, const Data& data,
                   const ReadContext& context) { FieldsOf<Struct>().Read(value, data, context); },
        .write = [](const void* value, const NodeIndices& nodes) { return FieldsOf<Struct>().Write(value, nodes); },
        .copy = [](void* to, const void* from) { FieldsOf<Struct>().Copy(to, from); },
    };
}

// Declarer is deduced from the parameter of Describe. If B derives from A and has no Describe of
// its own, &B::Describe is A's and takes Fields<A>&, which a Fields<B> does not fit; the fields
// are then inherited from A instead.
template <class T, class Declarer>
void Declare(Fields<T>& fields, void (*describe)(Fields<Declarer>&))
{
    if constexpr (std::same_as<T, Declarer>)
        describe(fields);
    else
        fields.template Inherit<Declarer>();
}

} // namespace Detail

template <class Value>
const FieldType& FieldTypeOf()
{
    // One table for each type, built at the first call; the returned reference stays valid
    // afterwards.
    static const FieldType type = Detail::MakeFieldType(static_cast<const Value*>(nullptr));
    return type;
}

template <class T>
const FieldList& FieldsOf()
{
    static const Fields<T> fields = [] {
        Fields<T> declared;
        // A class without a reachable Describe gets an empty list, not an error.
        if constexpr (Detail::Described<T>)
            Detail::Declare(declared, &T::Describe);
        return declared;
    }();
    return fields;
}

} // namespace Engine
