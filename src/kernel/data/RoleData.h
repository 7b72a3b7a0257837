#pragma once

#include "kernel/values/VarList.h"

#include <cstdint>
#include <string>

namespace DruneEngine {

// One role of the account, as the server's login answer lists it.
struct RoleData {
    RoleData() = default;
    // Takes the fields in order; a missing value, or one of another kind, leaves its field neutral.
    explicit RoleData(const IVarList& values)
        : roleIndex(values.GetInt32(0)), roleFlag(values.GetInt32(1)), uuid(values.GetInt64(2)),
          name(values.GetString(3)), param(values.GetString(4)), isDeleted(values.GetInt32(5) > 0),
          deleteTime(values.GetDouble(6)), createTime(values.GetDouble(7)), saveTime(values.GetDouble(8)),
          sceneId(values.GetInt32(9))
    {}

    int roleIndex = 0;
    int roleFlag = 0;
    std::int64_t uuid = 0;
    std::string name;
    std::string param;
    bool isDeleted = false;
    double deleteTime = 0;
    double createTime = 0;
    double saveTime = 0;
    int sceneId = 0;
};

} // namespace DruneEngine
