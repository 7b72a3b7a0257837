/*
 * Implements the parts of Var that deal with shared data, comparison and text. A String has its
 * text either in its own shared std::string or in a StringContainer, where the value holds the
 * slot id; m_VarFlag tells which. container() makes that distinction for the other methods.
 * m_RefData has lost its static type, so the kind and the flag must be checked before each cast
 * back.
 */
#include "kernel/values/Var.h"

#include "base/Format.h"
#include "kernel/values/StringContainer.h"

namespace DruneEngine {

constinit const Var Var::zero{};

Var::Var(std::string value) : m_VarType(VarType::String)
{
    // An empty string leaves m_RefData null and allocates nothing; stringValue() reads that as "".
    if (!value.empty())
        m_RefData = std::make_shared<const std::string>(std::move(value));
}

Var::Var(std::shared_ptr<const StringContainer> container, int stringID)
    : m_VarType(VarType::String), m_VarFlag(VarFlag::StringInContainer),
      m_RefData(std::move(container)), m_ValueData{.ValueInt32 = stringID}
{}

const StringContainer* Var::container() const
{
    return m_VarFlag == VarFlag::StringInContainer ? static_cast<const StringContainer*>(m_RefData.get()) : nullptr;
}

const std::string& Var::stringValue() const&
{
    static const std::string empty;
    if (m_VarType != VarType::String || !m_RefData)
        return empty;
    // The returned reference belongs to the container's slot, so releasing that slot ends it even
    // while this Var lives.
    if (const StringContainer* strings = container())
        return (*strings)[m_ValueData.ValueInt32];
    return *static_cast<const std::string*>(m_RefData.get());
}

BinaryPtr Var::binaryValue() const
{
    return m_VarType == VarType::Binary ? std::static_pointer_cast<const Bytes>(m_RefData) : nullptr;
}

UserDataPtr Var::userDataValue() const
{
    if (m_VarType != VarType::UserData)
        return nullptr;
    // The constructor converts to UserDataPtr before the type is erased, so the stored address is
    // that of the IUserData base and this cast restores it correctly.
    return std::static_pointer_cast<IUserData>(std::const_pointer_cast<void>(m_RefData));
}

bool Var::IsEmptyString() const
{
    if (const StringContainer* strings = container())
        return strings->IsEmpty(m_ValueData.ValueInt32);
    return stringValue().empty();
}

bool Var::StringEquals(const Var& other) const
{
    if (m_VarFlag == VarFlag::StringInContainer && other.m_VarFlag == VarFlag::StringInContainer) {
        // Within one container the bytes are compared without decoding either string.
        return container() && container() == other.container() &&
               container()->StrEquals(m_ValueData.ValueInt32, other.m_ValueData.ValueInt32);
    }
    // Comparing emptiness first can settle a mismatch without decoding. Other kinds count as empty
    // here, so an Int32 of 5 equals "".
    return IsEmptyString() == other.IsEmptyString() && stringValue() == other.stringValue();
}

bool Var::ReadsAs(const Var& other) const
{
    // The kind of `other` decides, so the order matters: None reads as an Int32 of 0, but an Int32
    // of 0 does not read as None.
    switch (other.m_VarType) {
    case VarType::Bool: return boolValue() == other.boolValue();
    case VarType::Int32: return intValue() == other.intValue();
    case VarType::Int64: return longValue() == other.longValue();
    case VarType::Float: return floatValue() == other.floatValue();
    case VarType::Double: return doubleValue() == other.doubleValue();
    case VarType::String: return StringEquals(other);
    case VarType::Object: return objectValue() == other.objectValue();
    case VarType::UserData: return userDataValue() == other.userDataValue();
    case VarType::Binary: return binaryValue() == other.binaryValue();
    default: return isZero();
    }
}

std::string Var::ToString() const
{
    switch (m_VarType) {
    case VarType::Bool: return Base::ToText(boolValue());
    case VarType::Int32: return Base::ToText(intValue());
    case VarType::Int64: return Base::ToText(longValue());
    case VarType::Float: return Base::ToText(floatValue());
    case VarType::Double: return Base::ToText(doubleValue());
    case VarType::Object: return objectValue().ToString();
    // Kinds without a text of their own get "" from stringValue().
    default: return stringValue();
    }
}

} // namespace DruneEngine
