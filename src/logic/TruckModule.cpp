/*
 * Runs a pool of trucks with fixed ids through a loop: enter, wait in line, park, take goods, get
 * sold and leave, after which the id serves a new truck. State, place in line, bound parking space
 * and order live on the truck's kernel object, while the module keeps the trucks present, the
 * queue of those about to enter and the departures that wait for a model. A heartbeat on the main
 * player moves trucks on. Hooks do the rest: a loaded unit changes the goods record, and that
 * change leads to the check that sells a full truck.
 */
#include "logic/TruckModule.h"

#include "engine/core/Random.h"
#include "foundation/values/ParamReader.h"
#include "logic/LogicLinks.h"
#include "logic/Numbers.h"
#include "logic/RoleModule.h"
#include "logic/StructModule.h"
#include "logic/YardLinks.h"
#include "shell/KernelExtend.h"
#include "tables/Define.h"
#include "tables/game/TDConst.h"
#include "tables/game/TDRole.h"

#include <algorithm>

namespace Brell {

using namespace DruneEngine;

namespace {

constexpr std::string_view TRUCK_SCRIPT = "TruckNpc";
// The hook names tie two steps together: OnInit registers a method under the name, and the entry
// handlers attach that name to a property or record of each object. Both steps must use the same
// constant.
constexpr std::string_view PARK_STATE_HOOK = "TruckModule:OnParkStateChanged";
constexpr std::string_view GOODS_REC_HOOK = "TruckModule:OnTruckGoodsRecChanged";
constexpr std::string_view GOODS_REC_LATE_HOOK = "TruckModule:OnTruckGoodsRecLateChanged";
constexpr std::string_view COINS_COUNT_HOOK = "TruckModule:OnAccumulateCoinsCountChanged";
constexpr std::string_view GEMS_COUNT_HOOK = "TruckModule:OnAccumulateGemsCountChanged";
constexpr std::string_view CHECK_BEAT = "TruckModule:OnCheckHeartBeat";
constexpr float CHECK_BEAT_SECONDS = 1;

constexpr std::string_view TRUCK_STATE = "TruckState";
constexpr std::string_view TRUCK_TYPE = "TruckType";
constexpr std::string_view WAIT_POS = "WaitPos";
constexpr std::string_view BELONG_BUILDING_ID = "BelongBuildingID";
constexpr std::string_view ORDER_PRICE = "OrderPrice";
constexpr std::string_view AVATAR = "Avatar";
constexpr std::string_view TEMP_STORE = "TempStore";
constexpr std::string_view COINS_VALUE = "AccumulateCoinsValue";
constexpr std::string_view COINS_COUNT = "AccumulateCoinsCount";
constexpr std::string_view GEMS_VALUE = "AccumulateGemsValue";
constexpr std::string_view GEMS_COUNT = "AccumulateGemsCount";

constexpr std::string_view COINS = "ItemCoins";
constexpr std::string_view GEMS = "ItemGems";
// The whole for both the chance of a truck kind and its price rate: a chance of 500 is 5 percent,
// a rate of 15000 is one and a half times the budget.
constexpr int CHANCE_UNIT = 10000;
constexpr std::int64_t BONUS_UNIT = 10000;
constexpr float POPUP_HEIGHT = 2.2f;

// Item id to the items of that id flying into the truck.
struct TempStore final : IUserData {
    std::map<std::string, int, std::less<>> inFlight;
    // Counts the units of all items together, as PutInOneItem needs the number of flights ahead of
    // a new one, whatever they carry.
    int total() const
    {
        int sum = 0;
        for (const auto& [item, count] : inFlight)
            sum += count;
        return sum;
    }
};

// The same number gives the same id each time, which is how RefreshTruckNpc finds a truck's saved
// data again and how a new truck takes the place of one that left.
ObjectID TruckIDOf(int number)
{
    return ObjectID(Define::TRUCK_ID, static_cast<std::uint32_t>(number));
}

} // namespace

TruckModule::TruckModule() = default;
TruckModule::~TruckModule() = default;

void TruckModule::OnInit()
{
    m_BuildingModule = FindModuleOf<IBuildingQueries>(*m_Kernel);
    m_BagModule = FindModuleOf<IBagItems>(*m_Kernel);
    m_SaveDataModule = FindModuleOf<ISavedObjects>(*m_Kernel);
    m_RoleModule = m_Kernel->GetModule<RoleModule>();
    // Built after the module lookup above, because it keeps the pointer it is given here.
    m_GoodsRandom = std::make_unique<TruckGoodsRandom>(m_BuildingModule);

    // These calls only make the methods known by name. Trucks and parking spaces attach them to
    // their own properties and records as they enter.
    m_Kernel->RegisterPropHook(PARK_STATE_HOOK, {this, &TruckModule::OnParkStateChanged});
    m_Kernel->RegisterRecHook(GOODS_REC_HOOK, {this, &TruckModule::OnTruckGoodsRecChanged});
    m_Kernel->RegisterRecLateHook(GOODS_REC_LATE_HOOK, {this, &TruckModule::OnTruckGoodsRecLateChanged});
    m_Kernel->RegisterPropHook(COINS_COUNT_HOOK, {this, &TruckModule::OnAccumulateCoinsCountChanged});
    m_Kernel->RegisterPropHook(GEMS_COUNT_HOOK, {this, &TruckModule::OnAccumulateGemsCountChanged});
    m_Kernel->RegisterHeartBeat(CHECK_BEAT, {this, &TruckModule::OnCheckHeartBeat});

    m_Kernel->AddEventHook("MainPlayer", LogicEvent::OnEntry, {this, &TruckModule::OnMainPlayerEntry});
    m_Kernel->AddEventHook(TRUCK_SCRIPT, LogicEvent::OnEntry, {this, &TruckModule::OnTruckEntry});
    m_Kernel->AddEventHook(TRUCK_SCRIPT, LogicEvent::OnLeave, {this, &TruckModule::OnTruckLeaveScene});
    KernelExtend::AddCommandHook(*m_Kernel, TRUCK_SCRIPT, CommandID::OnAvatarGenerate,
                                 {this, &TruckModule::OnAvatarGenerate});
    // Trucks are refreshed from two sides, when the factory is unlocked and when the static
    // objects are all created. RefreshTruckNpc can run twice without harm, since it skips ids that
    // already exist.
    KernelExtend::AddCommandHook(*m_Kernel, BuildingScript::ForkliftFactory, CommandID::OnBuildingUnlock,
                                 {this, &TruckModule::OnRefreshTrucks});
    KernelExtend::AddCommandHook(*m_Kernel, BuildingScript::ParkingSpace, CommandID::OnStaticObjectReady,
                                 {this, &TruckModule::OnParkingSpaceReady});
    m_Kernel->AddEventHook(BuildingScript::ParkingSpace, LogicEvent::OnEntry,
                           {this, &TruckModule::OnParkingSpaceEntry});
    KernelExtend::AddDynamicCommand(*m_Kernel, CommandID::OnCreateAllStaticObjectFinish,
                                    {this, &TruckModule::OnRefreshTrucks});
}

void TruckModule::OnReset()
{
    m_TruckList.clear();
    m_EnterQueue.clear();
    m_PendingLeave.clear();
    // Dropping the parsed kinds makes the next query read the constant again.
    m_TruckDataList.reset();
}

// ---- Queries

TruckState TruckModule::stateOf(ObjectID truck)
{
    return static_cast<TruckState>(m_Kernel->GetInt(truck, TRUCK_STATE));
}

// True also guarantees that the world link is set, so code behind this check uses the link without
// testing it again.
bool TruckModule::hasModel(ObjectID truck)
{
    IYardWorld* world = YardLinks::Get().world;
    return world && world->HasTruckEntity(truck);
}

bool TruckModule::IsParked(ObjectID truck)
{
    return m_Kernel->Exists(truck) && stateOf(truck) == TruckState::Parked;
}

// A record without rows counts as full, a truck without a record does not. An order that came out
// empty is therefore complete as soon as its truck parks.
bool TruckModule::IsTruckFull(ObjectID truck)
{
    const RecordPtr record = m_Kernel->FindRecord(truck, TRUCK_GOODS_REC);
    if (!record)
        return false;
    for (int row = 0; row < record->rowCount(); ++row) {
        if (record->GetInt(row, TruckGoodsRecCol::CurNum) < record->GetInt(row, TruckGoodsRecCol::NeedNum))
            return false;
    }
    return true;
}

// Units in the air count as loaded, or quick throws would exceed the order: with 3 needed, 1
// loaded and 1 flying, one more is accepted and the next is refused.
bool TruckModule::CanPutInItem(ObjectID truck, std::string_view itemID)
{
    const RecordPtr record = m_Kernel->FindRecord(truck, TRUCK_GOODS_REC);
    if (!record)
        return false;
    const int row = record->FindString(TruckGoodsRecCol::ItemID, itemID);
    if (row < 0)
        return false;
    int flying = 0;
    if (const auto store = m_Kernel->GetUserData<TempStore>(truck, TEMP_STORE)) {
        const auto found = store->inFlight.find(itemID);
        flying = found == store->inFlight.end() ? 0 : found->second;
    }
    return std::int64_t{record->GetInt(row, TruckGoodsRecCol::CurNum)} + flying <
           record->GetInt(row, TruckGoodsRecCol::NeedNum);
}

// Counts what has landed and ignores units still in the air, unlike CanPutInItem. An item that is
// not on the order gives 0.
int TruckModule::GetTruckNeedItemNum(ObjectID truck, std::string_view itemID)
{
    const RecordPtr record = m_Kernel->FindRecord(truck, TRUCK_GOODS_REC);
    const int row = record ? record->FindString(TruckGoodsRecCol::ItemID, itemID) : -1;
    if (row < 0)
        return 0;
    return std::max(0, record->GetInt(row, TruckGoodsRecCol::NeedNum) - record->GetInt(row, TruckGoodsRecCol::CurNum));
}

void TruckModule::GetTruckNeedItems(ObjectID truck, std::vector<ItemGroup>& items)
{
    items.clear();
    const RecordPtr record = m_Kernel->FindRecord(truck, TRUCK_GOODS_REC);
    for (int row = 0; record && row < record->rowCount(); ++row)
        items.push_back(
            {record->GetString(row, TruckGoodsRecCol::ItemID), record->GetInt(row, TruckGoodsRecCol::NeedNum)});
}

// Special trucks pay the gems of their kind. With no kinds configured they fall back to coins,
// which works because RandomTruckGoods stores the coin price for special trucks too.
ItemGroup TruckModule::GetGoodsPrice(ObjectID truck)
{
    const int type = m_Kernel->GetInt(truck, TRUCK_TYPE);
    if (type > 0) {
        if (const std::optional<TruckData> data = SafeGetTruckData(type))
            return {std::string(GEMS), data->gems};
    }
    return {std::string(COINS), m_Kernel->GetInt64(truck, ORDER_PRICE)};
}

// Finds the truck by its binding and not by its state, so a truck still driving to the space is
// found as well. This keeps a space from being given to a second truck.
ObjectID TruckModule::GetParkedTruck(ObjectID parkingSpace)
{
    const int uid = BuildingUIDOf(parkingSpace);
    for (const ObjectID truck : m_TruckList) {
        if (m_Kernel->GetInt(truck, BELONG_BUILDING_ID) == uid)
            return truck;
    }
    return {};
}

std::vector<ObjectID> TruckModule::ActiveParkingSpaces()
{
    std::vector<ObjectID> spaces;
    if (m_BuildingModule) {
        for (const ObjectID building : m_BuildingModule->GetActiveBuildings()) {
            if (m_Kernel->GetScript(building) == BuildingScript::ParkingSpace)
                spaces.push_back(building);
        }
    }
    return spaces;
}

// Free means activated and bound to no truck; a space that a truck is on its way to is already
// taken.
bool TruckModule::ExistsFreeParkingSpace()
{
    return std::ranges::any_of(ActiveParkingSpaces(), [&](ObjectID space) { return GetParkedTruck(space).isZero(); });
}

ObjectID TruckModule::GetBelongParkingSpace(ObjectID truck)
{
    return BuildingObjectOf(m_Kernel->GetInt(truck, BELONG_BUILDING_ID));
}

// ---- Kinds and prices

const std::vector<TruckModule::TruckData>& TruckModule::GetTruckDataList()
{
    if (!m_TruckDataList) {
        m_TruckDataList.emplace();
        // The constant is a flat run of triples, chance, gems and price rate, and the place of a
        // triple gives the truck type, starting at 1. An empty constant gives an empty list, and
        // then no special trucks are drawn.
        ParamReader reader(TDConstTable::QueryString(ConstType::BigTruckChance, ""));
        while (reader.HasData()) {
            TruckData data;
            data.chance = reader.ReadInt();
            data.gems = reader.ReadInt();
            data.priceRate = reader.ReadInt();
            m_TruckDataList->push_back(data);
        }
    }
    return *m_TruckDataList;
}

// Draws against the running sum of chances: with 500 and 200, a draw of 499 gives type 1, 500
// gives type 2, and 700 or more gives 0, a normal truck.
int TruckModule::RandomTruckType()
{
    const int r = Engine::Random::Range(0, CHANCE_UNIT);
    std::int64_t sum = 0;
    const std::vector<TruckData>& kinds = GetTruckDataList();
    for (std::size_t k = 0; k < kinds.size(); ++k) {
        sum += kinds[k].chance;
        if (r < sum)
            return static_cast<int>(k) + 1;
    }
    return 0;
}

std::optional<TruckModule::TruckData> TruckModule::SafeGetTruckData(int type)
{
    const std::vector<TruckData>& kinds = GetTruckDataList();
    if (kinds.empty())
        return std::nullopt;
    // A type beyond the list takes the last kind, so a saved truck stays usable after the
    // configuration shrinks: type 3 with two kinds reads the second. Types of 1 or less read the
    // first.
    return kinds[std::clamp<std::size_t>(type <= 1 ? 0 : static_cast<std::size_t>(type) - 1, 0, kinds.size() - 1)];
}

// The price without bonuses. It sets how many goods an order asks for, while GetTruckOrderPrice
// sets what a normal truck pays, so a bonus raises the pay without asking for more goods.
std::int64_t TruckModule::GetTruckOrderBasePrice()
{
    const ObjectID tradeCenter =
        m_BuildingModule ? m_BuildingModule->GetBuildingObject(BuildingScript::ForkliftFactory) : ObjectID();
    return m_BuildingModule
               ? Numbers::ToInt32(m_BuildingModule->GetAdditiveInfo(tradeCenter, PropType::TruckCoinOrderPrice))
               : 0;
}

std::int64_t TruckModule::GetTruckOrderPrice()
{
    if (!m_BuildingModule)
        return 0;
    const ObjectID tradeCenter = m_BuildingModule->GetBuildingObject(BuildingScript::ForkliftFactory);
    const std::int64_t e =
        Numbers::ToInt32(m_BuildingModule->GetAdditiveInfo(tradeCenter, PropType::TruckCoinOrderPrice));
    const std::int64_t b =
        Numbers::ToInt32(m_BuildingModule->GetAdditiveInfo(tradeCenter, PropType::TruckCoinOrderPriceBouns));
    // The main player's own order-price bonus, from its role.
    const std::string mainRole = m_Kernel->GetString(m_Kernel->GetMainPlayer(), ObjectPropName::ConfigID);
    const std::int64_t p =
        m_RoleModule ? Numbers::ToInt32(m_RoleModule->GetPropInfo(mainRole, PropType::TruckCoinOrderPriceBouns, false))
                     : 0;
    // Int32 effects: only a product at the very ends of their range needs the saturation.
    return Numbers::SaturatingAdd(e, Numbers::SaturatingMul(e, b + p) / BONUS_UNIT);
}

DruneEngine::RecordPtr TruckModule::FindOrCreateGoodsRecord(ObjectID truck)
{
    // The truck's structure file declares the record. A game whose structures lack it says so, and its trucks still
    // take the columns read here; a world without structures (as in the rules' own tests) takes them silently.
    if (StructModule* structs = m_Kernel->GetModule<StructModule>()) {
        if (RecordPtr record = structs->FindOrCreateRecord(truck, TRUCK_GOODS_REC))
            return record;
        Debugger::LogErrorF("[TruckModule:FindOrCreateGoodsRecord]the structure of {0} declares no {1}; its goods take "
                            "the columns item, units loaded and units needed.",
                            m_Kernel->GetScript(truck), TRUCK_GOODS_REC);
    }
    // The types must keep the order of the rows that RandomTruckGoods adds: item, units loaded,
    // units needed.
    return m_Kernel->AddRecord(truck, TRUCK_GOODS_REC, {VarType::String, VarType::Int32, VarType::Int32});
}

// Replaces the whole order, so loaded units are lost. Callers keep the truck out of the Parked
// state meanwhile, because the cleared record would pass IsTruckFull and the truck could be sold.
void TruckModule::RandomTruckGoods(ObjectID truck, int type)
{
    m_Kernel->SetInt64(truck, ORDER_PRICE, GetTruckOrderPrice());
    std::int64_t budget = GetTruckOrderBasePrice();
    int kinds = 1;
    if (type > 0) {
        // A special truck restored while no kinds are configured orders as a normal one.
        if (const std::optional<TruckData> data = SafeGetTruckData(type)) {
            // Multiplied before it is divided, to keep the fraction: a budget of 200 at a rate of
            // 15000 becomes 300.
            budget = budget * data->priceRate / CHANCE_UNIT;
            kinds = 2;
        }
    }
    const VarList pairs = m_GoodsRandom->RandomGoods(budget, kinds);
    const RecordPtr record = FindOrCreateGoodsRecord(truck);
    if (!record)
        return;
    record->Clear();
    for (int i = 0; i + 1 < pairs.count(); i += 2)
        record->AddRow(VarList{pairs.GetString(i), 0, pairs.GetInt32(i + 1)});
}

// ---- The pool

void TruckModule::OnRefreshTrucks(ObjectID, ObjectID, const IVarList&)
{
    RefreshTruckNpc();
}

// Brings the pool up to its full number in three steps: saved trucks are restored, the waiting
// ones among them are renumbered and placed, and ids still without an object get new trucks. New
// ones come last so that they line up behind the restored. Nothing happens until the factory
// exists and is activated.
void TruckModule::RefreshTruckNpc()
{
    if (!m_BuildingModule)
        return;
    const ObjectID factory = m_BuildingModule->GetBuildingObject(BuildingScript::ForkliftFactory);
    if (!m_Kernel->Exists(factory) || !m_BuildingModule->IsActivated(factory))
        return;
    // The trucks' orders need their declaration: read it before any truck does, so that a package that lacks it is
    // known before the save is written.
    if (StructModule* structs = m_Kernel->GetModule<StructModule>())
        structs->GetRecordStruct(TRUCK_SCRIPT, TRUCK_GOODS_REC);
    std::vector<ObjectID> waiting;
    for (int number = 1; number <= m_MaxTruckNum; ++number) {
        const ObjectID truck = TruckIDOf(number);
        if (m_Kernel->Exists(truck))
            continue;
        // No saved data means that the id was never used or not kept; the last loop makes a new
        // truck for it.
        const std::string saved = m_SaveDataModule ? m_SaveDataModule->GetSerializeInfo(truck) : std::string();
        if (saved.empty())
            continue;
        if (m_Kernel
                ->CreateObject(truck, TRUCK_SCRIPT, TDRoleTable::RandomID(RoleType::Truck), VarList::empty(), saved,
                               ',', '|')
                .isZero())
            continue;
        // The type is known only once the saved data is in the object, so the truck is created
        // with a normal role and a special one then gets its role and avatar replaced.
        if (m_Kernel->GetInt(truck, TRUCK_TYPE) > 0) {
            const std::string role = TDRoleTable::RandomID(RoleType::SuperTruck);
            m_Kernel->SetString(truck, ObjectPropName::ConfigID, role);
            const TDRole* row = TDRoleTable::GetData(role);
            m_Kernel->SetString(truck, AVATAR, row ? std::string(row->prefabName()) : std::string());
        }
        switch (stateOf(truck)) {
        // This truck was already paid for when it entered the Leave state, so it is dropped, and
        // the last loop fills its id again.
        case TruckState::Leave: m_Kernel->Destroy(truck); break;
        case TruckState::Enter:
        case TruckState::Wait: waiting.push_back(truck); break;
        // The drive to the space is not resumed: the truck counts as arrived and is put straight
        // on its stop point.
        case TruckState::ToPark:
            m_Kernel->SetInt(truck, TRUCK_STATE, static_cast<int>(TruckState::Parked));
            PlaceToScene(truck);
            break;
        default: PlaceToScene(truck); break;
        }
    }
    if (!waiting.empty()) {
        // Saved places can have gaps or repeats. Places 2, 5 and 5 become 0, 1 and 2, and the
        // stable sort keeps equal ones in the order of their numbers.
        std::ranges::stable_sort(waiting, {}, [&](ObjectID truck) { return m_Kernel->GetInt(truck, WAIT_POS); });
        // Comes before the placing, because PlaceToScene takes the wait point from the new place
        // in line.
        ApplyResortWaitList(waiting);
        for (const ObjectID truck : waiting)
            PlaceToScene(truck);
    }
    for (int number = 1; number <= m_MaxTruckNum; ++number) {
        if (!m_Kernel->Exists(TruckIDOf(number)))
            CreateNewTruck(TruckIDOf(number));
    }
}

void TruckModule::CreateNewTruck(ObjectID truck)
{
    const int type = RandomTruckType();
    const RoleType roleType = type == 0 ? RoleType::Truck : RoleType::SuperTruck;
    if (m_Kernel->CreateObject(truck, TRUCK_SCRIPT, TDRoleTable::RandomID(roleType), VarList::empty(), {}, ',', '|')
            .isZero())
        return;
    InitTruckData(truck, type);
    // The truck is still in the Leave state that InitTruckData gave it, so NewWaitPos does not
    // count it. Setting Enter first would let the truck count itself.
    m_Kernel->SetInt(truck, WAIT_POS, NewWaitPos());
    m_Kernel->SetInt(truck, TRUCK_STATE, static_cast<int>(TruckState::Enter));
    PlaceToScene(truck);
}

void TruckModule::InitTruckData(ObjectID truck, int type)
{
    m_Kernel->SetInt(truck, TRUCK_TYPE, type);
    m_Kernel->SetInt(truck, TRUCK_STATE, static_cast<int>(TruckState::Leave));
    RandomTruckGoods(truck, type);
}

// Puts the truck where its state says it belongs; ToPark and Leave have no fixed point and change
// nothing. Without a world, or a stop point for the space, a default point is used, which
// OnParkingSpaceReady can correct later for a bound truck.
void TruckModule::PlaceToScene(ObjectID truck)
{
    IYardWorld* world = YardLinks::Get().world;
    switch (stateOf(truck)) {
    case TruckState::Wait: {
        const WorldPoint point = world ? world->GetWaitPoint(m_Kernel->GetInt(truck, WAIT_POS)) : WorldPoint{};
        m_Kernel->PlaceTo(truck, point.position.x, point.position.y, point.position.z, point.yaw);
        break;
    }
    case TruckState::Parked: {
        const WorldPoint point =
            world ? world->GetParkStopPoint(GetBelongParkingSpace(truck)).value_or(WorldPoint{}) : WorldPoint{};
        m_Kernel->PlaceTo(truck, point.position.x, point.position.y, point.position.z, point.yaw);
        break;
    }
    case TruckState::Enter: {
        const WorldPoint point = world ? world->GetEnterPoint() : WorldPoint{};
        m_Kernel->PlaceTo(truck, point.position.x, point.position.y, point.position.z, point.yaw);
        EnterTruck(truck);
        break;
    }
    default: break;
    }
}

// Queues the truck hidden, and CheckMoveToWait shows it when its turn comes. Removing it first
// keeps it in the queue once, at the end.
void TruckModule::EnterTruck(ObjectID truck)
{
    std::erase(m_EnterQueue, truck);
    m_EnterQueue.push_back(truck);
    if (IYardWorld* world = YardLinks::Get().world) {
        world->ResetEnterTruck(truck);
        world->ShowTruck(truck, false);
    }
}

// ---- The waiting line

int TruckModule::NewWaitPos()
{
    int last = -1;
    for (const ObjectID truck : m_TruckList) {
        const TruckState state = stateOf(truck);
        if (state == TruckState::Enter || state == TruckState::Wait)
            last = std::max(last, m_Kernel->GetInt(truck, WAIT_POS));
    }
    return last + 1;
}

// The result is a shared buffer that the next call overwrites, so whoever calls again or changes
// the line must copy what it needs first.
std::vector<ObjectID>& TruckModule::GetWaitList(bool includeEnter)
{
    m_TempWaitList.clear();
    for (const ObjectID truck : m_TruckList) {
        const TruckState state = stateOf(truck);
        if (state == TruckState::Wait || (includeEnter && state == TruckState::Enter))
            m_TempWaitList.push_back(truck);
    }
    std::ranges::sort(m_TempWaitList, {}, [&](ObjectID truck) { return m_Kernel->GetInt(truck, WAIT_POS); });
    return m_TempWaitList;
}

// Takes the list by value, so that filling the shared wait buffer again while properties change
// cannot disturb the loops. All places are written before any truck moves, so each one drives by
// the final numbering.
void TruckModule::ApplyResortWaitList(std::vector<ObjectID> list)
{
    for (std::size_t i = 0; i < list.size(); ++i)
        m_Kernel->SetInt(list[i], WAIT_POS, static_cast<int>(i));
    IYardWorld* world = YardLinks::Get().world;
    for (const ObjectID truck : list) {
        // Trucks in the enter queue are left out: they are still hidden, and CheckMoveToWait sends
        // them to their place later.
        if (world && m_Kernel->Exists(truck) && std::ranges::find(m_EnterQueue, truck) == m_EnterQueue.end() &&
            hasModel(truck))
            world->MoveToWait(truck);
    }
}

void TruckModule::ResortWaitList()
{
    std::vector<ObjectID> list = GetWaitList(true);
    if (!list.empty())
        ApplyResortWaitList(std::move(list));
}

void TruckModule::OnMainPlayerEntry(ObjectID self, ObjectID, const IVarList&)
{
    KernelExtend::SafeAddHeartBeat(*m_Kernel, self, CHECK_BEAT, CHECK_BEAT_SECONDS);
}

void TruckModule::OnCheckHeartBeat(ObjectID, float)
{
    CheckMoveToWait();
    CheckMoveToPark();
}

// Lets in at most one truck per interval, so they do not appear on top of each other. A front
// truck without a model holds back those behind it, which keeps the queue in order.
void TruckModule::CheckMoveToWait()
{
    const float now = m_Kernel->GetTime();
    if (now - m_LastEnterTime < enterInterval || m_EnterQueue.empty())
        return;
    const ObjectID truck = m_EnterQueue.front();
    if (!hasModel(truck))
        return;
    m_EnterQueue.erase(m_EnterQueue.begin());
    m_LastEnterTime = now;
    IYardWorld* world = YardLinks::Get().world;
    world->ShowTruck(truck, true);
    world->MoveToWait(truck);
}

void TruckModule::OnReachWaitPos()
{
    CheckMoveToPark();
}

// Gives each free active space the first waiting truck, and starts the drive again for a bound
// truck that stands idle. The second case picks up trucks that had no model when they were bound.
// It runs on each heartbeat and when a truck reaches its wait point.
void TruckModule::CheckMoveToPark()
{
    IYardWorld* world = YardLinks::Get().world;
    if (!world || !m_BuildingModule)
        return;
    for (const ObjectID space : world->GetParkingSpaces()) {
        if (!m_BuildingModule->IsActivated(space))
            continue;
        const ObjectID bound = GetParkedTruck(space);
        if (bound.isZero()) {
            const ObjectID truck = DequeueWait(space);
            if (truck.isZero())
                return;
            StartMoveToPark(truck, space);
        } else if (stateOf(bound) == TruckState::ToPark && hasModel(bound) && world->IsTruckIdle(bound)) {
            StartMoveToPark(bound, space);
        }
    }
}

ObjectID TruckModule::DequeueWait(ObjectID parkingSpace)
{
    const std::vector<ObjectID>& waiting = GetWaitList(false);
    if (waiting.empty())
        return {};
    // Copied out before ResortWaitList below, which refills the buffer that the list refers to.
    const ObjectID truck = waiting.front();
    // The order is drawn anew at this moment, so it follows the prices and product stores of now
    // and not those at the truck's creation.
    RandomTruckGoods(truck, m_Kernel->GetInt(truck, TRUCK_TYPE));
    m_Kernel->SetInt(truck, WAIT_POS, 0);
    // Bound before the state changes, so that whoever hears of the new state can already find the
    // space. The state in turn changes before the resort, which takes the truck out of the line.
    m_Kernel->SetInt(truck, BELONG_BUILDING_ID, BuildingUIDOf(parkingSpace));
    m_Kernel->SetInt(truck, TRUCK_STATE, static_cast<int>(TruckState::ToPark));
    ResortWaitList();
    return truck;
}

void TruckModule::StartMoveToPark(ObjectID truck, ObjectID parkingSpace)
{
    if (hasModel(truck))
        YardLinks::Get().world->MoveToPark(truck, parkingSpace);
}

// ---- Loading

bool TruckModule::PutInOneItem(ObjectID role, ObjectID truck)
{
    IYardWorld* world = YardLinks::Get().world;
    if (!world || !m_BagModule || !IsParked(truck) || m_BagModule->GetItemCount(role) <= 0 || IsTruckFull(truck))
        return false;
    int slot = m_BagModule->GetItemCount(role) - 1;
    while (slot >= 0 && !CanPutInItem(truck, m_BagModule->GetItemID(role, slot)))
        --slot;
    if (slot < 0)
        return false;
    const std::string itemID = m_BagModule->GetItemID(role, slot);
    if (itemID.empty())
        return false;
    auto store = m_Kernel->GetUserData<TempStore>(truck, TEMP_STORE);
    if (!store) {
        store = std::make_shared<TempStore>();
        m_Kernel->SetUserData(truck, TEMP_STORE, store);
    }
    // The landing finds the truck again by id, and counts only for the truck that the item was thrown at.
    const std::weak_ptr<TempStore> thrownAt = store;
    const auto landed = [this, truck, itemID, thrownAt] {
        const std::shared_ptr<TempStore> current = m_Kernel->GetUserData<TempStore>(truck, TEMP_STORE);
        // A new truck under the same id has no store or another one, so a late landing from the
        // old truck's time is ignored.
        if (!current || current != thrownAt.lock())
            return;
        int& flying = current->inFlight[itemID];
        flying = std::max(0, flying - 1);
        AddOneGoods(truck, itemID);
    };
    // Counted in the air before the flight starts: a flight without a model for its item lands at once.
    const int ahead = store->total();
    ++store->inFlight[itemID];
    // A refused flight takes back its count, or the truck would wait for a unit that never lands.
    if (!world->PlayPutInItem(role, truck, slot, ahead, landed)) {
        --store->inFlight[itemID];
        return false;
    }
    // Removed only after the flight was accepted, so a refusal costs the player no item.
    m_BagModule->RemoveItemAt(role, slot);
    return true;
}

// The write sets off the rest of the loading: one hook updates the goods on the model, and the
// late hook checks whether the truck is now full.
void TruckModule::AddOneGoods(ObjectID truck, std::string_view itemID)
{
    const RecordPtr record = m_Kernel->FindRecord(truck, TRUCK_GOODS_REC);
    const int row = record ? record->FindString(TruckGoodsRecCol::ItemID, itemID) : -1;
    if (row >= 0)
        record->SetInt(row, TruckGoodsRecCol::CurNum, record->GetInt(row, TruckGoodsRecCol::CurNum) + 1);
}

// Reacts to the loaded count alone; rows being added or cleared are ignored. The world gets the
// difference, so a change from 2 to 3 passes 1.
void TruckModule::OnTruckGoodsRecChanged(ObjectID self, std::string_view, RecOPType opType, int row, int col,
                                         const IVarList& old)
{
    if (opType != RecOPType::ValueChange || col != TruckGoodsRecCol::CurNum || !hasModel(self))
        return;
    const RecordPtr record = m_Kernel->FindRecord(self, TRUCK_GOODS_REC);
    if (!record)
        return;
    YardLinks::Get().world->ChangeTruckGoods(self, record->GetString(row, TruckGoodsRecCol::ItemID),
                                             record->GetInt(row, TruckGoodsRecCol::CurNum) - old.GetInt32(0));
}

void TruckModule::OnTruckGoodsRecLateChanged(ObjectID self, std::string_view)
{
    // The check comes first: a sold truck is no longer parked, so the refresh then hides its
    // label.
    CheckTruckIsFull(self);
    RefreshGoodsDesc(self);
}

// ---- Selling and leaving

void TruckModule::CheckTruckIsFull(ObjectID truck)
{
    if (!IsTruckFull(truck) || !IsParked(truck))
        return;
    // The sale needs the binding, since the money goes to the parking space, so it runs before the
    // binding is cleared. The space is read for the same reason, as LeaveTruck still needs it. The
    // Leave state then keeps the truck from being sold twice.
    SellTruckGoods(truck);
    const ObjectID space = GetBelongParkingSpace(truck);
    m_Kernel->SetInt(truck, BELONG_BUILDING_ID, 0);
    m_Kernel->SetInt(truck, TRUCK_STATE, static_cast<int>(TruckState::Leave));
    LeaveTruck(truck, space);
}

void TruckModule::SellTruckGoods(ObjectID truck)
{
    const ItemGroup payment = GetGoodsPrice(truck);
    AddCurrency(truck, payment);
    if (IWorldLabels* labels = LogicLinks::Get().worldLabels)
        labels->PopupItem(KernelExtend::GetPosition(*m_Kernel, truck) + Engine::Vec3(0, POPUP_HEIGHT, 0),
                          payment.itemID, payment.count, 1);
    PushOrderTips(truck, payment);
}

void TruckModule::PushOrderTips(ObjectID truck, const ItemGroup& payment)
{
    IWorldLabels* labels = LogicLinks::Get().worldLabels;
    if (!labels)
        return;
    GetTruckNeedItems(truck, m_TempTruckNeedItems);
    // Special by what it pays: a special truck without configured kinds pays as a normal one.
    labels->PushTruckOrder(payment.itemID == GEMS, payment.itemID, payment.count, m_TempTruckNeedItems);
}

// Adds the payment to what lies at the parking space. Coins are limited by the number of payments
// and gems by their sum; once the limit is reached, a further payment adds nothing.
void TruckModule::AddCurrency(ObjectID truck, const ItemGroup& payment)
{
    const ObjectID space = GetBelongParkingSpace(truck);
    const float amount = std::max(0.0f, static_cast<float>(payment.count));
    if (payment.itemID == COINS) {
        const std::int32_t count = m_Kernel->GetInt(space, COINS_COUNT);
        if (TDConstTable::QueryFloat(ConstType::TrunkMaxCoins, 200) > static_cast<float>(count)) {
            // The value is written before the count, because the count carries the hook that is
            // broadcast, and listeners then find the new sum.
            m_Kernel->SetInt64(
                space, COINS_VALUE,
                Numbers::SaturatingAdd(m_Kernel->GetInt64(space, COINS_VALUE), Numbers::ToInt64(amount)));
            m_Kernel->SetInt(space, COINS_COUNT, count + 1);
        }
    } else if (payment.itemID == GEMS) {
        const float limit = TDConstTable::QueryFloat(ConstType::TrunkMaxGems, 200);
        const std::int64_t value = m_Kernel->GetInt64(space, GEMS_VALUE);
        if (limit > static_cast<float>(value)) {
            // Cut at the limit: with a limit of 200 and 195 there, a payment of 10 gives 200.
            m_Kernel->SetInt64(space, GEMS_VALUE,
                               Numbers::ToInt64(std::min(limit, static_cast<float>(value) + amount)));
            m_Kernel->SetInt(space, GEMS_COUNT, m_Kernel->GetInt(space, GEMS_COUNT) + 1);
        }
    }
}

// A truck without a model cannot drive off, so its space is noted and OnAvatarGenerate starts the
// departure.
void TruckModule::LeaveTruck(ObjectID truck, ObjectID parkingSpace)
{
    if (hasModel(truck))
        YardLinks::Get().world->LeavePark(truck, parkingSpace);
    else
        m_PendingLeave[truck] = parkingSpace;
}

void TruckModule::OnTruckLeave(ObjectID truck)
{
    ReEnterTruck(truck);
}

// The object is destroyed and made again under its id, so order, type and flying items all start
// fresh. Any noted departure is dropped first, as it belonged to the old truck.
void TruckModule::ReEnterTruck(const ObjectID truck)
{
    m_PendingLeave.erase(truck);
    m_Kernel->Destroy(truck);
    CreateNewTruck(truck);
}

// ---- Hooks

void TruckModule::OnTruckEntry(ObjectID self, ObjectID, const IVarList&)
{
    m_Kernel->AddPropHook(self, TRUCK_STATE, PARK_STATE_HOOK);
    m_Kernel->AddRecHook(self, TRUCK_GOODS_REC, GOODS_REC_HOOK);
    m_Kernel->AddRecLateHook(self, TRUCK_GOODS_REC, GOODS_REC_LATE_HOOK);
    if (std::ranges::find(m_TruckList, self) == m_TruckList.end())
        m_TruckList.push_back(self);
    // Covers a truck that enters with its order already complete and parked.
    CheckTruckIsFull(self);
}

void TruckModule::OnTruckLeaveScene(ObjectID self, ObjectID, const IVarList&)
{
    std::erase(m_TruckList, self);
    std::erase(m_EnterQueue, self);
}

void TruckModule::OnParkStateChanged(ObjectID self, std::string_view, const Var&)
{
    if (IYardWorld* world = YardLinks::Get().world; world && hasModel(self))
        world->RefreshTruckState(self);
    RefreshGoodsDesc(self);
    // Sent before the check below, so listeners hear of the parking first; a sale there changes
    // the state again and runs this hook a second time.
    KernelExtend::CommandDynamic(*m_Kernel, CommandID::OnTruckParkStateChanged, VarList{self});
    // A truck whose order is complete as it parks is sold at once.
    if (stateOf(self) == TruckState::Parked)
        CheckTruckIsFull(self);
}

// The label belongs to parked trucks only. In any other state it is hidden, even when the truck
// has no model.
void TruckModule::RefreshGoodsDesc(ObjectID truck)
{
    IWorldLabels* labels = LogicLinks::Get().worldLabels;
    IYardWorld* world = YardLinks::Get().world;
    if (!labels)
        return;
    if (!IsParked(truck)) {
        labels->HideTruckDesc(truck);
        return;
    }
    if (!world || !hasModel(truck))
        return;
    if (const std::optional<Engine::Vec3> head = world->GetTruckHeadPos(truck))
        labels->ShowTruckDesc(truck, *head);
}

void TruckModule::OnAvatarGenerate(ObjectID self, ObjectID, const IVarList&)
{
    IYardWorld* world = YardLinks::Get().world;
    if (!world || !hasModel(self))
        return;
    world->BindTruck(self);
    RefreshGoodsDesc(self);
    // The truck may have been queued before it had a model to hide, so the hiding is repeated
    // here.
    if (std::ranges::find(m_EnterQueue, self) != m_EnterQueue.end())
        world->ShowTruck(self, false);
    // A truck sold before its model existed leaves now.
    if (const auto pending = m_PendingLeave.find(self); pending != m_PendingLeave.end()) {
        const ObjectID space = pending->second;
        m_PendingLeave.erase(pending);
        // Ids are reused, so the state is checked again: a truck that has started a new round must
        // not leave on an old note.
        if (stateOf(self) == TruckState::Leave)
            world->LeavePark(self, space);
    }
}

void TruckModule::OnParkingSpaceEntry(ObjectID self, ObjectID, const IVarList&)
{
    m_Kernel->AddPropHook(self, COINS_COUNT, COINS_COUNT_HOOK);
    m_Kernel->AddPropHook(self, GEMS_COUNT, GEMS_COUNT_HOOK);
    AttachWorldBehaviour(*m_Kernel, self, WorldBehaviour::ParkingMoneyArea);
}

// A truck may be bound and placed before its space can give a stop point. Once the space is ready,
// the truck is moved there, provided it has a local object.
void TruckModule::OnParkingSpaceReady(ObjectID self, ObjectID, const IVarList&)
{
    IYardWorld* world = YardLinks::Get().world;
    if (!world || !m_BuildingModule || !m_BuildingModule->IsActivated(self))
        return;
    const ObjectID truck = GetParkedTruck(self);
    const std::optional<WorldPoint> stop = world->GetParkStopPoint(self);
    if (truck.isZero() || !stop || !m_Kernel->GetLocalObject(truck))
        return;
    m_Kernel->SetLocation(truck, stop->position.x, stop->position.y, stop->position.z, stop->yaw);
}

void TruckModule::OnAccumulateCoinsCountChanged(ObjectID self, std::string_view, const Var& old)
{
    // Passes on the old count along with the space, so that listeners can work out how many
    // payments were added or taken.
    KernelExtend::CommandDynamic(*m_Kernel, CommandID::OnAccumulateCoinsCountChanged, VarList{self, old.intValue()});
}

void TruckModule::OnAccumulateGemsCountChanged(ObjectID self, std::string_view, const Var& old)
{
    KernelExtend::CommandDynamic(*m_Kernel, CommandID::OnAccumulateGemsCountChanged, VarList{self, old.intValue()});
}

} // namespace Brell
