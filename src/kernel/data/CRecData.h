#pragma once

#include "kernel/data/OuterVarType.h"

#include <string>
#include <vector>

namespace DruneEngine {

// The structure of a record: its name and its columns.
struct CRecData {
    // A record of the game's own. Its wire types stay None.
    CRecData(std::string name, std::vector<VarType> colTypes);
    // A record announced by the server.
    CRecData(std::string name, std::vector<OuterVarType> outerColTypes);

    // Derives the column kinds from the wire types.
    void InitColTypes();

    std::string RecName;
    int ColCount;
    std::vector<OuterVarType> OuterColTypes;
    std::vector<VarType> ColTypes;
};

} // namespace DruneEngine
