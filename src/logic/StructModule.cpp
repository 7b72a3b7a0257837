/*
 * Turns a record name into a kernel record by looking up its column types in an XML file chosen by
 * the object's script. FindOrCreateRecord asks the kernel first and falls back to CreateRecord,
 * which gets the declaration through GetRecordStruct. That method fills a cache per script from
 * ReadStructXml, so the parsing cost falls on the first request for a script.
 */
#include "logic/StructModule.h"

#include "base/Format.h"
#include "foundation/Bytes.h"
#include "foundation/files/FileMgr.h"
#include "foundation/files/PackageFaults.h"
#include "kernel/IKernel.h"

#include <pugixml.hpp>

#include <algorithm>
#include <array>

namespace Brell {

using namespace DruneEngine;

namespace {

constexpr std::array<std::pair<std::string_view, VarType>, 8> TypeNames{{
    {"bool", VarType::Bool},
    {"int32", VarType::Int32},
    {"int64", VarType::Int64},
    {"float", VarType::Float},
    {"double", VarType::Double},
    {"string", VarType::String},
    {"object", VarType::Object},
    {"binary", VarType::Binary},
}};

} // namespace

VarType StructModule::GetVarType(std::string_view typeName)
{
    const auto found = std::ranges::find(TypeNames, typeName, &std::pair<std::string_view, VarType>::first);
    return found == TypeNames.end() ? VarType::None : found->second;
}

// The two failures differ on purpose for the cache in GetRecordStruct: an empty list is stored and
// the missing file is not looked for again, while nullopt is not stored.
std::optional<std::vector<RecordStruct>> StructModule::ReadStructXml(std::string_view relativePath)
{
    std::vector<RecordStruct> records;
    const std::optional<Bytes> bytes = FileMgr::S().ReadSync(relativePath);
    if (!bytes) {
        PackageFaults::Report(Base::Format("the record structures of {0} are missing", relativePath));
        return records;
    }
    pugi::xml_document document;
    const pugi::xml_parse_result parsed = document.load_buffer(bytes->data(), bytes->size());
    if (!parsed) {
        PackageFaults::Report(
            Base::Format("the record structures of {0} are lost: it is not well-formed: {1} at byte {2}", relativePath,
                         parsed.description(), static_cast<std::int64_t>(parsed.offset)));
        return std::nullopt;
    }
    for (const pugi::xml_node recordsNode : document.children("object")) {
        for (const pugi::xml_node group : recordsNode.children("records")) {
            for (const pugi::xml_node record : group.children("record")) {
                const std::string name = record.attribute("name").value();
                // An absent name attribute also reads as an empty string, so unnamed records are
                // dropped here.
                if (name.empty())
                    continue;
                RecordStruct declared{name, {}};
                for (const pugi::xml_node column : record.children()) {
                    const pugi::xml_attribute type = column.attribute("type");
                    if (!type)
                        continue;
                    // Columns are read by their type attribute, whatever the element is called.
                    // One without a known type takes up no index: "string", an unknown name,
                    // "int32" gives two types, with Int32 at index 1.
                    if (const VarType varType = GetVarType(type.value()); varType != VarType::None)
                        declared.types.push_back(varType);
                }
                records.push_back(std::move(declared));
            }
        }
    }
    return records;
}

const RecordStruct* StructModule::GetRecordStruct(std::string_view script, std::string_view recordName)
{
    auto cached = m_Script2RecordDict.find(script);
    if (cached == m_Script2RecordDict.end()) {
        std::optional<std::vector<RecordStruct>> read = ReadStructXml("struct/" + std::string(script) + ".xml");
        // A damaged file is read again next time.
        if (!read)
            return nullptr;
        cached = m_Script2RecordDict.emplace(std::string(script), std::move(*read)).first;
    }
    const auto found = std::ranges::find(cached->second, recordName, &RecordStruct::name);
    if (found == cached->second.end()) {
        PackageFaults::Report(
            Base::Format("the record structures of struct/{0}.xml declare no {1}", script, recordName));
        return nullptr;
    }
    // Points into the cached list. Entries are neither changed nor removed once stored, and a map
    // does not move its values on insertion, so the pointer holds as long as the module lives.
    return &*found;
}

RecordPtr StructModule::CreateRecord(ObjectID objID, std::string_view recordName)
{
    // The object's script selects the file: a script "truck" leads to "struct/truck.xml".
    const RecordStruct* declared = GetRecordStruct(m_Kernel->GetScript(objID), recordName);
    return declared ? m_Kernel->AddRecord(objID, recordName, declared->types) : nullptr;
}

RecordPtr StructModule::FindOrCreateRecord(ObjectID objID, std::string_view recordName)
{
    if (RecordPtr found = m_Kernel->FindRecord(objID, recordName))
        return found;
    return CreateRecord(objID, recordName);
}

} // namespace Brell
