/*
 * Converts ids to and from their text form, reading leniently so that malformed text gives zero
 * instead of an error.
 */
#include "kernel/values/ObjectID.h"

#include "base/Parse.h"

#include <fmt/format.h>

namespace DruneEngine {

ObjectID::ObjectID(std::string_view text)
{
    constexpr std::string_view marks = "[]-";
    const std::size_t first = text.find_first_of(marks);
    if (first == std::string_view::npos)
        return;
    // In "[12-34]" the marks at 0 and 3 give 12 and 34. "12-34" has a single mark and stays zero.
    const std::size_t second = text.find_first_of(marks, first + 1);
    if (second == std::string_view::npos)
        return;

    const auto numberAfter = [&](std::size_t mark) {
        const std::string_view rest = text.substr(mark + 1);
        return Base::Parse<std::uint32_t>(rest.substr(0, rest.find_first_of(marks))).value_or(0);
    };
    *this = ObjectID(numberAfter(first), numberAfter(second));
}

std::string ObjectID::ToString() const
{
    return fmt::format("[{}-{}]", ident(), serial());
}

} // namespace DruneEngine
