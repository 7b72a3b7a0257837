/*
 * Finds the largest bonus that a single engineer can bring to one building for one effect.
 * MostFromEngineer goes over the engineer rows of the role table, joins each with its step rows
 * and its special-effect rows by group number, and keeps the best sum. ValueIn takes the bonus out
 * of a property list, and Whole turns cells into numbers, so a cell that is no number counts as 0.
 */
#include "pack/tables/Engineers.h"

#include "base/Parse.h"
#include "base/Text.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace Pack {
namespace {

long long Whole(std::string_view text)
{
    return Base::Parse<long long>(Base::Trim(text)).value_or(0);
}

// The most that a list of "effect,value;effect,value" gives the effect, rounded up.
long long ValueIn(std::string_view props, long long effect)
{
    long long most = 0;
    for (const std::string_view pair : Base::Split(props, ';')) {
        const std::vector<std::string_view> parts = Base::Split(pair, ',');
        if (parts.size() == 2 && Whole(parts[0]) == effect)
            most = std::max(most,
                            static_cast<long long>(std::ceil(Base::Parse<double>(Base::Trim(parts[1])).value_or(0))));
    }
    return most;
}

} // namespace

long long MostFromEngineer(const CsvTable& roles, const CsvTable& steps, const CsvTable& effects, long long building,
                           long long managerType, long long effect)
{
    long long most = 0;
    for (const CsvRow& role : roles.rows) {
        if (Whole(roles.Cell(role, "Type")) != 7 || Whole(roles.Cell(role, "ManagerType")) != managerType)
            continue;
        const std::string_view group = roles.Cell(role, "UpgradeGroupId");
        long long own = 0;
        for (const CsvRow& step : steps.rows) {
            if (Whole(steps.Cell(step, "GroupID")) == Whole(group))
                own = std::max(own, ValueIn(steps.Cell(step, "Props"), effect));
        }
        long long special = 0;
        for (const CsvRow& row : effects.rows) {
            if (Whole(effects.Cell(row, "GroupID")) != Whole(roles.Cell(role, "EffectGroupID")))
                continue;
            std::string uids(effects.Cell(row, "BuildingId"));
            std::ranges::replace(uids, ',', ';');
            const std::vector<std::string_view> listed = Base::Split(uids, ';');
            if (std::ranges::any_of(listed, [&](std::string_view uid) { return Whole(uid) == building; }))
                special = std::max(special, ValueIn(effects.Cell(row, "Props"), effect));
        }
        // Both tops are added per engineer before engineers are compared: 3 from steps and 2 from
        // special effects make 5, which beats another engineer's 4 and 0.
        most = std::max(most, own + special);
    }
    return most;
}

} // namespace Pack
