#pragma once

#include <concepts>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/Handle.h"
#include "engine/assets/Asset.h"
#include "engine/core/Data.h"
#include "engine/core/Reflection.h"

namespace Engine {

class Component;
class FieldList;
class Node;

// What a field can hold, and its stored form:
//
//     Bool, Integer, Real, Text   bool, any integer, float or double, std::string
//     Enum                        an `enum class`: the enumerator's name (see EnumeratorNames) or a number
//     Vec2 ... Rect               lists of numbers; a Color may leave out alpha
//     Rotation                    a Quat, as Euler angles [x, y, z]
//     Node                        Handle<Node>: the node's index in its template, or null
//     Component                   Handle<T>: [node index, component index], a node index (its first T), or null
//     Asset                       shared_ptr<T> or shared_ptr<const T>: the asset's name, or null
//     List                        std::vector of any of these but bool
//     Struct                      a class with its own Describe: a map of its fields
enum class FieldKind {
    Bool,
    Integer,
    Real,
    Text,
    Enum,
    Vec2,
    Vec3,
    Vec4,
    Rotation,
    Color,
    Rect,
    Node,
    Component,
    Asset,
    List,
    Struct
};

// What references are resolved against while fields are read.
struct ReadContext {
    AssetSource& assets;
    std::span<Node* const> nodes;
};

// The index of each node of the template being written.
using NodeIndices = std::unordered_map<const Node*, int>;

// The type of a field's value. There is one instance for each C++ type; the packer checks content against it.
struct FieldType {
    FieldKind kind = FieldKind::Bool;

    // List: the type of its elements.
    const FieldType& (*element)() = nullptr;
    // Struct: its fields.
    const FieldList& (*fields)() = nullptr;
    // Enum: the names, indexed by value.
    std::span<const std::string_view> enumerators{};
    // Component and Asset: the class referred to, and whether an object is of it.
    const std::type_info* target = nullptr;
    bool (*acceptsComponent)(const Component&) = nullptr;
    bool (*acceptsAsset)(const Asset&) = nullptr;

    void (*read)(void* value, const Data& data, const ReadContext& context) = nullptr;
    Data (*write)(const void* value, const NodeIndices& nodes) = nullptr;
    // References into the subtree being cloned lead to their copies; all others stay.
    void (*copy)(void* to, const void* from) = nullptr;
};

struct Field {
    std::string name;
    const FieldType* type;
    std::function<void*(void* object)> locate;
};

// The declared fields of one class. `object` always points to an instance of exactly that class.
class FieldList {
public:
    std::span<const Field> all() const { return m_Fields; }
    const Field* Find(std::string_view name) const;

    // An absent field keeps its value; an unknown or unsound one throws DataError.
    void Read(void* object, const Data& data, const ReadContext& context) const;
    Data Write(const void* object, const NodeIndices& nodes) const;
    void Copy(void* to, const void* from) const;

protected:
    std::vector<Field> m_Fields;
};

template <class T>
const FieldList& FieldsOf();
template <class Value>
const FieldType& FieldTypeOf();

// Through this a class declares, once, what content may set and what a clone copies:
//
//     void Gate::Describe(Fields<Gate>& fields)
//     {
//         fields.Inherit<Barrier>().Add("m_Arm", &Gate::m_Arm).Add("m_SwingSeconds", &Gate::m_SwingSeconds);
//     }
//
// A class without a Describe of its own has the fields of its base class.
template <class T>
class Fields : public FieldList {
public:
    template <class Value, class Owner>
    requires std::derived_from<T, Owner> || std::same_as<T, Owner> Fields& Add(std::string name, Value Owner::*member)
    {
        const auto locate = [member](void* object) -> void* { return &(static_cast<T*>(object)->*member); };
        m_Fields.push_back({std::move(name), &FieldTypeOf<Value>(), locate});
        return *this;
    }

    // Takes over the fields that a base class declares.
    template <class Parent>
    Fields& Inherit()
    {
        for (const Field& field : FieldsOf<Parent>().all()) {
            const auto locate = [&field](void* object) {
                return field.locate(static_cast<Parent*>(static_cast<T*>(object)));
            };
            m_Fields.push_back({field.name, field.type, locate});
        }
        return *this;
    }
};

} // namespace Engine

#include "engine/scene/FieldTypes.h"
