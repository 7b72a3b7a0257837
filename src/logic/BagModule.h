#pragma once

#include "kernel/modules/TLogicModule.h"
#include "kernel/values/ObjectID.h"
#include "kernel/values/VarList.h"
#include "kernel/values/VarType.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Brell {

class DataBaseModule;

struct BagDefine {
    // On a carrier: one row per unit, the bottom of the stack first, with the client time in ms from which the unit
    // counts as visible.
    static constexpr std::string_view BAG_REC = "bag_rec";
    static constexpr std::array BAG_REC_TYPE{DruneEngine::VarType::String, DruneEngine::VarType::Int64};
};

enum class BagRecCol { ItemID = 0, IsShow = 1 };

// The stacks that roles carry on their backs. Each carrier keeps its stack in "bag_rec" up to its Int32
// "BagMaxCapacity"; every change is broadcast once per frame step as OnRoleBagRecLateChanged.
class BagModule final : public DruneEngine::TLogicModule<BagModule> {
public:
    using ObjectID = DruneEngine::ObjectID;

    // Never below 0; the whole capacity without a record, 0 for a missing carrier.
    int GetFreeSpaceCount(ObjectID carrier) const;
    bool IsExistFreeSpace(ObjectID carrier) const { return GetFreeSpaceCount(carrier) > 0; }
    bool IsBagEmpty(ObjectID carrier) const { return GetItemCount(carrier) == 0; }
    int GetItemCount(ObjectID carrier) const;
    int GetItemNum(ObjectID carrier, std::string_view itemID) const;
    // Empty for a row that does not exist.
    std::string GetItemIdAt(ObjectID carrier, int row) const;
    std::string GetTopItemID(ObjectID carrier) const;

    // A unit added hidden is shown by ShowItem when its flight lands, or by itself 10 s later.
    bool AddItem(ObjectID carrier, std::string_view itemID, bool shown);
    // Shows the lowest hidden unit of that item.
    bool ShowItem(ObjectID carrier, std::string_view itemID);
    // Takes the topmost unit of that item, or of any item for an empty id; its cells, or nothing.
    std::optional<DruneEngine::VarList> RemoveItem(ObjectID carrier, std::string_view itemID);
    // Takes up to `count` units of that item from the top down; how many it took.
    int RemoveItems(ObjectID carrier, std::string_view itemID, int count);
    bool RemoveItemAt(ObjectID carrier, int row);
    // RemoveItem, then sells the unit for coins.
    std::optional<DruneEngine::VarList> RecycleBagItem(ObjectID carrier, std::string_view itemID);

protected:
    void OnInit() override;

private:
    void OnCarrierCreate(ObjectID self, ObjectID sender, const DruneEngine::IVarList& args);
    void OnAvatarGenerate(ObjectID self, ObjectID sender, const DruneEngine::IVarList& args);
    void OnBagRecLateChanged(ObjectID self, std::string_view record);

    DataBaseModule* m_DataBaseModule = nullptr;
};

} // namespace Brell
