/*
 * Names wait in one list until StartLoad hands them to the manager and moves them to the load
 * list, which the manager's notices are then counted against. Each notice arrives in OnResLoaded,
 * which recounts the batch, runs the batch callback when the count is full and then the name's own
 * callback. Callbacks are free to destroy the loader, so code that goes on after one checks a
 * handle to itself first.
 */
#include "shell/res/ResLoader.h"

#include "kernel/log/Debugger.h"
#include "shell/res/ResLoadMgr.h"

#include <algorithm>

namespace Brell {

ResLoader::~ResLoader()
{
    if (ResLoadMgr::existing())
        ReleaseAll();
}

bool ResLoader::isRequested(std::string_view fullName) const
{
    return std::ranges::find(m_LoadList, fullName) != m_LoadList.end();
}

bool ResLoader::isWaiting(std::string_view fullName) const
{
    return std::ranges::find(m_WaitingList, fullName) != m_WaitingList.end();
}

void ResLoader::AddRes(std::string_view fullName)
{
    if (fullName.empty()) {
        DruneEngine::Debugger::LogWarning("[ResLoader:AddRes]can't add res with name empty.");
        return;
    }
    if (!isRequested(fullName) && !isWaiting(fullName))
        m_WaitingList.emplace_back(fullName);
}

// The callback is stored only while the name is unfinished, and a later one for the same name
// replaces it. The name joins the batch in both cases, so a resource that is already loaded is
// still held by this loader after the next StartLoad.
void ResLoader::AddRes(std::string_view fullName, ResFinishListener callback)
{
    if (callback) {
        const ResLoadMgr* manager = ResLoadMgr::existing();
        // A name refused earlier counts as finished, with nothing loaded.
        if (m_Refused.contains(fullName) || (manager && manager->IsResLoadFinished(fullName))) {
            ERunner::Run(callback, std::string(fullName));
        } else {
            if (!m_ResCallBacks)
                m_ResCallBacks = std::make_unique<Base::StringMap<ResFinishListener>>();
            m_ResCallBacks->insert_or_assign(std::string(fullName), std::move(callback));
        }
    }
    AddRes(fullName);
}

void ResLoader::AddResList(std::span<const std::string> fullNames)
{
    for (const std::string& fullName : fullNames)
        AddRes(fullName);
}

void ResLoader::StartLoad(Run<> callback)
{
    if (isFinish()) {
        if (callback)
            ERunner::Run(callback);
        return;
    }
    // Names finished in an earlier round stay in the load list, and CheckDone counts them again
    // together with the new ones.
    m_LoadedCount = 0;
    m_CallBack = std::move(callback);
    ResLoadMgr& manager = ResLoadMgr::S();
    // The list is taken out whole, so a name that a callback adds during this call waits for the
    // next StartLoad.
    const std::vector<std::string> requested = std::exchange(m_WaitingList, {});
    // A refused name, and a resource that finished before this call, tell no listener: their names' callbacks are
    // run here, with nothing loaded for a refused one.
    std::vector<std::string> finishedBefore;
    for (const std::string& fullName : requested) {
        const bool refused = !manager.LoadRes(fullName, listener());
        if (refused)
            m_Refused.insert(fullName);
        if ((refused || manager.IsResLoadFinished(fullName)) && GetResCallBack(fullName))
            finishedBefore.push_back(fullName);
        // Refused names go in too. CountFinished counts them as finished, so the count can still
        // reach the size of the list.
        m_LoadList.push_back(fullName);
    }
    // A synchronous load or the batch callback can end in this loader's destruction. From here on,
    // members are touched only after this handle has been tested; the loops themselves run over
    // local lists.
    const Base::Handle<ResLoader> alive(this);
    if (tryLoadSync) {
        for (const std::string& fullName : requested) {
            manager.TryLoadSync(fullName);
            if (!alive)
                return;
        }
    }
    CheckDone();
    for (const std::string& fullName : finishedBefore) {
        if (!alive)
            return;
        // A name whose callback has already run in this call is harmless here, because
        // RunResCallBack empties the entry before running it.
        RunResCallBack(fullName);
    }
}

int ResLoader::CountFinished() const
{
    const ResLoadMgr* manager = ResLoadMgr::existing();
    return static_cast<int>(std::ranges::count_if(m_LoadList, [&](const std::string& fullName) {
        return m_Refused.contains(fullName) || (manager && manager->IsResLoadFinished(fullName));
    }));
}

void ResLoader::CheckDone()
{
    // Counting afresh instead of adding one keeps the number right when a name is reported twice
    // or was finished before the start. With three names, one refused and one loaded, the count is
    // 2 and the callback keeps waiting.
    m_LoadedCount = CountFinished();
    if (m_LoadedCount != static_cast<int>(m_LoadList.size()) || !m_CallBack)
        return;
    // The callback may set a new one, or destroy this handle.
    const Run<> callback = std::exchange(m_CallBack, nullptr);
    ERunner::Run(callback);
}

void ResLoader::OnResLoaded(const std::string& fullName)
{
    const Base::Handle<ResLoader> alive(this);
    CheckDone();
    if (alive)
        RunResCallBack(fullName);
}

void ResLoader::RunResCallBack(const std::string& fullName)
{
    if (!m_ResCallBacks)
        return;
    const auto found = m_ResCallBacks->find(fullName);
    if (found == m_ResCallBacks->end() || !found->second)
        return;
    const ResFinishListener callback = std::exchange(found->second, nullptr);
    ERunner::Run(callback, fullName);
}

// With A, B and C in the load list and B and D given, D goes to the waiting list, C and A are
// released, and B stays without being requested again.
void ResLoader::ReplaceResList(std::span<const std::string> fullNames)
{
    m_WaitingList.clear();
    m_CallBack = nullptr;
    if (m_ResCallBacks)
        m_ResCallBacks->clear();
    for (const std::string& fullName : fullNames) {
        if (!isRequested(fullName))
            AddRes(fullName);
    }
    std::vector<std::string> dropped;
    // Going backwards, an erase shifts only entries that were already looked at.
    for (std::size_t i = m_LoadList.size(); i-- > 0;) {
        if (std::ranges::find(fullNames, m_LoadList[i]) != fullNames.end())
            continue;
        dropped.push_back(std::move(m_LoadList[i]));
        m_LoadList.erase(m_LoadList.begin() + static_cast<std::ptrdiff_t>(i));
        // The name was moved out of the load list above, so it is read from its new place.
        m_Refused.erase(dropped.back());
    }
    if (ResLoadMgr* manager = ResLoadMgr::existing())
        manager->ReleaseResList(dropped, listener());
    m_LoadedCount = CountFinished();
}

void ResLoader::ReleaseAll()
{
    m_LoadedCount = 0;
    m_CallBack = nullptr;
    m_WaitingList.clear();
    // The batch is already empty when the manager is told, so anything that runs during the
    // release sees no old names.
    const std::vector<std::string> released = std::exchange(m_LoadList, {});
    m_Refused.clear();
    if (m_ResCallBacks)
        m_ResCallBacks->clear();
    if (ResLoadMgr* manager = ResLoadMgr::existing())
        manager->ReleaseResList(released, listener());
}

bool ResLoader::isFinish() const
{
    // An empty batch counts as finished. The count is the one stored by the last recount, not a
    // fresh query of the manager.
    return m_WaitingList.empty() && m_LoadedCount == static_cast<int>(m_LoadList.size());
}

float ResLoader::progress() const
{
    if (m_WaitingList.empty() && m_LoadList.empty())
        return 1;
    // Waiting names count as not loaded: two finished of three requested, with one more waiting,
    // give 2 / 4 = 0.5.
    return static_cast<float>(m_LoadedCount) / static_cast<float>(m_LoadList.size() + m_WaitingList.size());
}

std::unique_ptr<ResLoader> ResLoader::Clone() const
{
    // The clone's tryLoadSync is false whatever this loader's is.
    auto clone = std::make_unique<ResLoader>();
    clone->AddResList(m_WaitingList);
    clone->AddResList(m_LoadList);
    return clone;
}

ResFinishListener ResLoader::GetResCallBack(std::string_view fullName) const
{
    if (!m_ResCallBacks)
        return nullptr;
    const auto found = m_ResCallBacks->find(fullName);
    return found == m_ResCallBacks->end() ? nullptr : found->second;
}

} // namespace Brell
