#pragma once

#include "base/Text.h"
#include "foundation/TSingleton.h"
#include "foundation/timing/TimerClass.h"
#include "kernel/hooks/CallBacks.h"
#include "kernel/modules/ILogicModule.h"
#include "shell/res/BaseRes.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Brell {

class AssetBundleRes;
class ResStrategyModule;

// Owns every resource by full name: starts loads in priority order within fixed limits, steps them once a frame,
// counts holds, and releases unused resources at once or in a release pass once a second. Callers use ResLoader
// handles, never resources. Main thread only.
class ResLoadMgr final : public DruneEngine::ILogicModule, public TSingleton<ResLoadMgr> {
public:
    static constexpr int MaxLoadingCount = 6;
    static constexpr int MaxBundleLoadingCount = 16;
    static constexpr int MaxNetLoadingCount = 3;
    static constexpr std::string_view AutoReleaseTimerName = "ResLoadMgr:OnTimerAutoRelease";

    ResLoadMgr();
    ~ResLoadMgr() override;

    // Finds or makes the resource, adds a hold and the listener (unless it has finished). A name with white space at
    // either end is logged and refused: false.
    bool LoadRes(std::string_view fullName, const ResFinishListener& listener);
    // Starts a waiting resource at once, after its dependencies; leaves it waiting when one of them cannot finish.
    void TryLoadSync(std::string_view fullName);
    // Drops one hold on each and the listener; what a type lets go at once goes now.
    void ReleaseResList(std::span<const std::string> fullNames, const ResFinishListener& listener);

    BaseRes* FindRes(std::string_view fullName) const;
    bool IsResLoadFinished(std::string_view fullName) const;
    bool isLoading() const { return !m_LoadingResList.empty(); }

    // Destroys every loaded resource that nobody holds.
    void ReleaseAllUnused();
    // Destroys everything; refused with an error while anything loads.
    void ReleaseAll();

    // An empty target removes the redirect. Only bundles made afterwards follow it.
    void SetRedirectedAssetBundle(std::string_view bundleName, std::string_view redirectedName);

    // The three lists, one line per resource and one per dependency.
    void Dump(std::string& text) const;
    int GetMaxLoadingCount() const { return m_ResMaxLoadingCount; }
    // The assets that one asset needs besides its bundle: none in this game.
    const std::vector<std::string>* GetDependAssetFullNameList(std::string_view /*fullName*/) const { return nullptr; }
    // Where the use of each bundle would be tracked and written out while looking into memory; the game keeps none.
    void InitDumpABUsage() {}
    void DumpABUsage(std::string_view /*path*/) {}

    // Reacts to the engine's low-memory notice, at most once in 10 seconds of real time.
    void OnLowMemory();

    // Never set by the game.
    bool isPause = false;
    bool stopNetResWhenPause = false;

protected:
    void OnInit() override;
    void OnClose() override;
    void OnUpdate() override;
    void OnBackground() override;

private:
    using List = std::vector<BaseRes::Ptr>;
    using ListState = BaseRes::ListState;

    static bool IsRefused(std::string_view fullName);
    BaseRes::Ptr Create(const std::string& fullName);
    std::shared_ptr<AssetBundleRes> CreateBundle(const std::string& fullName, const std::string& bundlePath,
                                                 std::vector<std::string>& chain);
    BaseRes::Ptr FindOrCreateBundle(const std::string& bundleName, std::vector<std::string>& chain);
    void Add(const BaseRes::Ptr& res);
    bool MayStart(const BaseRes& res) const;
    void Move(const BaseRes::Ptr& res, List& from, List& to, ListState state);
    void Forget(const BaseRes::Ptr& res);
    void AutoRelease();
    void OnTimerAutoRelease(float);
    void OnGameSettingChanged(DruneEngine::ObjectID, DruneEngine::ObjectID, const DruneEngine::IVarList&) {}
    const ResStrategyModule& strategy() const;
    ResStrategyModule& strategy();

    Base::StringMap<std::string> m_AssetBundleRedirectedDict;
    List m_WaitingResList;
    List m_LoadingResList;
    List m_LoadedResList;
    Base::StringMap<BaseRes::Ptr> m_ResDict;
    int m_ResMaxLoadingCount = 2;
    float m_LastLowMemoryTime = 0;
    int m_NetLoadingCount = 0;
    int m_NormalLoadingCount = 0;
    TimerClass m_Timer;
    ResStrategyModule* m_ResStrategyModule = nullptr;
    std::unique_ptr<ResStrategyModule> m_DefaultStrategy;
};

} // namespace Brell
