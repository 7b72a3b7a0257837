/*
 * Turns analytics values into text and keeps an event's parameters in a list with unique keys.
 * ToText handles dates itself and leaves the other kinds to a visitor, while both ways of adding a
 * parameter rely on Find to detect a key already present.
 */
#include "ads/analytics/EventValue.h"

#include <algorithm>
#include <fmt/format.h>

namespace Brell {

namespace {

// The visitor must accept each kind the variant can hold. The plain overloads win over the
// template, so true becomes "True" and not fmt's "true".
struct TextOf {
    std::string operator()(std::monostate) const { return {}; }
    std::string operator()(const std::string& text) const { return text; }
    std::string operator()(bool value) const { return value ? "True" : "False"; }
    std::string operator()(LocalDateTime) const { return {}; } // written by ToText
    template <class Number>
    std::string operator()(Number value) const
    {
        // fmt writes the shortest text that reads back to the same number, without the locale.
        return fmt::format("{}", value);
    }
};

} // namespace

std::string EventValue::ToText() const
{
    if (const auto* time = get<LocalDateTime>()) {
        // Rounds towards the past, so the clock part is never negative: one second before 1970
        // gives 1969-12-31 23:59:59.
        const auto days = std::chrono::floor<std::chrono::days>(*time);
        const std::chrono::year_month_day date{days};
        const std::chrono::hh_mm_ss clock{*time - days};
        return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", int(date.year()), unsigned(date.month()),
                           unsigned(date.day()), clock.hours().count(), clock.minutes().count(),
                           clock.seconds().count());
    }
    return std::visit(TextOf{}, m_Value);
}

EventParams& EventParams::Add(std::string_view key, EventValue value)
{
    if (Contains(key))
        throw std::invalid_argument(fmt::format("An item with the same key has already been added. Key: {}", key));
    m_Entries.emplace_back(std::string(key), std::move(value));
    return *this;
}

void EventParams::AddIfAbsent(std::string_view key, EventValue value)
{
    if (!Contains(key))
        m_Entries.emplace_back(std::string(key), std::move(value));
}

const EventValue* EventParams::Find(std::string_view key) const
{
    // A linear search. The returned pointer goes stale once an entry is added or the list is
    // cleared.
    const auto found = std::ranges::find(m_Entries, key, &Entry::first);
    return found == m_Entries.end() ? nullptr : &found->second;
}

} // namespace Brell
