/*
 * Keeps the stack of items that a role carries as rows of its bag record, where a higher row is
 * nearer the top. Adding appends a row and removing by item searches from the last row down, so
 * the stack works last in, first out, while ShowItem searches upward. Hidden units occupy a row
 * like shown ones. Changes to the record come back through a late hook, attached when the carrier
 * is created, and leave as a dynamic command.
 */
#include "logic/BagModule.h"

#include "kernel/IKernel.h"
#include "logic/DataBaseModule.h"
#include "logic/LogicLinks.h"
#include "shell/KernelExtend.h"
#include "shell/ObjectPropName.h"

#include <algorithm>

namespace Brell {

using namespace DruneEngine;

namespace {

constexpr std::int64_t HiddenMilliseconds = 10000;
constexpr std::string_view BagRecLateHook = "BagModule:OnBagRecLateChanged";
constexpr std::array<std::string_view, 2> CarrierClasses{"MainPlayer", "EmployeeNpc"};
constexpr int ItemCol = static_cast<int>(BagRecCol::ItemID);
constexpr int ShowCol = static_cast<int>(BagRecCol::IsShow);

} // namespace

void BagModule::OnInit()
{
    m_DataBaseModule = m_Kernel->GetModule<DataBaseModule>();
    m_Kernel->RegisterRecLateHook(BagRecLateHook, {this, &BagModule::OnBagRecLateChanged});
    for (const std::string_view carrierClass : CarrierClasses) {
        m_Kernel->AddEventHook(carrierClass, LogicEvent::OnCreate, {this, &BagModule::OnCarrierCreate});
        KernelExtend::AddCommandHook(*m_Kernel, carrierClass, CommandID::OnAvatarGenerate,
                                     {this, &BagModule::OnAvatarGenerate});
    }
}

int BagModule::GetFreeSpaceCount(ObjectID carrier) const
{
    if (!m_Kernel->Exists(carrier))
        return 0;
    const int capacity = m_Kernel->GetInt(carrier, NameOf(ObjectPropName::BagMaxCapacity));
    // A capacity lowered below the present load gives 0: capacity 3 with 5 units is 3 - 5 = -2,
    // raised to 0.
    return std::max(capacity - GetItemCount(carrier), 0);
}

int BagModule::GetItemCount(ObjectID carrier) const
{
    if (!m_Kernel->Exists(carrier))
        return 0;
    const RecordPtr bag = m_Kernel->FindRecord(carrier, BagDefine::BAG_REC);
    return bag ? bag->rowCount() : 0;
}

int BagModule::GetItemNum(ObjectID carrier, std::string_view itemID) const
{
    const RecordPtr bag = m_Kernel->Exists(carrier) ? m_Kernel->FindRecord(carrier, BagDefine::BAG_REC) : nullptr;
    int count = 0;
    for (int row = 0; bag && row < bag->rowCount(); ++row)
        count += bag->GetString(row, ItemCol) == itemID ? 1 : 0;
    return count;
}

std::string BagModule::GetItemIdAt(ObjectID carrier, int row) const
{
    const RecordPtr bag = m_Kernel->Exists(carrier) ? m_Kernel->FindRecord(carrier, BagDefine::BAG_REC) : nullptr;
    return bag ? bag->GetString(row, ItemCol) : std::string();
}

std::string BagModule::GetTopItemID(ObjectID carrier) const
{
    // An empty bag asks for row -1, which GetItemIdAt answers with an empty string.
    return GetItemIdAt(carrier, GetItemCount(carrier) - 1);
}

bool BagModule::AddItem(ObjectID carrier, std::string_view itemID, bool shown)
{
    if (itemID.empty() || !m_Kernel->Exists(carrier))
        return false;
    // The record is made along with the first unit. The capacity test counts hidden units too, so
    // one still in flight already holds its place.
    const RecordPtr bag = m_Kernel->AddRecord(carrier, BagDefine::BAG_REC,
                                              {BagDefine::BAG_REC_TYPE.begin(), BagDefine::BAG_REC_TYPE.end()});
    if (!bag || bag->rowCount() >= m_Kernel->GetInt(carrier, NameOf(ObjectPropName::BagMaxCapacity)))
        return false;
    // The stored time is when the unit becomes visible. At client time 50000 a shown unit gets
    // 50000 and a hidden one 60000, a moment that passes by itself if ShowItem is not called.
    const std::int64_t now = KernelExtend::GetClientTimeStamp();
    return bag->AddRow(VarList{itemID, shown ? now : now + HiddenMilliseconds});
}

bool BagModule::ShowItem(ObjectID carrier, std::string_view itemID)
{
    if (itemID.empty() || !m_Kernel->Exists(carrier))
        return false;
    const RecordPtr bag = m_Kernel->FindRecord(carrier, BagDefine::BAG_REC);
    const std::int64_t now = KernelExtend::GetClientTimeStamp();
    for (int row = 0; bag && row < bag->rowCount(); ++row) {
        // A time later than now means still hidden, and moving it to now shows the unit. Once the
        // ten seconds have passed no row matches, and the result is false.
        if (bag->GetString(row, ItemCol) == itemID && bag->GetInt64(row, ShowCol) > now)
            return bag->SetInt64(row, ShowCol, now);
    }
    return false;
}

std::optional<VarList> BagModule::RemoveItem(ObjectID carrier, std::string_view itemID)
{
    if (!m_Kernel->Exists(carrier))
        return std::nullopt;
    const RecordPtr bag = m_Kernel->FindRecord(carrier, BagDefine::BAG_REC);
    for (int row = bag ? bag->rowCount() - 1 : -1; row >= 0; --row) {
        if (!itemID.empty() && bag->GetString(row, ItemCol) != itemID)
            continue;
        VarList cells{bag->GetString(row, ItemCol), bag->GetInt64(row, ShowCol)};
        if (!bag->RemoveRow(row))
            return std::nullopt;
        return cells;
    }
    return std::nullopt;
}

int BagModule::RemoveItems(ObjectID carrier, std::string_view itemID, int count)
{
    if (!m_Kernel->Exists(carrier))
        return 0;
    const RecordPtr bag = m_Kernel->FindRecord(carrier, BagDefine::BAG_REC);
    int removed = 0;
    // Going down keeps the rows still to be visited at their index when one is removed. With rows
    // A, B, A and two A to take, rows 2 and 0 go. A count of 0 or less takes nothing, and an empty
    // id is no wildcard here as it is in RemoveItem.
    for (int row = bag ? bag->rowCount() - 1 : -1; row >= 0 && removed < count; --row) {
        if (bag->GetString(row, ItemCol) == itemID && bag->RemoveRow(row))
            ++removed;
    }
    return removed;
}

bool BagModule::RemoveItemAt(ObjectID carrier, int row)
{
    if (!m_Kernel->Exists(carrier))
        return false;
    const RecordPtr bag = m_Kernel->FindRecord(carrier, BagDefine::BAG_REC);
    return bag && row >= 0 && row < bag->rowCount() && bag->RemoveRow(row);
}

std::optional<VarList> BagModule::RecycleBagItem(ObjectID carrier, std::string_view itemID)
{
    std::optional<VarList> removed = RemoveItem(carrier, itemID);
    // Sold under the id from the removed cells, because itemID may be empty and stand for the top
    // unit. Without the database module the unit is removed but not sold.
    if (removed && m_DataBaseModule)
        m_DataBaseModule->RecycleItem(removed->GetString(ItemCol), 1);
    return removed;
}

void BagModule::OnCarrierCreate(ObjectID self, ObjectID, const IVarList&)
{
    m_Kernel->AddRecLateHook(self, BagDefine::BAG_REC, BagRecLateHook);
}

void BagModule::OnAvatarGenerate(ObjectID self, ObjectID, const IVarList&)
{
    // The component type may be unset; the carrier then gets no bag component.
    const std::optional<ComponentType>& roleBag = LogicLinks::Get().components.roleBag;
    if (roleBag)
        m_Kernel->AddComponent(self, *roleBag, true);
}

void BagModule::OnBagRecLateChanged(ObjectID self, std::string_view)
{
    KernelExtend::CommandDynamic(*m_Kernel, CommandID::OnRoleBagRecLateChanged, VarList{self});
}

} // namespace Brell
