/*
 * Finds the effect row that a group has reached at a given level and describes it. While rows are
 * read, one index collects the levels of each group and another maps group and level to the row,
 * and a lookup goes through both in that order. A record parses its building list in Reset but
 * works out its shown values only when first described.
 */
#include "tables/game/TDRoleSpecialEffect.h"

#include "foundation/values/ParamReader.h"
#include "tables/game/PropHelper.h"
#include "tables/game/TDLanguage.h"

namespace Brell {

std::string TDRoleSpecialEffect::GetPropDes() const
{
    // The values stay as first made until Reset, while the text around them is looked up on each
    // call.
    if (!m_PropValueList) {
        std::vector<PropData> effects;
        PropHelper::GetPropAddInfo(props(), "", effects);
        m_PropValueList.emplace();
        for (const PropData& effect : effects)
            m_PropValueList->push_back(PropHelper::GetShowValue(effect.propId, effect.curValue));
    }
    const std::vector<Base::FormatArg> values(m_PropValueList->begin(), m_PropValueList->end());
    return HelperExtend::ToLanguageF(des(), std::span(values));
}

bool TDRoleSpecialEffect::IsActiveEffect(int buildingConfig) const
{
    return std::ranges::find(m_ActiveBuildingList, buildingConfig) != m_ActiveBuildingList.end();
}

void TDRoleSpecialEffect::Reset()
{
    m_PropValueList.reset();
    ParamReader reader(buildingId());
    m_ActiveBuildingList.resize(static_cast<std::size_t>(reader.Count()));
    std::ranges::generate(m_ActiveBuildingList, [&] { return reader.ReadInt(); });
}

const TDRoleSpecialEffect* TDRoleSpecialEffectTable::GetData(int groupId, int level)
{
    std::vector<int>* levels = self().m_LevelsOfGroup.Find(groupId);
    if (!levels)
        return nullptr;
    // This sorts the index's own list, not a copy, because the binary search below needs ascending
    // levels.
    std::ranges::sort(*levels);
    const auto above = std::ranges::upper_bound(*levels, level);
    // With levels 1, 5 and 10 listed, level 7 reaches 5 and level 12 reaches 10. Level 0 lies
    // below the first, so 0 is looked up, which has no row in that list.
    const int reached = above == levels->begin() ? 0 : *std::prev(above);
    return self().m_RowOfLevel.Find<Table>(GetGroupIDAndLevelKey(groupId, reached));
}

void TDRoleSpecialEffectTable::ClearExtend()
{
    m_RowOfLevel.Clear();
    m_LevelsOfGroup.Clear();
}

void TDRoleSpecialEffectTable::CompleteRowHead(int key, IDataStreamReader& row)
{
    const int group = row.ReadCurRowInt("GroupID");
    const int level = row.ReadCurRowInt("Level");
    m_RowOfLevel.Add(GetGroupIDAndLevelKey(group, level), key);
    m_LevelsOfGroup.Add(group, level);
}

} // namespace Brell
