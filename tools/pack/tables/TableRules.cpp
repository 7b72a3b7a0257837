/*
 * Checks the content tables against what the game expects beyond the type of a cell: links between
 * tables, ranges, unlock and task chains, texts, ads and logic classes. Checker loads the tables,
 * Run indexes them and starts the checks, and findings are appended to the caller's error list.
 * The indexes point into the loaded sheets, so the sheets may not change once Index has run. Some
 * checks leave results for later ones, such as the language keys in use and the number of pub
 * levels, which makes the order in Run matter.
 */
#include "pack/tables/TableRules.h"

#include "app/CommonResHolderModule.h"
#include "app/LogicClasses.h"
#include "base/Format.h"
#include "base/Text.h"
#include "pack/tables/Csv.h"
#include "pack/tables/Engineers.h"
#include "screens/SettingPanel.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <utility>

#include <pugixml.hpp>

namespace Pack {
namespace {

// The item models that the game loads before the yard: nothing loads any other, so an item shown with another
// model never lands.
constexpr const auto& PreloadedItemModels = Brell::CommonResHolderModule::m_PrefabNames;

// CheckItems asks for a row of each. The first three are the currencies below; ItemAdTicket must
// exist as well, but CheckCost does not accept it as a price.
constexpr std::array<std::string_view, 4> RequiredItems{"ItemCash", "ItemCoins", "ItemGems", "ItemAdTicket"};
constexpr std::array<std::string_view, 3> Currencies{"ItemCash", "ItemCoins", "ItemGems"};
constexpr std::array<std::string_view, 8> BuildingScripts{"Store", "Factory",  "ParkingSpace",  "ForkliftFactory",
                                                          "Home",  "TrashCan", "Deliciousness", "CoinsFactory"};
// The buildings that take stars and engineers.
constexpr std::array<std::string_view, 3> WorkBuildings{"Store", "Factory", "ForkliftFactory"};
// The language prefixes of the languages offered, and the keys that the game's code looks up.
constexpr std::array<std::string_view, 13> Languages{"en", "da", "de", "es", "fr", "id", "zh",
                                                     "tw", "ja", "ko", "nn", "pt", "sv"};
// CheckLanguages adds these to the keys that tables name, so a key that only code uses is still
// reported when the language table lacks it. The size must match the list: with a larger one the
// rest would be empty strings, and an empty key would be looked for. CodeLanguageKeys gives out a
// view of this array.
constexpr std::array<std::string_view, 61> CodeKeys{"Com_OK",
                                                    "Com_Cancel",
                                                    "Com_Title",
                                                    "MSG_BuySuccess_GetTips",
                                                    "MSG_TaskReward_GetTips",
                                                    "MSG_EngineerIsAllFull",
                                                    "MSG_LocalStore_Title",
                                                    "MSG_LocalStore_Confirm",
                                                    "UI_ShopPanel_VehicleTitle",
                                                    "UI_MainPanel_NoAds",
                                                    "UI_Common_Wan",
                                                    "UI_Common_Yi",
                                                    "UI_EngineerTypeName_1",
                                                    "UI_EngineerTypeName_2",
                                                    "UI_EngineerTypeName_3",
                                                    "UI_ShopPanel_ShopPackTitle_2",
                                                    "UI_ShopPanel_ShopPackTitle_3",
                                                    "UI_ShopPanel_ShopPackTitle_4",
                                                    "UI_Car_Probation_Content",
                                                    "UI_Car_Probation_OKBtn",
                                                    "UI_Car_Probation_CancelBtn",
                                                    "Tips_TrashHelp",
                                                    "Tips_AD_Not_Ready",
                                                    "Tips_UseAdTicket",
                                                    "Tips_UseRemoveADCount",
                                                    "UI_AdStandIn_Title",
                                                    "UI_AdStandIn_Text",
                                                    "MSG_EngineerSelectPanel_AssignSuccessd",
                                                    "MSG_NotEnoughUpgrade",
                                                    "MSG_PubUpgradePanel_NotEnoughToUpgrade",
                                                    "MSG_RecruitPanel_NotEnoughToRecruit",
                                                    "MSG_ShopPanel_PurchaseDefeated",
                                                    "MSG_StarUpgradePanel_LimitCondiNotEnough",
                                                    "UI_BuildingUpgradePanel_UpgradeTypeLevelTips",
                                                    "UI_EngineerUpgradePanel_SpecialUpgradeDes",
                                                    "UI_PubUpgradePanel_CannotReachTips",
                                                    "UI_RecruitPanel_CanUpgradeTips",
                                                    "UI_RecruitPanel_MaxTips",
                                                    "UI_RecruitPanel_UpgradeTips",
                                                    "UI_RolePanel_MaxTips",
                                                    "UI_RolePanel_StrengthBtnTxt",
                                                    "UI_RolePanel_StrengthenTips",
                                                    "UI_RolePanel_UpgradeBtnTxt",
                                                    "UI_ShopPanel_SkipAdsTips",
                                                    "UI_ShopPanel_SkipedAdsTips",
                                                    "UI_ShopPanel_SpecialBuyBtnTxt",
                                                    "UI_StarUpgradePanel_UpgradeTypeDes",
                                                    "MSG_SaveStopped_Title",
                                                    "MSG_SaveStopped_Content",
                                                    "Save_DamagedBackupLoaded",
                                                    "Save_DamagedNewGame",
                                                    "Save_CannotSave",
                                                    "Guide_FetchFrom",
                                                    "Guide_ChopFor",
                                                    "Guide_BagFull",
                                                    "Guide_BagFullTrash",
                                                    "Guide_StoreFull",
                                                    "Guide_StoreFullTrash",
                                                    "Guide_PickUpMoney",
                                                    "Guide_StarNeeds",
                                                    "Guide_HireForPieces"};
// The application settings that the game reads.
constexpr std::array<std::string_view, 1> AppSettings{Brell::SettingPanel::PrivacyUrlSetting};
// The shop's section of each kind of good: only these show their kinds.
const std::map<long long, long long> ShopGroups{{1, 1}, {2, 1}, {3, 2}, {4, 2}, {8, 2},
                                                {7, 3}, {9, 3}, {6, 4}, {10, 4}};
// The ad placements that the code shows, each with the unit group and the kind of ad it serves.
struct Placement {
    std::string_view id, group;
    // Compared with the AdType column of the group's units. CheckAds treats 2 as a rewarded ad,
    // whose placement may have no waiting interval.
    long long adType;
};
constexpr std::array<Placement, 2> Placements{{{"RewardCommon", "Reward0", 2}, {"InterCommon", "Inter0", 1}}};
constexpr std::string_view AdPlatform = "max";
// Constants that the game reads as whole numbers: "5.0" would read 0.
constexpr std::array<std::string_view, 14> IntConstants{
    "TreeDropItemNum",       "TrunkShopTypeValue",      "CashBoxDurationTime",
    "IdleCashMaxTimes",      "IdleCashMinShowTimes",    "ad_max_loading_count",
    "ad_max_loaded_count",   "ad_failed_wait_duration", "ad_failed_wait_add_offset",
    "PubRecruitRefreshTime", "DailyCancelAd",           "VehiclesAddBagNum",
    "CashBoxTimes",          "VehiclesProbationTime"};

// The largest count that CheckCost accepts, 2147483647. Cells are parsed as long long, so a
// somewhat greater count is still read and can be named in the error.
constexpr int Int32Max = std::numeric_limits<std::int32_t>::max();
// The values of the task table's Type column, numbered on from 1, so Carry is 2 and
// PubRecruitLevel 11. The order is part of the data: a kind put in the middle would renumber those
// behind it. CheckTasks also loops from Chop to PubRecruitLevel to find kinds that no task uses,
// so the two must stay the first and the last.
enum Kind {
    Chop = 1,
    Carry,
    Trash,
    BuildingUnlock,
    BuildingUpgrade,
    BuildingUpStar,
    Strength,
    LevelUp,
    Recruit,
    Engineer,
    PubRecruitLevel
};

// Compares whole strings, with case and blanks: neither "store" nor "Store " is found among the
// building classes.
template <class Range>
bool Holds(const Range& range, std::string_view value)
{
    return std::ranges::find(range, value) != std::ranges::end(range);
}

// The number must fill the cell, apart from blanks around it. "5.0", "12a", an empty cell and a
// number beyond 64 bits give nothing, so a caller can tell a bad cell from a real 0; Sheet::Int
// gives that difference up.
std::optional<long long> WholeNumber(std::string_view text)
{
    text = Base::Trim(text);
    long long value = 0;
    const auto [end, fault] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || fault != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// The counterpart of WholeNumber for fractions and exponents, so "1e3" reads 1000 here. from_chars
// also reads "inf" and "nan"; they are turned away because a nan would pass range checks that are
// built from < and >.
std::optional<double> Number(std::string_view text)
{
    text = Base::Trim(text);
    double value = 0;
    const auto [end, fault] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || fault != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// The tokens of a list cell, split at any of the game's list separators.
std::vector<std::string_view> Tokens(std::string_view text)
{
    std::vector<std::string_view> tokens;
    std::size_t start = 0;
    // Runs one step past the last character, so that the end of the text closes the last token:
    // "1003,2;1004,5" gives four tokens, and "a;" gives "a" and an empty one. The separators count
    // alike, so a caller that needs pairs takes the tokens two by two.
    for (std::size_t at = 0; at <= text.size(); ++at) {
        if (at == text.size() || std::string_view(",;|:").find(text[at]) != std::string_view::npos) {
            tokens.push_back(text.substr(start, at - start));
            start = at + 1;
        }
    }
    // An empty cell is a list without entries, not a list with one empty token, which
    // CheckListCells would report as a fault.
    return text.empty() ? std::vector<std::string_view>() : tokens;
}

// One source table, with its cells read as numbers.
struct Sheet : CsvTable {
    using Row = CsvRow;

    // An empty cell, a missing column and a text such as "1.5" read 0, just like a real 0. Checks
    // that take 0 for "not set" build on this; those that must tell the cases apart call
    // WholeNumber themselves.
    long long Int(const Row& row, std::string_view name) const { return WholeNumber(Cell(row, name)).value_or(0); }
    double Float(const Row& row, std::string_view name) const { return Number(Cell(row, name)).value_or(0); }
};

// The rows of one (group, type) of the upgrade table, by level.
using Levels = std::map<long long, const Sheet::Row*>;

class Checker {
public:
    // Loads what the checks need and reports nothing itself. The folder is that of the tables; its
    // parent is taken as the content root, where the logic classes and the file of
    // CheckTruckRecord are looked up. Just a reference to errors is kept, so the list must outlive
    // the checker.
    Checker(const std::filesystem::path& folder, std::vector<TableError>& errors)
        : m_Errors(errors), m_Content(folder.parent_path())
    {
        for (const std::string_view name : {"building", "building_upgrade", "building_pub", "item", "prop", "role",
                                            "role_upgrade", "role_special_effect", "shop_good", "task", "language",
                                            "const", "ad_config", "ad_placement", "app_config", "remote_config"}) {
            // A table that cannot be read is left out of m_Sheets, and Run decides by that what it
            // can check. The braces fill the CsvTable part of Sheet, which works as long as Sheet
            // stays an aggregate, without a constructor of its own.
            if (std::optional<CsvTable> table = ReadCsvTable(folder, name))
                m_Sheets.emplace(name, Sheet{std::move(*table)});
        }
        // The logic classes lie beside the tables, as in the package; tables packed without them are not checked
        // against them.
        m_HasClasses = std::filesystem::is_regular_file(folder.parent_path() / Brell::LogicClasses::MainFile);
        for (const std::string_view file : {Brell::LogicClasses::MainFile, Brell::LogicClasses::ClientFile}) {
            std::ifstream stream(folder.parent_path() / file, std::ios::binary);
            std::ostringstream text;
            text << stream.rdbuf();
            // A stream that could not be opened has its fail bit set, so a missing file adds no
            // classes.
            if (stream)
                Brell::LogicClasses::Collect(file, text.str(), m_Classes);
        }
    }

    // Index comes first, because the checks search its maps. CheckPub has to run before
    // CheckTasks, which compares targets with the number of pub levels. CheckLanguages has to
    // follow the checks that note language keys or placeholders (items, buildings, props, roles,
    // tasks, constants), since it goes through what they collected; a key noted after it would not
    // be looked up.
    void Run()
    {
        // Each check needs its tables; a missing one is reported by the exporter.
        const auto has = [&](std::initializer_list<std::string_view> names) {
            return std::ranges::all_of(names, [&](std::string_view name) { return m_Sheets.contains(name); });
        };
        // Get throws for a table that is not loaded, so all of these must be there before a check
        // starts. The settings tables app_config and remote_config are not in the list and are
        // asked for one by one below.
        if (!has({"building", "building_upgrade", "building_pub", "item", "prop", "role", "role_upgrade",
                  "role_special_effect", "shop_good", "task", "language", "const", "ad_config", "ad_placement"}))
            return;
        Index();
        // A row that nothing reads would be a setting that changes nothing.
        if (m_Sheets.contains("remote_config")) {
            for (const Sheet::Row& row : Get("remote_config").rows)
                Fault(Get("remote_config"), &row, "", "nothing reads this table: it holds its header only");
        }
        if (m_Sheets.contains("app_config")) {
            for (const Sheet::Row& row : Get("app_config").rows) {
                if (!Holds(AppSettings, row.cells.front()))
                    Fault(Get("app_config"), &row, "Id",
                          Base::Format("nothing reads the setting \"{0}\"", row.cells.front()));
            }
        }
        CheckListCells();
        CheckItems();
        CheckBuildings();
        CheckUpgrades();
        CheckProps();
        CheckRoles();
        CheckPub();
        CheckTasks();
        CheckShop();
        CheckAds();
        CheckConstants();
        CheckLanguages();
        CheckBranches();
        if (m_HasClasses)
            CheckLogicClasses();
    }

private:
    // Throws std::out_of_range for a table that was not loaded. The reference lasts as long as the
    // checker, as m_Sheets is filled in the constructor and not changed after it.
    const Sheet& Get(std::string_view name) const { return m_Sheets.at(std::string(name)); }

    // A null row makes the fault one of the whole table, an empty column one of the whole row; the
    // error then holds 0 in that place. A name that is no column of the sheet also gives 0.
    void Fault(const Sheet& sheet, const Sheet::Row* row, std::string_view column, std::string cause)
    {
        m_Errors.push_back(
            {sheet.file, row ? row->row : 0, column.empty() ? 0 : sheet.Column(column), std::move(cause)});
    }

    // Just notes the key; whether the language table has it is found out in CheckLanguages.
    // emplace keeps the first row that names a key, so a missing key used by ten rows gives one
    // error, at the first of them.
    void NeedKey(const Sheet& sheet, const Sheet::Row& row, std::string_view column)
    {
        const std::string key(sheet.Cell(row, column));
        if (key.empty())
            Fault(sheet, &row, column, "the language key is empty");
        else
            m_UsedKeys.emplace(key, std::pair(&sheet, &row));
    }

    // Builds the lookups of the other checks, with pointers to rows inside m_Sheets. Rows go in
    // with emplace, so of two rows with the same number the maps lead to the first. For upgrade
    // levels and role steps the second is reported as well.
    void Index()
    {
        for (const Sheet::Row& row : Get("item").rows)
            m_Items.insert(row.cells.front());
        const Sheet& buildings = Get("building");
        for (const Sheet::Row& row : buildings.rows)
            m_Buildings.emplace(buildings.Int(row, "UID"), &row);
        const Sheet& upgrades = Get("building_upgrade");
        for (const Sheet::Row& row : upgrades.rows) {
            // Both lookups create their entry when it is new, and the emplace below fills it at
            // once, so no Levels map is ever empty. Other checks rely on this when they use
            // rbegin() without a test.
            auto& levels = m_Upgrades[upgrades.Int(row, "GroupID")][upgrades.Int(row, "UpgradeType")];
            if (!levels.emplace(upgrades.Int(row, "UpgradeLevel"), &row).second)
                Fault(upgrades, &row, "UpgradeLevel",
                      Base::Format("group {0}, effect {1} has level {2} twice: the game reads only one of them",
                                   upgrades.Int(row, "GroupID"), upgrades.Int(row, "UpgradeType"),
                                   upgrades.Int(row, "UpgradeLevel")));
        }
        const Sheet& steps = Get("role_upgrade");
        for (const Sheet::Row& row : steps.rows) {
            // As with the upgrades, a group comes into being together with its first step, so a
            // group found in m_Steps has at least one.
            if (!m_Steps[steps.Int(row, "GroupID")].emplace(steps.Int(row, "Step"), &row).second)
                Fault(steps, &row, "Step",
                      Base::Format("group {0} has step {1} twice: the game reads only one of them",
                                   steps.Int(row, "GroupID"), steps.Int(row, "Step")));
        }
        const Sheet& effects = Get("role_special_effect");
        for (const Sheet::Row& row : effects.rows)
            m_EffectGroups.insert(effects.Int(row, "GroupID"));
    }

    // A cost such as "ItemCash,500;ItemGems,5": currencies, each once, counts from 1 to the largest Int32.
    void CheckCost(const Sheet& sheet, const Sheet::Row& row, std::string_view column, bool severalEntries)
    {
        const std::string_view text = sheet.Cell(row, column);
        // An empty cost is allowed here. Where a price is required, as for recruits or for a level
        // below the top, the check of that table asks for it.
        if (text.empty())
            return;
        std::set<std::string_view> seen;
        const std::vector<std::string_view> entries = Base::Split(text, ';');
        if (!severalEntries && entries.size() > 1)
            Fault(sheet, &row, column, Base::Format("\"{0}\" holds more than one cost", text));
        for (const std::string_view entry : entries) {
            const std::vector<std::string_view> parts = Base::Split(entry, ',');
            // "ItemCash,500" gives 500. With more or fewer than two parts, or a second part that
            // is no whole number, the entry gets one error and its currency is not looked at.
            const std::optional<long long> count = parts.size() == 2 ? WholeNumber(parts[1]) : std::nullopt;
            if (!count) {
                Fault(sheet, &row, column,
                      Base::Format("\"{0}\" is not an item id and a count split by a comma", entry));
                continue;
            }
            if (!Holds(Currencies, parts[0]))
                Fault(sheet, &row, column, Base::Format("{0} is no currency", parts[0]));
            else if (!seen.insert(parts[0]).second)
                Fault(sheet, &row, column, Base::Format("{0} stands twice in the cost", parts[0]));
            if (*count < 1 || *count > Int32Max)
                Fault(sheet, &row, column, Base::Format("the count {0} is not from 1 to {1}", *count, Int32Max));
        }
    }

    // The game reads a list cell token by token, as it stands: an id with a blank is another id, a number is read
    // digit by digit up to a blank ("1e3" reads 1 and garbage), and an empty entry shifts the pairs after it.
    void CheckListCells()
    {
        // The list columns of each table. A new list column has to be added here to be covered,
        // and its table must be among those that Run requires, because Get throws for a table that
        // is not loaded.
        static const std::map<std::string_view, std::vector<std::string_view>> Lists{
            {"building", {"UnlockCost", "StarPrefabNames", "BuildingIcon", "BuildingStarIcon"}},
            {"building_upgrade", {"UpgradeCost", "UpgradeLim"}},
            {"building_pub", {"RecruitCost1", "RecruitCost2", "RecruitCost3", "LvupCost"}},
            {"role_upgrade", {"Props"}},
            {"role_special_effect", {"BuildingId", "Props"}},
            {"task", {"Target", "Reward"}},
            {"const", {"Value"}},
        };
        // Allows a sign, digits, and one point with digits on both sides: "-3" and "0.5" pass,
        // while "1e3", ".5", "5." and "1.2.3" do not.
        const auto plainNumber = [](std::string_view token) {
            if (token.starts_with('-') || token.starts_with('+'))
                token.remove_prefix(1);
            const std::size_t point = token.find('.');
            const auto digits = [](std::string_view part) {
                return !part.empty() && std::ranges::all_of(part, [](char c) { return c >= '0' && c <= '9'; });
            };
            return point == std::string_view::npos ? digits(token)
                                                   : digits(token.substr(0, point)) && digits(token.substr(point + 1));
        };
        for (const auto& [table, columns] : Lists) {
            const Sheet& sheet = Get(table);
            for (const Sheet::Row& row : sheet.rows) {
                for (const std::string_view column : columns) {
                    const std::string_view text = sheet.Cell(row, column);
                    std::string_view fault;
                    for (const std::string_view token : Tokens(text)) {
                        // The first character decides whether a token is meant as a number: "500x"
                        // is tested as one and refused, "ItemCash" is left alone.
                        const bool numeric = !token.empty() && std::string_view("0123456789-+.").find(token.front()) !=
                                                                   std::string_view::npos;
                        if (token.empty())
                            fault = "an empty entry";
                        else if (token.find_first_of(" \t") != std::string_view::npos)
                            fault = "a blank";
                        else if (numeric && !plainNumber(token))
                            fault = "a number that is not plain digits, such as an exponent";
                        // One error per cell: the first bad token ends the search.
                        if (!fault.empty())
                            break;
                    }
                    if (!fault.empty())
                        Fault(sheet, &row, column,
                              Base::Format("the list \"{0}\" holds {1}: the game reads it token by token as it "
                                           "stands",
                                           text, fault));
                }
            }
        }
    }

    // An empty name passes, as not every building uses all its item columns. Where an item is a
    // must, as for a factory's input, CheckBuildings asks for it.
    void NeedItem(const Sheet& sheet, const Sheet::Row& row, std::string_view column, std::string_view item)
    {
        if (!item.empty() && !m_Items.contains(std::string(item)))
            Fault(sheet, &row, column, Base::Format("there is no item {0}", item));
    }

    // The products that factories make: only these may trucks order.
    std::set<std::string, std::less<>> FactoryProducts() const
    {
        std::set<std::string, std::less<>> products;
        const Sheet& buildings = Get("building");
        for (const Sheet::Row& row : buildings.rows) {
            if (buildings.Cell(row, "Script") == "Factory" && !buildings.Cell(row, "OutStoreItem").empty())
                products.emplace(buildings.Cell(row, "OutStoreItem"));
        }
        return products;
    }

    void CheckItems()
    {
        const Sheet& items = Get("item");
        for (const std::string_view id : RequiredItems) {
            if (!m_Items.contains(std::string(id)))
                Fault(items, nullptr, "", Base::Format("the item {0} is missing", id));
        }
        const auto products = FactoryProducts();
        // Counts each good marked for trucks, even if its other cells are at fault, so that a bad
        // price does not also lead to the error about too few goods.
        int shipped = 0;
        for (const Sheet::Row& row : items.rows) {
            const std::string& id = row.cells.front();
            if (id.find_first_of(",;:|^\n") != std::string::npos)
                Fault(items, &row, "ConfigID", Base::Format("the id \"{0}\" holds a list separator", id));
            if (!Holds(PreloadedItemModels, items.Cell(row, "PrefabName")))
                Fault(items, &row, "PrefabName",
                      Base::Format("\"{0}\" is none of the 15 item models that the game loads",
                                   items.Cell(row, "PrefabName")));
            NeedKey(items, row, "Name");
            // Upper and lower case do not matter, as in the exporter: "TRUE" and "1" both mark a
            // good for trucks. For other items the tests of price and recycle price below are
            // skipped.
            const std::string isShip = Base::ToLower(items.Cell(row, "IsShip"));
            if (isShip != "true" && isShip != "1")
                continue;
            ++shipped;
            if (!products.contains(id))
                Fault(items, &row, "IsShip", Base::Format("trucks may order only what a factory makes, not {0}", id));
            if (items.Int(row, "Price") <= 0)
                Fault(items, &row, "Price", "a good that trucks order needs a price above 0");
            if (items.Int(row, "RecyclePrice") <= 0)
                Fault(items, &row, "RecyclePrice", "a good that trucks order needs a recycle price above 0");
        }
        if (shipped < 2)
            Fault(items, nullptr, "IsShip", "trucks need at least two goods to order");
    }

    // Whether a building unlocks by itself at the start: free, behind buildings that are all free.
    bool IsFreeAtStart(long long uid) const
    {
        const Sheet& buildings = Get("building");
        // Climbs from pre-building to pre-building. The answer is false as soon as one costs
        // something or does not exist, and true when a free one has none before it. A chain
        // without a cycle ends within as many steps as there are buildings, so the cap cuts off
        // cycles only, and they count as not free.
        for (int depth = 0; depth <= std::ssize(m_Buildings); ++depth) {
            const auto found = m_Buildings.find(uid);
            if (found == m_Buildings.end() || !buildings.Cell(*found->second, "UnlockCost").empty())
                return false;
            uid = buildings.Int(*found->second, "PreBuildingUID");
            if (uid <= 0)
                return true;
        }
        return false;
    }

    // The highest Param that a group gives for an effect, rounded up: 2, 2.5 and 3.2 give 4. The
    // result is 0 when the group lacks the effect or does not exist, and it is never negative, so
    // callers can add it without a test.
    long long MaxParam(long long group, int type) const
    {
        long long most = 0;
        const auto found = m_Upgrades.find(group);
        if (found == m_Upgrades.end() || !found->second.contains(type))
            return 0;
        for (const auto& [level, row] : found->second.at(type))
            most = std::max(most, static_cast<long long>(std::ceil(Get("building_upgrade").Float(*row, "Param"))));
        return most;
    }

    long long MostFromEngineer(long long building, long long managerType, long long effect) const
    {
        // The namespace is needed: inside the class the plain name would find this method and not
        // the function that does the work.
        return Pack::MostFromEngineer(Get("role"), Get("role_upgrade"), Get("role_special_effect"), building,
                                      managerType, effect);
    }

    // Tests each row by itself and gathers totals on the way: how many buildings a class has, and
    // whether one that is free at the start earns cash. The demands on the yard as a whole follow
    // after the loop, since they need all rows.
    void CheckBuildings()
    {
        const Sheet& buildings = Get("building");
        std::map<std::string, int, std::less<>> scripts;
        bool hasFreeIncome = false;
        for (const Sheet::Row& row : buildings.rows) {
            const long long uid = buildings.Int(row, "UID");
            const std::string_view script = buildings.Cell(row, "Script");
            ++scripts[std::string(script)];
            if (uid <= 3)
                Fault(buildings, &row, "UID", Base::Format("the UID {0} is not above 3", uid));
            if (!Holds(BuildingScripts, script))
                Fault(buildings, &row, "Script", Base::Format("\"{0}\" is no building class", script));
            NeedKey(buildings, row, "BuildingName");
            CheckCost(buildings, row, "UnlockCost", true);
            for (const std::string_view column : {"InStoreItem1", "InStoreItem2", "OutStoreItem"})
                NeedItem(buildings, row, column, buildings.Cell(row, column));
            const long long pre = buildings.Int(row, "PreBuildingUID");
            if (pre > 0 && !m_Buildings.contains(pre))
                Fault(buildings, &row, "PreBuildingUID", Base::Format("there is no building {0}", pre));
            const long long levelGroup = buildings.Int(row, "LvUpgradeID");
            const long long starGroup = buildings.Int(row, "StarUpgradeID");
            // 0 stands for no group; another number must be in the upgrade table. A fault here
            // does not end the work on the row, so the tests below ask again whether the group
            // exists before they use at().
            if (levelGroup != 0 && !m_Upgrades.contains(levelGroup))
                Fault(buildings, &row, "LvUpgradeID", Base::Format("the upgrade table has no group {0}", levelGroup));
            if (starGroup != 0 && !m_Upgrades.contains(starGroup))
                Fault(buildings, &row, "StarUpgradeID", Base::Format("the upgrade table has no group {0}", starGroup));
            const bool works = Holds(WorkBuildings, script);
            if (starGroup != 0 && !works)
                Fault(buildings, &row, "StarUpgradeID", "only stores, factories and the forklift factory take stars");
            if (buildings.Int(row, "LimitEngineerTyps") != 0 && !works)
                Fault(buildings, &row, "LimitEngineerTyps",
                      "only stores, factories and the forklift factory take engineers");
            if (works && (levelGroup == 0 || buildings.Int(row, "LimitEngineerTyps") < 1 ||
                          buildings.Int(row, "LimitEngineerTyps") > 3))
                Fault(buildings, &row, "LimitEngineerTyps",
                      "a store, factory or forklift factory needs a level group and an engineer type 1 to 3");
            if (starGroup != 0 && m_Upgrades.contains(starGroup)) {
                long long stars = 0;
                // Stars count from 0, so a group whose highest star is 3 has four stars, and each
                // list needs four entries. The map is sorted by level, which makes rbegin() the
                // highest; the effect with the most stars sets the length.
                for (const auto& [type, levels] : m_Upgrades.at(starGroup))
                    stars = std::max(stars, levels.rbegin()->first + 1);
                for (const std::string_view column : {"StarPrefabNames", "BuildingIcon", "BuildingStarIcon"}) {
                    if (std::ssize(Tokens(buildings.Cell(row, column))) < stars)
                        Fault(buildings, &row, column,
                              Base::Format("the list needs an entry for each of the {0} stars", stars));
                }
            }
            // One building with effect 1008 in its levels that opens without any payment is enough
            // for the whole yard. The flag is judged after the loop.
            if (levelGroup != 0 && m_Upgrades.contains(levelGroup) && m_Upgrades.at(levelGroup).contains(1008) &&
                IsFreeAtStart(uid))
                hasFreeIncome = true;
            if (script == "Factory") {
                if (buildings.Cell(row, "InStoreItem1").empty() || buildings.Cell(row, "OutStoreItem").empty())
                    Fault(buildings, &row, "InStoreItem1", "a factory needs an input and a product");
                if (buildings.Int(row, "OutItemCount") < 1)
                    Fault(buildings, &row, "OutItemCount", "a factory makes at least one item a cycle");
                CheckInputSources(row);
            }
            if (script == "Store" &&
                (buildings.Cell(row, "InStoreItem1").empty() || !buildings.Cell(row, "OutStoreItem").empty()))
                Fault(buildings, &row, "InStoreItem1", "a store takes its log in InStoreItem1 and has no product");
            if ((script == "Store" || script == "Factory") && buildings.Int(row, "MaterialStoreCapacity") < 1)
                Fault(buildings, &row, "MaterialStoreCapacity", "the input store needs room");
            if (script == "Factory" && buildings.Int(row, "StoreCapacity") < 1)
                Fault(buildings, &row, "StoreCapacity", "the product store needs room, or the factory makes nothing");
            CheckLevelEffects(row, script, levelGroup);
            // The worst case is the most porters (effect 1003) times the largest bag (effect
            // 1004), each summed from levels, stars and the best engineer. With 3 + 1 + 2 porters
            // and bags of 4 + 2 + 0 items, the store needs room for 6 * 6 = 36. The best engineer
            // is sought for each effect separately, so the number is an upper bound.
            if (script == "Factory" && !buildings.Cell(row, "InStoreItem2").empty() && levelGroup != 0) {
                const long long engineers = buildings.Int(row, "LimitEngineerTyps");
                const long long need =
                    (MaxParam(levelGroup, 1003) + MaxParam(starGroup, 1003) + MostFromEngineer(uid, engineers, 1003)) *
                    (MaxParam(levelGroup, 1004) + MaxParam(starGroup, 1004) + MostFromEngineer(uid, engineers, 1004));
                if (buildings.Int(row, "MaterialStoreCapacity") < need)
                    Fault(buildings, &row, "MaterialStoreCapacity",
                          Base::Format(
                              "a factory of two inputs needs room for its most porters with their largest bags ({0})",
                              need));
            }
            if (buildings.Int(row, "InitStarLevel") != 0)
                Fault(buildings, &row, "InitStarLevel",
                      "the game does not read InitStarLevel: every building starts at star 0, so keep it 0");
            if (script == "ParkingSpace" && !buildings.Cell(row, "StarPrefabNames").empty())
                Fault(buildings, &row, "StarPrefabNames",
                      "a parking space loads no model: its look is in the scene, and this one would never show");
            if (script == "ForkliftFactory")
                CheckFirstOrder(row);
            if (script == "ForkliftFactory" && buildings.Cell(row, "UnlockCost").empty())
                Fault(buildings, &row, "UnlockCost", "a free forklift factory never unlocks, and no truck would come");
            if (script == "ForkliftFactory" && starGroup != 0 && m_Upgrades.contains(starGroup) &&
                (m_Upgrades.at(starGroup).contains(1004) || m_Upgrades.at(starGroup).contains(1006)))
                Fault(buildings, &row, "StarUpgradeID", "the forklift factory's stars may not raise bag or speed");
        }
        // What the game's logic needs at the least of each class.
        for (const auto& [script, least] : {std::pair<std::string_view, int>{"Store", 2},
                                            {"Factory", 2},
                                            {"ForkliftFactory", 1},
                                            {"ParkingSpace", 2},
                                            {"Home", 1},
                                            {"Deliciousness", 1},
                                            {"TrashCan", 2},
                                            {"CoinsFactory", 1}}) {
            // A class that no row uses has no entry in the map, which counts as 0 buildings.
            const auto found = scripts.find(script);
            const int count = found == scripts.end() ? 0 : found->second;
            if (count < least)
                Fault(buildings, nullptr, "Script",
                      Base::Format("the yard has {0} building(s) of the class {1}; it needs at least {2}", count,
                                   script, least));
        }
        if (std::ranges::none_of(buildings.rows, [&](const Sheet::Row& row) {
                return buildings.Cell(row, "Script") == "Factory" && !buildings.Cell(row, "InStoreItem2").empty();
            }))
            Fault(buildings, nullptr, "InStoreItem2", "the yard needs a factory of two inputs");
        if (!hasFreeIncome)
            Fault(buildings, nullptr, "", "no building that is free at the start earns cash (effect 1008)");
        for (const long long effect : {1008, 1009}) {
            // Counts buildings and not groups: two buildings that share a level group are two
            // earners.
            const auto earners = std::ranges::count_if(buildings.rows, [&](const Sheet::Row& row) {
                const auto group = m_Upgrades.find(buildings.Int(row, "LvUpgradeID"));
                return group != m_Upgrades.end() && group->second.contains(effect);
            });
            if (earners < 2)
                Fault(buildings, nullptr, "LvUpgradeID",
                      Base::Format("only {0} building(s) have the effect {1} in their levels; the yard needs several",
                                   earners, effect));
        }
        CheckChain();
    }

    // The effects that the building's logic reads from its level group; without one it works at 0.
    static const std::map<std::string_view, std::vector<long long>>& ClassEffects()
    {
        // A class that is not listed here, such as Home, has no effects that its levels must give.
        // EffectsReadAt uses the same map to decide which bonuses of engineers do something in a
        // building, so an entry added here changes both checks. The map is built on the first call
        // and shared by all later ones.
        static const std::map<std::string_view, std::vector<long long>> Needed{
            {"Store", {1003, 1004, 1005, 1015, 1017}},
            {"Factory", {1001, 1002, 1003, 1004}},
            {"ForkliftFactory", {1004, 1006, 1014, 1016}},
        };
        return Needed;
    }

    void CheckLevelEffects(const Sheet::Row& row, std::string_view script, long long levelGroup)
    {
        const std::map<std::string_view, std::vector<long long>>& Needed = ClassEffects();
        const auto needed = Needed.find(script);
        const auto group = m_Upgrades.find(levelGroup);
        // There is nothing to test for a class without an entry, nor for a building without a
        // group; a group number that does not exist was reported by CheckBuildings.
        if (needed == Needed.end() || group == m_Upgrades.end())
            return;
        for (const long long effect : needed->second) {
            if (!group->second.contains(effect))
                Fault(Get("building"), &row, "LvUpgradeID",
                      Base::Format("a building of the class {0} needs the effect {1} in its level group {2}", script,
                                   effect, levelGroup));
        }
    }

    // A truck's budget is the forklift factory's order price; goods dearer than that are never ordered, so at the
    // first level some good must be cheap enough, or the first orders are empty.
    void CheckFirstOrder(const Sheet::Row& forklift)
    {
        const Sheet& buildings = Get("building");
        const Sheet& upgrades = Get("building_upgrade");
        // The Param of effect 1016 at one level of a group. It is 0 when the group, the effect or
        // the level is missing, so a forklift factory without stars simply adds nothing to the
        // budget.
        const auto param = [&](long long group, long long level) {
            const auto found = m_Upgrades.find(group);
            if (found == m_Upgrades.end() || !found->second.contains(1016) || !found->second.at(1016).contains(level))
                return 0.0;
            return upgrades.Float(*found->second.at(1016).at(level), "Param");
        };
        // Levels count from 1 and stars from 0, so these are the values of a factory that has just
        // opened. With 50 at level 1 and 10 at star 0, the budget is 60.
        const double budget =
            param(buildings.Int(forklift, "LvUpgradeID"), 1) + param(buildings.Int(forklift, "StarUpgradeID"), 0);
        // Trucks order only the products of factories that are open when the forklift factory opens.
        const long long forkliftUid = buildings.Int(forklift, "UID");
        const Sheet& items = Get("item");
        bool affordable = false;
        bool dearer = false;
        for (const Sheet::Row& item : items.rows) {
            const std::string isShip = Base::ToLower(items.Cell(item, "IsShip"));
            // A good without a price has its error from CheckItems already. It has to be skipped
            // here, since a price of 0 would fit into every budget and hide that nothing real can
            // be ordered.
            if (!(isShip == "true" || isShip == "1") || items.Int(item, "Price") <= 0)
                continue;
            const double price = static_cast<double>(items.Int(item, "Price"));
            // Looks at all shipped goods, also those of factories that open later. Being
            // affordable, in contrast, takes a factory that is open in time.
            dearer = dearer || price > budget;
            // A factory is open in time if it is open from the start or lies on the pre-building
            // chain of the forklift factory. The last condition adds the factory that is free and
            // stands directly behind the forklift factory, as the two open together; IsBefore does
            // not cover that case.
            const bool offered = std::ranges::any_of(buildings.rows, [&](const Sheet::Row& factory) {
                const long long uid = buildings.Int(factory, "UID");
                return buildings.Cell(factory, "Script") == "Factory" &&
                       buildings.Cell(factory, "OutStoreItem") == item.cells.front() &&
                       (IsBefore(uid, forkliftUid) || (buildings.Cell(factory, "UnlockCost").empty() &&
                                                       buildings.Int(factory, "PreBuildingUID") == forkliftUid));
            });
            affordable = affordable || (offered && price <= budget);
        }
        if (!affordable)
            Fault(buildings, &forklift, "LvUpgradeID",
                  Base::Format("the first order price ({0}, effect 1016) buys no product of a factory open when the "
                               "trucks come: the first trucks would order nothing",
                               budget));
        if (!dearer)
            Fault(buildings, &forklift, "LvUpgradeID",
                  Base::Format("every shipped good costs at most the first order price ({0}, effect 1016): some good "
                               "costs more, for the orders to choose",
                               budget));
    }

    // Each input comes from a building that unlocks before the factory.
    void CheckInputSources(const Sheet::Row& factory)
    {
        const Sheet& buildings = Get("building");
        for (const std::string_view column : {"InStoreItem1", "InStoreItem2"}) {
            const std::string_view item = buildings.Cell(factory, column);
            if (item.empty())
                continue;
            // A factory gives its product, a store its InStoreItem1, and the other classes give
            // nothing. The factory itself is left out by address, because IsBefore answers true
            // for a building that is free at the start even when it is compared with itself.
            const bool sourced = std::ranges::any_of(buildings.rows, [&](const Sheet::Row& source) {
                const bool makes =
                    buildings.Cell(source, "Script") == "Factory"
                        ? buildings.Cell(source, "OutStoreItem") == item
                        : buildings.Cell(source, "Script") == "Store" && buildings.Cell(source, "InStoreItem1") == item;
                return makes && &source != &factory &&
                       IsBefore(buildings.Int(source, "UID"), buildings.Int(factory, "UID"));
            });
            if (!sourced)
                Fault(buildings, &factory, column,
                      Base::Format("no building that unlocks before this one gives {0}", item));
        }
    }

    // Whether a building lies on the pre-building chain of another, or unlocks at the start.
    bool IsBefore(long long early, long long late) const
    {
        // A building that opens by itself comes before all others, whatever chain it lies on. For
        // the rest, the walk climbs from late: with 12 behind 11 and 11 behind 10, IsBefore(10,
        // 12) is true after two steps. A building beside the chain, such as another one behind 10,
        // gives false, since nothing forces it to be opened first.
        if (IsFreeAtStart(early))
            return true;
        const Sheet& buildings = Get("building");
        // Capped like the walk in IsFreeAtStart, so a cycle ends in false and not in an endless
        // loop.
        for (int depth = 0; depth <= std::ssize(m_Buildings); ++depth) {
            const auto found = m_Buildings.find(late);
            if (found == m_Buildings.end())
                return false;
            late = buildings.Int(*found->second, "PreBuildingUID");
            if (late == early)
                return true;
            if (late <= 0)
                return false;
        }
        return false;
    }

    void CheckChain()
    {
        const Sheet& buildings = Get("building");
        for (const auto& [uid, row] : m_Buildings) {
            // Holds the buildings passed so far; meeting one of them again means a cycle. Each
            // building whose chain leads into the cycle gets the error, not just those on it. A
            // pre-building that does not exist ends the walk without one, as CheckBuildings
            // reports it.
            std::set<long long> path{uid};
            for (long long next = buildings.Int(*row, "PreBuildingUID"); next > 0;) {
                if (!path.insert(next).second) {
                    Fault(buildings, row, "PreBuildingUID", "the pre-buildings form a cycle: none of them can unlock");
                    break;
                }
                const auto found = m_Buildings.find(next);
                next = found == m_Buildings.end() ? 0 : buildings.Int(*found->second, "PreBuildingUID");
            }
        }
        // Trucks come once the forklift factory unlocks: a trash can must be there by then.
        const auto forklift = std::ranges::find_if(m_Buildings, [&](const auto& entry) {
            return buildings.Cell(*entry.second, "Script") == "ForkliftFactory";
        });
        // Without a forklift factory in the table any trash can will do. The comparison with end()
        // has to come first, because the conditions after it read the entry. As in
        // CheckFirstOrder, a free building directly behind the forklift factory opens together
        // with it and is in time.
        const bool trashFirst = std::ranges::any_of(m_Buildings, [&](const auto& entry) {
            return buildings.Cell(*entry.second, "Script") == "TrashCan" &&
                   (forklift == m_Buildings.end() || IsBefore(entry.first, forklift->first) ||
                    (buildings.Cell(*entry.second, "UnlockCost").empty() &&
                     buildings.Int(*entry.second, "PreBuildingUID") == forklift->first));
        });
        if (!trashFirst)
            Fault(buildings, nullptr, "",
                  "no trash can is open when the trucks come: leftovers would fill a forklift for good");
    }

    // The groups that buildings use as star groups count from star 0, all others from level 1.
    void CheckUpgrades()
    {
        const Sheet& upgrades = Get("building_upgrade");
        const Sheet& buildings = Get("building");
        std::set<long long> starGroups;
        std::map<long long, long long> levelGroupOfStars;
        for (const Sheet::Row& row : buildings.rows) {
            if (const long long group = buildings.Int(row, "StarUpgradeID"); group != 0) {
                starGroups.insert(group);
                // Kept for the conditions of the stars further down, which name rows of the
                // building's level group and not of its star group.
                levelGroupOfStars[group] = buildings.Int(row, "LvUpgradeID");
            }
        }
        for (const Sheet::Row& row : upgrades.rows) {
            if (upgrades.Int(row, "UID") == 0)
                Fault(upgrades, &row, "UID", "an upgrade row's UID may not be 0");
            CheckCost(upgrades, row, "UpgradeCost", false);
            if (upgrades.Int(row, "UpgradeLevel") >= 1000)
                Fault(upgrades, &row, "UpgradeLevel", "levels stay below 1000");
            const double param = upgrades.Float(row, "Param");
            const long long type = upgrades.Int(row, "UpgradeType");
            const bool star = starGroups.contains(upgrades.Int(row, "GroupID"));
            if (type < 1001 || type > 1017)
                Fault(upgrades, &row, "UpgradeType", Base::Format("{0} is no effect from 1001 to 1017", type));
            // A star's value is added to that of the level, as in CheckFirstOrder and in the
            // porter sum of CheckBuildings, so it may be small or 0. The ranges below are for
            // level rows.
            if (star)
                continue;
            if (type == 1001 && (param <= 0 || param > 10))
                Fault(upgrades, &row, "Param", "a production cycle takes more than 0 and at most 10 seconds");
            if ((type == 1004 && param < 1) || ((type == 1005 || type == 1006 || type == 1012) && param <= 0))
                Fault(upgrades, &row, "Param", Base::Format("effect {0} needs a value above 0", type));
            if (type == 1015 && param <= 60)
                Fault(upgrades, &row, "Param", "trees grow back after more than 60 seconds");
            if (type == 1013 && param >= 16777216)
                Fault(upgrades, &row, "Param", "the coin store holds less than 2^24 coins");
        }
        for (const auto& [group, types] : m_Upgrades) {
            const long long first = starGroups.contains(group) ? 0 : 1;
            for (const auto& [type, levels] : types) {
                long long expected = first;
                // The map is sorted, so counting along finds the first gap: with the levels 1, 2
                // and 4, level 4 is reported and should be 3. The loop stops there, as the levels
                // behind the gap would all be off too.
                for (const auto& [level, row] : levels) {
                    if (level != expected) {
                        Fault(upgrades, row, "UpgradeLevel",
                              Base::Format("group {0}, effect {1}: level {2} should be {3}, without gaps", group, type,
                                           level, expected));
                        break;
                    }
                    ++expected;
                }
                for (const auto& [level, row] : levels) {
                    // The cost in a row buys the next level, so the top row may leave it empty.
                    // Star groups are left out here, because just their first effect carries
                    // costs; they have a test of their own below.
                    if (level < levels.rbegin()->first && upgrades.Cell(*row, "UpgradeCost").empty() &&
                        !starGroups.contains(group))
                        Fault(upgrades, row, "UpgradeCost", "a level below the top needs the cost of its next step");
                }
            }
            if (!starGroups.contains(group))
                continue;
            // The star price and conditions come from the group's first type.
            const auto& firstType = std::ranges::find_if(upgrades.rows, [&, group = group](const Sheet::Row& row) {
                return upgrades.Int(row, "GroupID") == group;
            });
            // The search always finds a row, since the group was indexed from this very sheet.
            // First means first in the sheet and not the lowest effect number, so moving rows can
            // change which effect has to carry the star's price and conditions.
            const long long firstTypeId = upgrades.Int(*firstType, "UpgradeType");
            const auto& levels = types.at(firstTypeId);
            for (const auto& [type, other] : types) {
                // Compares the star numbers of the two maps and nothing else; the values of the
                // rows may differ.
                if (!std::ranges::equal(other, levels, {}, &Levels::value_type::first, &Levels::value_type::first))
                    Fault(upgrades, other.begin()->second, "UpgradeLevel",
                          Base::Format("group {0}, effect {1} has other stars than its first effect {2}: the stars "
                                       "are bought by the first effect's rows",
                                       group, type, firstTypeId));
                for (const auto& [level, row] : other) {
                    // The rows of the first effect are the ones that are read, so they are left
                    // out of this test.
                    if (type == firstTypeId)
                        break;
                    for (const std::string_view column : {"UpgradeCost", "UpgradeLim"}) {
                        if (!upgrades.Cell(*row, column).empty())
                            Fault(upgrades, row, column,
                                  Base::Format("the game reads a star's price and conditions from the group's first "
                                               "effect, {0}, only: this one is never read",
                                               firstTypeId));
                    }
                }
            }
            const long long levelGroup = levelGroupOfStars[group];
            for (const auto& [level, row] : levels) {
                if (level < levels.rbegin()->first && upgrades.Cell(*row, "UpgradeCost").empty())
                    Fault(upgrades, row, "UpgradeCost", "a star below the top needs the cost of the next star");
                const std::vector<std::string_view> limits = Tokens(upgrades.Cell(*row, "UpgradeLim"));
                // Conditions come in pairs of effect and level: "1001,5;1003,2" needs level 5 of
                // effect 1001 and level 2 of effect 1003. Testing at + 1 keeps the read inside the
                // list when the number of tokens is odd.
                for (std::size_t at = 0; at + 1 < limits.size(); at += 2) {
                    const long long type = WholeNumber(limits[at]).value_or(0);
                    const long long need = WholeNumber(limits[at + 1]).value_or(0);
                    // This name hides the star group of the outer loop: a condition is about the
                    // building's levels, so the search is in its level group.
                    const auto group = m_Upgrades.find(levelGroup);
                    if (group == m_Upgrades.end() || !group->second.contains(type) ||
                        !group->second.at(type).contains(need))
                        Fault(upgrades, row, "UpgradeLim",
                              Base::Format("the condition {0} at level {1} names no row of the level group {2}", type,
                                           need, levelGroup));
                }
            }
        }
        // The coins factory is charged one cost for its three effects: same levels, same cost.
        for (const Sheet::Row& row : buildings.rows) {
            if (buildings.Cell(row, "Script") != "CoinsFactory")
                continue;
            const auto found = m_Upgrades.find(buildings.Int(row, "LvUpgradeID"));
            if (found == m_Upgrades.end() || !found->second.contains(1011) || !found->second.contains(1012) ||
                !found->second.contains(1013)) {
                Fault(buildings, &row, "LvUpgradeID", "the coins factory needs the effects 1011, 1012 and 1013");
                continue;
            }
            const Levels& count = found->second.at(1011);
            for (const int type : {1012, 1013}) {
                const Levels& other = found->second.at(type);
                // Walks both maps side by side up to the first pair whose level or cost differs,
                // or to the end of the shorter one; only when both iterators reach the end do the
                // effects agree. Costs are compared as text, so two spellings of the same price
                // count as different.
                const auto [mine, theirs] = std::ranges::mismatch(other, count, [&](const auto& a, const auto& b) {
                    return a.first == b.first &&
                           upgrades.Cell(*a.second, "UpgradeCost") == upgrades.Cell(*b.second, "UpgradeCost");
                });
                // If effect 1011 has more levels than the other effect, there is no row of the
                // other at the point of difference, and the error goes to its last row.
                if (mine != other.end() || theirs != count.end())
                    Fault(upgrades, mine != other.end() ? mine->second : other.rbegin()->second, "UpgradeCost",
                          Base::Format("effect {0} of the coins factory needs the levels and costs of effect 1011",
                                       type));
            }
        }
    }

    void CheckProps()
    {
        const Sheet& props = Get("prop");
        std::set<long long> ids;
        // The bonuses are given in 1/10000 and shown as percentages.
        constexpr std::array<long long, 5> Bonuses{1002, 1009, 1010, 1014, 1017};
        for (const Sheet::Row& row : props.rows) {
            ids.insert(props.Int(row, "ID"));
            NeedKey(props, row, "PropName");
            if (std::ranges::find(Bonuses, props.Int(row, "ID")) != Bonuses.end() && props.Int(row, "ShowType") != 2)
                Fault(props, &row, "ShowType", "a bonus shows as a percentage: ShowType 2");
        }
        // The same range that CheckUpgrades allows for an effect, so an upgrade row that passes
        // there has its row here.
        for (int id = 1001; id <= 1017; ++id) {
            if (!ids.contains(id))
                Fault(props, nullptr, "ID", Base::Format("the effect {0} has no row", id));
        }
    }

    void CheckRoles()
    {
        const Sheet& roles = Get("role");
        const Sheet& steps = Get("role_upgrade");
        // These sets gather what the rows contain; what is lacking is reported after the loop.
        // Type 1 is the player and type 7 an engineer.
        std::set<long long> kinds;
        bool hasPlayer = false;
        std::set<long long> qualities, managerTypes;
        for (const Sheet::Row& row : roles.rows) {
            const long long type = roles.Int(row, "Type");
            kinds.insert(type);
            if (row.cells.front().find_first_of(",;:|^\n") != std::string::npos)
                Fault(roles, &row, "ConfigID", "a role id may not hold a list separator");
            // Name and type must come together in one row: a MainPlayer_001 of another type is not
            // taken for the player.
            hasPlayer |= row.cells.front() == "MainPlayer_001" && type == 1;
            NeedKey(roles, row, "RoleName");
            const long long group = roles.Int(row, "UpgradeGroupId");
            if (group != 0 && !m_Steps.contains(group))
                Fault(roles, &row, "UpgradeGroupId", Base::Format("the role upgrade table has no group {0}", group));
            const long long effects = roles.Int(row, "EffectGroupID");
            if (effects > 0 && !m_EffectGroups.contains(effects))
                Fault(roles, &row, "EffectGroupID", Base::Format("the role effect table has no group {0}", effects));
            if (type == 1 && group == 0)
                Fault(roles, &row, "UpgradeGroupId", "the player needs an upgrade group");
            // An unknown group has its error from above, and at() would throw for it.
            if (type == 1 && m_Steps.contains(group))
                CheckPlayerSteps(m_Steps.at(group));
            // The rest of the loop is about engineers only.
            if (type != 7)
                continue;
            const long long quality = roles.Int(row, "ManagerQuality");
            const long long manager = roles.Int(row, "ManagerType");
            // Taken before the range tests. A wrong number in the sets does no harm, as the checks
            // after the loop ask just for the qualities 2 to 4 and the types 1 to 3.
            qualities.insert(quality);
            managerTypes.insert(manager);
            if (quality < 2 || quality > 4)
                Fault(roles, &row, "ManagerQuality", "an engineer's quality is 2, 3 or 4: the pub never draws another");
            if (manager < 1 || manager > 3)
                Fault(roles, &row, "ManagerType", "an engineer's type is 1, 2 or 3");
            else if (std::ranges::none_of(m_Buildings, [&](const auto& building) {
                         return Get("building").Int(*building.second, "LimitEngineerTyps") == manager;
                     }))
                Fault(roles, &row, "ManagerType",
                      Base::Format("no building takes engineers of the type {0} (LimitEngineerTyps)", manager));
            if (group == 0 || !m_Steps.contains(group))
                continue;
            const auto& byStep = m_Steps.at(group);
            // Effects are kept as text, the way the tokens of a list come. A bonus counts as
            // useful if at least one building that takes this type of engineer reads it.
            const std::set<std::string> read = EffectsReadBy(manager);
            for (const auto& [step, stepRow] : byStep) {
                const std::vector<std::string_view> props = Tokens(steps.Cell(*stepRow, "Props"));
                // Effect and value take turns in the list, so the effects stand at the even
                // places: in "1003,2;1010,500" at 0 and 2.
                for (std::size_t at = 0; at < props.size(); at += 2) {
                    if (!read.contains(std::string(props[at])))
                        Fault(steps, stepRow, "Props",
                              Base::Format("no building that takes engineers of the type {0} reads the effect {1}: "
                                           "the engineer's {1} changes nothing",
                                           manager, props[at]));
                }
                if (steps.Int(*stepRow, "Level") != step)
                    Fault(steps, stepRow, "Level", "an engineer's step n has level n");
                // The pieces named in a row pay for the step after it, so the top step needs none.
                if (step < byStep.rbegin()->first && steps.Int(*stepRow, "CostChip") < 1)
                    Fault(steps, stepRow, "CostChip",
                          "an engineer's step costs at least one piece: a price of 0 can never be bought");
            }
        }
        if (!hasPlayer)
            Fault(roles, nullptr, "", "the role MainPlayer_001 of type 1 is missing");
        // Type 1 is left out, since the search for MainPlayer_001 covers it.
        for (int kind = 2; kind <= 7; ++kind) {
            if (!kinds.contains(kind))
                Fault(roles, nullptr, "Type", Base::Format("there is no role of type {0}", kind));
        }
        for (const long long manager : {1, 2, 3}) {
            // Without any engineer the missing type 7 has been reported, and an error for each
            // engineer type and quality would only repeat it.
            if (kinds.contains(7) && !managerTypes.contains(manager))
                Fault(roles, nullptr, "ManagerType", Base::Format("no engineer is of type {0}", manager));
        }
        for (const long long quality : {2, 3, 4}) {
            if (kinds.contains(7) && !qualities.contains(quality))
                Fault(roles, nullptr, "ManagerQuality",
                      Base::Format("no engineer is of quality {0}: the pub would draw from an empty pool", quality));
        }
        if (const auto engineers =
                std::ranges::count_if(roles.rows, [&](const Sheet::Row& row) { return roles.Int(row, "Type") == 7; });
            kinds.contains(7) && engineers < 4)
            Fault(roles, nullptr, "Type", Base::Format("the yard needs at least 4 engineers, not {0}", engineers));
        for (const auto& [group, byStep] : m_Steps) {
            // Groups are checked here whether or not a role uses them. expected is the next step
            // number, and level that of the step before.
            long long expected = 1;
            long long level = 0;
            for (const auto& [step, row] : byStep) {
                if (steps.Int(*row, "UID") == 0)
                    Fault(steps, row, "UID", "a step's UID may not be 0");
                // Compares with the old number and counts on in the same expression. After a gap
                // the loop ends, so further faults of this group show up once the gap is closed.
                if (step != expected++) {
                    Fault(steps, row, "Step", Base::Format("group {0}: the steps run from 1 without gaps", group));
                    break;
                }
                // Equal levels are fine, because several steps of the player share a level;
                // CheckPlayerSteps even asks for that.
                if (steps.Int(*row, "Level") < level)
                    Fault(steps, row, "Level", "levels may not fall from one step to the next");
                level = steps.Int(*row, "Level");
                NeedItem(steps, *row, "CostMoney", steps.Cell(*row, "CostMoney"));
                if (step < byStep.rbegin()->first && steps.Float(*row, "CostMoneyValue") < 1)
                    Fault(steps, row, "CostMoneyValue",
                          "a step's price is at least 1: a price of 0 can never be bought");
                // A 32-bit float holds each whole number up to 2^24 = 16777216; the next one,
                // 16777217, would already be rounded.
                if (steps.Float(*row, "CostMoneyValue") >= 16777216)
                    Fault(steps, row, "CostMoneyValue", "a price stays below 2^24 to be exact");
            }
        }
        const Sheet& effects = Get("role_special_effect");
        for (const Sheet::Row& row : effects.rows) {
            if (effects.Int(row, "SID") == 0)
                Fault(effects, &row, "SID", "an effect's SID may not be 0");
            for (const std::string_view uid : Tokens(effects.Cell(row, "BuildingId"))) {
                // A token that is no number is looked up as building 0.
                const auto building = m_Buildings.find(WholeNumber(uid).value_or(0));
                if (building == m_Buildings.end()) {
                    Fault(effects, &row, "BuildingId", Base::Format("there is no building {0}", uid));
                    continue;
                }
                // The row's effects are tested for each building it names, so the same effect can
                // be useful in one building and be reported for another.
                const std::set<std::string> read = EffectsReadAt(*building->second);
                const std::vector<std::string_view> props = Tokens(effects.Cell(row, "Props"));
                for (std::size_t at = 0; at < props.size(); at += 2) {
                    if (!read.contains(std::string(props[at])))
                        Fault(effects, &row, "Props",
                              Base::Format("building {0} does not read the effect {1}: the special effect changes "
                                           "nothing there",
                                           uid, props[at]));
                }
                // The effect works only where its engineer may work.
                const long long accepts = Get("building").Int(*building->second, "LimitEngineerTyps");
                // Several engineers can share an effect group. Each whose type the building does
                // not accept gets an error: for a building that takes type 2, an engineer of type
                // 1 with this group is named, and one of type 2 is not.
                for (const Sheet::Row& engineer : roles.rows) {
                    if (roles.Int(engineer, "Type") == 7 &&
                        roles.Int(engineer, "EffectGroupID") == effects.Int(row, "GroupID") &&
                        roles.Int(engineer, "ManagerType") != accepts)
                        Fault(effects, &row, "BuildingId",
                              Base::Format("building {0} takes no engineer of the type of {1}: the effect never works "
                                           "there",
                                           uid, engineer.cells.front()));
                }
            }
            const std::size_t pairs = Tokens(effects.Cell(row, "Props")).size() / 2;
            NeedKey(effects, row, "Des");
            // The description needs one placeholder per effect: "1003,2;1010,500" has four tokens,
            // so two effects and two placeholders. CheckLanguages compares that with the English
            // text. If rows share a description, the last one sets the number.
            m_Placeholders[std::string(effects.Cell(row, "Des"))] = {static_cast<int>(pairs), "one per effect"};
        }
    }

    // The effects that a building reads: those of its class, of its level and star groups, and the cash that any
    // building may earn; and the bonus on all cash, which every engineer adds wherever it works.
    std::set<std::string> EffectsReadAt(const Sheet::Row& building) const
    {
        const Sheet& buildings = Get("building");
        // Text and not numbers, so that the callers can look up the tokens of a list as they are.
        // The three start values count for each building, even if none of its groups names them.
        std::set<std::string> effects{"1008", "1009", "1010"};
        if (const auto own = ClassEffects().find(buildings.Cell(building, "Script")); own != ClassEffects().end()) {
            for (const long long effect : own->second)
                effects.insert(std::to_string(effect));
        }
        for (const std::string_view column : {"LvUpgradeID", "StarUpgradeID"}) {
            if (const auto group = m_Upgrades.find(buildings.Int(building, column)); group != m_Upgrades.end()) {
                for (const auto& [type, levels] : group->second)
                    effects.insert(std::to_string(type));
            }
        }
        return effects;
    }

    // What the buildings that take engineers of a type read.
    std::set<std::string> EffectsReadBy(long long managerType) const
    {
        // Merging sets drops effects that several buildings read. The result is empty if no
        // building takes this type, and then each effect of such an engineer is reported.
        std::set<std::string> effects;
        for (const auto& [uid, row] : m_Buildings) {
            if (Get("building").Int(*row, "LimitEngineerTyps") == managerType)
                effects.merge(EffectsReadAt(*row));
        }
        return effects;
    }

    // The player's screen shows the steps of a level: several of them, and the top step alone in a last level.
    void CheckPlayerSteps(const std::map<long long, const Sheet::Row*>& byStep)
    {
        const Sheet& steps = Get("role_upgrade");
        // Steps per level, sorted by level. With steps 1 to 3 at level 1, steps 4 to 6 at level 2
        // and step 7 at level 3 the counts are 3, 3 and 1, which passes both tests below.
        std::map<long long, int> perLevel;
        for (const auto& [step, row] : byStep)
            ++perLevel[steps.Int(*row, "Level")];
        // There is a last step, because Index creates a group only together with a row.
        const Sheet::Row* top = byStep.rbegin()->second;
        if (perLevel.size() < 2 || perLevel.rbegin()->second != 1)
            Fault(steps, top, "Level", "the player's top step stands alone in a last level above the first");
        if (std::ranges::none_of(perLevel, [](const auto& level) { return level.second > 1; }))
            Fault(steps, top, "Level", "the player's levels have several steps each");
        // The player's bag, strength, strength bonus and the bonuses on cash and on truck prices.
        for (const auto& [step, row] : byStep) {
            const std::vector<std::string_view> props = Tokens(steps.Cell(*row, "Props"));
            for (const std::string_view effect : {"1004", "1005", "1017", "1010", "1014"}) {
                bool named = false;
                // Looks at the effect places of the pairs only, so a value that happens to be 1005
                // is not taken for the effect 1005.
                for (std::size_t at = 0; at < props.size(); at += 2)
                    named = named || props[at] == effect;
                if (!named)
                    Fault(steps, row, "Props",
                          Base::Format("the player's step names the effect {0}: each step gives 1004, 1005, 1017, "
                                       "1010 and 1014",
                                       effect));
            }
        }
    }

    void CheckPub()
    {
        const Sheet& pub = Get("building_pub");
        // Sorted by level, so the order of the rows in the sheet plays no part in the checks
        // below.
        std::map<long long, const Sheet::Row*> levels;
        for (const Sheet::Row& row : pub.rows) {
            if (!levels.emplace(pub.Int(row, "PubLv"), &row).second)
                Fault(pub, &row, "PubLv",
                      Base::Format("the pub has level {0} twice: the game reads only one of them",
                                   pub.Int(row, "PubLv")));
            if (pub.Int(row, "UID") == 0)
                Fault(pub, &row, "UID", "a pub row's UID may not be 0");
            for (const std::string_view column : {"RecruitCost1", "RecruitCost2", "RecruitCost3", "LvupCost"})
                CheckCost(pub, row, column, false);
            // The weights are parts of 10000: 6000, 3000 and 1000 pass. The sum alone would also
            // let 10000, 0 and 0 through, so each weight is tested as well.
            const long long sum =
                pub.Int(row, "Probability1") + pub.Int(row, "Probability2") + pub.Int(row, "Probability3");
            if (sum != 10000 || pub.Int(row, "Probability1") <= 0 || pub.Int(row, "Probability2") <= 0 ||
                pub.Int(row, "Probability3") <= 0)
                Fault(pub, &row, "Probability1", "the three weights are above 0 and sum to 10000");
        }
        // Each level's recruits and the step to the next are bought: an empty price can never be paid.
        for (const auto& [level, row] : levels) {
            for (const std::string_view column : {"RecruitCost1", "RecruitCost2", "RecruitCost3"}) {
                if (pub.Cell(*row, column).empty())
                    Fault(pub, row, column, "every recruit has a price");
            }
            if (level < levels.rbegin()->first && pub.Cell(*row, "LvupCost").empty())
                Fault(pub, row, "LvupCost", "a level below the top needs the price of the next");
        }
        long long expected = 1;
        long long recruits = 0;
        for (const auto& [level, row] : levels) {
            if (level != expected++) {
                Fault(pub, row, "PubLv", "the pub's levels run from 1 without gaps");
                break;
            }
            // RecruitTimes is a running total, as in 10, 30, 60, and an equal number is refused
            // too. The count before starts at 0, so the first level needs at least 1.
            if (pub.Int(*row, "RecruitTimes") <= recruits)
                Fault(pub, row, "RecruitTimes", "the recruit counts add up over the levels and rise");
            recruits = pub.Int(*row, "RecruitTimes");
        }
        if (levels.size() < 3)
            Fault(pub, nullptr, "PubLv", "the pub needs at least three levels");
        // CheckTasks takes this as the highest level that a task may ask for. The count equals the
        // top level when the levels run from 1 without gaps, which was tested just before.
        m_PubLevels = static_cast<long long>(levels.size());
    }

    void CheckTasks()
    {
        const Sheet& tasks = Get("task");
        const Sheet& buildings = Get("building");
        const Sheet& roles = Get("role");
        std::set<long long> kinds;
        // The top level of each engineer.
        std::vector<long long> engineerLevels;
        for (const Sheet::Row& row : roles.rows) {
            if (roles.Int(row, "Type") != 7)
                continue;
            const auto steps = m_Steps.find(roles.Int(row, "UpgradeGroupId"));
            // The level in the row of the last step is the most that this engineer can reach. One
            // with an unknown group counts with 0 and so meets no target, as targets start at 1.
            engineerLevels.push_back(
                steps == m_Steps.end() ? 0 : Get("role_upgrade").Int(*steps->second.rbegin()->second, "Level"));
        }
        long long playerSteps = 0;
        long long playerLevel = 0;
        for (const Sheet::Row& row : roles.rows) {
            const auto steps = m_Steps.find(roles.Int(row, "UpgradeGroupId"));
            if (row.cells.front() == "MainPlayer_001" && steps != m_Steps.end()) {
                // The number of the top step, and below it the level in that step's row. If
                // MainPlayer_001 has no steps, both stay 0, and each task for strength or level
                // gets an error.
                playerSteps = steps->second.rbegin()->first;
                playerLevel = Get("role_upgrade").Int(*steps->second.rbegin()->second, "Level");
            }
        }
        // Null for a UID that no building has. The target tests below use this as their question
        // whether the building exists.
        const auto building = [&](long long uid) -> const Sheet::Row* {
            const auto found = m_Buildings.find(uid);
            return found == m_Buildings.end() ? nullptr : found->second;
        };
        bool emptyReward = false;
        for (const Sheet::Row& row : tasks.rows) {
            const long long kind = tasks.Int(row, "Type");
            kinds.insert(kind);
            if (tasks.Int(row, "ID") <= 0)
                Fault(tasks, &row, "ID", "a task's ID is above 0");
            CheckCost(tasks, row, "Reward", false);
            emptyReward |= tasks.Cell(row, "Reward").empty();
            NeedKey(tasks, row, "Text");
            // The text is formatted with progress and maximum, and for some kinds with names or a level.
            const int slots = kind == BuildingUnlock                       ? 1
                              : kind == Carry || kind == BuildingUpgrade   ? 4
                              : kind == BuildingUpStar || kind == Engineer ? 3
                                                                           : 2;
            const auto [limit, isNew] = m_PlaceholderLimits.emplace(std::string(tasks.Cell(row, "Text")), slots);
            // Tasks may share a text, which must then suit each of them, so the smallest number of
            // values wins: a key used by a task of the kind Carry (4 values) and one of the kind
            // Chop (2 values) may hold {0} and {1} only.
            if (!isNew)
                limit->second = std::min(limit->second, slots);
            const std::string_view target = tasks.Cell(row, "Target");
            const std::vector<std::string_view> parts = Tokens(target);
            // 0 stands for a token that is missing or no number. Counts and levels must be at
            // least 1, so such a token ends in an error and not in a read beyond the list.
            const auto number = [&](std::size_t at) {
                return at < parts.size() ? WholeNumber(parts[at]).value_or(0) : 0;
            };
            const auto fault = [&](std::string cause) { Fault(tasks, &row, "Target", std::move(cause)); };
            switch (kind) {
            case Chop:
            case Trash:
            case Recruit:
                if (parts.size() != 1 || number(0) < 1)
                    fault(Base::Format("\"{0}\" is not a count above 0", target));
                break;
            case Strength:
                // For a player with 7 steps the targets 1 to 6 are possible.
                if (parts.size() != 1 || number(0) < 1 || number(0) > playerSteps - 1)
                    fault(Base::Format("the player has {0} steps: strength counts from 1 to {1}", playerSteps,
                                       playerSteps - 1));
                break;
            case LevelUp:
                // Level 1 is where the player begins, so the lowest target is 2; the pub's levels
                // are treated the same way.
                if (parts.size() != 1 || number(0) < 2 || number(0) > playerLevel)
                    fault(Base::Format("the player's levels run to {0}", playerLevel));
                break;
            case PubRecruitLevel:
                if (parts.size() != 1 || number(0) < 2 || number(0) > m_PubLevels)
                    fault(Base::Format("the pub's levels run to {0}", m_PubLevels));
                break;
            case BuildingUnlock:
                if (parts.size() != 1 || !building(number(0)))
                    fault(Base::Format("there is no building \"{0}\"", target));
                break;
            // Item, count and building: "ItemCoins,20,12" asks for 20 coins at building 12. The
            // pointer stays null if the form is wrong or the building unknown, and the second
            // test, which reads the building's cells, is reached only when it is set.
            case Carry: {
                const Sheet::Row* to = parts.size() == 3 ? building(number(2)) : nullptr;
                if (!to)
                    fault(Base::Format("\"{0}\" is not an item, a count and a building", target));
                else if (number(1) < 1 || (buildings.Cell(*to, "InStoreItem1") != parts[0] &&
                                           buildings.Cell(*to, "InStoreItem2") != parts[0]))
                    fault(Base::Format("building {0} takes no {1}", number(2), parts[0]));
                break;
            }
            case BuildingUpgrade: {
                const Sheet::Row* at = parts.size() == 3 ? building(number(0)) : nullptr;
                // The end iterator stands for a wrong form, an unknown building and an unknown
                // group alike. The tests below must keep their order, because each at() relies on
                // the contains() before it.
                const auto group = at ? m_Upgrades.find(buildings.Int(*at, "LvUpgradeID")) : m_Upgrades.end();
                if (group == m_Upgrades.end() || !group->second.contains(number(1)) ||
                    !group->second.at(number(1)).contains(number(2)) || number(2) < 2)
                    fault(Base::Format("\"{0}\" names no level above 1 of a building's upgrade", target));
                break;
            }
            case BuildingUpStar: {
                const Sheet::Row* at = parts.size() == 2 ? building(number(0)) : nullptr;
                const auto group = at ? m_Upgrades.find(buildings.Int(*at, "StarUpgradeID")) : m_Upgrades.end();
                // One effect of the group with that star is enough, since CheckUpgrades asks for
                // the same stars in all effects of a star group.
                const bool reachable =
                    group != m_Upgrades.end() && std::ranges::any_of(group->second, [&](const auto& levels) {
                        return levels.second.contains(number(1));
                    });
                if (!reachable || number(1) < 1)
                    fault(Base::Format("\"{0}\" names no star above 0 of a building", target));
                break;
            }
            // "2,3" wants two engineers of level 3 or higher: with the top levels 5, 3 and 2, two
            // of them can get there and the task passes.
            case Engineer:
                // So many engineers at the level or above: only those whose steps reach it count.
                if (parts.size() != 2 || number(0) < 1 || number(1) < 1 ||
                    std::ranges::count_if(engineerLevels, [&](long long top) { return top >= number(1); }) < number(0))
                    fault(Base::Format("\"{0}\" asks for more engineers or a higher level than there are", target));
                break;
            default: Fault(tasks, &row, "Type", Base::Format("{0} is no task kind from 1 to 11", kind));
            }
        }
        CheckTaskOrder();
        // The kinds are numbered without gaps, so counting from the first to the last visits all
        // of them.
        for (int kind = Chop; kind <= PubRecruitLevel; ++kind) {
            if (!kinds.contains(kind))
                Fault(tasks, nullptr, "Type", Base::Format("no task is of the kind {0}", kind));
        }
        if (!emptyReward && !tasks.rows.empty())
            Fault(tasks, nullptr, "Reward", "one task should have no reward, to show that case");
    }

    // The chain leads the player: each task comes after the unlock of what it uses, an unlock task after the unlock
    // of the pre-building, and the last task leaves the whole yard open.
    void CheckTaskOrder()
    {
        const Sheet& tasks = Get("task");
        const Sheet& buildings = Get("building");
        // The UIDs of the buildings that are open at the current task, while the tasks are played
        // through in the order of the sheet. It only grows, and each UID put in is one of
        // m_Buildings, on which openOf relies when it calls at().
        std::set<long long> open;
        const auto openFree = [&] {
            // Repeated until a pass adds nothing, because a building can free one that the pass
            // has already gone by: if 5 is free behind 20 and 20 opens in this pass, 5 follows in
            // the next.
            for (bool grew = true; grew;) {
                grew = false;
                for (const auto& [uid, row] : m_Buildings) {
                    const long long pre = buildings.Int(*row, "PreBuildingUID");
                    if (!open.contains(uid) && buildings.Cell(*row, "UnlockCost").empty() &&
                        (pre <= 0 || open.contains(pre)))
                        grew = open.insert(uid).second;
                }
            }
        };
        const auto openOf = [&](std::string_view script) {
            return std::ranges::any_of(
                open, [&](long long uid) { return buildings.Cell(*m_Buildings.at(uid), "Script") == script; });
        };
        // Some buildings are open before the first task, so they must be in the set before the
        // loop starts.
        openFree();
        for (const Sheet::Row& row : tasks.rows) {
            const std::vector<std::string_view> parts = Tokens(tasks.Cell(row, "Target"));
            const auto uidAt = [&](std::size_t at) {
                return at < parts.size() ? WholeNumber(parts[at]).value_or(0) : 0;
            };
            // A task needs either one certain building (uses) or some building of a class (needs).
            // The switch sets at most one of the two, and the tests behind it do the reporting; 0
            // and the empty text stand for no need.
            long long uses = 0;
            std::string_view needs;
            switch (tasks.Int(row, "Type")) {
            case Carry: uses = uidAt(2); break;
            case BuildingUpgrade:
            case BuildingUpStar: uses = uidAt(0); break;
            case Chop: needs = "Store"; break;
            case Trash: needs = "TrashCan"; break;
            case Recruit:
            case Engineer:
            case PubRecruitLevel: needs = "Deliciousness"; break;
            case Strength:
            case LevelUp: needs = "Home"; break;
            case BuildingUnlock: {
                const long long uid = uidAt(0);
                const auto found = m_Buildings.find(uid);
                if (found == m_Buildings.end())
                    break;
                const long long pre = buildings.Int(*found->second, "PreBuildingUID");
                if (pre > 0 && !open.contains(pre))
                    Fault(tasks, &row, "Target",
                          Base::Format("building {0} cannot be unlocked before building {1}", uid, pre));
                // Opened even after the error above, so that one misplaced unlock does not bring
                // errors for the tasks behind it. The free buildings that wait for this one then
                // follow.
                open.insert(uid);
                openFree();
                break;
            }
            default: break;
            }
            // A building that does not exist is passed over, as CheckTasks has reported the target
            // already.
            if (uses != 0 && m_Buildings.contains(uses) && !open.contains(uses))
                Fault(tasks, &row, "Target", Base::Format("building {0} is not open yet at this task", uses));
            if (!needs.empty() && !openOf(needs))
                Fault(tasks, &row, "Target",
                      Base::Format("no building of the class {0} is open yet at this task", needs));
        }
        for (const auto& [uid, row] : m_Buildings) {
            // One locked building is enough for the error: the one with the lowest UID is named
            // and the search ends.
            if (!open.contains(uid)) {
                Fault(tasks, nullptr, "", Base::Format("the chain ends with building {0} still locked", uid));
                break;
            }
        }
    }

    void CheckShop()
    {
        const Sheet& shop = Get("shop_good");
        // The default "vip" is used when the constant has no row. A row with an empty value is
        // taken as it is.
        const std::string vip = ConstValue("VIPProductID").value_or("vip");
        std::set<long long> kinds;
        bool firstRemoveAd = true;
        for (const Sheet::Row& row : shop.rows) {
            const long long kind = shop.Int(row, "IAPType");
            kinds.insert(kind);
            if (kind < 1 || kind > 10 || kind == 5)
                Fault(shop, &row, "IAPType", Base::Format("{0} is no kind of good", kind));
            if (shop.Int(row, "GroupId") < 1 || shop.Int(row, "GroupId") > 4)
                Fault(shop, &row, "GroupId", "the shop has the sections 1 to 4");
            // exchange hands back the old flag and clears it, so just the first good of kind 2 is
            // tested. It has to stand behind the test of the kind; otherwise the first row of
            // another kind would use up the flag.
            if (kind == 2 && std::exchange(firstRemoveAd, false)) {
                if (row.cells.front() != vip)
                    Fault(shop, &row, "ProductID",
                          Base::Format("the first good of kind 2 is the VIP good \"{0}\"", vip));
                else if (shop.Int(row, "DayReward") <= 0)
                    Fault(shop, &row, "DayReward", "the VIP good pays a daily reward above 0");
            }
            if (row.cells.front().find_first_of(",;:|^\n") != std::string::npos)
                Fault(shop, &row, "ProductID", "a product id may not hold a list separator");
            // A kind without an entry in ShopGroups is skipped here, as the test of the kind above
            // has reported it.
            if (const auto group = ShopGroups.find(kind);
                group != ShopGroups.end() && shop.Int(row, "GroupId") != group->second)
                Fault(shop, &row, "GroupId",
                      Base::Format("a good of kind {0} shows in section {1}", kind, group->second));
            const double cost = shop.Float(row, "BuyCost");
            // Comparing with the rounded-down cost finds fractions: 30 passes, 29.5 does not.
            if ((kind == 6 || kind == 7) && (cost < 1 || cost != std::floor(cost)))
                Fault(shop, &row, "BuyCost", "an exchange costs a whole number of gems");
            const long long reward = shop.Int(row, "RewardParam");
            // Tickets, gems and the exchanges pay what the row gives; the free goods pay what the constants give.
            if ((kind == 3 || kind == 4 || kind == 6 || kind == 7) && reward <= 0)
                Fault(shop, &row, "RewardParam", "the good pays nothing: its reward is above 0");
            const long long first = shop.Int(row, "FirstBouns");
            // The reward is tested first, which keeps the remainder from dividing by 0. With a
            // reward of 100, a first-time bonus of 200 passes and one of 150 does not.
            if (first != 0 && (reward <= 0 || first % reward != 0))
                Fault(shop, &row, "FirstBouns", "the first-time bonus is a multiple of the reward");
        }
        // All kinds that the loop above accepts; 5 is missing here because it is refused there.
        for (const int kind : {1, 2, 3, 4, 6, 7, 8, 9, 10}) {
            if (!kinds.contains(kind))
                Fault(shop, nullptr, "IAPType", Base::Format("the shop has no good of kind {0}", kind));
        }
    }

    void CheckAds()
    {
        const Sheet& units = Get("ad_config");
        const Sheet& placements = Get("ad_placement");
        // The groups with at least one usable unit, which is one with an Android id and an Ecpm of
        // at least -99999. An empty Ecpm reads 0, so it does not make a unit unusable.
        std::set<std::string, std::less<>> groups;
        for (const Sheet::Row& row : units.rows) {
            if (!units.Cell(row, "UnitIDAndroid").empty() && units.Int(row, "Ecpm") >= -99999)
                groups.emplace(units.Cell(row, "AdGroup"));
        }
        for (const Sheet::Row& row : placements.rows) {
            const std::string_view group = placements.Cell(row, "AdGroup");
            if (!group.empty() && !groups.contains(group))
                Fault(placements, &row, "AdGroup", Base::Format("no usable ad unit serves the group \"{0}\"", group));
        }
        for (const Sheet::Row& row : units.rows) {
            if (units.Cell(row, "AdPlatform") != AdPlatform)
                Fault(units, &row, "AdPlatform", Base::Format("the ad platform is \"{0}\"", AdPlatform));
        }
        // Starts from the code's side: each placement that the code shows must have a row, and
        // that row must fit. Rows for other placements are not touched here; for them just the
        // group is tested above.
        for (const Placement& wanted : Placements) {
            const auto row = std::ranges::find_if(
                placements.rows, [&](const Sheet::Row& each) { return each.cells.front() == wanted.id; });
            if (row == placements.rows.end()) {
                Fault(placements, nullptr, "", Base::Format("the placement {0} is missing", wanted.id));
                continue;
            }
            if (placements.Cell(*row, "AdGroup") != wanted.group)
                Fault(placements, &*row, "AdGroup",
                      Base::Format("the placement {0} shows the group {1}", wanted.id, wanted.group));
            const std::string enabled = Base::ToLower(placements.Cell(*row, "IsEnable"));
            if (enabled != "true" && enabled != "1")
                Fault(placements, &*row, "IsEnable", Base::Format("the placement {0} is enabled", wanted.id));
            if (wanted.adType == 2 && placements.Int(*row, "TimeInterval") != 0)
                Fault(placements, &*row, "TimeInterval", "a rewarded ad waits no interval: the player asked for it");
            // Each unit of the group with another ad type gets its own error, at its row in the
            // table of units.
            for (const Sheet::Row& unit : units.rows) {
                if (units.Cell(unit, "AdGroup") == wanted.group && units.Int(unit, "AdType") != wanted.adType)
                    Fault(
                        units, &unit, "AdType",
                        Base::Format("the units of the group {0} are of the ad type {1}", wanted.group, wanted.adType));
            }
        }
    }

    std::optional<std::string> ConstValue(std::string_view id) const
    {
        // The first row with the id decides. No result means that the constant has no row, while
        // an empty text means that it has one without a value; CheckShop treats these two
        // differently.
        const Sheet& constants = Get("const");
        for (const Sheet::Row& row : constants.rows) {
            if (row.cells.front() == id)
                return std::string(constants.Cell(row, "Value"));
        }
        return std::nullopt;
    }

    void CheckConstants()
    {
        const Sheet& constants = Get("const");
        for (const Sheet::Row& row : constants.rows) {
            const std::string& id = row.cells.front();
            const std::string_view value = constants.Cell(row, "Value");
            if (Holds(IntConstants, id) && !WholeNumber(value))
                Fault(constants, &row, "Value",
                      Base::Format("{0} is read as a whole number: \"{1}\" would read 0", id, value));
            if (id == "InitItemInfo") {
                // "ItemCash;500|ItemGems;5" gives two entries. The two separators are split one
                // after the other and not with Tokens, so an entry that lacks its count is
                // noticed.
                for (const std::string_view entry : Base::Split(value, '|')) {
                    const std::vector<std::string_view> parts = Base::Split(entry, ';');
                    if (parts.size() != 2 || !WholeNumber(parts[1]))
                        Fault(constants, &row, "Value", Base::Format("\"{0}\" is not an item and a count", entry));
                    else
                        NeedItem(constants, row, "Value", parts[0]);
                }
            }
            if (id == "PubRecruitRate") {
                // Quality 1 is never drawn, so its weight may be 0.
                const std::vector<std::string_view> weights = Base::Split(value, ';');
                // A first weight that is no number becomes -1 and fails, while a real 0 passes.
                // "0;6000;3000;1000" is accepted, and "0;6000;3000" fails for want of a fourth
                // weight. The loop below ends at the first weight that is not above 0.
                bool drawn = weights.size() == 4 && WholeNumber(weights.front()).value_or(-1) >= 0;
                for (std::size_t quality = 1; drawn && quality < weights.size(); ++quality)
                    drawn = WholeNumber(weights[quality]).value_or(0) > 0;
                if (!drawn)
                    Fault(constants, &row, "Value",
                          "the recruit weights of the qualities 1 to 4 are four whole numbers, above 0 from quality 2: "
                          "without the fourth, golden cards always come last");
            }
            if (id.starts_with("DailyFree")) {
                // "100;3;3600" gives 100 of the good, three times a day, with 3600 seconds between
                // claims. A part that is no number becomes 0 and fails like a real 0.
                const std::vector<std::string_view> parts = Base::Split(value, ';');
                if (parts.size() != 3 || !std::ranges::all_of(parts, [](std::string_view part) {
                        return WholeNumber(part).value_or(0) > 0;
                    }))
                    Fault(constants, &row, "Value",
                          "a daily free good is its amount, the claims a day and the seconds between them: three whole "
                          "numbers above 0");
            }
            // An empty value has no tokens and passes here; the list of needed constants below
            // catches it.
            if (id == "BigTruckChance" && Tokens(value).size() % 3 != 0)
                Fault(constants, &row, "Value", "big trucks are given as chance, gems and budget, three numbers each");
            // The names in this list are keys of the language table, so they are noted for
            // CheckLanguages, with this row as the place of the error.
            if (id == "LanguageList")
                for (const std::string_view name : Base::Split(value, ';'))
                    m_UsedKeys.emplace(std::string(name), std::pair(&constants, &row));
        }
        // Each constant with what would follow without it; the second text ends the sentence of
        // the error message.
        const std::map<std::string_view, std::string_view> needed{
            {"BigTruckChance", "no big truck would come"},
            {"DailyCancelAd", "the shop would promise what it does not grant"},
            {"TrunkShopTypeValue", "goods out of stock would hardly be ordered"},
            {"InitItemInfo", "a new game would start with a million cash"},
            {"CashBoxPointerMoveTime", "the cash box wheel would not turn"},
            {"MainPlayerInitPos", "the player would start where the default puts them"},
            {"PubRecruitRate", "golden cards would always come last"},
            {"DailyFreeCash", "the shop would show another amount than it grants"}};
        for (const auto& [id, why] : needed) {
            const std::optional<std::string> value = ConstValue(id);
            // Compares texts, because not all of these constants are single numbers: here just the
            // exact text "0" counts as no value. The loop below tests three of them as numbers.
            if (!value || value->empty() || value == "0")
                Fault(constants, nullptr, "", Base::Format("the constant {0} needs a value, or {1}", id, why));
        }
        // These are counts and times: a value of 0 or below hides their branch as the default does.
        for (const std::string_view id : {"DailyCancelAd", "TrunkShopTypeValue", "CashBoxPointerMoveTime"}) {
            const std::optional<std::string> value = ConstValue(id);
            const auto row =
                std::ranges::find_if(constants.rows, [&](const Sheet::Row& each) { return each.cells.front() == id; });
            // A value can only have come from a row of this sheet, so the search above found one
            // and may be dereferenced. Missing and empty values are left out, because they have
            // been reported already.
            if (value && !value->empty() && !(Number(*value).value_or(0) > 0))
                Fault(constants, &*row, "Value", Base::Format("{0} needs a value above 0, not \"{1}\"", id, *value));
        }
    }

    // The indices of the placeholders that a text holds, as the game's formatting reads them: "{0}", "{0,8}" with a
    // width, "{0:0.#}" with a style, and "{{" for a brace; any other brace that opens no placeholder, or a blank in
    // one, counts as a fault.
    static std::optional<std::set<int>> Placeholders(std::string_view text)
    {
        // Being a set, it counts a repeated placeholder once: "{0} and {0}" gives just 0.
        std::set<int> found;
        for (std::size_t at = text.find('{'); at != std::string_view::npos; at = text.find('{', at + 1)) {
            // Moves on to the second brace; the loop's next search starts behind it, so the pair
            // is passed over as a whole.
            if (text.substr(at + 1).starts_with('{')) {
                ++at;
                continue;
            }
            const std::size_t end = text.find('}', at);
            // For "{0,8}" this is "0,8", and the index is the part before the comma. Without a
            // closing brace it stays empty, so that no length is worked out from npos, and the
            // test below then gives up.
            const std::string_view inside =
                end == std::string_view::npos ? std::string_view() : text.substr(at + 1, end - at - 1);
            const std::optional<long long> index = WholeNumber(inside.substr(0, inside.find_first_of(",:")));
            if (end == std::string_view::npos || !index || *index < 0 ||
                inside.find_first_of(" \t") != std::string_view::npos)
                return std::nullopt;
            found.insert(static_cast<int>(*index));
        }
        return found;
    }

    // Whether a text's markup, such as "<b>" or "<color=#ffcc00>", holds a blank, which the text renderer does not
    // read.
    static bool HasBlankInTag(std::string_view text)
    {
        for (std::size_t at = text.find('<'); at != std::string_view::npos; at = text.find('<', at + 1)) {
            const std::size_t end = text.find('>', at);
            // A "<" with no ">" anywhere behind it is plain text. No later one can be closed
            // either, so the search can end here.
            if (end == std::string_view::npos)
                return false;
            // "<color = red>" is found, while "<b>two words</b>" is not, as its blank stands
            // between the tags. All that lies between a "<" and the next ">" is taken for a tag,
            // so "3 < 4 > 2" is reported as well.
            if (text.substr(at + 1, end - at - 1).find_first_of(" \t") != std::string_view::npos)
                return true;
        }
        return false;
    }

    void CheckLanguages()
    {
        const Sheet& language = Get("language");
        for (const std::string_view prefix : Languages) {
            if (language.Column(prefix) == 0)
                Fault(language, nullptr, "", Base::Format("the language {0} has no column", prefix));
        }
        std::map<std::string, const Sheet::Row*, std::less<>> rows;
        for (const Sheet::Row& row : language.rows)
            rows.emplace(row.cells.front(), &row);
        // Added after the tables have noted their keys, so a key used by both keeps its table row
        // as the place of the error. A key that just the code uses has no row and is reported for
        // the language table as a whole.
        for (const std::string_view key : CodeKeys)
            m_UsedKeys.emplace(std::string(key), std::pair(&language, nullptr));
        m_Placeholders.emplace("UI_Car_Probation_Content", std::pair(1, "the seconds of the trial ride"));
        for (const std::string_view damaged : {"Save_DamagedBackupLoaded", "Save_DamagedNewGame"})
            m_Placeholders.emplace(damaged, std::pair(1, "the folder that keeps the damaged files"));
        // From here on the collected keys are judged: first that the key exists, then that its
        // English text suits the values the game fills in. Other languages are compared with the
        // English text in the second loop.
        for (const auto& [key, where] : m_UsedKeys) {
            const auto found = rows.find(key);
            if (found == rows.end()) {
                Fault(*where.first, where.second, "", Base::Format("the language table has no key {0}", key));
                continue;
            }
            const Sheet::Row& row = *found->second;
            // No result means a broken brace in the English text. The two placeholder tests are
            // skipped then, and the loop over all rows reports the brace.
            const std::optional<std::set<int>> english = Placeholders(language.Cell(row, "en"));
            const auto wanted = m_Placeholders.find(key);
            const auto limit = m_PlaceholderLimits.find(key);
            // The highest index must stay below the number of values: with 2 values {0} and {1}
            // are allowed and {2} is not, while using fewer is fine. The set is asked for empty()
            // first, because rbegin() needs an element.
            if (english && limit != m_PlaceholderLimits.end() && !english->empty() &&
                *english->rbegin() >= limit->second)
                Fault(language, &row, "en",
                      "a task's text has the placeholders {0} to {" + std::to_string(limit->second - 1) + "} only");
            // Stricter than the limit for tasks: the number of different placeholders must match
            // exactly, neither more nor fewer.
            if (english && wanted != m_Placeholders.end() && std::ssize(*english) != wanted->second.first)
                Fault(
                    language, &row, "en",
                    Base::Format("the text needs {0} placeholders, {1}", wanted->second.first, wanted->second.second));
        }
        // Every text in every language, whoever names its key: the screens' templates name theirs too.
        for (const Sheet::Row& row : language.rows) {
            const std::optional<std::set<int>> english = Placeholders(language.Cell(row, "en"));
            for (const std::string_view prefix : Languages) {
                const std::string_view text = language.Cell(row, prefix);
                // The missing column has one error from above; without this line it would get
                // another for each row.
                if (language.Column(prefix) == 0)
                    continue;
                // The tests form one chain, so a text gets at most one error, the first that
                // applies. The last one compares sets of indices: a translation may put the
                // placeholders in another order or repeat one, but it may not drop or add any. The
                // English text passes through the chain too and equals itself there.
                if (Base::Trim(text).empty())
                    Fault(language, &row, prefix, Base::Format("{0} has no {1} text", row.cells.front(), prefix));
                else if (text.find_first_of("\r\n") != std::string_view::npos)
                    Fault(language, &row, prefix, "the text holds a real line break: write line breaks as \\n");
                else if (HasBlankInTag(text))
                    Fault(language, &row, prefix, "a tag such as <color=#fff> holds no blanks");
                else if (const std::optional<std::set<int>> own = Placeholders(text); !own)
                    Fault(language, &row, prefix, "a brace opens no placeholder such as {0}");
                else if (english && *own != *english)
                    Fault(language, &row, prefix, "the text's placeholders differ from the English ones");
            }
        }
    }

    // The game has branches that only some rows reach; the tables hold at least one row of each, so that none of
    // them is left untried.
    void CheckBranches()
    {
        const Sheet& buildings = Get("building");
        const Sheet& upgrades = Get("building_upgrade");
        const Sheet& steps = Get("role_upgrade");
        const Sheet& roles = Get("role");
        const Sheet& effects = Get("role_special_effect");
        const Sheet& shop = Get("shop_good");
        const auto isTrue = [](std::string_view text) {
            const std::string lowered = Base::ToLower(text);
            return lowered == "true" || lowered == "1";
        };
        const auto any = [](const Sheet& sheet, auto&& test) { return std::ranges::any_of(sheet.rows, test); };
        // Finds the first role that uses an upgrade group, so a group that several roles share is
        // judged by that one. The end iterator means that no role uses it.
        const auto roleOf = [&](long long group) {
            return std::ranges::find_if(
                roles.rows, [&](const Sheet::Row& role) { return roles.Int(role, "UpgradeGroupId") == group; });
        };
        // Looks from the steps to the roles: a step counts only if its group belongs to an
        // engineer, so a group that no role uses does not make the branch reachable.
        const auto engineerGives = [&](std::string_view effect) {
            return any(steps, [&](const Sheet::Row& step) {
                const auto role = roleOf(steps.Int(step, "GroupID"));
                const std::vector<std::string_view> props = Tokens(steps.Cell(step, "Props"));
                return role != roles.rows.end() && roles.Int(*role, "Type") == 7 && !props.empty() &&
                       std::ranges::find(props, effect) != props.end();
            });
        };
        std::set<long long> starGroups;
        for (const Sheet::Row& row : buildings.rows)
            starGroups.insert(buildings.Int(row, "StarUpgradeID"));
        // Rows per effect group. Two rows in a group make a special effect of two levels, which
        // one of the branches below asks for.
        std::map<long long, int> effectLevels;
        for (const Sheet::Row& row : effects.rows)
            ++effectLevels[effects.Int(row, "GroupID")];
        // Each entry has the sheet for the error, the branch in words, and whether some row
        // reaches it. The searches run while the array is built, so the loop behind it just
        // reports. The errors name no row, because a row is lacking and none is wrong.
        const std::pair<const Sheet*, std::pair<std::string_view, bool>> branches[] = {
            {&buildings,
             {"a free building behind one that costs", any(buildings,
                                                           [&](const Sheet::Row& row) {
                                                               // The building costs nothing, but something on the
                                                               // way to it does: its pre-building is not one that
                                                               // opens by itself at the start.
                                                               const long long pre =
                                                                   buildings.Int(row, "PreBuildingUID");
                                                               return buildings.Cell(row, "UnlockCost").empty() &&
                                                                      pre > 0 && !IsFreeAtStart(pre);
                                                           })}},
            {&buildings,
             {"an unlock cost of two currencies",
              any(buildings,
                  [&](const Sheet::Row& row) {
                      return Base::Split(buildings.Cell(row, "UnlockCost"), ';').size() == 2;
                  })}},
            {&buildings,
             {"a building without levels (LvUpgradeID 0)",
              any(buildings, [&](const Sheet::Row& row) { return buildings.Int(row, "LvUpgradeID") == 0; })}},
            {&upgrades,
             {"a level bought with an ad (AdUpdate)",
              any(upgrades, [&](const Sheet::Row& row) { return isTrue(upgrades.Cell(row, "AdUpdate")); })}},
            {&upgrades,
             {"a star with conditions (UpgradeLim)", any(upgrades,
                                                         [&](const Sheet::Row& row) {
                                                             return starGroups.contains(upgrades.Int(row, "GroupID")) &&
                                                                    !upgrades.Cell(row, "UpgradeLim").empty();
                                                         })}},
            {&steps,
             {"a step of the player bought with an ad (AdUpdate)", any(steps,
                                                                       [&](const Sheet::Row& step) {
                                                                           const auto role =
                                                                               roleOf(steps.Int(step, "GroupID"));
                                                                           return role != roles.rows.end() &&
                                                                                  roles.Int(*role, "Type") == 1 &&
                                                                                  isTrue(steps.Cell(step, "AdUpdate"));
                                                                       })}},
            {&steps, {"an engineer who adds workers (1003)", engineerGives("1003")}},
            {&steps, {"an engineer who adds to all cash (1010)", engineerGives("1010")}},
            {&roles,
             {"an engineer without special effects (EffectGroupID 0)", any(roles,
                                                                           [&](const Sheet::Row& row) {
                                                                               return roles.Int(row, "Type") == 7 &&
                                                                                      roles.Int(row, "EffectGroupID") ==
                                                                                          0;
                                                                           })}},
            {&effects,
             {"a special effect of two levels or more",
              std::ranges::any_of(effectLevels, [](const auto& group) { return group.second >= 2; })}},
            {&shop,
             {"a good with a first-time and a common bonus", any(shop,
                                                                 [&](const Sheet::Row& row) {
                                                                     return shop.Int(row, "FirstBouns") > 0 &&
                                                                            shop.Int(row, "CommonBonus") > 0;
                                                                 })}},
        };
        for (const auto& [sheet, branch] : branches) {
            if (!branch.second)
                Fault(*sheet, nullptr, "",
                      Base::Format("no row shows {0}: that branch of the game never runs", branch.first));
        }
        // Exchanges with and without the first exchange of the day paying double.
        for (const bool doubled : {true, false}) {
            // One round looks for an exchange that pays double the first time of the day, the
            // other for one that does not. The kinds 6 and 7 are the exchanges.
            if (!any(shop, [&](const Sheet::Row& row) {
                    const long long kind = shop.Int(row, "IAPType");
                    return (kind == 6 || kind == 7) && isTrue(shop.Cell(row, "IsDayFirstDouble")) == doubled;
                }))
                Fault(shop, nullptr, "IsDayFirstDouble",
                      Base::Format("no exchange shows the first of the day {0}paying double", doubled ? "" : "not "));
        }
    }

    // Whether a logic class is, or descends from, another.
    bool IsA(std::string_view name, std::string_view ancestor) const
    {
        // Climbs from parent to parent; the number of classes caps the walk, so parents that form
        // a ring end in false. A name that equals the ancestor is accepted before it is looked up,
        // so a caller that needs the class to exist has to test that itself.
        for (std::size_t depth = 0; depth <= m_Classes.size() && !name.empty(); ++depth) {
            if (name == ancestor)
                return true;
            const auto found = std::ranges::find(m_Classes, name, &DruneEngine::LogicClassData::name);
            if (found == m_Classes.end())
                return false;
            // A view of a string in m_Classes, which is not changed after the constructor, so it
            // stays valid for the next round.
            name = found->parent;
        }
        return false;
    }

    // A role's or a building's class is made by name; the code reaches some of them through the class above.
    void CheckLogicClasses()
    {
        const std::string file(Brell::LogicClasses::MainFile);
        // Reports a table row whose class does not descend from the wanted one; the last argument
        // says what would go wrong in the game and ends the message.
        const auto where = [&](const Sheet& sheet, const Sheet::Row& row, std::string_view column,
                               std::string_view name, std::string_view ancestor, std::string_view why) {
            if (!IsA(name, ancestor))
                Fault(sheet, &row, column,
                      Base::Format("the logic class \"{0}\" does not descend from {1} in {2}: {3}", name, ancestor,
                                   file, why));
        };
        const Sheet& roles = Get("role");
        // What the code does with a role's object depends on the class it descends from.
        const std::map<long long, std::pair<std::string_view, std::string_view>> ancestors{
            {1, {"MainPlayer", "the player would have no strength or bag"}},
            {2, {"EmployeeNpc", "the worker would get no bag"}},
            {3, {"EmployeeNpc", "the worker would get no bag"}},
            {4, {"EmployeeNpc", "the forklift would get no bag, and trucks are never loaded"}},
            {5, {"TruckNpc", "the truck would have no goods to wait for"}},
            {6, {"TruckNpc", "the truck would have no goods to wait for"}},
            {7, {"EngineerNpc", "the engineer would never be assigned"}}};
        for (const Sheet::Row& row : roles.rows) {
            const std::string_view script = roles.Cell(row, "Script");
            // Asked apart from the descent, so an unknown class gets a message of its own, and the
            // row is then left to spare it a second one.
            if (std::ranges::none_of(m_Classes, [&](const auto& known) { return known.name == script; })) {
                Fault(roles, &row, "Script",
                      Base::Format("{0} has no logic class \"{1}\": no object of the role can be made", file, script));
                continue;
            }
            // A type without an entry makes no demand on the class beyond its being known.
            if (const auto ancestor = ancestors.find(roles.Int(row, "Type")); ancestor != ancestors.end())
                where(roles, row, "Script", script, ancestor->second.first, ancestor->second.second);
        }
        CheckTruckRecord();
        // The classes that the code makes or hooks by name, and the classes above them that it reaches them by.
        constexpr std::array<std::array<std::string_view, 3>, 11> Lineage{{
            {"world", "world", "the game makes its world object of it"},
            {"scene", "scene", "the game makes its scene object of it"},
            {"MainPlayer", "player", "the player is neither saved nor placed"},
            {"TruckNpc", "Npc", "trucks are not saved"},
            {"EngineerNpc", "Npc", "engineers are not saved"},
            {"EmployeeNpc", "Npc", "workers are not saved"},
            {"LumberjackNpc", "EmployeeNpc", "its workers get no bag, and trucks are never loaded"},
            {"PorterNpc", "EmployeeNpc", "its workers get no bag, and trucks are never loaded"},
            {"XTruckNpc", "EmployeeNpc", "its workers get no bag, and trucks are never loaded"},
            {"StaticBuilding", "Building", "buildings are not saved"},
            {"Building", "Building", "buildings are not saved"},
        }};
        // Where both names are the same, the class just has to exist; otherwise it must also
        // descend from the second. Its presence is looked up separately, because IsA answers true
        // for a name compared with itself. Fault needs a sheet, and these errors belong to the
        // class file, so they are added to the list directly.
        for (const auto& [name, ancestor, why] : Lineage) {
            if (std::ranges::find(m_Classes, name, &DruneEngine::LogicClassData::name) == m_Classes.end() ||
                !IsA(name, ancestor))
                m_Errors.push_back({file, 0, 0,
                                    name == ancestor
                                        ? Base::Format("there is no logic class \"{0}\": {1}", name, why)
                                        : Base::Format("the logic class \"{0}\" does not descend from {1}: {2}", name,
                                                       ancestor, why)});
        }
        const Sheet& buildings = Get("building");
        for (const Sheet::Row& row : buildings.rows)
            where(buildings, row, "Script", buildings.Cell(row, "Script"), "StaticBuilding",
                  "the building's hooks would not run");
    }

    // A truck keeps the goods it waits for in a record that its class's file declares: id, loaded, needed.
    void CheckTruckRecord()
    {
        const std::string file = "struct/TruckNpc.xml";
        pugi::xml_document document;
        // load_file takes narrow and wide file names, so the path is passed in the system's own
        // character type without a conversion.
        const pugi::xml_parse_result parsed = document.load_file((m_Content / file).c_str());
        std::vector<std::string> types;
        bool declared = false;
        // If the file did not load, the document is empty; pugixml answers calls on an empty node
        // with empty nodes, so the loop simply does not run. Whether the file was read is judged
        // further down.
        for (const pugi::xml_node record : document.child("object").child("records").children("record")) {
            if (std::string_view(record.attribute("name").value()) != "truck_goods_rec")
                continue;
            declared = true;
            for (const pugi::xml_node column : record.children()) {
                // Children without a type are no columns and are passed over.
                if (const pugi::xml_attribute type = column.attribute("type"))
                    types.emplace_back(type.value());
            }
            // The first record of this name decides; later ones are not looked at.
            break;
        }
        const std::vector<std::string> wanted{"string", "int32", "int32"};
        // Whole lists are compared, so the number, the types and the order of the columns must all
        // match.
        if (parsed && declared && types == wanted)
            return;
        std::string found;
        for (const std::string& type : types)
            found += (found.empty() ? "" : ", ") + type;
        // The reasons are asked in this order because each hides the next: an unread file shows no
        // record, and a record that is not declared has no columns.
        const std::string why = !parsed     ? "the file does not read"
                                : !declared ? "it is not declared"
                                            : "not " + (found.empty() ? std::string("none") : found);
        m_Errors.push_back(
            {file, 0, 0,
             Base::Format("the record truck_goods_rec has the columns string, int32, int32, {0}: trucks would order "
                          "nothing",
                          why)});
    }

    std::vector<TableError>& m_Errors;
    std::filesystem::path m_Content;
    // By table name, without the ".csv". The maps below hold pointers to the rows in here, so
    // after Index no row may be added, removed or moved.
    std::map<std::string, Sheet, std::less<>> m_Sheets;
    // The classes of both files in one list, so a class of one file can have its parent in the
    // other.
    std::vector<DruneEngine::LogicClassData> m_Classes;
    // False if the main class file does not lie beside the tables; Run then leaves out
    // CheckLogicClasses.
    bool m_HasClasses = false;
    std::set<std::string, std::less<>> m_Items;
    // By UID.
    std::map<long long, const Sheet::Row*> m_Buildings;
    // By group, then effect, then level; in star groups the last number is the star.
    std::map<long long, std::map<long long, Levels>> m_Upgrades;
    // By group, then step number.
    std::map<long long, std::map<long long, const Sheet::Row*>> m_Steps;
    // Just the group numbers, since the role check only asks whether a group exists.
    std::set<long long> m_EffectGroups;
    // Stays 0 until CheckPub has run, and CheckTasks would then refuse each target for the pub's
    // level.
    long long m_PubLevels = 0;
    // Each key that a table names, with the first place that names it.
    std::map<std::string, std::pair<const Sheet*, const Sheet::Row*>, std::less<>> m_UsedKeys;
    // The placeholders that the code fills into a text, and what they hold.
    std::map<std::string, std::pair<int, std::string_view>, std::less<>> m_Placeholders;
    // For the texts of tasks, the number of values they are formatted with.
    std::map<std::string, int, std::less<>> m_PlaceholderLimits;
};

} // namespace

// The array behind the view has static storage, so callers may keep the span.
std::span<const std::string_view> CodeLanguageKeys()
{
    return CodeKeys;
}

std::vector<TableError> CheckTableRules(const std::filesystem::path& folder)
{
    std::vector<TableError> errors;
    // The checker lives just for this statement and writes straight into errors, so the list is
    // complete when it is returned.
    Checker(folder, errors).Run();
    return errors;
}

} // namespace Pack
