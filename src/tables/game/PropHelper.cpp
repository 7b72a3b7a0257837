/*
 * Formats effect values for display and merges the effects of two levels into one list.
 */
#include "tables/game/PropHelper.h"

#include "base/Format.h"
#include "base/Numbers.h"
#include "foundation/text/LongToShortHelper.h"
#include "foundation/values/ParamReader.h"
#include "tables/game/TDProp.h"

#include <algorithm>

namespace Brell {

std::string PropHelper::GetShowValue(int propID, float value)
{
    const TDProp* prop = propID > 0 ? TDPropTable::GetData(propID) : nullptr;
    if (!prop)
        return {};
    switch (static_cast<PropShowType>(prop->showType())) {
    case PropShowType::Float: return Base::ToText(value, "0.##");
    // The value is in hundredths of a percent: 250 gives "+2.5%".
    case PropShowType::Percent: return Base::Format("+{0:0.##}%", value * 0.01f);
    default: return LongToShortHelper::Long2ShortStr(Base::SaturateCast<std::int64_t>(value));
    }
}

// "1,10;2,5" and "1,12;3,4" give effect 1 with 10 and 12, effect 2 with 5 and 0, and effect 3 with
// 0 and 4. An unpaired last value is ignored.
void PropHelper::GetPropAddInfo(std::string_view cusPropDes, std::string_view nextPropDes,
                                std::vector<PropData>& result)
{
    result.clear();
    ParamReader reader(cusPropDes);
    // The pair count is taken before reading starts. Braced initializers run in order, so the id
    // is read before its value.
    for (int pairs = reader.Count() / 2; pairs > 0; --pairs)
        result.push_back({.propId = reader.ReadInt(), .curValue = reader.ReadFloat()});

    reader.SetStr(nextPropDes);
    for (int pairs = reader.Count() / 2; pairs > 0; --pairs) {
        const PropData next{.propId = reader.ReadInt(), .nextPropValue = reader.ReadFloat()};
        if (const auto row = std::ranges::find(result, next.propId, &PropData::propId); row != result.end())
            row->nextPropValue = next.nextPropValue;
        else
            result.push_back(next);
    }
}

} // namespace Brell
