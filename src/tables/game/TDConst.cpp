/*
 * Gives typed access to the constants through an array indexed by ConstType, which spares a lookup
 * by name. CompleteRowAdd stores a pointer for each row whose name matches an enumerator, and the
 * queries read it.
 */
#include "tables/game/TDConst.h"

#include "foundation/Names.h"

namespace Brell {

void TDConst::Reset()
{
    // The same text is parsed in every form, as the row does not say which one will be asked for.
    m_IntVal = Helper::ToInt(value());
    m_FloatVal = Helper::ToFloat(value());
    m_Vector3 = Helper::ToVector3(value(), ',');
}

const TDConst* TDConstTable::GetData(ConstType type)
{
    const auto slot = static_cast<std::size_t>(type);
    // A negative value turns into a huge index, so this one comparison covers both ends.
    return slot < self().m_DataArray.size() ? self().m_DataArray[slot] : nullptr;
}

// The default stands in only for an absent row; a row with unreadable text still gives its parsed
// zero.
int TDConstTable::QueryInt(ConstType type, int defaultValue)
{
    const TDConst* row = GetData(type);
    return row ? row->intVal() : defaultValue;
}

float TDConstTable::QueryFloat(ConstType type, float defaultValue)
{
    const TDConst* row = GetData(type);
    return row ? row->floatVal() : defaultValue;
}

std::string TDConstTable::QueryString(ConstType type, std::string_view defaultValue)
{
    const TDConst* row = GetData(type);
    return row ? row->stringVal() : std::string(defaultValue);
}

glm::vec2 TDConstTable::QueryVector2(ConstType type, glm::vec2 defaultValue)
{
    const TDConst* row = GetData(type);
    return row ? row->vector2Val() : defaultValue;
}

glm::vec3 TDConstTable::QueryVector3(ConstType type, glm::vec3 defaultValue)
{
    const TDConst* row = GetData(type);
    return row ? row->vector3Val() : defaultValue;
}

void TDConstTable::CompleteRowAdd(const TableRecord& tdData)
{
    const auto& row = static_cast<const TDConst&>(tdData);
    // Rows with an unknown name are skipped. Max is the array's size, so storing at it would write
    // past the end.
    if (const auto type = EnumFromName<ConstType>(row.iD()); type && *type != ConstType::Max)
        m_DataArray[static_cast<std::size_t>(*type)] = &row;
}

} // namespace Brell
