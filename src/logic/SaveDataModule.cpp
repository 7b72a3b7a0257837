#include "logic/SaveDataModule.h"

#include "engine/platform/Files.h"
#include "foundation/files/FilePath.h"
#include "foundation/files/SerializeHelper.h"
#include "foundation/values/ParamReader.h"
#include "kernel/IKernel.h"
#include "logic/DataBaseModule.h"
#include "shell/KernelExtend.h"
#include "tables/game/TDConst.h"

#include <charconv>
#include <filesystem>
#include <system_error>

namespace Brell {

using namespace DruneEngine;

namespace {

constexpr std::string_view WorldPropHook = "SaveDataModule:OnWorldNeedSavePropChanged";
constexpr std::string_view ObjectPropHook = "SaveDataModule:OnObjectNeedSavePropChanged";
constexpr std::string_view WorldRecHook = "SaveDataModule:OnWorldNeedSaveRecChanged";
constexpr std::string_view ObjectRecHook = "SaveDataModule:OnObjectNeedSaveRecChanged";

constexpr std::string_view DefaultInitItems = "ItemCash;1000000|ItemCoins;100000|ItemGems;1000";
// The classes whose objects are saved with the scene.
constexpr std::array<std::string_view, 3> SceneObjectClasses{"player", "Npc", "Building"};

std::optional<std::int64_t> ParseId(std::string_view line)
{
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(line.data(), line.data() + line.size(), value);
    if (error != std::errc() || end != line.data() + line.size() || line.empty())
        return std::nullopt;
    return value;
}

// Every line, the empty ones too; a text that ends with a line feed ends with an empty line.
std::vector<std::string_view> SplitLines(std::string_view text)
{
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos)
            return lines;
        start = end + 1;
    }
}

// Whether the path is a file that holds something; nothing when that cannot be told.
std::optional<bool> HoldsData(const std::filesystem::path& path)
{
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (status.type() == std::filesystem::file_type::not_found)
        return false;
    if (error)
        return std::nullopt;
    if (!std::filesystem::is_regular_file(status))
        return false;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error)
        return std::nullopt;
    return size > 0;
}

} // namespace

void SaveDataModule::OnInit()
{
    m_DataBaseModule = m_Kernel->GetModule<DataBaseModule>();

    m_PropInfoList.Clear();
    for (const std::string_view name : SaveDataDefine::NEED_SAVE_PROP_NAMES)
        m_PropInfoList << name;
    for (const std::string_view name : SaveDataDefine::NEED_SAVE_RECORD_NAMES)
        m_PropInfoList << "@" + std::string(name);

    const std::string folder = FilePath::persistentDataPath() + "cache/";
    FilePath::TryCreateDirectory(folder);
    m_MainDataAbsPath = folder + std::string(SaveDataDefine::MAIN_DATA_FILE);
    m_ObjectDataAbsPath = folder + std::string(SaveDataDefine::OBJECT_DATA_FILE);

    IKernel& kernel = *m_Kernel;
    kernel.AddEventHook("world", LogicEvent::OnCreate, {this, &SaveDataModule::OnWorldCreate});
    for (const std::string_view logicClass : SceneObjectClasses)
        kernel.AddEventHook(logicClass, LogicEvent::OnCreate, {this, &SaveDataModule::OnObjectsCreate});
    kernel.AddEventHook("scene", LogicEvent::OnLeave, {this, &SaveDataModule::OnSceneLeave});
    kernel.RegisterPropHook(WorldPropHook, {this, &SaveDataModule::OnWorldNeedSavePropChanged});
    kernel.RegisterPropHook(ObjectPropHook, {this, &SaveDataModule::OnObjectNeedSavePropChanged});
    kernel.RegisterRecLateHook(WorldRecHook, {this, &SaveDataModule::OnWorldNeedSaveRecChanged});
    kernel.RegisterRecLateHook(ObjectRecHook, {this, &SaveDataModule::OnObjectNeedSaveRecChanged});
}

// ---- Loading

