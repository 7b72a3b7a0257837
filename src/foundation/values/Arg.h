#pragma once

#include "foundation/Names.h"

#include <any>
#include <concepts>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Brell {

class Arg;

// Arguments that are kept, and arguments that are only looked at.
using Args = std::vector<Arg>;
using ArgSpan = std::span<const Arg>;

// A whole list never turns into one argument by accident.
template <typename T>
concept ArgList = std::same_as<T, Args> || std::same_as<T, ArgSpan> || std::same_as<T, std::initializer_list<Arg>>;

// One loosely typed argument, such as those a panel is opened with. It owns a copy of any value and remembers its
// exact type: a bool is not a number, nor a double a float. Read it with the queries of ArgQueries.h.
//
//     const Args args{buildingId, 3, "ItemCash", PropType::Attack};
class Arg {
public:
    // Holds nothing.
    Arg() = default;
    Arg(std::nullptr_t) {}

    // Every kind of text is kept as a std::string.
    Arg(const char* text) : m_Value(text ? std::any(std::string(text)) : std::any()) {}
    Arg(std::string_view text) : m_Value(std::string(text)) {}

    template <Enumeration E>
    Arg(E value) : m_Value(value), m_EnumNumber(static_cast<std::int32_t>(value))
    {}

    // A shared object, which can be asked for as any of its public base classes.
    template <typename T>
    Arg(std::shared_ptr<T> object)
    {
        if (object)
            m_Value = SharedObject{std::const_pointer_cast<std::remove_const_t<T>>(object), &ThrowPointer<T>};
    }

    // Numbers, strings, object ids, handles, plain structs.
    template <typename T>
    requires(!std::same_as<T, Arg> && !std::is_enum_v<T> && !std::same_as<T, char*> && !ArgList<T>) Arg(T value)
        : m_Value(std::move(value))
    {}

    bool isNone() const { return !m_Value.has_value(); }

    // The value when it has exactly that type, else null.
    template <typename T>
    const T* As() const
    {
        return std::any_cast<T>(&m_Value);
    }

    // The low 32 bits of a value of any enumeration.
    std::optional<std::int32_t> enumNumber() const { return m_EnumNumber; }

    // The shared object when it is a T, else null.
    template <typename T>
    std::shared_ptr<T> AsShared() const
    {
        const SharedObject* const shared = As<SharedObject>();
        if (!shared)
            return nullptr;
        // A handler is the one place where the language converts an erased pointer to a pointer to its base.
        try {
            shared->throwPointer(shared->object.get());
        } catch (T* object) {
            return {shared->object, object};
        } catch (const void*) {
        }
        return nullptr;
    }

private:
    struct SharedObject {
        std::shared_ptr<void> object;
        void (*throwPointer)(void*);
    };

    template <typename T>
    static void ThrowPointer(void* object)
    {
        throw static_cast<T*>(object);
    }

    std::any m_Value;
    std::optional<std::int32_t> m_EnumNumber;
};

} // namespace Brell
