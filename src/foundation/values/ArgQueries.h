#pragma once

#include "foundation/UIID.h"
#include "foundation/values/Arg.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace DruneEngine {
class IVarList;
}

// Typed reads of argument lists. Each gives `defaultValue` for an index outside the list and for a value of a kind it
// does not accept; an accepted text that does not parse gives 0, not the default.
namespace Brell::Helper {

// Signed integers (cut to 32 bits), bytes, characters, enumerations and texts.
std::int32_t ObjectToInt(const Arg& obj, std::int32_t defaultValue = 0);
// Signed integers, bytes, characters, unsigned 32-bit integers and texts; not enumerations.
std::int64_t ObjectToLong(const Arg& obj, std::int64_t defaultValue = 0);
// Floats other than NaN, integers, characters and texts; not doubles.
float ObjectToFloat(const Arg& obj, float defaultValue = 0);

// The argument at that index, or one that holds nothing.
const Arg& ArgAt(ArgSpan args, int index);

std::int32_t QueryIntArgs(ArgSpan args, int index, std::int32_t defaultValue = 0);
std::int64_t QueryInt64Args(ArgSpan args, int index, std::int64_t defaultValue = 0);
float QueryFloatArgs(ArgSpan args, int index, float defaultValue = 0);
// Only a bool, a 32-bit integer or a text can turn a default of true into false.
bool QueryBoolArgs(ArgSpan args, int index, bool defaultValue = false);
std::string QueryStringArgs(ArgSpan args, int index, std::string_view defaultValue = {});
// A panel id: the low 32 bits of an enumeration or a 32- or 64-bit integer, or the id of a panel's name (see
// PanelName2UIID). Within the list, any other kind gives NONE rather than the default.
UIID QueryUIIDArgs(ArgSpan args, int index, UIID defaultValue = UIID::NONE);

// A value of exactly that type, such as an ObjectID or a handle.
template <typename T>
T QueryStructArgs(ArgSpan args, int index, T defaultValue = {})
{
    const T* const value = ArgAt(args, index).As<T>();
    return value ? *value : defaultValue;
}

// A shared object of that class or one derived from it.
template <typename T>
std::shared_ptr<T> QueryClassArgs(ArgSpan args, int index, std::shared_ptr<T> defaultValue = nullptr)
{
    std::shared_ptr<T> object = ArgAt(args, index).AsShared<T>();
    return object ? object : defaultValue;
}

namespace Detail {
std::optional<std::int32_t> EnumNumberOf(const Arg& arg);
std::string_view EnumNameOf(const Arg& arg);
} // namespace Detail

// A value of the enumeration, a 32-bit integer, or a text with a member's name or a number.
template <Enumeration E>
E QueryEnumArgs(ArgSpan args, int index, E defaultValue = {})
{
    const Arg& arg = ArgAt(args, index);
    if (const E* const value = arg.As<E>())
        return *value;
    if (const std::optional<std::int32_t> number = Detail::EnumNumberOf(arg)) {
        const auto value = static_cast<E>(*number);
        return static_cast<std::int64_t>(value) == *number ? value : defaultValue;
    }
    return EnumFromName<E>(Detail::EnumNameOf(arg)).value_or(defaultValue);
}

// The same for lists of texts.
std::int32_t QueryIntArgs(std::span<const std::string> args, int index, std::int32_t defaultValue = 0);
float QueryFloatArgs(std::span<const std::string> args, int index, float defaultValue = 0);
bool QueryBoolArgs(std::span<const std::string> args, int index, bool defaultValue = false);
std::string QueryStringArgs(std::span<const std::string> args, int index, std::string_view defaultValue = {});

// The elements from `start` on; none when it lies outside the list.
Args NewArgList(ArgSpan args, int start);
std::vector<std::string> NewStringList(std::span<const std::string> args, int start);

// Writes the text of each value into `dest` from `startIndex` on, as far as there is room. A value without a text
// form is "None".
void AddVarlist2StringArray(std::span<std::string> dest, int startIndex, const DruneEngine::IVarList& args);

} // namespace Brell::Helper
