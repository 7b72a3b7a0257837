/*
 * Moves resources through three lists, waiting, loading and loaded, while m_List on the resource
 * records its place and m_ResDict finds it by full name. LoadRes creates a resource with its
 * dependencies and queues them; OnUpdate starts what MayStart allows, steps what is loading and
 * files what has finished. On release, holds drop first, then a walk over the loaded list takes
 * unused resources out of list and dictionary before destroying them. Starting, stepping and
 * destroying may call back into the manager, so places and indexes are checked again after such
 * calls.
 */
#include "shell/res/ResLoadMgr.h"

#include "base/Format.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "kernel/IKernel.h"
#include "shell/KernelExtend.h"
#include "shell/res/AssetBundleDBMgr.h"
#include "shell/res/ResKinds.h"
#include "shell/res/ResPath.h"
#include "shell/res/ResStrategyModule.h"

#include <algorithm>
#include <cctype>

namespace Brell {

using DruneEngine::Debugger;

namespace {

constexpr std::size_t ReservedResources = 1024;
constexpr float LowMemoryInterval = 10;

bool IsBlank(char c)
{
    // isspace is undefined for negative values, which a signed char gives for bytes above 127.
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

} // namespace

ResLoadMgr::ResLoadMgr() : ILogicModule(DruneEngine::ModuleStep::Update) {}
ResLoadMgr::~ResLoadMgr() = default;

// ---- Requests

bool ResLoadMgr::IsRefused(std::string_view fullName)
{
    // Emptiness is tested first, since front and back are undefined on an empty view.
    if (!fullName.empty() && !IsBlank(fullName.front()) && !IsBlank(fullName.back()))
        return false;
    Debugger::LogErrorF("[{0}:{1}] full name can not start or end with whitespace: \"{2}\"", "ResLoadMgr", "LoadRes",
                        fullName);
    return true;
}

// True means accepted, not loaded. Each accepted call adds a hold, also for a known name, and
// needs its own release. A new resource must get its hold before the next OnUpdate, which throws
// out unused waiting ones.
bool ResLoadMgr::LoadRes(std::string_view fullName, const ResFinishListener& listener)
{
    if (IsRefused(fullName))
        return false;
    BaseRes::Ptr res;
    if (const auto found = m_ResDict.find(fullName); found != m_ResDict.end())
        res = found->second;
    else
        res = Create(std::string(fullName));
    res->IncreaseRef();
    res->AddResLoadFinishListener(listener);
    return true;
}

void ResLoadMgr::TryLoadSync(std::string_view fullName)
{
    if (IsRefused(fullName))
        return;
    const auto found = m_ResDict.find(fullName);
    if (found == m_ResDict.end() || found->second->m_List != ListState::Waiting)
        return;
    // Copied, since the recursion below may change the dictionary and invalidate the iterator.
    const BaseRes::Ptr res = found->second;
    if (const BaseRes::DependList* depends = res->dependResList()) {
        for (const BaseRes::Ptr& depend : BaseRes::DependList(*depends)) {
            TryLoadSync(depend->fullName());
            if (!depend->isFinish())
                return;
        }
    }
    // Starting a dependency can run callbacks that start or remove this resource, so its place is
    // checked again. The loading limits are not consulted on this path.
    if (res->m_List != ListState::Waiting)
        return;
    Move(res, m_WaitingResList, m_LoadingResList, ListState::Loading);
    res->Start(true);
    if (res->isFinish() && res->m_List == ListState::Loading)
        Move(res, m_LoadingResList, m_LoadedResList, ListState::Loaded);
}

// The holds of the whole batch drop before the single release pass, so resources that depend on
// one another can go together. That pass covers the loaded list; a waiting resource left unused
// goes in OnUpdate.
void ResLoadMgr::ReleaseResList(std::span<const std::string> fullNames, const ResFinishListener& listener)
{
    bool anyMarked = false;
    for (const std::string& fullName : fullNames) {
        const auto found = m_ResDict.find(fullName);
        if (found == m_ResDict.end())
            continue;
        BaseRes& res = *found->second;
        res.DecreaseRef();
        res.RemoveResLoadFinishListener(listener);
        res.autoRelease = strategy().NeedUnloadAtOnce(&res);
        anyMarked = anyMarked || res.autoRelease;
    }
    if (anyMarked)
        AutoRelease();
}

BaseRes* ResLoadMgr::FindRes(std::string_view fullName) const
{
    const auto found = m_ResDict.find(fullName);
    return found == m_ResDict.end() ? nullptr : found->second.get();
}

bool ResLoadMgr::IsResLoadFinished(std::string_view fullName) const
{
    const BaseRes* res = FindRes(fullName);
    return res && res->isFinish();
}

void ResLoadMgr::SetRedirectedAssetBundle(std::string_view bundleName, std::string_view redirectedName)
{
    if (redirectedName.empty())
        m_AssetBundleRedirectedDict.erase(std::string(bundleName));
    else
        m_AssetBundleRedirectedDict.insert_or_assign(std::string(bundleName), std::string(redirectedName));
}

// ---- Creation

BaseRes::Ptr ResLoadMgr::Create(const std::string& fullName)
{
    if (fullName.starts_with(ResPath::ResourcesPrefix)) {
        auto res = std::make_shared<ResourceRes>(m_Kernel, fullName);
        Add(res);
        return res;
    }
    if (fullName.starts_with(ResPath::NetImagePrefix)) {
        auto res = std::make_shared<NetImageRes>(m_Kernel, fullName);
        Add(res);
        return res;
    }
    std::vector<std::string> chain;
    const ResPath::ParsedName parsed = ResPath::Split(fullName);
    if (parsed.assetName.empty())
        return CreateBundle(fullName, fullName, chain);

    const BaseRes::Ptr bundle = FindOrCreateBundle(std::string(parsed.bundleName), chain);
    BaseRes::Ptr res;
    if (const std::vector<std::string>* depends = AssetDBMgr::S().GetAssetDepends(fullName)) {
        BaseRes::DependList list;
        for (const std::string& depend : *depends) {
            // An asset that lists itself is skipped: it enters the dictionary only in Add, so
            // creating it here would recurse without end.
            if (BaseRes* existing = FindRes(depend))
                list.push_back(existing->shared_from_this());
            else if (depend != fullName)
                list.push_back(Create(depend));
        }
        // Last, because the ABAssetRes constructor searches the list from the back.
        list.push_back(bundle);
        res = std::make_shared<ABAssetRes>(m_Kernel, fullName, std::string(parsed.assetName), std::move(list));
    } else {
        res = std::make_shared<ABAssetRes>(m_Kernel, fullName, std::string(parsed.assetName),
                                           std::dynamic_pointer_cast<AssetBundleRes>(bundle));
    }
    Add(res);
    return res;
}

BaseRes::Ptr ResLoadMgr::FindOrCreateBundle(const std::string& bundleName, std::vector<std::string>& chain)
{
    if (BaseRes* existing = FindRes(bundleName))
        return existing->shared_from_this();
    return CreateBundle(bundleName, bundleName, chain);
}

std::shared_ptr<AssetBundleRes> ResLoadMgr::CreateBundle(const std::string& fullName, const std::string& bundlePath,
                                                         std::vector<std::string>& chain)
{
    // A redirect changes the file and the dependency lookup but not the full name, so callers
    // still find the bundle under the name they asked for.
    std::string path = bundlePath;
    if (const auto redirect = m_AssetBundleRedirectedDict.find(bundlePath);
        redirect != m_AssetBundleRedirectedDict.end())
        path = redirect->second;

    // The chain names the bundles still being made. They enter the dictionary after their
    // dependencies, so a listed name that is on the chain and cannot be found closes a cycle.
    chain.push_back(fullName);
    bool closesCycle = false;
    std::optional<BaseRes::DependList> depends;
    if (const std::vector<std::string>* names = AssetBundleDBMgr::S().GetAssetBundleDepends(path)) {
        depends.emplace();
        for (const std::string& name : *names) {
            // If A needs B and B needs A, a request for A makes the chain A, B. B then meets A,
            // leaves it out and is marked broken; it finishes without a bundle, so A does not wait
            // for it forever.
            if (std::ranges::find(chain, name) != chain.end() && !FindRes(name)) {
                Debugger::LogErrorF("[ResLoadMgr:CreateBundle]bundle {0} depends on {1}, which depends on it; {0} "
                                    "will not load.",
                                    fullName, name);
                closesCycle = true;
                continue;
            }
            depends->push_back(FindOrCreateBundle(name, chain));
        }
    }
    chain.pop_back();

    auto res = std::make_shared<AssetBundleRes>(m_Kernel, fullName, path, std::move(depends));
    if (closesCycle)
        res->MarkBroken();
    Add(res);
    return res;
}

void ResLoadMgr::Add(const BaseRes::Ptr& res)
{
    // The strategy's position is capped at the end of the list: 9 in a list of 4 becomes 4, an
    // append.
    const std::size_t at = std::min(strategy().GetWaitLoadPos(m_WaitingResList, *res), m_WaitingResList.size());
    m_WaitingResList.insert(m_WaitingResList.begin() + static_cast<std::ptrdiff_t>(at), res);
    res->m_List = ListState::Waiting;
    m_ResDict.insert_or_assign(res->fullName(), res);
}

// ---- The frame

bool ResLoadMgr::MayStart(const BaseRes& res) const
{
    if (!res.isAllDependResLoaded())
        return false;
    // The total limit is 6 after OnInit. With 4 normal and 2 net loads it is reached, so an asset
    // waits, while a bundle may still start as long as its own count, normal or net, is below the
    // bundle limit.
    if (m_NetLoadingCount + m_NormalLoadingCount < m_ResMaxLoadingCount)
        return true;
    if (!dynamic_cast<const AssetBundleRes*>(&res))
        return false;
    return res.isNetRes() ? m_NetLoadingCount < MaxNetLoadingCount : m_NormalLoadingCount < MaxBundleLoadingCount;
}

// The reference must not point into the source list: the erase shifts elements, and it would then
// name another resource. Callers pass a local pointer or an element of a copied list.
void ResLoadMgr::Move(const BaseRes::Ptr& res, List& from, List& to, ListState state)
{
    std::erase(from, res);
    to.push_back(res);
    res->m_List = state;
}

void ResLoadMgr::Forget(const BaseRes::Ptr& res)
{
    // The pointer comparison spares a newer resource that has taken the same name.
    if (const auto found = m_ResDict.find(res->fullName()); found != m_ResDict.end() && found->second == res)
        m_ResDict.erase(found);
}

void ResLoadMgr::OnUpdate()
{
    // Pause alone still lets net resources start and step; with both flags set, everything stops.
    if (isPause && stopNetResWhenPause)
        return;

    m_NetLoadingCount = 0;
    m_NormalLoadingCount = 0;
    for (const BaseRes::Ptr& res : m_LoadingResList)
        ++(res->isNetRes() ? m_NetLoadingCount : m_NormalLoadingCount);

    // Starting and stepping may call back into the manager, so walk copies and check that each is still where it was.
    for (const BaseRes::Ptr& res : List(m_WaitingResList)) {
        if (res->m_List != ListState::Waiting || (isPause && !res->isNetRes()))
            continue;
        // Unwanted before it started, so it goes unloaded. It leaves list and dictionary first, so
        // that a callback from its destruction cannot find it.
        if (res->isUnused()) {
            res->m_List = ListState::None;
            std::erase(m_WaitingResList, res);
            Forget(res);
            res->DestorySelf();
        } else if (MayStart(*res)) {
            Move(res, m_WaitingResList, m_LoadingResList, ListState::Loading);
            // Kept current within the walk, because MayStart reads the counts for the next
            // resource in this frame.
            ++(res->isNetRes() ? m_NetLoadingCount : m_NormalLoadingCount);
            res->Start(false);
        }
    }

    // Copied after the starts, so a new load can get its first step in the same frame.
    for (const BaseRes::Ptr& res : List(m_LoadingResList)) {
        if (res->m_List != ListState::Loading || (isPause && !res->isNetRes()))
            continue;
        // A load that finishes in Update moves on the next frame and fills a loading slot until
        // then.
        if (res->isFinish())
            Move(res, m_LoadingResList, m_LoadedResList, ListState::Loaded);
        else
            res->Update();
    }

    if (!isPause)
        m_Timer.Update(m_Kernel->GetTime());
}

// ---- Release

void ResLoadMgr::OnTimerAutoRelease(float)
{
    strategy().GetFrameReleaseList(m_LoadedResList);
    AutoRelease();
}

void ResLoadMgr::AutoRelease()
{
    // Backwards, because a resource loads after its dependencies and so as a rule stands behind
    // them. With an asset at 5 and its bundle at 2, destroying the asset marks the bundle, and the
    // same pass reaches it. A mark on an entry already passed waits for the next pass.
    for (std::size_t i = m_LoadedResList.size(); i-- > 0;) {
        // Destroying a resource may have shortened the list through a callback.
        if (i >= m_LoadedResList.size())
            continue;
        const BaseRes::Ptr res = m_LoadedResList[i];
        if (!res->autoRelease)
            continue;
        // The mark counts for one look: a resource still in use loses it and must be marked anew.
        res->autoRelease = false;
        if (!res->isUnused())
            continue;
        if (const BaseRes::DependList* depends = res->dependResList()) {
            for (const BaseRes::Ptr& depend : *depends)
                depend->autoRelease = true;
        }
        m_LoadedResList.erase(m_LoadedResList.begin() + static_cast<std::ptrdiff_t>(i));
        res->m_List = ListState::None;
        Forget(res);
        res->DestorySelf();
    }
}

void ResLoadMgr::ReleaseAllUnused()
{
    // Ignores marks and strategy, unlike AutoRelease. Going backwards lets a bundle freed by its
    // asset's destruction go in the same walk.
    for (std::size_t i = m_LoadedResList.size(); i-- > 0;) {
        if (i >= m_LoadedResList.size())
            continue;
        const BaseRes::Ptr res = m_LoadedResList[i];
        if (!res->isUnused())
            continue;
        m_LoadedResList.erase(m_LoadedResList.begin() + static_cast<std::ptrdiff_t>(i));
        res->m_List = ListState::None;
        Forget(res);
        res->DestorySelf();
    }
}

void ResLoadMgr::ReleaseAll()
{
    if (isLoading()) {
        Debugger::LogError("Res is loading, can not release all");
        return;
    }
    // A walk over a copied waiting list, as in OnUpdate, then skips these.
    for (const BaseRes::Ptr& res : m_WaitingResList)
        res->m_List = ListState::None;
    m_WaitingResList.clear();
    // Lists and dictionary are empty before the first destroy, so a load requested during it makes
    // a new resource instead of finding a dying one. Holds are not consulted.
    const List loaded = std::exchange(m_LoadedResList, {});
    m_ResDict.clear();
    for (const BaseRes::Ptr& res : loaded) {
        res->m_List = ListState::None;
        res->DestorySelf();
    }
}

void ResLoadMgr::OnLowMemory()
{
    const auto now = static_cast<float>(Engine::Time::realTime());
    // Notices at 100 and 107 seconds give one reaction; one at 110 passes, as 10 is not below the
    // interval.
    if (now - m_LastLowMemoryTime < LowMemoryInterval)
        return;
    m_LastLowMemoryTime = now;
    // Sent before the release, so holds dropped while the command is handled count in the same
    // walk.
    if (m_Kernel)
        KernelExtend::CommandDynamic(*m_Kernel, CommandID::OnLowMemory);
    ReleaseAllUnused();
}

void ResLoadMgr::OnBackground()
{
    // Makes the interval test pass even at time 0, since 0 - (-10) is 10. OnLowMemory then stores
    // the current time, so an engine notice within the next 10 seconds is ignored.
    m_LastLowMemoryTime = -LowMemoryInterval;
    OnLowMemory();
}

// ---- Module steps

void ResLoadMgr::OnInit()
{
    m_Timer.AddCount(AutoReleaseTimerName, {this, &ResLoadMgr::OnTimerAutoRelease}, 1, -1);
    KernelExtend::AddDynamicCommand(*m_Kernel, CommandID::OnGameSettingChanged,
                                    {this, &ResLoadMgr::OnGameSettingChanged});
    Engine::Runtime::onLowMemory().Add({this, &ResLoadMgr::OnLowMemory});
    m_ResMaxLoadingCount = MaxLoadingCount;
    m_ResStrategyModule = m_Kernel->GetModule<ResStrategyModule>();
    if (!m_ResStrategyModule)
        Debugger::LogError("[ResLoadMgr:OnInit]ResStrategyModule is not in the module list; the default policy holds.");
    m_WaitingResList.reserve(ReservedResources);
    m_LoadedResList.reserve(ReservedResources);
    m_ResDict.reserve(ReservedResources);
}

void ResLoadMgr::OnClose()
{
    Engine::Runtime::onLowMemory().Remove({this, &ResLoadMgr::OnLowMemory});
    // The world's modules go after the close, while handles may release into the manager until the statics reset.
    m_ResStrategyModule = nullptr;
}

// Gives the module's policy if there is one, otherwise a default made on first need and kept. The
// default also serves after OnClose has cleared the module pointer.
ResStrategyModule& ResLoadMgr::strategy()
{
    if (m_ResStrategyModule)
        return *m_ResStrategyModule;
    if (!m_DefaultStrategy)
        m_DefaultStrategy = std::make_unique<ResStrategyModule>();
    return *m_DefaultStrategy;
}

// May create the default policy, so even a const call can write to this object.
const ResStrategyModule& ResLoadMgr::strategy() const
{
    return const_cast<ResLoadMgr*>(this)->strategy();
}

// ---- Diagnostics

void ResLoadMgr::Dump(std::string& text) const
{
    // Appends to the text, keeping what the caller already put there.
    const auto section = [&](std::string_view label, const List& list) {
        text += Base::Format("######## Begin {0} ########\n", label);
        for (const BaseRes::Ptr& res : list) {
            text += Base::Format("{0} ref:{1} time:{2} unactive:{3}\n", res->fullName(), res->refCount(),
                                 res->createTime(), res->unActiveTime());
            if (const BaseRes::DependList* depends = res->dependResList()) {
                for (const BaseRes::Ptr& depend : *depends)
                    text += "\t" + depend->fullName() + "\n";
            }
        }
        text += Base::Format("######## End {0} ########\n", label);
    };
    section("WaitingResList", m_WaitingResList);
    section("LoadingResList", m_LoadingResList);
    section("LoadedResList", m_LoadedResList);
}

} // namespace Brell
