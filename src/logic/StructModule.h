#pragma once

#include "kernel/data/IRecord.h"
#include "kernel/modules/TLogicModule.h"
#include "kernel/values/ObjectID.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Brell {

// A record that a logic script declares.
struct RecordStruct {
    std::string name;
    std::vector<DruneEngine::VarType> types;
};

// Makes records that are asked for by name alone, with the columns that "struct/<logic script>.xml" declares:
//
//     <object><records><record name="truck_goods_rec"><c type="string"/><c type="int32"/></record></records></object>
//
// Each script's file is read once, on the first request; a missing file declares nothing.
class StructModule final : public DruneEngine::TLogicModule<StructModule> {
public:
    // Adds the record to the object with its declared columns; null when its script declares no such record. Does
    // not look for an existing record; FindOrCreateRecord does.
    DruneEngine::RecordPtr CreateRecord(DruneEngine::ObjectID objID, std::string_view recordName);
    // The script's first declaration of that name, or null.
    const RecordStruct* GetRecordStruct(std::string_view script, std::string_view recordName);
    // Nothing when the file is not well-formed, which is logged; empty when it is missing or declares nothing.
    static std::optional<std::vector<RecordStruct>> ReadStructXml(std::string_view relativePath);
    // None for a name it does not know; names are matched exactly.
    static DruneEngine::VarType GetVarType(std::string_view typeName);

    // The record of that name, made from its declaration when the object lacks it.
    DruneEngine::RecordPtr FindOrCreateRecord(DruneEngine::ObjectID objID, std::string_view recordName);

private:
    std::map<std::string, std::vector<RecordStruct>, std::less<>> m_Script2RecordDict;
};

} // namespace Brell
