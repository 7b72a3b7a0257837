#pragma once

#include <chrono>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace Brell {

// A local date and time, to the second.
using LocalDateTime = std::chrono::local_seconds;

// The value of an analytics parameter, label or user property. Empty is "no value", which differs from an empty text
// or false. A text literal stays a text.
class EventValue {
public:
    using Variant =
        std::variant<std::monostate, std::string, std::int32_t, std::int64_t, float, double, bool, LocalDateTime>;

    EventValue() = default;
    EventValue(std::string text) : m_Value(std::move(text)) {}
    EventValue(std::string_view text) : m_Value(std::string(text)) {}
    EventValue(const char* text) : m_Value(std::string(text)) {}
    EventValue(std::int32_t value) : m_Value(value) {}
    EventValue(std::int64_t value) : m_Value(value) {}
    EventValue(float value) : m_Value(value) {}
    EventValue(double value) : m_Value(value) {}
    EventValue(bool value) : m_Value(value) {}
    EventValue(LocalDateTime value) : m_Value(value) {}

    bool isEmpty() const { return std::holds_alternative<std::monostate>(m_Value); }
    const Variant& value() const { return m_Value; }

    template <class T>
    const T* get() const
    {
        return std::get_if<T>(&m_Value);
    }

    // Numbers in their shortest round-trip form, bools as "True" and "False", dates as "yyyy-MM-dd HH:mm:ss".
    std::string ToText() const;

    bool operator==(const EventValue&) const = default;

private:
    Variant m_Value;
};

// The parameters of one event, in the order they were added.
class EventParams {
public:
    using Entry = std::pair<std::string, EventValue>;

    // Throws std::invalid_argument for a key that is already there; the first value stays.
    EventParams& Add(std::string_view key, EventValue value);
    // Adds when the key is absent.
    void AddIfAbsent(std::string_view key, EventValue value);
    const EventValue* Find(std::string_view key) const;
    bool Contains(std::string_view key) const { return Find(key) != nullptr; }
    void Clear() { m_Entries.clear(); }

    const std::vector<Entry>& entries() const { return m_Entries; }
    std::size_t size() const { return m_Entries.size(); }
    bool operator==(const EventParams&) const = default;

private:
    std::vector<Entry> m_Entries;
};

} // namespace Brell
