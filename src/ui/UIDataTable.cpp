/*
 * Registers each loadable UI element once and finds it again by id or by name key. InitUIDataTable
 * installs the name lookup and adds the fixed rows, while AddInnerPageData hands out ids for pages
 * that appear later; both go through Add, which keeps the two maps in step. Remove recomputes the
 * same key to take a row out of both. Lookups give null, UIID::NONE or an empty path for an
 * unknown element, so callers must test the result.
 */
#include "ui/UIDataTable.h"

#include "base/Log.h"
#include "base/Statics.h"
#include "shell/res/ResPath.h"

#include <map>
#include <unordered_map>

namespace Brell {

namespace {

// Both maps share ownership of the same rows. The transparent comparison lets byName be searched
// with a string_view without building a string. autoInnerPageID holds the last id given out, so
// InnerPageBegin itself is never assigned by the counter.
struct TableState {
    std::unordered_map<UIID, UIDataTable::Row> byID;
    std::map<std::string, UIDataTable::Row, std::less<>> byName;
    UIID autoInnerPageID = UIID::InnerPageBegin;
};

// Constant initialisation means that no other static's constructor can run before this object is
// initialised.
constinit Base::Static<TableState> s_Table;

UIID LookupName(std::string_view name)
{
    return UIDataTable::PanelName2UIID(name);
}

} // namespace

std::string UIIDName(UIID uiID)
{
    return EnumName(uiID);
}

UIData::UIData(std::string name, UIID uiID, PrepareResource prepare, int cacheCount, bool singleton)
    : m_Name(std::move(name)), m_UIID(uiID), m_PrepareResource(std::move(prepare)), m_CacheCount(cacheCount),
      m_IsSingleton(singleton)
{}

// Only the part after the last slash is looked up: "MsgBoxPanel/AdsMsgBoxPanel" asks for
// "AdsMsgBoxPanel".
std::string PanelUIData::fullPath() const
{
    // Worked out at each call: the bundle list may not have been read when the row was made.
    return ResPath::GetPath(UIDataTable::GetShortName(m_Name));
}

AssistUIData::AssistUIData(std::string name, UIID uiID, PrepareResource prepare)
    : PanelUIData(std::move(name), uiID, std::move(prepare), -1, false)
{}

// Overrides the panel lookup, which would search for a template under a name that has none.
// Callers get an empty string along with the warning.
std::string InnerPageData::fullPath() const
{
    Base::Log::Warning("[InnerPageData:fullPath]Inner page is abstract, has no resource path.");
    return {};
}

namespace UIDataTable {

void InitUIDataTable()
{
    SetPanelNameLookup(&LookupName);
    struct Entry {
        UIID id;
        const char* name;
        bool singleton;
        int cacheCount;
    };
    // MsgBoxPanel, for instance, is no singleton and has a cache count of 2, so several may be
    // open and closed ones are kept; MainPanel is single and is not kept.
    static constexpr Entry rows[] = {
        {UIID::MainPanel, "MainPanel/MainPanel", true, 0},
        {UIID::MsgBoxPanel, "MsgBoxPanel/MsgBoxPanel", false, 2},
        {UIID::SystemMsgBoxPanel, "MsgBoxPanel/SystemMsgBoxPanel", true, 1},
        {UIID::AdsMsgBoxPanel, "MsgBoxPanel/AdsMsgBoxPanel", true, 0},
        {UIID::SettingPanel, "MainPanel/SettingPanel", true, 0},
        {UIID::CurrencyPage, "MainPanel/CurrencyPage", false, 0},
        {UIID::TaskPage, "MainPanel/TaskPage", true, 0},
        {UIID::DebugInfoPage, "MainPanel/DebugInfoPage", true, 0},
        {UIID::TruckOrderPage, "MainPanel/TruckOrderPage", true, 0},
        {UIID::JoystickTouchPanel, "MainPanel/JoystickTouchPanel", false, 0},
        {UIID::FlyItemRewardPanel, "MainPanel/FlyItemRewardPanel", true, 1},
        {UIID::FloatMessagePanel, "Common/FloatMessagePanel", true, 1},
        {UIID::LoadingPanel, "LoadingPanel/LoadingPanel", true, 0},
        {UIID::WorldNormalUIPanel, "WorldNormalUIPanel/WorldNormalUIPanel", true, 0},
        {UIID::RafflePanel, "RafflePanel/RafflePanel", true, 0},
        {UIID::OfflineRewardPanel, "RafflePanel/OfflineRewardPanel", true, 0},
        {UIID::ShopPanel, "ShopPanel/ShopPanel", true, 0},
        {UIID::ShopRewardPanel, "ShopPanel/ShopRewardPanel", true, 0},
        {UIID::BuildingUpgradePanel, "BuildingUpgradePanel/BuildingUpgradePanel", true, 0},
        {UIID::EngineerPanel, "EngineerPanel/EngineerPanel", true, 0},
        {UIID::EngineerSelectPanel, "EngineerPanel/EngineerSelectPanel", true, 0},
        {UIID::EngineerUpgradePanel, "EngineerPanel/EngineerUpgradePanel", true, 0},
        {UIID::StarUpgradePanel, "StarUpgradePanel/StarUpgradePanel", true, 0},
        {UIID::RolePanel, "RolePanel/RolePanel", true, 0},
        {UIID::AdDisplayerPanel, "AdDisplayerPanel/AdDisplayerPanel", true, 0},
        {UIID::RecruitPanel, "RecruitPanel/RecruitPanel", true, 0},
        {UIID::PubUpgradePanel, "RecruitPanel/PubUpgradePanel", true, 0},
        {UIID::GMPanel, "GMPanel/GMPanel", true, 0},
        {UIID::GoldFactoryPanel, "GoldFactoryPanel/GoldFactoryPanel", true, 0},
    };
    for (const Entry& row : rows)
        AddPanelData(row.id, {}, row.name, row.singleton, row.cacheCount);
    AddAssistData(UIID::EngineerIcon, "EngineerIcon");
}

void AddPanelData(UIID uiID, PrepareResource prepare, std::string name, bool singleton, int cacheCount)
{
    Add(std::make_shared<PanelUIData>(std::move(name), uiID, std::move(prepare), cacheCount, singleton));
}

void AddAssistData(UIID uiID, std::string name, PrepareResource prepare)
{
    Add(std::make_shared<AssistUIData>(std::move(name), uiID, std::move(prepare)));
}

std::string NameKeyOf(const UIData& row)
{
    // Up to this id the row's own name plays no part, so moving or renaming a template leaves its
    // key alone. The test depends on the numeric order of UIID: inserting or reordering ids can
    // change which rule a row falls under.
    if (static_cast<int>(row.uiID()) <= static_cast<int>(UIID::EngineerUpgradePanel))
        return UIIDName(row.uiID());
    return std::string(GetShortName(row.name()));
}

void Add(Row row)
{
    if (!row)
        return;
    TableState& table = *s_Table;
    // Both duplicate checks come before either insertion, so a refused row leaves the two maps as
    // they were.
    if (table.byID.contains(row->uiID())) {
        Base::Log::Warning("[UIDataTable:Add]Already Add UIData:{0}", UIIDName(row->uiID()));
        return;
    }
    std::string key = NameKeyOf(*row);
    if (table.byName.contains(key)) {
        Base::Log::Warning("[UIDataTable:Add]ui name repeated:{0}", key);
        return;
    }
    // The id map takes a copy of the pointer first, since the next line moves row away and leaves
    // it null.
    table.byID.emplace(row->uiID(), row);
    table.byName.emplace(std::move(key), std::move(row));
}

Row AddInnerPageData(std::string name)
{
    TableState& table = *s_Table;
    // A reference, so the loop advances the stored counter. If the last id was InnerPageBegin + 3
    // and + 4 is occupied, the page gets + 5. The counter never steps back, not even when the row
    // is refused or later removed.
    auto& id = table.autoInnerPageID;
    do
        id = static_cast<UIID>(static_cast<int>(id) + 1);
    while (table.byID.contains(id));
    auto row = std::make_shared<InnerPageData>(std::move(name), id);
    Add(row);
    // Add reports nothing to its caller, so a refusal over a repeated name shows only in the id
    // not leading to this very row.
    return Get(id) == row ? row : nullptr;
}

bool Remove(UIID uiID)
{
    TableState& table = *s_Table;
    const auto found = table.byID.find(uiID);
    if (found == table.byID.end())
        return false;
    const auto named = table.byName.find(NameKeyOf(*found->second));
    // The name entry goes only if it holds this same row. It has to go before the id entry,
    // because the key is computed from the row that found refers to. Anyone still holding the
    // shared pointer keeps the row alive.
    if (named != table.byName.end() && named->second == found->second)
        table.byName.erase(named);
    table.byID.erase(found);
    return true;
}

// A name without a slash comes back whole. The result is a view into the argument and must not
// outlive that text.
std::string_view GetShortName(std::string_view name)
{
    const std::size_t slash = name.rfind('/');
    return slash == std::string_view::npos ? name : name.substr(slash + 1);
}

Row Get(UIID uiID)
{
    const TableState& table = *s_Table;
    const auto found = table.byID.find(uiID);
    return found == table.byID.end() ? nullptr : found->second;
}

Row GetByName(std::string_view name)
{
    const TableState& table = *s_Table;
    const auto found = table.byName.find(name);
    return found == table.byName.end() ? nullptr : found->second;
}

UIID PanelName2UIID(std::string_view name)
{
    const Row row = GetByName(name);
    return row ? row->uiID() : UIID::NONE;
}

// An empty result does not prove that the id is unknown: an inner page has a row and still yields
// an empty path.
std::string GetFullPathByUIID(UIID uiID)
{
    const Row row = Get(uiID);
    if (!row) {
        Base::Log::Warning("[UIDataTable:GetFullPathByUIID] cannot find ui data by '{0}'", UIIDName(uiID));
        return {};
    }
    return row->fullPath();
}

} // namespace UIDataTable

} // namespace Brell
