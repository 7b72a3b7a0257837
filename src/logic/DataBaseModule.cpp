/*
 * Keeps the balances in a record on the world object and derives a few prices from them and from
 * other modules. Reads go through GetCurrencyCount and writes through SetCurrency, which stops at
 * 0 and broadcasts; adding, spending and recycling are built on these two. No balance is cached
 * here, so the record is the single state they share. The check after loading is the exception: it
 * corrects rows in place.
 */
#include "logic/DataBaseModule.h"

#include "kernel/IKernel.h"
#include "kernel/log/Debugger.h"
#include "logic/BuildingModule.h"
#include "logic/Currency.h"
#include "logic/ModuleLinks.h"
#include "logic/Numbers.h"
#include "shell/KernelExtend.h"
#include "tables/game/TDItem.h"

#include <algorithm>

namespace Brell {

using namespace DruneEngine;

void DataBaseModule::OnInit()
{
    m_BuildingModule = m_Kernel->GetModule<BuildingModule>();
    m_TruckModule = FindModuleOf<ITruckPrice>(*m_Kernel);
    KernelExtend::AddDynamicCommand(*m_Kernel, CommandID::LoadSaveDataFinish, {this, &DataBaseModule::OnSaveLoaded});
}

// No play gives a balance below 0: such a one is 0, with an error line.
void DataBaseModule::OnSaveLoaded(ObjectID, ObjectID, const IVarList&)
{
    const RecordPtr balances = m_Kernel->FindRecord(m_Kernel->GetWorld(), DataBaseDefine::CURRENCY_REC);
    if (!balances)
        return;
    for (int row = 0; row < balances->rowCount(); ++row) {
        const std::int64_t balance = balances->GetInt64(row, DataBaseDefine::Count);
        if (balance >= 0)
            continue;
        Debugger::LogErrorF("[DataBaseModule:Load]the save has {0} {1}, which no play gives; the balance is 0 now.",
                            balance, balances->GetString(row, DataBaseDefine::ItemID));
        // Written straight into the row, so this correction sends no OnCurrencyChanged.
        balances->SetInt64(row, DataBaseDefine::Count, 0);
    }
}

std::int64_t DataBaseModule::GetCurrencyCount(std::string_view currencyID) const
{
    // A read before the module has its kernel gives 0 instead of following a null pointer.
    if (!m_Kernel || currencyID.empty())
        return 0;
    const ObjectID world = m_Kernel->GetWorld();
    if (!m_Kernel->Exists(world))
        return 0;
    const RecordPtr record = m_Kernel->FindRecord(world, DataBaseDefine::CURRENCY_REC);
    if (!record)
        return 0;
    const int row = record->FindString(DataBaseDefine::ItemID, currencyID);
    return row < 0 ? 0 : record->GetInt64(row, DataBaseDefine::Count);
}

bool DataBaseModule::SetCurrency(std::string_view currencyID, std::int64_t value)
{
    if (!m_Kernel || currencyID.empty())
        return false;
    const ObjectID world = m_Kernel->GetWorld();
    if (!m_Kernel->Exists(world))
        return false;
    // The types stand in the order of CURRENCY_REC_COL, and the values given to AddRow below must
    // keep that order too.
    const auto& types = DataBaseDefine::CURRENCY_REC_TYPE;
    const RecordPtr record =
        m_Kernel->AddRecord(world, DataBaseDefine::CURRENCY_REC, std::vector<VarType>(types.begin(), types.end()));
    if (!record)
        return false;
    value = std::max<std::int64_t>(value, 0);
    bool matched = false;
    // The loop goes on after a match, so if an id has several rows they all get the value, and
    // GetCurrencyCount reads the same balance whichever of them it finds.
    for (int row = 0; row < record->rowCount(); ++row) {
        if (record->GetString(row, DataBaseDefine::ItemID) == currencyID) {
            record->SetInt64(row, DataBaseDefine::Count, value);
            matched = true;
        }
    }
    if (!matched)
        record->AddRow(VarList{currencyID, value});
    KernelExtend::CommandDynamic(*m_Kernel, CommandID::OnCurrencyChanged);
    return true;
}

bool DataBaseModule::AddCurrency(std::string_view currencyID, std::int64_t amount, std::string_view /*source*/)
{
    // Refusing negative amounts here keeps an addition from lowering a balance past the check in
    // UseCurrency.
    if (currencyID.empty() || amount <= 0)
        return false;
    // A balance read from an edited save may be negative; the sum saturates either way.
    return SetCurrency(currencyID, Numbers::SaturatingAdd(GetCurrencyCount(currencyID), amount));
}

bool DataBaseModule::UseCurrency(std::string_view currencyID, std::int64_t amount, std::string_view /*source*/)
{
    if (currencyID.empty() || amount <= 0)
        return false;
    const std::int64_t balance = GetCurrencyCount(currencyID);
    // A balance of 50 pays 50 and becomes 0, while 51 fails and writes nothing. The test cannot be
    // left to SetCurrency, which would store the negative rest as 0 and report success.
    if (balance < amount)
        return false;
    return SetCurrency(currencyID, balance - amount);
}

std::int32_t DataBaseModule::GetRecyclePrice(std::string_view itemID, std::int32_t count) const
{
    const TDItem* item = TDItemTable::GetData(itemID);
    if (!item) {
        Debugger::LogErrorF("[DataBaseModule:GetRecyclePrice] recycle item failed: can not find TDItem '{0}'.", itemID);
        return 0;
    }
    // Wraps as a 32-bit product does.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(count) *
                                     static_cast<std::uint32_t>(item->recyclePrice()));
}

void DataBaseModule::RecycleItem(std::string_view itemID, std::int32_t count)
{
    // An item without a row has the price 0, which AddCurrency refuses, so the balance stays and
    // nothing is broadcast. The same holds for a product that wrapped below 0.
    AddCurrency(Currency::Coins, GetRecyclePrice(itemID, count), "Normal");
}

std::int64_t DataBaseModule::GetExchangeCoinBaseValue() const
{
    const std::int64_t price = m_TruckModule ? m_TruckModule->GetTruckOrderPrice() : 0;
    const int spaces = m_BuildingModule ? m_BuildingModule->GetParkingSpaceCount() : 0;
    // A price of 200 with 3 spaces gives 600, and with no space still 200. Without the truck
    // module the price, and so the result, is 0.
    return Numbers::SaturatingMul(price, std::max(spaces, 1));
}

void DataBaseModule::AddPlayAdCount()
{
    const ObjectID world = m_Kernel->GetWorld();
    m_Kernel->SetInt(world, DataBaseDefine::PLAY_AD_COUNT, m_Kernel->GetInt(world, DataBaseDefine::PLAY_AD_COUNT) + 1);
}

} // namespace Brell