std::optional<std::string> SaveDataModule::Read(const std::string& path, std::string_view errorText)
{
    try {
        return SerializeHelper::DeserializeString(path, ENCRY);
    } catch (const std::exception& error) {
        Debugger::LogErrorF("{0}{1}", errorText, error.what());
        return std::nullopt;
    }
}

std::optional<std::unordered_map<std::int64_t, std::string>> SaveDataModule::ParseObjects(std::string_view text)
{
    const std::vector<std::string_view> lines = SplitLines(text);
    std::unordered_map<std::int64_t, std::string> texts;
    // Line 0 is the time of writing; then pairs of an id and a text. A pair cut short at the end is dropped.
    for (std::size_t line = 1; line + 1 < lines.size(); line += 2) {
        const std::optional<std::int64_t> id = ParseId(lines[line]);
        if (!id) {
            Debugger::LogErrorF("[SaveDataModule:Load]line {0} of {1} is no object id: \"{2}\".", line + 1,
                                SaveDataDefine::OBJECT_DATA_FILE, lines[line]);
            return std::nullopt;
        }
        texts[*id] = lines[line + 1];
    }
    return texts;
}

void SaveDataModule::Load()
{
    m_CanSave = false;
    m_IsLoaded = false;
    m_SaveDataMap.clear();

    // A run that was killed while it wrote may have left the start of a file beside the save.
    for (const std::string* path : {&m_MainDataAbsPath, &m_ObjectDataAbsPath})
        Engine::Files::RemoveLeftovers(*path);

    const std::optional<std::string> mainText = Read(m_MainDataAbsPath, "load main data error!");
    const std::optional<std::string> objectText = Read(m_ObjectDataAbsPath, "load objects data error!");
    std::optional<std::unordered_map<std::int64_t, std::string>> objectTexts;
    if (objectText && !objectText->empty())
        objectTexts = ParseObjects(*objectText);

    const bool mainUsable = mainText && !mainText->empty();
    if (!mainUsable || !objectTexts) {
        const bool firstStart = mainText && mainText->empty() && objectText && objectText->empty();
        if (!firstStart) {
            Debugger::LogWarningF("[SaveDataModule:Load]the save is incomplete ({0}: {1}, {2}: {3}); it is kept aside "
                                  "and a new game starts.",
                                  SaveDataDefine::MAIN_DATA_FILE,
                                  !mainText           ? "damaged"
                                  : mainText->empty() ? "missing or empty"
                                                      : "sound",
                                  SaveDataDefine::OBJECT_DATA_FILE,
                                  !objectText           ? "damaged"
                                  : objectText->empty() ? "missing or empty"
                                  : !objectTexts        ? "damaged"
                                                        : "sound");
            if (!MoveAsideSaveFiles())
                StopSaving("the old save could not be moved aside, and is kept as it is");
        }
        StartNewGame();
    } else {
        const ObjectID world = m_Kernel->GetWorld();
        m_Kernel->SetPropListSerialized(world, *mainText, SaveDataDefine::SEPARATOR_1, SaveDataDefine::SEPARATOR_2);
        m_Kernel->SetInt64(world, SaveDataDefine::LAST_OFFLINE_TIMESTAMP,
                           m_Kernel->GetInt64(world, SaveDataDefine::SAVE_TIME_STAMP));
        m_Kernel->SetInt64(world, SaveDataDefine::ONLINE_TIMESTAMP, KernelExtend::GetClientTimeStamp());
        m_SaveDataMap = std::move(*objectTexts);
    }
    m_IsLoaded = true;
}

