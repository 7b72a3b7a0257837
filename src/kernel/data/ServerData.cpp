#include "kernel/data/ServerData.h"

#include "kernel/log/Debugger.h"

#include <algorithm>

namespace DruneEngine {
namespace {

template <class Entry>
const Entry* EntryAt(const std::vector<Entry>& table, int index)
{
    return index >= 0 && index < std::ssize(table) ? &table[static_cast<std::size_t>(index)] : nullptr;
}

template <class Entry>
Base::StringMap<int> IndexByName(const std::vector<Entry>& table, std::string Entry::*name)
{
    Base::StringMap<int> indices;
    for (int index = 0; const Entry& entry : table)
        indices.emplace(entry.*name, index++);
    return indices;
}

int IndexOf(const Base::StringMap<int>& indices, std::string_view name)
{
    const auto found = indices.find(name);
    return found == indices.end() ? -1 : found->second;
}

} // namespace

bool ServerData::BindPropIndex(std::string_view prop, int index)
{
    if (index < 0 || index > MaxBoundIndex) {
        Debugger::LogError("[Kernel:BindPropIndex]index is overflowed, can only valued in range[0, 255].");
        return false;
    }
    while (m_BindedProps.count() <= index)
        m_BindedProps.Add({});
    if (!m_BindedProps[index].empty()) {
        Debugger::LogErrorF("[Kernel:BindPropIndex]index {0} has binded to {1}.", index, m_BindedProps[index]);
        return false;
    }
    m_BindedProps[index] = prop;
    return true;
}

void ServerData::SetPropDatas(std::vector<CPropData> table)
{
    m_PropDatas = std::move(table);
    m_PropDatasMap.reset();
}

void ServerData::SetRecDatas(std::vector<CRecData> table)
{
    m_RecDatas = std::move(table);
    m_RecDatasMap.reset();
}

const CPropData* ServerData::GetPropData(int index) const
{
    return EntryAt(m_PropDatas, index);
}

const CPropData* ServerData::GetPropData(std::string_view name) const
{
    return GetPropData(GetPropDataIndex(name));
}

int ServerData::GetPropDataIndex(std::string_view name) const
{
    BuildPropDataMap();
    return IndexOf(*m_PropDatasMap, name);
}

const CRecData* ServerData::GetRecData(int index) const
{
    return EntryAt(m_RecDatas, index);
}

int ServerData::GetRecDataIndex(std::string_view recName) const
{
    BuildRecDataMap();
    return IndexOf(*m_RecDatasMap, recName);
}

std::int64_t ServerData::GetRoleUUID(std::string_view name) const
{
    const auto role = std::ranges::find(roles, name, &RoleData::name);
    return role == roles.end() ? 0 : role->uuid;
}

void ServerData::BuildPropDataMap() const
{
    if (!m_PropDatasMap)
        m_PropDatasMap = IndexByName(m_PropDatas, &CPropData::PropName);
}

void ServerData::BuildRecDataMap() const
{
    if (!m_RecDatasMap)
        m_RecDatasMap = IndexByName(m_RecDatas, &CRecData::RecName);
}

} // namespace DruneEngine
