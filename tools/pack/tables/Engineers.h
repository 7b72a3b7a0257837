#pragma once

#include "pack/tables/Csv.h"

namespace Pack {

// The most that one engineer of `managerType` can add to an effect of a building: the top of its steps, and of its
// special effects on that building. The tables are the source tables "role", "role_upgrade" and
// "role_special_effect".
long long MostFromEngineer(const CsvTable& roles, const CsvTable& steps, const CsvTable& effects, long long building,
                           long long managerType, long long effect);

} // namespace Pack