bool SaveDataModule::MoveAsideSaveFiles()
{
    bool moved = true;
    for (const std::string* path : {&m_MainDataAbsPath, &m_ObjectDataAbsPath}) {
        const std::optional<bool> holdsData = HoldsData(*path);
        if (!holdsData) {
            Debugger::LogErrorF("[SaveDataModule:Load]cannot move {0} aside: it cannot be looked at.", *path);
            moved = false;
            continue;
        }
        if (!*holdsData)
            continue;
        std::error_code error;
        for (int number = 1;; ++number) {
            const std::filesystem::path aside = *path + ".old-" + std::to_string(number);
            if (std::filesystem::exists(aside, error) || error) {
                if (error)
                    break;
                continue;
            }
            std::filesystem::rename(*path, aside, error);
            if (!error)
                Debugger::LogWarningF("[SaveDataModule:Load]kept the old {0} as {1}.", *path, aside.string());
            break;
        }
        if (error) {
            Debugger::LogErrorF("[SaveDataModule:Load]cannot move {0} aside: {1}", *path, error.message());
            moved = false;
        }
    }
    return moved;
}

void SaveDataModule::StopSaving(std::string_view reason)
{
    const bool first = !m_SaveBlocked;
    m_SaveBlocked = true;
    Debugger::LogErrorF("[SaveDataModule:StopSaving]{0}: {1}.",
                        first ? "nothing is saved for the rest of this run" : "saving is already off, and also",
                        reason);
}

void SaveDataModule::StartNewGame()
{
    ParamReader reader(TDConstTable::QueryString(ConstType::InitItemInfo, DefaultInitItems));
    for (int pair = reader.Count() / 2; pair > 0; --pair) {
        const std::string currency = reader.ReadString();
        const std::int32_t amount = reader.ReadInt();
        if (m_DataBaseModule)
            m_DataBaseModule->SetCurrency(currency, amount);
    }
    Debugger::LogInfo("Init game data.");
}

void SaveDataModule::ClearLoadInfo()
{
    m_SaveDataMap.clear();
    m_CanSave = true;
    SetWorldDataDirty();
    SetObjectsDataDirty();
    TrySaveData();
}

std::string SaveDataModule::GetSerializeInfo(ObjectID objID) const
{
    const auto found = m_SaveDataMap.find(objID.value());
    return found == m_SaveDataMap.end() ? std::string() : found->second;
}

// ---- Writing

bool SaveDataModule::Write(const std::string& path, std::string_view text, std::string_view what)
{
    try {
        if (SerializeHelper::SerializeString(path, text, ENCRY))
            return true;
        Debugger::LogErrorF("[SaveDataModule:Save]{0} was not written; it is tried again later.", what);
    } catch (const std::exception& error) {
        Debugger::LogErrorF("[SaveDataModule:Save]{0} was not written ({1}); it is tried again later.", what,
                            error.what());
    }
    return false;
}

bool SaveDataModule::SaveWorld()
{
    if (!canSave())
        return true;
    const ObjectID world = m_Kernel->GetWorld();
    if (!m_Kernel->Exists(world) || m_Kernel->GetScene().isZero())
        return true;
    m_Kernel->SetInt64(world, SaveDataDefine::SAVE_TIME_STAMP, KernelExtend::GetClientTimeStamp());
    const std::string text = m_Kernel->GetPropListSerialized(world, m_PropInfoList, SaveDataDefine::SEPARATOR_1,
                                                             SaveDataDefine::SEPARATOR_2);
    return Write(m_MainDataAbsPath, text, SaveDataDefine::MAIN_DATA_FILE);
}

bool SaveDataModule::SaveObjects()
{
    if (!canSave())
        return true;
    const ObjectID scene = m_Kernel->GetScene();
    if (!m_Kernel->Exists(m_Kernel->GetWorld()) || scene.isZero())
        return true;
    m_StringBuilder.clear();
    m_StringBuilder += std::to_string(KernelExtend::GetClientTimeStamp());
    m_StringBuilder += '\n';
    VarList children;
    m_Kernel->GetChildList(scene, children);
    for (int i = 0; i < children.count(); ++i) {
        const ObjectID child = children.GetObject(i);
        m_StringBuilder += std::to_string(child.value());
        m_StringBuilder += '\n';
        m_StringBuilder += m_Kernel->GetPropListSerialized(child, m_PropInfoList, SaveDataDefine::SEPARATOR_1,
                                                           SaveDataDefine::SEPARATOR_2);
        m_StringBuilder += '\n';
    }
    const bool written = Write(m_ObjectDataAbsPath, m_StringBuilder, SaveDataDefine::OBJECT_DATA_FILE);
    m_StringBuilder.clear();
    return written;
}

