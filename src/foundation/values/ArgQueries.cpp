/*
 * Reads loosely typed arguments as numbers, truth values, text or panel ids, with a default to
 * fall back on. The queries by index fetch the argument through ArgAt or a range check of their
 * own, and the numeric ones leave the conversion to the ObjectTo functions. As an Arg matches only
 * its exact type, these try a list of accepted types in turn. A second set of overloads reads
 * lists of plain strings, and the last function writes engine values out as strings.
 */
#include "foundation/values/ArgQueries.h"

#include "base/Parse.h"
#include "base/Text.h"
#include "foundation/values/Lists.h"
#include "foundation/values/Parsing.h"
#include "kernel/values/VarList.h"

#include <cmath>

namespace Brell::Helper {
namespace {

template <typename Result, typename... Accepted>
std::optional<Result> CastFrom(const Arg& arg)
{
    // An Arg holds one exact type, so at most one of the accepted types matches and sets the
    // result; with no match it stays empty.
    std::optional<Result> result;
    ((arg.As<Accepted>() ? void(result = static_cast<Result>(*arg.As<Accepted>())) : void()), ...);
    return result;
}

// Every numeric query takes the signed integers, bytes and characters; `Further` adds to them.
template <typename Result, typename... Further>
std::optional<Result> NumberOf(const Arg& arg)
{
    // Text that does not parse counts as 0, not as missing: "abc" with a default of 5 gives 0.
    if (const std::string* const text = arg.As<std::string>())
        return Base::Parse<Result>(*text).value_or(0);
    // Floats and bools are not in this list, so ObjectToInt answers 2.5f with its default.
    return CastFrom<Result, int, long, long long, short, signed char, unsigned char, char, char16_t, Further...>(arg);
}

template <typename T>
bool HasIndex(std::span<const T> list, int index)
{
    return !IsOutOfRange(index, std::ssize(list));
}

template <typename T>
std::vector<T> Tail(std::span<const T> list, int start)
{
    return HasIndex(list, start) ? std::vector<T>(list.begin() + start, list.end()) : std::vector<T>();
}

std::string TextOf(const DruneEngine::Var& value)
{
    using enum DruneEngine::VarType;
    switch (value.type()) {
    case Bool: return value.boolValue() ? "True" : "False";
    case None:
    case UserData:
    case Binary: return "None";
    default: return value.ToString();
    }
}

} // namespace

std::int32_t ObjectToInt(const Arg& obj, std::int32_t defaultValue)
{
    // The enumeration number comes first, because an enumeration value is stored under its own
    // type, which NumberOf does not match.
    return obj.enumNumber().value_or(NumberOf<std::int32_t>(obj).value_or(defaultValue));
}

std::int64_t ObjectToLong(const Arg& obj, std::int64_t defaultValue)
{
    return NumberOf<std::int64_t, unsigned>(obj).value_or(defaultValue);
}

float ObjectToFloat(const Arg& obj, float defaultValue)
{
    // NaN counts as no value. A double is not accepted either and gives the default.
    if (const float* const value = obj.As<float>())
        return std::isnan(*value) ? defaultValue : *value;
    return NumberOf<float, unsigned, unsigned long, unsigned long long>(obj).value_or(defaultValue);
}

const Arg& ArgAt(ArgSpan args, int index)
{
    // Static, so that the returned reference stays valid; holding nothing, it leads the numeric
    // queries to their defaults.
    static const Arg none;
    return HasIndex(args, index) ? args[index] : none;
}

std::int32_t QueryIntArgs(ArgSpan args, int index, std::int32_t defaultValue)
{
    return ObjectToInt(ArgAt(args, index), defaultValue);
}

std::int64_t QueryInt64Args(ArgSpan args, int index, std::int64_t defaultValue)
{
    return ObjectToLong(ArgAt(args, index), defaultValue);
}

float QueryFloatArgs(ArgSpan args, int index, float defaultValue)
{
    return ObjectToFloat(ArgAt(args, index), defaultValue);
}

bool QueryBoolArgs(ArgSpan args, int index, bool defaultValue)
{
    const Arg& arg = ArgAt(args, index);
    if (const std::string* const text = arg.As<std::string>())
        return ToBool(*text);
    // A bool or an int decides by itself, so an int 0 is false even with a default of true. For
    // anything else a nonzero number is true and the rest gives the default: 0.5f is true, 0.0f
    // follows the default.
    return CastFrom<bool, bool, std::int32_t>(arg).value_or(ObjectToFloat(arg) != 0 || defaultValue);
}

std::string QueryStringArgs(ArgSpan args, int index, std::string_view defaultValue)
{
    return QueryStructArgs(args, index, std::string(defaultValue));
}

UIID QueryUIIDArgs(ArgSpan args, int index, UIID defaultValue)
{
    // The default covers a missing argument only; one that is there but has no usable type gives
    // NONE.
    if (!HasIndex(args, index))
        return defaultValue;
    const Arg& arg = args[index];
    if (const std::string* const text = arg.As<std::string>())
        return PanelName2UIID(*text);
    std::optional<std::int64_t> number = CastFrom<std::int64_t, std::int32_t, long, long long>(arg);
    // CastFrom finds nothing in an enumeration value, so its number is taken from here.
    if (const std::optional<std::int32_t> member = arg.enumNumber())
        number = *member;
    // The low 32 bits, wrapped through unsigned.
    return number ? static_cast<UIID>(static_cast<std::int32_t>(static_cast<std::uint32_t>(*number))) : UIID::NONE;
}

std::optional<std::int32_t> Detail::EnumNumberOf(const Arg& arg)
{
    const std::string* const text = arg.As<std::string>();
    // Text that is not a number gives no result, and so does an enumeration value, which is not
    // stored as an int.
    return text ? Base::Parse<std::int32_t>(*text) : CastFrom<std::int32_t, std::int32_t>(arg);
}

std::string_view Detail::EnumNameOf(const Arg& arg)
{
    // The result is a view, so the argument has to outlive it.
    const std::string* const text = arg.As<std::string>();
    return text ? Base::Trim(*text) : std::string_view();
}

std::int32_t QueryIntArgs(std::span<const std::string> args, int index, std::int32_t defaultValue)
{
    // The default stands in for a missing entry only; text that is there goes to ToInt whatever it
    // says.
    return HasIndex(args, index) ? ToInt(args[index]) : defaultValue;
}

float QueryFloatArgs(std::span<const std::string> args, int index, float defaultValue)
{
    return HasIndex(args, index) ? ToFloat(args[index]) : defaultValue;
}

bool QueryBoolArgs(std::span<const std::string> args, int index, bool defaultValue)
{
    return HasIndex(args, index) ? ToBool(args[index]) : defaultValue;
}

std::string QueryStringArgs(std::span<const std::string> args, int index, std::string_view defaultValue)
{
    return Get(args, index, std::string(defaultValue));
}

Args NewArgList(ArgSpan args, int start)
{
    return Tail(args, start);
}

std::vector<std::string> NewStringList(std::span<const std::string> args, int start)
{
    return Tail(args, start);
}

void AddVarlist2StringArray(std::span<std::string> dest, int startIndex, const DruneEngine::IVarList& args)
{
    for (const DruneEngine::Var& value : args.values()) {
        // Values that no longer fit are dropped silently: with 3 slots, a start of 1 and 4 values,
        // slots 1 and 2 are written and two values are left out.
        if (IsOutOfRange(startIndex, std::ssize(dest)))
            return;
        dest[startIndex++] = TextOf(value);
    }
}

} // namespace Brell::Helper
