/*
 * Drives a running game through its own modules to a yard that is open, staffed and, on request,
 * raised to the top of its tables. BuildWholeYard keeps a list of closed buildings, pays the
 * locked ones through PayOpen and waits between passes, then fills in workers and engineers.
 * RaiseWholeYard walks the active buildings, so it has effect only on a yard already opened. Both
 * fetch the modules from the live world on entry, so the game has to be launched first.
 * SaveWholeYard chains launch, build and close in that order.
 */
#include "play/support/Yard.h"

#include "app/GameLauncher.h"
#include "engine/scene/Scenes.h"
#include "kernel/GameWorld.h"
#include "kernel/IKernel.h"
#include "logic/BuildingDefine.h"
#include "logic/BuildingModule.h"
#include "logic/DataBaseModule.h"
#include "logic/EngineerModule.h"
#include "logic/RoleModule.h"
#include "shell/KernelExtend.h"
#include "tables/game/TDBuilding.h"
#include "tables/game/TDBuildingUpgrade.h"
#include "tables/game/TDRole.h"
#include "world/buildings/BuildingController.h"
#include "world/buildings/GOCBuildingLock.h"

#include <fmt/format.h>

#include <set>

namespace Play {

using namespace Brell;
using DruneEngine::ObjectID;

namespace {

// Passed along with the currency grants and charges below.
constexpr std::string_view Source = "Normal";

// Grants what the building costs, pays it in, and ends the lock as the lock itself does once it is paid.
void PayOpen(DruneEngine::IKernel& kernel, BuildingModule& buildings, DataBaseModule& purse, ObjectID building)
{
    const int uid = BuildingModule::GetBuildingId(building);
    const TDBuilding* row = TDBuildingTable::GetData(uid);
    if (!row)
        return;
    for (const ItemGroup& cost : row->costItemList()) {
        // Just the unpaid part is granted, so a partly paid building is completed and not charged
        // twice: a cost of 500 with 200 already paid in leaves 300. Zero or less means this item
        // is settled.
        const std::int64_t remaining = cost.count - buildings.GetUnlockNeedCurrentValue(uid, cost.itemID);
        if (remaining <= 0)
            continue;
        purse.AddCurrency(cost.itemID, remaining, Source);
        // The payment counts toward the lock only when the purse accepted the charge, so the need
        // cannot drop without money leaving the purse.
        if (purse.UseCurrency(cost.itemID, remaining, Source))
            buildings.AddUnlockNeedValue(uid, cost.itemID, static_cast<std::int32_t>(remaining));
    }
    // The state is read back and not set here: the payments above have to bring it to Activated.
    // Until then the lock component stays, no unlock is announced, and the caller can try again in
    // a later pass.
    if (buildings.GetBuildingState(uid) != BuildingStateEnum::Activated)
        return;
    // The lock goes before the announcements, so whoever hears them finds the building without it.
    kernel.RemoveComponent<GOCBuildingLock>(building);
    DruneEngine::VarList args;
    args << building;
    // The unlock is announced twice, once with the building as an argument and once addressed to
    // the building itself, so that both kinds of listener hear it.
    KernelExtend::CommandDynamic(kernel, CommandID::OnBuildingUnlock, args);
    KernelExtend::Command(kernel, building, CommandID::OnBuildingUnlock);
}

// Grants and charges the same amount, so an accepted charge leaves the balance where it was. A
// price without an item, or with a count of zero or less, is treated as free.
void GrantAndPay(DataBaseModule& purse, const ItemGroup& price)
{
    if (price.itemID.empty() || price.count <= 0)
        return;
    purse.AddCurrency(price.itemID, price.count, Source);
    purse.UseCurrency(price.itemID, price.count, Source);
}

// Each upgrade of the building one level at a time to the top of its table; a level's row holds the price of leaving
// it.
void RaiseLevels(BuildingModule& buildings, DataBaseModule& purse, ObjectID building, int group)
{
    std::vector<int> types;
    TDBuildingUpgradeTable::GetUpgradeTypeData(group, types);
    for (const int type : types) {
        const auto effect = static_cast<PropType>(type);
        // Runs while a row for the next level exists, so the last row is the level it stops at.
        // With rows 1 to 3 and a start at level 1, it pays rows 1 and 2 and ends at level 3.
        for (int level = buildings.GetUpgradeTypeLevel(building, effect);
             TDBuildingUpgradeTable::GetData(group, type, level + 1); ++level) {
            // A missing row for the present level means no charge; the raise below is still tried.
            if (const TDBuildingUpgrade* row = TDBuildingUpgradeTable::GetData(group, type, level))
                GrantAndPay(purse, row->costData());
            // A refused raise ends this effect, since the loop's own count would otherwise run
            // ahead of the building's level. The remaining effects are still raised.
            if (!buildings.AddUpgradeTypeLevel(building, effect, level + 1))
                break;
        }
    }
}

// The building's stars one step at a time to the top, as the star screen takes them: the step's conditions met, its
// price charged from the group's first effect. False, with the reason, at a step whose conditions are unmet.
bool RaiseStars(DruneEngine::IKernel& kernel, BuildingModule& buildings, DataBaseModule& purse, ObjectID building,
                int group, std::string& why)
{
    std::vector<int> types;
    TDBuildingUpgradeTable::GetUpgradeTypeData(group, types);
    const int top = TDBuildingUpgradeTable::GetUpgradeStarMaxLevel(group);
    // The empty check guards the front() call below. With a top of 2 and a building at star 0, the
    // steps of rows 0 and 1 are taken and the building ends at star 2.
    for (int star = kernel.GetInt(building, BuildingDefine::STAR_LEVEL); star < top && !types.empty(); ++star) {
        const TDBuildingUpgrade* step = TDBuildingUpgradeTable::GetData(group, types.front(), star);
        if (!step)
            return why = fmt::format("star group {} has no step {}", group, star), false;
        for (const BuildingStarLimitData& limit : step->starLimitDataList()) {
            // Conditions are compared with the effects' present levels, so the levels have to be
            // raised before the stars. A limit of 5 stops a building at level 4 and lets one at
            // level 5 pass.
            if (buildings.GetUpgradeTypeLevel(building, static_cast<PropType>(limit.limitType)) < limit.limitLv) {
                why = fmt::format("building {} cannot leave star {}: effect {} is below level {}",
                                  BuildingModule::GetBuildingId(building), star, limit.limitType, limit.limitLv);
                return false;
            }
        }
        // Stars raised here stay raised if a later step fails; a false return undoes nothing.
        kernel.SetInt(building, BuildingDefine::STAR_LEVEL, star + 1);
        GrantAndPay(purse, step->costData());
    }
    return true;
}

// Jumps to the highest worker level in one call and charges nothing, unlike RaiseLevels. A
// building already at or above that level is left alone, so the call cannot lower it. An upgrade
// ID of 0 counts as having no table.
void HireWorkers(BuildingModule& buildings, ObjectID building)
{
    const TDBuilding* row = TDBuildingTable::GetData(BuildingModule::GetBuildingId(building));
    if (!row || row->lvUpgradeID() == 0)
        return;
    const int most = TDBuildingUpgradeTable::GetUpgradeTypeMaxLevel(row->lvUpgradeID(), int(PropType::WorkerNum));
    if (most > buildings.GetUpgradeTypeLevel(building, PropType::WorkerNum))
        buildings.AddUpgradeTypeLevel(building, PropType::WorkerNum, most);
}

std::vector<const TDRole*> Engineers()
{
    std::vector<const TDRole*> engineers;
    // Ids are tried in sequence, Engineer_001, Engineer_002 and so on, up to the first gap; a row
    // after a gap is not found. Three digits are enough for the bound of 999.
    for (int number = 1; number < 1000; ++number) {
        const TDRole* role = TDRoleTable::GetData(fmt::format("Engineer_{:03}", number), false);
        if (!role)
            break;
        engineers.push_back(role);
    }
    return engineers;
}

// Gives each building the first free engineer of its type, in table order. A building with no
// match left stays without one, and that is not reported.
void AssignEngineers(BuildingModule& buildings, RoleModule& roles, EngineerModule& engineers)
{
    std::set<std::string> taken;
    const std::vector<const TDRole*> all = Engineers();
    // Walks a copy of the active list, so a change to the module's own list during the loop cannot
    // upset the iteration.
    for (const ObjectID building : std::vector<ObjectID>(buildings.activeBuildingList())) {
        const int uid = BuildingModule::GetBuildingId(building);
        const TDBuilding* row = TDBuildingTable::GetData(uid);
        // Type 0 means the building takes no engineer. One that is already at work is kept.
        if (!row || row->limitEngineerTyps() == 0 || !engineers.GetBuildingWorkEngineer(uid).empty())
            continue;
        for (const TDRole* role : all) {
            const std::string& id = role->configID();
            if (role->managerType() != row->limitEngineerTyps() || taken.contains(id) ||
                engineers.GetEngineerWorkingBuilding(id) != 0)
                continue;
            // An engineer has to be owned before it can work; one chip is what makes it so.
            if (!engineers.HasOwnEngineer(id))
                roles.AddChipNum(id, 1);
            engineers.AssignEngineerToBuilding(uid, id);
            taken.insert(id);
            break;
        }
    }
}

} // namespace

bool BuildWholeYard(PlayGame& game, std::string& why, double settleSeconds)
{
    // Each lookup gives null once the one before it did, so the check below on the four modules
    // covers the world and the kernel too.
    DruneEngine::GameWorld* world = GameLauncher::gameWorld();
    DruneEngine::IKernel* kernel = world ? &world->kernel() : nullptr;
    auto* buildings = kernel ? kernel->GetModule<BuildingModule>() : nullptr;
    auto* purse = kernel ? kernel->GetModule<DataBaseModule>() : nullptr;
    auto* roles = kernel ? kernel->GetModule<RoleModule>() : nullptr;
    auto* engineers = kernel ? kernel->GetModule<EngineerModule>() : nullptr;
    if (!buildings || !purse || !roles || !engineers) {
        why = "the game is not running";
        return false;
    }
    // Every building of the scene, also those that stand only once the one before them is open.
    std::vector<int> closed;
    for (const BuildingController* controller :
         Engine::Scenes::FindComponents<BuildingController>(Engine::Inactive::Include))
        closed.push_back(controller->UID());
    // Each opening makes the buildings that follow it; they take a few frames to stand.
    constexpr int MaxPasses = 200;
    // A building that follows another turns Locked some passes after its predecessor opened, so a
    // chain opens link by link. The bound allows 200 waits of 0.1 s, about 20 s, before giving up.
    for (int pass = 0; pass < MaxPasses && !closed.empty(); ++pass) {
        for (const int uid : closed) {
            if (buildings->GetBuildingState(uid) == BuildingStateEnum::Locked)
                PayOpen(*kernel, *buildings, *purse, BuildingModule::GetBuildingObject(uid));
        }
        // Opened buildings are dropped after the paying loop, because erasing inside it would
        // invalidate its iteration.
        std::erase_if(closed,
                      [&](int uid) { return buildings->GetBuildingState(uid) == BuildingStateEnum::Activated; });
        game.Wait(0.1);
    }
    if (!closed.empty()) {
        why = fmt::format("buildings {} stay closed", fmt::join(closed, ", "));
        return false;
    }
    // Staffing waits until every building is open, so the active list holds the whole yard.
    for (const ObjectID building : std::vector<ObjectID>(buildings->activeBuildingList()))
        HireWorkers(*buildings, building);
    AssignEngineers(*buildings, *roles, *engineers);
    game.Wait(settleSeconds);
    return true;
}

bool RaiseWholeYard(PlayGame& game, std::string& why, double settleSeconds)
{
    DruneEngine::GameWorld* world = GameLauncher::gameWorld();
    DruneEngine::IKernel* kernel = world ? &world->kernel() : nullptr;
    auto* buildings = kernel ? kernel->GetModule<BuildingModule>() : nullptr;
    auto* purse = kernel ? kernel->GetModule<DataBaseModule>() : nullptr;
    if (!buildings || !purse) {
        why = "the game is not running";
        return false;
    }
    for (const ObjectID building : std::vector<ObjectID>(buildings->activeBuildingList())) {
        const TDBuilding* row = TDBuildingTable::GetData(BuildingModule::GetBuildingId(building));
        if (!row)
            continue;
        // Levels come before stars, because the star conditions read the levels.
        if (row->lvUpgradeID() != 0)
            RaiseLevels(*buildings, *purse, building, row->lvUpgradeID());
        // The first unmet star step ends the run: later buildings are not raised, earlier ones
        // keep what they got, and the settling time is skipped.
        if (row->starUpgradeID() != 0 && !RaiseStars(*kernel, *buildings, *purse, building, row->starUpgradeID(), why))
            return false;
    }
    game.Wait(settleSeconds);
    return true;
}

bool SaveWholeYard(const std::filesystem::path& folder, const std::filesystem::path& packageFile, std::string& why)
{
    std::filesystem::create_directories(folder);
    Options options;
    options.dataFolder = folder;
    options.packageFile = packageFile;
    PlayGame game(options);
    // The build is tried only after a successful launch; whichever of the two fails has left its
    // reason in why.
    if (!game.Launch(why) || !BuildWholeYard(game, why))
        return false;
    // Closing comes before the errors are read, so those recorded during the close count as well.
    // The first of them becomes the reason.
    game.Close();
    return game.errors().empty() || (why = game.errors().front(), false);
}

} // namespace Play