void SaveDataModule::Flush(DirtySet& set, bool (SaveDataModule::*save)())
{
    set.dirty = false;
    if (!(this->*save)())
        MarkDirty(set);
}

void SaveDataModule::TrySaveData()
{
    if (m_World.dirty)
        Flush(m_World, &SaveDataModule::SaveWorld);
    if (m_Objects.dirty)
        Flush(m_Objects, &SaveDataModule::SaveObjects);
}

// A change may not have marked its set yet: record changes mark it in the owner's next frame step.
void SaveDataModule::FlushAll()
{
    SetWorldDataDirty();
    SetObjectsDataDirty();
    TrySaveData();
}

void SaveDataModule::OnUpdate()
{
    const float now = m_Kernel->GetTime();
    if (m_World.dirty && now - m_World.since > SAVE_DELAY)
        Flush(m_World, &SaveDataModule::SaveWorld);
    if (m_Objects.dirty && now - m_Objects.since > SAVE_DELAY)
        Flush(m_Objects, &SaveDataModule::SaveObjects);
}

void SaveDataModule::OnBackground()
{
    FlushAll();
}

void SaveDataModule::OnClose()
{
    FlushAll();
}

// The scene's objects are still there when it leaves, and gone after; the next scene writes once it has loaded.
void SaveDataModule::OnSceneLeave(ObjectID, ObjectID, const IVarList&)
{
    if (canSave())
        FlushAll();
    m_CanSave = false;
}

void SaveDataModule::OnReset()
{
    m_World = {};
    m_Objects = {};
    m_SaveDataMap.clear();
    m_IsLoaded = false;
    m_CanSave = false;
}

// ---- Marking

void SaveDataModule::MarkDirty(DirtySet& set)
{
    if (set.dirty)
        return;
    set.dirty = true;
    set.since = m_Kernel->GetTime();
}

void SaveDataModule::SetWorldDataDirty()
{
    MarkDirty(m_World);
}

void SaveDataModule::SetObjectsDataDirty()
{
    MarkDirty(m_Objects);
}

void SaveDataModule::OnWorldCreate(ObjectID self, ObjectID, const IVarList&)
{
    for (const std::string_view prop : SaveDataDefine::NEED_SAVE_PROP_NAMES) {
        if (prop != SaveDataDefine::SAVE_TIME_STAMP)
            m_Kernel->AddPropHook(self, prop, WorldPropHook);
    }
    for (const std::string_view record : SaveDataDefine::NEED_SAVE_RECORD_NAMES)
        m_Kernel->AddRecLateHook(self, record, WorldRecHook);
}

void SaveDataModule::OnObjectsCreate(ObjectID self, ObjectID, const IVarList&)
{
    for (const std::string_view prop : SaveDataDefine::NEED_SAVE_PROP_NAMES)
        m_Kernel->AddPropHook(self, prop, ObjectPropHook);
    for (const std::string_view record : SaveDataDefine::NEED_SAVE_RECORD_NAMES)
        m_Kernel->AddRecLateHook(self, record, ObjectRecHook);
}

void SaveDataModule::OnWorldNeedSavePropChanged(ObjectID, std::string_view, const Var&)
{
    SetWorldDataDirty();
}

void SaveDataModule::OnObjectNeedSavePropChanged(ObjectID, std::string_view, const Var&)
{
    SetObjectsDataDirty();
}

void SaveDataModule::OnWorldNeedSaveRecChanged(ObjectID, std::string_view)
{
    SetWorldDataDirty();
}

void SaveDataModule::OnObjectNeedSaveRecChanged(ObjectID, std::string_view)
{
    SetObjectsDataDirty();
}

} // namespace Brell
