/*
 * Builds a record's column layout either from Var kinds or from wire types, which are then mapped
 * one by one to Var kinds.
 */
#include "kernel/data/CRecData.h"

#include <algorithm>

namespace DruneEngine {

CRecData::CRecData(std::string name, std::vector<VarType> colTypes)
    : RecName(std::move(name)), ColCount(static_cast<int>(colTypes.size())),
      OuterColTypes(colTypes.size(), OuterVarType::None), ColTypes(std::move(colTypes))
{}

CRecData::CRecData(std::string name, std::vector<OuterVarType> outerColTypes)
    : RecName(std::move(name)), ColCount(static_cast<int>(outerColTypes.size())),
      OuterColTypes(std::move(outerColTypes))
{
    InitColTypes();
}

void CRecData::InitColTypes()
{
    // The transform writes through begin() and doesn't grow the vector, so it needs its full
    // length first.
    ColTypes.resize(OuterColTypes.size());
    std::ranges::transform(OuterColTypes, ColTypes.begin(), ToVarType);
}

} // namespace DruneEngine
