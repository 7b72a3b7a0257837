#pragma once

#include "base/Text.h"
#include "kernel/containers/RapidList.h"
#include "kernel/data/CRecData.h"
#include "kernel/data/RoleData.h"
#include "kernel/values/VarList.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace DruneEngine {

// One property of the server's property table.
struct CPropData {
    std::string PropName;
    OuterVarType PropType = OuterVarType::None;
};

// The world's session data. Local play uses only the bound property names; the network client fills in the rest.
class ServerData {
public:
    using VerifyData = std::array<std::uint8_t, 16>;

    static constexpr int MaxBoundIndex = 255;

    // Lets `index` stand for the property name on every object. Logs an error and returns false when the index
    // lies outside 0..255 or is taken.
    bool BindPropIndex(std::string_view prop, int index);
    // Names by bound index; an empty name marks a free index.
    const RapidList<std::string>& bindedProps() const { return m_BindedProps; }

    // The server's tables: messages name a property or a record by its position here.
    std::span<const CPropData> propDatas() const { return m_PropDatas; }
    void SetPropDatas(std::vector<CPropData> table);
    std::span<const CRecData> recDatas() const { return m_RecDatas; }
    void SetRecDatas(std::vector<CRecData> table);

    // Null or -1 when the table has no such entry. Of two entries with one name, the first is found.
    const CPropData* GetPropData(int index) const;
    const CPropData* GetPropData(std::string_view name) const;
    int GetPropDataIndex(std::string_view name) const;
    const CRecData* GetRecData(int index) const;
    int GetRecDataIndex(std::string_view recName) const;

    // The bytes that client messages carry in their verify field.
    VerifyData& GetVerifyData() { return m_VerifyData; }
    // The id of the first role with that name, or 0.
    std::int64_t GetRoleUUID(std::string_view name) const;

    // Ends the session's readiness; everything else stays.
    void Reset() { isGameReady = false; }

    std::vector<RoleData> roles;
    VarList randomMaleNameList;
    VarList randomFemaleNameList;
    std::string account;
    int connectFlag = 0;
    int lastErrorCode = 0;
    // While false, the network client holds back the server's entry-scene message.
    bool isGameReady = false;

    // Server time minus local time, in milliseconds.
    std::int64_t serverDiffTimeStamp = 0;
    // The server's calendar, as last announced.
    int weekday = 0;
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minutes = 0;
    int seconds = 0;

private:
    void BuildPropDataMap() const;
    void BuildRecDataMap() const;

    std::vector<CPropData> m_PropDatas;
    mutable std::optional<Base::StringMap<int>> m_PropDatasMap;
    std::vector<CRecData> m_RecDatas;
    mutable std::optional<Base::StringMap<int>> m_RecDatasMap;
    VerifyData m_VerifyData{};
    RapidList<std::string> m_BindedProps;
};

} // namespace DruneEngine
