#pragma once

#include "foundation/ItemGroup.h"
#include "kernel/IKernel.h"
#include "kernel/modules/ILogicModule.h"
#include "logic/ModuleLinks.h"
#include "logic/TruckGoodsRandom.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Brell {

class IBagItems;
class IBuildingQueries;
class ISavedObjects;
class RoleModule;

enum class TruckState { Leave, Enter, Parked, Wait, ToPark };

// The columns of a truck's order record.
struct TruckGoodsRecCol {
    enum { ItemID, CurNum, NeedNum };
};

// The order trucks: a pool of ten that drive in one by one, wait in line, park in the free parking spaces, take
// goods one item at a time, and pay onto the space's money piles once their order is loaded; a truck that has left is
// made again under its id with a new order. The world's truck behaviour drives them and reports back.
class TruckModule final : public DruneEngine::ILogicModule, public ITruckPrice {
public:
    // A special kind of truck, paid in gems.
    struct TruckData {
        int chance = 0;    // in 1/10000
        int gems = 0;      // paid by a truck of this kind
        int priceRate = 0; // its goods budget, in 1/10000 of the base price
    };

    static constexpr std::string_view TRUCK_GOODS_REC = "truck_goods_rec";

    TruckModule();
    ~TruckModule() override;

    // The trucks in the scene, in order of entry.
    const std::vector<DruneEngine::ObjectID>& truckList() const { return m_TruckList; }

    // Reports of the truck behaviour. OnTruckLeave destroys the truck.
    void OnReachWaitPos();
    void OnTruckLeave(DruneEngine::ObjectID truck);
    // Loads one item of the role's bag into the parked truck; false when nothing left the bag.
    bool PutInOneItem(DruneEngine::ObjectID role, DruneEngine::ObjectID truck);

    // The order
    bool IsParked(DruneEngine::ObjectID truck);
    // A truck without its record is never full; one with no rows is.
    bool IsTruckFull(DruneEngine::ObjectID truck);
    bool CanPutInItem(DruneEngine::ObjectID truck, std::string_view itemID);
    int GetTruckNeedItemNum(DruneEngine::ObjectID truck, std::string_view itemID);
    void GetTruckNeedItems(DruneEngine::ObjectID truck, std::vector<ItemGroup>& items);
    // The currency and amount that the truck pays.
    ItemGroup GetGoodsPrice(DruneEngine::ObjectID truck);

    // Parking spaces
    DruneEngine::ObjectID GetParkedTruck(DruneEngine::ObjectID parkingSpace);
    bool IsTruckParked(DruneEngine::ObjectID parkingSpace) { return !GetParkedTruck(parkingSpace).isZero(); }
    bool ExistsFreeParkingSpace();
    DruneEngine::ObjectID GetBelongParkingSpace(DruneEngine::ObjectID truck);

    // Kinds and prices
    const std::vector<TruckData>& GetTruckDataList();
    int RandomTruckType();
    // None while no special kinds are configured.
    std::optional<TruckData> SafeGetTruckData(int type);
    std::int64_t GetTruckOrderBasePrice();
    std::int64_t GetTruckOrderPrice() override;
    void RandomTruckGoods(DruneEngine::ObjectID truck, int type);

