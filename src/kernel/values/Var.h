#pragma once

#include "kernel/values/IUserData.h"
#include "kernel/values/ObjectID.h"
#include "kernel/values/VarType.h"

#include <concepts>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace DruneEngine {

class StringContainer;

using Bytes = std::vector<std::uint8_t>;
using BinaryPtr = std::shared_ptr<const Bytes>;

enum class VarFlag : std::uint8_t { None = 0, StringInContainer = 1 };

// A value tagged with its kind. Copying never allocates: copies share the string, bytes or user data.
//
// The static type of the argument picks the kind, and reads never convert: intValue() of an Int64 is 0.
// To write a value, assign it: `var = 5`.
class Var {
public:
    static const Var zero;

    constexpr Var() = default;
    Var(bool value) : m_VarType(VarType::Bool), m_ValueData{.ValueBool = value} {}
    Var(std::int32_t value) : m_VarType(VarType::Int32), m_ValueData{.ValueInt32 = value} {}
    Var(std::int64_t value) : m_VarType(VarType::Int64), m_ValueData{.ValueInt64 = value} {}
    Var(float value) : m_VarType(VarType::Float), m_ValueData{.ValueFloat = value} {}
    Var(double value) : m_VarType(VarType::Double), m_ValueData{.ValueDouble = value} {}
    Var(ObjectID value) : m_VarType(VarType::Object), m_ValueData{.ValueInt64 = value.value()} {}
    Var(std::string value);
    Var(std::string_view value) : Var(std::string(value)) {}
    Var(const char* value) : Var(std::string(value ? value : "")) {}
    Var(BinaryPtr value) : m_VarType(VarType::Binary), m_RefData(std::move(value)) {}
    Var(std::shared_ptr<Bytes> value) : Var(BinaryPtr(std::move(value))) {}
    template <std::derived_from<IUserData> T>
    Var(std::shared_ptr<T> value) : m_VarType(VarType::UserData), m_RefData(UserDataPtr(std::move(value)))
    {}
    // A string kept in a container, which the value keeps alive.
    Var(std::shared_ptr<const StringContainer> container, int stringID);

    // Sizes, enumerations and pointers have no kind of their own: cast to the one the reader expects.
    template <class T>
    requires std::is_scalar_v<T> Var(T)
    = delete;

    VarType type() const { return m_VarType; }
    VarFlag flag() const { return m_VarFlag; }
    bool isZero() const { return m_VarType == VarType::None; }

    // Each gives its neutral value (false, 0, "", zero, null) for a value of any other kind.
    bool boolValue() const { return m_VarType == VarType::Bool && m_ValueData.ValueBool; }
    std::int32_t intValue() const { return m_VarType == VarType::Int32 ? m_ValueData.ValueInt32 : 0; }
    std::int64_t longValue() const { return m_VarType == VarType::Int64 ? m_ValueData.ValueInt64 : 0; }
    float floatValue() const { return m_VarType == VarType::Float ? m_ValueData.ValueFloat : 0; }
    double doubleValue() const { return m_VarType == VarType::Double ? m_ValueData.ValueDouble : 0; }
    ObjectID objectValue() const { return ObjectID(m_VarType == VarType::Object ? m_ValueData.ValueInt64 : 0); }
    const std::string& stringValue() const&;
    std::string stringValue() && { return stringValue(); }
    BinaryPtr binaryValue() const;
    UserDataPtr userDataValue() const;

    // True for everything but a String with at least one character.
    bool IsEmptyString() const;
    // Compares as texts, except that strings of two different containers are never equal.
    bool StringEquals(const Var& other) const;
    // Whether this value, read as the kind of `other`, is `other`: so None reads as 0, and NaN as nothing at all.
    // Bytes and user data compare by address.
    bool ReadsAs(const Var& other) const;

    // Empty for None, user data and bytes.
    std::string ToString() const;

private:
    union DefaultValueType {
        std::int64_t ValueInt64 = 0;
        bool ValueBool;
        std::int32_t ValueInt32;
        float ValueFloat;
        double ValueDouble;
    };

    const StringContainer* container() const;

    VarType m_VarType = VarType::None;
    VarFlag m_VarFlag = VarFlag::None;
    std::shared_ptr<const void> m_RefData;
    DefaultValueType m_ValueData;
};

} // namespace DruneEngine
