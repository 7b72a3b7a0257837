/*
 * Turns the saved properties and records of the world and of the scene's objects into two
 * encrypted texts and back, and decides when that happens. Change hooks mark the pair as unsaved;
 * the frame update, going to the background, closing and leaving a scene write it through
 * SavePair. Load lets SaveFolder offer pairs to ReadPair, applies the world's text at once and
 * keeps the objects' texts by id for callers to fetch. Writing stays off from Load until
 * ClearLoadInfo, which must wait until those texts have been fetched, because it drops them and
 * writes what the scene then holds.
 */
#include "logic/SaveDataModule.h"

#include "engine/platform/PlayerFiles.h"
#include "foundation/files/FilePath.h"
#include "foundation/files/SerializeHelper.h"
#include "foundation/values/ParamReader.h"
#include "kernel/IKernel.h"
#include "logic/DataBaseModule.h"
#include "logic/SaveNotice.h"
#include "shell/KernelExtend.h"
#include "tables/game/TDConst.h"
#include "tables/game/TDLanguage.h"
#include "ui/MsgBox.h"

#include <charconv>
#include <system_error>

namespace Brell {

using namespace DruneEngine;

namespace {

// Each name is registered with its handler in OnInit and given again when a hook is put on an
// object in OnWorldCreate or OnObjectsCreate, so both sides must use the same constant.
constexpr std::string_view WorldPropHook = "SaveDataModule:OnWorldNeedSavePropChanged";
constexpr std::string_view ObjectPropHook = "SaveDataModule:OnObjectNeedSavePropChanged";
constexpr std::string_view WorldRecHook = "SaveDataModule:OnWorldNeedSaveRecChanged";
constexpr std::string_view ObjectRecHook = "SaveDataModule:OnObjectNeedSaveRecChanged";

constexpr std::string_view DefaultInitItems = "ItemCash;1000000|ItemCoins;100000|ItemGems;1000";
// The classes whose objects are saved with the scene.
constexpr std::array<std::string_view, 3> SceneObjectClasses{"player", "Npc", "Building"};

// The whole line must be one decimal number: "12a", " 12", "+12", an empty line and a value beyond
// 64 bits all give none, while "-12" is taken.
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
    // The views point into the text, which must outlive them. "5000\n7\nA\n" gives "5000", "7",
    // "A" and an empty last line.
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

// The world's save time in its text, without applying it; none when the text has none.
std::optional<std::int64_t> WorldStamp(std::string_view text)
{
    const std::string prefix = std::string(SaveDataDefine::SAVE_TIME_STAMP) + SaveDataDefine::SEPARATOR_1;
    for (std::size_t start = 0; start <= text.size();) {
        std::size_t end = text.find(SaveDataDefine::SEPARATOR_2, start);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view entry = text.substr(start, end - start);
        if (entry.starts_with(prefix)) {
            const std::string_view rest = entry.substr(prefix.size());
            // The value follows the entry's second separator: for "SaveTimeStamp,x,5000" the rest
            // is "x,5000" and the result 5000. An entry without a second separator counts as
            // having no time.
            const std::size_t value = rest.find(SaveDataDefine::SEPARATOR_1);
            return value == std::string_view::npos ? std::nullopt : ParseId(rest.substr(value + 1));
        }
        start = end + 1;
    }
    return std::nullopt;
}

// Language keys of what the player is told.
constexpr std::string_view DamagedBackupLoadedKey = "Save_DamagedBackupLoaded";
constexpr std::string_view DamagedNewGameKey = "Save_DamagedNewGame";
constexpr std::string_view CannotSaveKey = "Save_CannotSave";

} // namespace

void SaveDataModule::OnInit()
{
    m_DataBaseModule = m_Kernel->GetModule<DataBaseModule>();

    // One list serves the world and the scene's objects alike. An "@" tells a record from a
    // property: "bag_rec" goes in as "@bag_rec".
    m_PropInfoList.Clear();
    for (const std::string_view name : SaveDataDefine::NEED_SAVE_PROP_NAMES)
        m_PropInfoList << name;
    for (const std::string_view name : SaveDataDefine::NEED_SAVE_RECORD_NAMES)
        m_PropInfoList << "@" + std::string(name);

    // Without a data folder there is nowhere to write: Load turns writing off.
    if (!FilePath::persistentDataPath().empty()) {
        const std::string folder = FilePath::persistentDataPath() + "cache/";
        try {
            Engine::PlayerFiles::MakeFolder(folder);
        } catch (const std::system_error& error) {
            Debugger::LogErrorF("[SaveDataModule:Init]the save's folder cannot be made: {0}", error.what());
        }
        m_Folder.SetFolder(folder);
        m_MainDataAbsPath = m_Folder.PathOf(SaveFolder::MAIN_FILE);
        m_ObjectDataAbsPath = m_Folder.PathOf(SaveFolder::OBJECTS_FILE);
    }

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

std::optional<std::string> SaveDataModule::ParseObjects(std::string_view text,
                                                        std::unordered_map<std::int64_t, std::string>& texts)
{
    // With the lines "5000", "7", "A" and "" the loop pairs 7 with A and stops at index 3, which
    // has no line after it. An id that comes twice keeps its last text.
    const std::vector<std::string_view> lines = SplitLines(text);
    // Line 0 is the time of writing; then pairs of an id and a text. A pair cut short at the end is dropped.
    for (std::size_t line = 1; line + 1 < lines.size(); line += 2) {
        const std::optional<std::int64_t> id = ParseId(lines[line]);
        if (!id) {
            return Base::Format("line {0} of {1} is no object id: \"{2}\"", line + 1, SaveDataDefine::OBJECT_DATA_FILE,
                                lines[line]);
        }
        texts[*id] = lines[line + 1];
    }
    return std::nullopt;
}

// Fills a local pair and hands it over at the very end, so a refused candidate leaves `texts`
// untouched for the next one SaveFolder offers.
std::optional<std::string> SaveDataModule::ReadPair(const SaveFolder::Candidate& candidate, PairTexts& texts) const
{
    PairTexts read;
    std::string objects;
    try {
        read.main = SerializeHelper::DecryptText(candidate.main);
    } catch (const std::exception& error) {
        return Base::Format("load main data error! {0}", error.what());
    }
    try {
        objects = SerializeHelper::DecryptText(candidate.objects);
    } catch (const std::exception& error) {
        return Base::Format("load objects data error! {0}", error.what());
    }
    // Checked before parsing, because ParseObjects would take an empty text for a sound pair
    // without objects.
    if (read.main.empty() || objects.empty()) {
        return Base::Format("{0} is missing or empty",
                            read.main.empty() ? SaveDataDefine::MAIN_DATA_FILE : SaveDataDefine::OBJECT_DATA_FILE);
    }
    if (std::optional<std::string> fault = ParseObjects(objects, read.objects))
        return fault;
    // A pair of an older version brings no stamp and skips this check. A text without a readable
    // time fails it too, as an empty optional differs from a set one. With 5000 in the digest and
    // the world but 4000 in the objects, the pair is refused.
    if (candidate.stamp) {
        const std::optional<std::int64_t> world = WorldStamp(read.main);
        const std::optional<std::int64_t> written = ParseId(objects.substr(0, objects.find('\n')));
        if (world != candidate.stamp || written != candidate.stamp) {
            return Base::Format("the pair is torn: the world was saved at {0} and the objects at {1}, and the digest "
                                "names {2}",
                                world ? std::to_string(*world) : "no time",
                                written ? std::to_string(*written) : "no time", *candidate.stamp);
        }
    }
    texts = std::move(read);
    return std::nullopt;
}

void SaveDataModule::Load()
{
    // Off before anything is applied, so that a write that falls due while the scene is still
    // being filled cannot replace the save with part of it.
    m_CanSave = false;
    m_IsLoaded = false;
    m_SaveDataMap.clear();

    // The save is left as it is when it cannot be read, or written back, in this run.
    std::string whyNot;
    if (m_Folder.folder().empty()) {
        StopSaving("there is no data folder to write to");
        TellPlayer(CannotSaveKey);
    } else if (!SerializeHelper::HasCipher(whyNot)) {
        StopSaving(Base::Format("the save cannot be read or written without its cipher settings ({0}); it is left "
                                "as it is",
                                whyNot));
        // The settings are a file of the package.
        SaveNotice::TellProgressIsNotSaved();
    }
    // Also true when StopSaving was called before this load. The files are then not even read, and
    // play goes on from a new game.
    if (isSavingStopped()) {
        StartNewGame();
        m_IsLoaded = true;
        return;
    }

    PairTexts texts;
    // The reader may run twice, for the save and then for the backup pair. Afterwards `texts`
    // holds the accepted pair, or is still empty.
    const SaveFolder::Loaded loaded =
        m_Folder.Load([&](const SaveFolder::Candidate& candidate) { return ReadPair(candidate, texts); });
    // The damaged files may still lie under the save's names, where the next write would replace
    // them. What was loaded is applied below all the same.
    if (!loaded.setAside)
        StopSaving("a damaged save could not be set aside, and is kept as it is");

    switch (loaded.source) {
    case SaveFolder::Source::Nothing:
        if (!loaded.faults.empty())
            Debugger::LogError("[SaveDataModule:Load]no whole save could be read: a new game starts.");
        StartNewGame();
        break;
    case SaveFolder::Source::Backup:
        // A current digest that is refused leaves at least one fault, so a backup without faults
        // means that there was no current digest, as after a write that stopped midway.
        if (!loaded.faults.empty())
            Debugger::LogError("[SaveDataModule:Load]the save before the last one is loaded instead.");
        else
            Debugger::LogInfo("[SaveDataModule:Load]the last write was cut short: the last whole pair is loaded.");
        [[fallthrough]];
    case SaveFolder::Source::Save:
    case SaveFolder::Source::OlderVersion: Apply(texts); break;
    }
    if (!loaded.keptIn.empty())
        Debugger::LogErrorF("[SaveDataModule:Load]the damaged files are kept in {0}.", loaded.keptIn);
    // One box shows at a time: that nothing is saved now matters more than where some of the files went.
    if (!loaded.setAside) {
        TellPlayer(CannotSaveKey);
    } else if (!loaded.keptIn.empty()) {
        TellPlayer(loaded.source == SaveFolder::Source::Nothing ? DamagedNewGameKey : DamagedBackupLoadedKey,
                   loaded.keptIn);
    }
    m_IsLoaded = true;
}

void SaveDataModule::Apply(PairTexts& texts)
{
    const ObjectID world = m_Kernel->GetWorld();
    // The order matters: the saved time must be in the world before it is copied, and the next
    // SavePair overwrites it. A game saved at 5000 and loaded at 9000 gets 5000 as its last
    // offline time and 9000 as its online time.
    m_Kernel->SetPropListSerialized(world, texts.main, SaveDataDefine::SEPARATOR_1, SaveDataDefine::SEPARATOR_2);
    m_Kernel->SetInt64(world, SaveDataDefine::LAST_OFFLINE_TIMESTAMP,
                       m_Kernel->GetInt64(world, SaveDataDefine::SAVE_TIME_STAMP));
    m_Kernel->SetInt64(world, SaveDataDefine::ONLINE_TIMESTAMP, KernelExtend::GetClientTimeStamp());
    m_SaveDataMap = std::move(texts.objects);
}

void SaveDataModule::StopSaving(std::string_view reason)
{
    const bool first = !m_SaveBlocked;
    m_SaveBlocked = true;
    Debugger::LogErrorF("[SaveDataModule:StopSaving]{0}: {1}.",
                        first ? "nothing is saved for the rest of this run" : "saving is already off, and also",
                        reason);
}

void SaveDataModule::TellPlayer(std::string_view key, std::string_view detail)
{
    MsgBox::S().ShowSystemBox({}, HelperExtend::ToLanguageF(key, detail), SystemPriority::Default,
                              MsgBoxUIStyle::S_Title_Context_OK);
}

void SaveDataModule::StartNewGame()
{
    ParamReader reader(TDConstTable::QueryString(ConstType::InitItemInfo, DefaultInitItems));
    // Values come as a currency and its amount; a last value without a partner is not read, so 5
    // values make 2 pairs.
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
    // Must be on before the write: SavePair does nothing while writing is off and still returns
    // true, so Flush would leave the pair unmarked and unwritten.
    m_CanSave = true;
    MarkDirty();
    TrySaveData();
}

std::string SaveDataModule::GetSerializeInfo(ObjectID objID) const
{
    const auto found = m_SaveDataMap.find(objID.value());
    return found == m_SaveDataMap.end() ? std::string() : found->second;
}

std::vector<ObjectID> SaveDataModule::savedObjects() const
{
    std::vector<ObjectID> objects;
    objects.reserve(m_SaveDataMap.size());
    for (const auto& [id, text] : m_SaveDataMap)
        objects.emplace_back(id);
    return objects;
}

// ---- Writing

bool SaveDataModule::SavePair()
{
    // Having nothing to do counts as success, so that Flush does not mark the pair again and retry
    // for as long as writing is off.
    if (!canSave())
        return true;
    const ObjectID world = m_Kernel->GetWorld();
    const ObjectID scene = m_Kernel->GetScene();
    if (!m_Kernel->Exists(world) || scene.isZero())
        return true;
    // One stamp for both files: the world's save time and the objects' first line.
    const std::int64_t stamp = KernelExtend::GetClientTimeStamp();
    // Set before the world is serialized, so that the main text carries the new time, which
    // ReadPair later compares with the digest's.
    m_Kernel->SetInt64(world, SaveDataDefine::SAVE_TIME_STAMP, stamp);
    const std::string main = m_Kernel->GetPropListSerialized(world, m_PropInfoList, SaveDataDefine::SEPARATOR_1,
                                                             SaveDataDefine::SEPARATOR_2);
    m_StringBuilder.clear();
    m_StringBuilder += std::to_string(stamp);
    m_StringBuilder += '\n';
    VarList children;
    m_Kernel->GetChildList(scene, children);
    // Each object takes two lines, which ParseObjects pairs by position, so a text has to stay on
    // one line.
    for (int i = 0; i < children.count(); ++i) {
        const ObjectID child = children.GetObject(i);
        m_StringBuilder += std::to_string(child.value());
        m_StringBuilder += '\n';
        m_StringBuilder += m_Kernel->GetPropListSerialized(child, m_PropInfoList, SaveDataDefine::SEPARATOR_1,
                                                           SaveDataDefine::SEPARATOR_2);
        m_StringBuilder += '\n';
    }
    std::string whyNot;
    bool written = false;
    // Both texts are encrypted before Write is entered, so a failure there touches no file. Write
    // reports file errors through its result and `whyNot`; the catch is for what is thrown past
    // it.
    try {
        written = m_Folder.Write(SerializeHelper::EncryptText(main), SerializeHelper::EncryptText(m_StringBuilder),
                                 stamp, whyNot);
    } catch (const std::exception& error) {
        whyNot = error.what();
    }
    m_StringBuilder.clear();
    if (written)
        return true;
    Debugger::LogErrorF("[SaveDataModule:Save]the save was not written ({0}); it is tried again later.", whyNot);
    // The flag is not cleared by OnReset, so the box shows once in a run, while each failure is
    // logged.
    if (!std::exchange(m_ToldWriteFailed, true))
        TellPlayer(CannotSaveKey);
    return false;
}

void SaveDataModule::Flush()
{
    // Cleared first, because MarkDirty does nothing on a marked pair and has to start a new delay
    // after a failure: a write that fails at 100 s is tried again once 160 s have passed.
    m_Dirty = false;
    if (!SavePair())
        MarkDirty();
}

void SaveDataModule::TrySaveData()
{
    if (m_Dirty)
        Flush();
}

// A change may not have marked the pair yet: record changes mark it in the owner's next frame step.
void SaveDataModule::FlushAll()
{
    MarkDirty();
    TrySaveData();
}

void SaveDataModule::OnUpdate()
{
    // A change at 100 s is written in the first update after 160 s; further changes in between do
    // not put it off.
    if (m_Dirty && m_Kernel->GetTime() - m_DirtySince > SAVE_DELAY)
        Flush();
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
    // The write needs m_CanSave still on, so it is turned off only afterwards. From then until
    // ClearLoadInfo, no update can write a scene that has lost its objects.
    if (canSave())
        FlushAll();
    m_CanSave = false;
}

void SaveDataModule::OnReset()
{
    // An unsaved mark is dropped here, not written. m_SaveBlocked and m_ToldWriteFailed keep their
    // values, as they hold for the whole run.
    m_Dirty = false;
    m_DirtySince = 0;
    m_SaveDataMap.clear();
    m_IsLoaded = false;
    m_CanSave = false;
}

// ---- Marking

// The first unsaved change of either file starts the one delay.
void SaveDataModule::MarkDirty()
{
    if (m_Dirty)
        return;
    m_Dirty = true;
    m_DirtySince = m_Kernel->GetTime();
}

void SaveDataModule::SetWorldDataDirty()
{
    MarkDirty();
}

void SaveDataModule::SetObjectsDataDirty()
{
    MarkDirty();
}

void SaveDataModule::OnWorldCreate(ObjectID self, ObjectID, const IVarList&)
{
    for (const std::string_view prop : SaveDataDefine::NEED_SAVE_PROP_NAMES) {
        // SavePair itself sets this property on the world. A hook on it would mark the pair again
        // during each write, and the game would go on saving after every delay without any real
        // change.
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
