#pragma once

#include "tables/core/Table.h"

namespace Brell {

// The tuning constants. Each is the row of the constant table that has its name.
enum class ConstType {
    Invalid,
    LanguageList,
    InitItemInfo,
    MainPlayerConfigID,
    MainPlayerInitPos,
    RoleStandardWalkSpeed,
    RoleStandardRunSpeed,
    MainPlayerMoveSpeed,
    TrashCanRecyclingInterval,
    RoleDrivingRotateSpeed,
    RoleWalkRotateSpeed,
    TreeDropItemNum,
    BigTruckChance,
    MaxTrunkShopType,
    DefauleCurrencyItemIDs,
    TrunkShopTypeValue,
    CaterpillarLenght,
    TreeMaxHP,
    OutputCashIntervalTime,
    IdleCashMaxTimes,
    IdleCashMinShowTimes,
    JoystickDashOutValue,
    ad_max_loading_count,
    ad_max_loaded_count,
    ad_fullscreen_load_offset,
    ad_failed_wait_duration,
    ad_failed_wait_add_offset,
    PubRecruitRate,
    PubRecruitRefreshTime,
    VIPProductID,
    DailyCancelAd,
    DailyFreeGems,
    DailyFreeCoins,
    DailyFreeCash,
    VehiclesSpeedRate,
    VehiclesAddBagNum,
    VehiclesProbationTime,
    CashBoxTimes,
    CashBoxRatio,
    CashBoxCD,
    CashBoxDurationTime,
    CashBoxPointerMoveTime,
    CurrencyToShopParam,
    TrunkMaxCoins,
    TrunkMaxGems,
    Max,
};

// A named value. A text that is not of the form asked for reads as zero.
class TDConst : public TableRecord {
public:
    Column<std::string> iD{this, "ID"};
    Column<std::string> value{this, "Value"};

    int intVal() const { return m_IntVal; }
    float floatVal() const { return m_FloatVal; }
    const std::string& stringVal() const { return value(); }
    glm::vec2 vector2Val() const { return m_Vector3; }
    glm::vec3 vector3Val() const { return m_Vector3; }

    void Reset() override;

private:
    int m_IntVal = 0;
    float m_FloatVal = 0;
    glm::vec3 m_Vector3;
};

class TDConstTable : public Table<TDConstTable, TDConst, std::string_view> {
public:
    static constexpr std::string_view FileName = "const";

    TDConstTable() : Table("TDConst", Records::AllDuringParse) {}

    using Table::GetData;
    static const TDConst* GetData(ConstType type);

    // The default is for a missing row, and for the time in which the table is not loaded.
    static int QueryInt(ConstType type, int defaultValue);
    static float QueryFloat(ConstType type, float defaultValue);
    static std::string QueryString(ConstType type, std::string_view defaultValue);
    static glm::vec2 QueryVector2(ConstType type, glm::vec2 defaultValue);
    static glm::vec3 QueryVector3(ConstType type, glm::vec3 defaultValue);

private:
    void ClearExtend() override { m_DataArray.fill(nullptr); }
    void CompleteRowAdd(const TableRecord& tdData) override;

    std::array<const TDConst*, static_cast<std::size_t>(ConstType::Max)> m_DataArray{};
};

} // namespace Brell
