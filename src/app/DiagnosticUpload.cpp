#include "app/DiagnosticUpload.h"

#include "base/Text.h"
#include "engine/core/Time.h"
#include "engine/platform/Device.h"
#include "foundation/Names.h"
#include "foundation/files/FilePath.h"
#include "foundation/net/Upload.h"
#include "kernel/IKernel.h"
#include "kernel/data/IRecord.h"
#include "kernel/log/Debugger.h"
#include "kernel/objects/IGameObject.h"
#include "kernel/values/IUserData.h"
#include "logic/SaveDataModule.h"
#include "shell/SDKConfig.h"

#include <fmt/format.h>

#include <charconv>
#include <chrono>
#include <fstream>
#include <pugixml.hpp>
#include <sstream>

namespace Brell::LocalHelper {

using DruneEngine::IKernel;
using DruneEngine::ObjectID;
using DruneEngine::VarType;

namespace {

constexpr std::string_view DumpFileName = "DruneObjectTree.xml";

std::string Number(auto value)
{
    char buffer[64];
    const auto result = std::to_chars(std::begin(buffer), std::end(buffer), value);
    return std::string(buffer, result.ptr);
}

// Ignoring case first; of two that differ only in case, the one with the lower-case letter first comes first.
bool Less(std::string_view a, std::string_view b)
{
    const std::string lowerA = Base::ToLower(a);
    const std::string lowerB = Base::ToLower(b);
    if (lowerA != lowerB)
        return lowerA < lowerB;
    return a > b;
}

std::string PropValue(const DruneEngine::IGameObject& object, const std::string& name, VarType type, bool& has)
{
    has = true;
    switch (type) {
    case VarType::Bool: return object.GetBool(name) ? "True" : "False";
    case VarType::Int32: return Number(object.GetInt(name));
    case VarType::Int64: return Number(object.GetInt64(name));
    case VarType::Float: return Number(object.GetFloat(name));
    case VarType::Double: return Number(object.GetDouble(name));
    case VarType::String: return object.GetString(name);
    case VarType::Object: return object.GetObjectID(name).ToString();
    case VarType::UserData: {
        const auto data = object.GetUserData(name);
        return data ? data->ToString() : "null";
    }
    default: has = false; return {};
    }
}

std::string CellValue(const DruneEngine::IRecord& record, int row, int col, VarType type, bool& has)
{
    has = true;
    switch (type) {
    case VarType::Bool: return record.GetBool(row, col) ? "True" : "False";
    case VarType::Int32: return Number(record.GetInt(row, col));
    case VarType::Int64: return Number(record.GetInt64(row, col));
    case VarType::Float: return Number(record.GetFloat(row, col));
    case VarType::Double: return Number(record.GetDouble(row, col));
    case VarType::String: return record.GetString(row, col);
    case VarType::Object: return record.GetObject(row, col).ToString();
    default: has = false; return {};
    }
}

std::vector<std::string> Names(const DruneEngine::VarList& list)
{
    std::vector<std::string> names;
    names.reserve(static_cast<std::size_t>(list.count()));
    for (int index = 0; index < list.count(); ++index)
        names.push_back(list.GetString(index));
    return names;
}

void Upload(const std::string& url, const std::string& path, const std::string& name)
{
    Helper::HttpUploadFile(url, path, name);
}

} // namespace

std::string GetFilePrefix()
{
    using namespace std::chrono;
    const auto local = Engine::Time::now() + Engine::Time::zoneOffset();
    const auto day = floor<days>(local);
    const year_month_day date(day);
    const hh_mm_ss time(floor<seconds>(local - day));
    const std::string moment = fmt::format("{}{:02}{:02}_{:02}{:02}{:02}", static_cast<int>(date.year()),
                                           static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                                           time.hours().count(), time.minutes().count(), time.seconds().count());
    return fmt::format("K4-{}-{}-{}-{}-{}", EnumName(Engine::Device::type()), Engine::Device::name(),
                       Engine::Device::model(), Engine::Device::applicationVersion(), moment);
}

void SortPropNameList(DruneEngine::VarList& names)
{
    std::vector<std::string> sorted = Names(names);
    // Stable, so that equal names keep their order, as an insertion sort would.
    std::ranges::stable_sort(sorted, Less);
    names.Clear();
    for (const std::string& name : sorted)
        names << name;
}

bool DumpObject2Xml(IKernel& kernel, ObjectID objID, pugi::xml_node& parent)
{
    pugi::xml_node element = parent.append_child("Object");
    element.append_attribute("id") = objID.ToString().c_str();
    const DruneEngine::IGameObject* object = kernel.Find(objID);
    element.append_attribute("script") = object ? kernel.GetScript(objID).c_str() : "";
    if (object && object->HasProp("ConfigID"))
        element.append_attribute("config") = object->GetString("ConfigID").c_str();
    pugi::xml_node props = element.append_child("PropList");
    if (!DumpObjectProp2Xml(kernel, objID, props))
        return false;
    pugi::xml_node records = element.append_child("RecordList");
    if (!DumpObjectRecord2Xml(kernel, objID, records))
        return false;
    pugi::xml_node children = element.append_child("Childen");
    return DumpObjectChildren2Xml(kernel, objID, children);
}

bool DumpObjectProp2Xml(IKernel& kernel, ObjectID objID, pugi::xml_node& parent)
{
    const DruneEngine::IGameObject* object = kernel.Find(objID);
    if (!object)
        return false;
    DruneEngine::VarList names;
    object->GetPropList(names);
    SortPropNameList(names);
    for (const std::string& name : Names(names)) {
        const VarType type = object->GetType(name);
        pugi::xml_node prop = parent.append_child("prop");
        prop.append_attribute("name") = name.c_str();
        prop.append_attribute("type") = DruneEngine::ToString(type).c_str();
        bool has = false;
        const std::string value = PropValue(*object, name, type, has);
        if (has)
            prop.append_attribute("value") = value.c_str();
    }
    return true;
}

bool DumpObjectRecord2Xml(IKernel& kernel, ObjectID objID, pugi::xml_node& parent)
{
    const DruneEngine::IGameObject* object = kernel.Find(objID);
    if (!object)
        return false;
    DruneEngine::VarList names;
    object->GetRecordList(names);
    SortPropNameList(names);
    for (const std::string& name : Names(names)) {
        const DruneEngine::RecordPtr record = object->FindRecord(name);
        if (!record)
            continue;
        pugi::xml_node element = parent.append_child("record");
        element.append_attribute("name") = name.c_str();
        element.append_attribute("rows") = record->rowCount();
        element.append_attribute("cols") = record->colCount();
        const auto types = record->colTypes();
        pugi::xml_node typeElement = element.append_child("type");
        for (int col = 0; col < record->colCount(); ++col)
            typeElement.append_attribute(("c" + Number(col)).c_str()) = DruneEngine::ToString(types[col]).c_str();
        for (int row = 0; row < record->rowCount(); ++row) {
            pugi::xml_node rowElement = element.append_child(("r" + Number(row)).c_str());
            for (int col = 0; col < record->colCount(); ++col) {
                bool has = false;
                const std::string value = CellValue(*record, row, col, types[col], has);
                if (has)
                    rowElement.append_attribute(("c" + Number(col)).c_str()) = value.c_str();
            }
        }
    }
    return true;
}

bool DumpObjectChildren2Xml(IKernel& kernel, ObjectID objID, pugi::xml_node& parent)
{
    const DruneEngine::IGameObject* object = kernel.Find(objID);
    if (!object)
        return false;
    DruneEngine::VarList ids;
    object->GetChildList(ids);
    for (int index = 0; index < ids.count(); ++index)
        DumpObject2Xml(kernel, ids.GetObject(index), parent);
    return true;
}

std::string DumpWorld2Xml(IKernel& kernel)
{
    pugi::xml_document document;
    pugi::xml_node declaration = document.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "UTF-8";
    pugi::xml_node root = document;
    DumpObject2Xml(kernel, kernel.GetWorld(), root);
    std::ostringstream text;
    document.save(text, "  ", pugi::format_default, pugi::encoding_utf8);
    return text.str();
}

void UploadSaveFile(const std::string& url, const std::string& prefix)
{
    const SaveDataModule& saves = SaveDataModule::S();
    Upload(url, saves.mainDataAbsPath(), prefix + "_MainData.save");
    Upload(url, saves.objectDataAbsPath(), prefix + "_ObjectData.save");
}

void UploadDruneObjectTree(IKernel& kernel, const std::string& url, const std::string& prefix)
{
    if (FilePath::persistentDataPath4Temp().empty())
        throw std::runtime_error("there is no data folder to write the object tree to");
    const std::string path = FilePath::persistentDataPath4Temp() + std::string(DumpFileName);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << DumpWorld2Xml(kernel);
    file.close();
    if (!file)
        throw std::runtime_error("cannot write " + path);
    Upload(url, path, prefix + "_DruneObjectTree.xml");
}

void UploadGameInfo(IKernel& kernel)
{
    const auto config = SDKConfig::S();
    if (!config || config->uploadUrl.empty()) {
        DruneEngine::Debugger::LogWarning(
            "[LocalHelper:UploadGameInfo]no upload address is configured; nothing is sent.");
        return;
    }
    try {
        const std::string prefix = GetFilePrefix();
        UploadSaveFile(config->uploadUrl, prefix);
        UploadDruneObjectTree(kernel, config->uploadUrl, prefix);
    } catch (const std::exception& error) {
        DruneEngine::Debugger::LogErrorF("[LocalHelper:UploadGameInfo]the upload stopped: {0}", error.what());
    }
}

} // namespace Brell::LocalHelper