    // Fills the pool once the forklift factory works.
    void RefreshTruckNpc();

protected:
    void OnInit() override;
    void OnReset() override;

private:
    void OnMainPlayerEntry(DruneEngine::ObjectID self, DruneEngine::ObjectID sender, const DruneEngine::IVarList& args);
    void OnTruckEntry(DruneEngine::ObjectID self, DruneEngine::ObjectID sender, const DruneEngine::IVarList& args);
    void OnTruckLeaveScene(DruneEngine::ObjectID self, DruneEngine::ObjectID sender, const DruneEngine::IVarList& args);
    void OnAvatarGenerate(DruneEngine::ObjectID self, DruneEngine::ObjectID sender, const DruneEngine::IVarList& args);
    void OnRefreshTrucks(DruneEngine::ObjectID self, DruneEngine::ObjectID sender, const DruneEngine::IVarList& args);
    void OnParkingSpaceReady(DruneEngine::ObjectID self, DruneEngine::ObjectID sender,
                             const DruneEngine::IVarList& args);
    void OnParkingSpaceEntry(DruneEngine::ObjectID self, DruneEngine::ObjectID sender,
                             const DruneEngine::IVarList& args);
    void OnParkStateChanged(DruneEngine::ObjectID self, std::string_view prop, const DruneEngine::Var& old);
    void OnAccumulateCoinsCountChanged(DruneEngine::ObjectID self, std::string_view prop, const DruneEngine::Var& old);
    void OnAccumulateGemsCountChanged(DruneEngine::ObjectID self, std::string_view prop, const DruneEngine::Var& old);
    void OnTruckGoodsRecChanged(DruneEngine::ObjectID self, std::string_view record, DruneEngine::RecOPType opType,
                                int row, int col, const DruneEngine::IVarList& old);
    void OnTruckGoodsRecLateChanged(DruneEngine::ObjectID self, std::string_view record);
    void OnCheckHeartBeat(DruneEngine::ObjectID self, float time);

    void CreateNewTruck(DruneEngine::ObjectID truck);
    // A new truck of that kind: leaving, with a fresh order.
    void InitTruckData(DruneEngine::ObjectID truck, int type);
    void PlaceToScene(DruneEngine::ObjectID truck);
    void EnterTruck(DruneEngine::ObjectID truck);
    int NewWaitPos();
    std::vector<DruneEngine::ObjectID>& GetWaitList(bool includeEnter);
    void ApplyResortWaitList(std::vector<DruneEngine::ObjectID> list);
    void ResortWaitList();
    void CheckMoveToWait();
    void CheckMoveToPark();
    DruneEngine::ObjectID DequeueWait(DruneEngine::ObjectID parkingSpace);
    void StartMoveToPark(DruneEngine::ObjectID truck, DruneEngine::ObjectID parkingSpace);
    void CheckTruckIsFull(DruneEngine::ObjectID truck);
    void SellTruckGoods(DruneEngine::ObjectID truck);
    // The card of the order just paid, on the truck order page.
    void PushOrderTips(DruneEngine::ObjectID truck, const ItemGroup& payment);
    void AddCurrency(DruneEngine::ObjectID truck, const ItemGroup& payment);
    void LeaveTruck(DruneEngine::ObjectID truck, DruneEngine::ObjectID parkingSpace);
    void ReEnterTruck(DruneEngine::ObjectID truck);
    void RefreshGoodsDesc(DruneEngine::ObjectID truck);
    void AddOneGoods(DruneEngine::ObjectID truck, std::string_view itemID);
    DruneEngine::RecordPtr FindOrCreateGoodsRecord(DruneEngine::ObjectID truck);
    TruckState stateOf(DruneEngine::ObjectID truck);
    bool hasModel(DruneEngine::ObjectID truck);
    std::vector<DruneEngine::ObjectID> ActiveParkingSpaces();

    IBuildingQueries* m_BuildingModule = nullptr;
    IBagItems* m_BagModule = nullptr;
    ISavedObjects* m_SaveDataModule = nullptr;
    RoleModule* m_RoleModule = nullptr;

    float enterInterval = 2;
    std::vector<DruneEngine::ObjectID> m_EnterQueue;
    float m_LastEnterTime = 0;
    std::vector<DruneEngine::ObjectID> m_TempWaitList;
    std::vector<ItemGroup> m_TempTruckNeedItems;
    std::unique_ptr<TruckGoodsRandom> m_GoodsRandom;
    std::optional<std::vector<TruckData>> m_TruckDataList;
    int m_MaxTruckNum = 10;
    std::vector<DruneEngine::ObjectID> m_TruckList;
    // Trucks sold before their model existed, with the space they are to leave.
    std::map<DruneEngine::ObjectID, DruneEngine::ObjectID> m_PendingLeave;
};

} // namespace Brell
