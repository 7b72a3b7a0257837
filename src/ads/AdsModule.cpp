/*
 * Builds the ad layer in a fixed order: adapters, limits, groups, placements, then the first
 * loads. Later requests go from a placement id to its row, from the row to a group name and from
 * there to the group that does the work. The maps own the objects, while m_GroupOrder keeps plain
 * pointers to the same groups in table order, so the two must be filled and cleared together.
 * Without a registered adapter none of the later steps run and every lookup gives null.
 */
#include "ads/AdsModule.h"

#include "ads/AdGroup.h"
#include "ads/AdHandler.h"
#include "ads/AdPlacement.h"
#include "ads/MaxAdsAdapter.h"
#include "ads/analytics/DataAnalysisDefine.h"
#include "ads/analytics/DataAnalysisModule.h"
#include "engine/platform/Preferences.h"
#include "kernel/log/Debugger.h"
#include "shell/KernelExtend.h"
#include "shell/SDKConfig.h"
#include "tables/game/TDConst.h"

#include <algorithm>
#include <fmt/format.h>

namespace Brell {

using DruneEngine::Debugger;

AdsModule::AdsModule() = default;

AdsModule::~AdsModule()
{
    // OnClose may have run before; a second pass only clears empty containers.
    OnClose();
}

void AdsModule::OnClose()
{
    // Groups first: they hold the handlers, which hold the adapters.
    m_AdPlacementMap.clear();
    // These pointers lead into m_AdGroupMap, so they go before the groups themselves.
    m_GroupOrder.clear();
    m_AdGroupMap.clear();
    m_AdHandlerMap.clear();
    m_AdAdapterMap.clear();
}

void AdsModule::InitSDK()
{
    if (m_IsInit)
        return;
    m_IsInit = true;
    m_IsNoAds = Engine::Preferences::GetInt(KEY_NO_ADS, 0) > 0;
    Debugger::LogInfo("[AdsModule:Init]Init.");
    // Groups and placements are built only when at least one adapter has registered.
    if (InitSupportedAdapter(SDKConfig::S().get())) {
        InitAllAdData();
        PreloadAllAd();
    }
}

bool AdsModule::InitSupportedAdapter(const SDKConfig* config)
{
    m_PlatformCount = 0;
    m_AdAdapterMap.clear();
    // A missing configuration counts as ads switched off.
    if (!config || !config->adsConfig.isEnable) {
        Debugger::LogWarning("[AdsModule:InitSupportedAdapter]Ads System Is Not Enable.");
        return false;
    }
    TryInitAdSDK<MaxAdsAdapter>(&config->adsConfig.maxAdsconfig);
    return !m_AdAdapterMap.empty();
}

template <class Adapter, class Config>
void AdsModule::TryInitAdSDK(const Config* settings)
{
    if (!settings || !settings->isEnable)
        return;
    auto adapter = std::make_unique<Adapter>();
    // A null kernel counts as a failed Init. The adapter made above is then destroyed on return
    // and leaves no entry behind.
    if (!m_Kernel || !adapter->Init(*m_Kernel, settings)) {
        Debugger::LogWarningF("[AdsModule:TryInitAdSDK]Failed Register AdAdapter. adPlatform={0}, type={1}",
                              adapter->adPlatform(), Adapter::ClassName);
        return;
    }
    // Read before the move below, which leaves adapter empty.
    const std::string name(adapter->adPlatform());
    // The index is taken only after Init has succeeded, so registered adapters are numbered 0, 1,
    // 2 without gaps.
    adapter->SetPlatformIndex(m_PlatformCount++);
    m_AdAdapterMap.insert_or_assign(name, std::move(adapter));
    Debugger::LogInfo("[AdsModule:TryInitAdSDK]Success Register AdAdapter. adPlatform=" + name);
}

void AdsModule::InitAllAdData()
{
    if (m_IsDataInit)
        return;
    m_IsDataInit = true;
    InitRemoteConfig();
    for (const auto& [name, adapter] : m_AdAdapterMap)
        adapter->InitWithData();
    InitAdGroupMap();
    // Placements come last: each constructor looks up its group and would log an error for every
    // named group if the group map were still empty.
    InitAdPlacementMap();
}

void AdsModule::InitRemoteConfig()
{
    // The outer max in each line is a floor against table values that are too low: a queried 2 for
    // ad_max_loaded_count is raised to 4, while a queried 12 stays 12. The limits belong to all
    // groups together, and ReInitAllAdData reads them again.
    AdGroupLimits& limits = AdGroup::limits();
    limits.MAX_LOADING_AD_COUNT = std::max(TDConstTable::QueryInt(ConstType::ad_max_loading_count, 1), 1);
    limits.MAX_LOADED_AD_COUNT = std::max(TDConstTable::QueryInt(ConstType::ad_max_loaded_count, 8), 4);
    limits.FULLSCREEN_AD_LOAD_OFFSET =
        std::max(TDConstTable::QueryFloat(ConstType::ad_fullscreen_load_offset, 2.0f), 2.0f);
    limits.AD_FAILED_WAIT_DURATION = std::max(TDConstTable::QueryInt(ConstType::ad_failed_wait_duration, 10), 2);
    limits.AD_FAILED_ADD_OFFSET = std::max(TDConstTable::QueryInt(ConstType::ad_failed_wait_add_offset, 5), 5);
}

void AdsModule::ReportInterfaceInitFailed(int adType)
{
    DataAnalysisModule::S().CustomEvent(DataAnalysisDefine::S_INTERFACE_INIT_FAILED, DAPType::ThinkingData,
                                        std::to_string(adType));
}

void AdsModule::InitAdGroupMap()
{
    Debugger::LogDebug("[AdsModule:InitAdGroupMap] start");
    m_GroupOrder.clear();
    m_AdGroupMap.clear();
    // CreateAdHandler refuses a key that is still in this map, so handlers left from an earlier
    // build would keep the new groups from getting their own.
    m_AdHandlerMap.clear();
    for (const TDAdConfig* row : TDAdConfigTable::dataList()) {
        const int type = row->adType();
        // A group has the type of its first row. A type without a group kind makes none, so each of its rows
        // reports.
        if (m_AdGroupMap.contains(row->adGroup()))
            continue;
        std::unique_ptr<AdGroup> group;
        switch (type) {
        case AdType::Interstitial:
        case AdType::RewardedVideo:
        case AdType::RewardInter: group = std::make_unique<AdFullScreenGroup>(); break;
        case AdType::Banner:
        case AdType::MRec: group = std::make_unique<AdBannerGroup>(); break;
        case AdType::SplashAD: group = std::make_unique<AdGroup>(); break;
        // The continue belongs to the loop, not the switch: it goes on to the next row, so no null
        // group reaches the code below. NativeAD, MixView and MixFullScreen rows end here unless
        // their group name already has a group.
        default: ReportInterfaceInitFailed(type); continue;
        }
        // The pointer stays good after the move into the map, because only the ownership moves and
        // not the group. During InitAdGroup the group is not in the map yet, so GetAdGroup cannot
        // find it by name.
        AdGroup* const made = group.get();
        made->InitAdGroup(row->adGroup(), type);
        m_GroupOrder.push_back(made);
        m_AdGroupMap.emplace(row->adGroup(), std::move(group));
    }
    Debugger::LogDebug("[AdsModule:InitAdGroupMap] end");
}

void AdsModule::InitAdPlacementMap()
{
    m_AdPlacementMap.clear();
    // Of two rows with the same id the later one wins, whereas for groups the first row decides.
    for (const TDAdPlacement* row : TDAdPlacementTable::dataList())
        m_AdPlacementMap.insert_or_assign(row->id(), std::make_unique<AdPlacement>(row));
}

AdHandler* AdsModule::CreateAdHandler(const TDAdConfig& data)
{
    // An eCPM below -99999 switches the row off: -99999 still passes, -100000 does not. This
    // return comes before the key is stored, so the row can be tried again later.
    if (data.unitIDAndroid().empty() || data.ecpm() < -99999)
        return nullptr;
    // The group is part of the key, so one unit id used in two groups gets two handlers. The same
    // unit listed twice in one group with the same platform and type gets one, and the second call
    // returns null.
    const std::string key =
        fmt::format("{}_{}_{}_{}", data.adPlatform(), data.adType(), data.unitIDAndroid(), data.adGroup());
    if (m_AdHandlerMap.contains(key))
        return nullptr;
    IAdAdapter* const adapter = GetAdAdapter(data.adPlatform());
    // Nothing is stored for a missing adapter either, so each further attempt looks again and logs
    // again.
    if (!adapter) {
        Debugger::LogError("[AdsModule:CreateAdHandler]Not Find AdAdapter For Ad:" + data.id());
        return nullptr;
    }
    std::unique_ptr<AdHandler> handler;
    switch (data.adType()) {
    case AdType::Banner: handler = adapter->CreateBannerHandler(); break;
    case AdType::Interstitial: handler = adapter->CreateInterstitialHandler(); break;
    case AdType::RewardedVideo: handler = adapter->CreateRewardVideoHandler(); break;
    case AdType::NativeAD: handler = adapter->CreateNativeAdHandler(); break;
    case AdType::SplashAD: handler = adapter->CreateSplashAdHandler(); break;
    case AdType::RewardInter: handler = adapter->CreateRewardedInterHandler(); break;
    case AdType::MixView: handler = adapter->CreateMixViewHandler(); break;
    case AdType::MixFullScreen: handler = adapter->CreateMixFullScreenHandler(); break;
    case AdType::MRec: handler = adapter->CreateMRecHandler(); break;
    default: break;
    }
    // An adapter may give null for a kind it does not make. A handler that exists gets its row and
    // adapter here, before any caller can see it.
    if (handler) {
        handler->SetAdConfig(&data);
        handler->BindAdapter(adapter);
    }
    // Taken before the move into the map, which leaves handler empty.
    AdHandler* const made = handler.get();
    m_AdHandlerMap.emplace(key, std::move(handler));
    Debugger::LogDebug("[AdsModule:CreateAdHandler]AD-Init Handle:" + data.id());
    return made;
}

IAdAdapter* AdsModule::GetAdAdapter(std::string_view platformName) const
{
    // The map compares with std::less<>, so a string_view can be looked up without building a
    // string. The group and placement lookups below rely on the same.
    const auto found = m_AdAdapterMap.find(platformName);
    return found == m_AdAdapterMap.end() ? nullptr : found->second.get();
}

AdGroup* AdsModule::GetAdGroup(std::string_view interfaceName) const
{
    const auto found = m_AdGroupMap.find(interfaceName);
    return found == m_AdGroupMap.end() ? nullptr : found->second.get();
}

AdPlacement* AdsModule::GetAdPlacement(std::string_view adName) const
{
    const auto found = m_AdPlacementMap.find(adName);
    return found == m_AdPlacementMap.end() ? nullptr : found->second.get();
}

AdGroup* AdsModule::GetAdGroupByPlacementID(std::string_view placementID) const
{
    const AdPlacement* placement = GetAdPlacement(placementID);
    // An unknown placement or group is logged as a warning, a row with an empty group name as an
    // error; the caller gets null in all three cases.
    if (!placement || !placement->data()) {
        Debugger::LogWarning("Not Find Placement:" + std::string(placementID));
        return nullptr;
    }
    const std::string& groupName = placement->data()->adGroup();
    if (groupName.empty()) {
        Debugger::LogError("Invalid AdGroup For Ad:" + std::string(placementID));
        return nullptr;
    }
    AdGroup* const group = GetAdGroup(groupName);
    if (!group)
        Debugger::LogWarning("Not Find AdGroup For Ad:" + std::string(placementID));
    return group;
}

void AdsModule::PreloadAllAd()
{
    // Banner, MRec and SplashAD groups are passed over, so they start no load here.
    for (AdGroup* group : m_GroupOrder) {
        const int type = group->adType();
        if (type == AdType::Interstitial || type == AdType::RewardedVideo || type == AdType::RewardInter ||
            type == AdType::MixView || type == AdType::MixFullScreen)
            group->PreLoadAd();
    }
}

void AdsModule::PreloadAdByType(int adType)
{
    for (AdGroup* group : m_GroupOrder)
        if (group->adType() == adType)
            group->PreLoadAd();
}

void AdsModule::ReInitAllAdData()
{
    // The limits are refreshed before the handler lists are rebuilt, so the rebuild already runs
    // under the new values. Adapters, groups and placements stay as they are, and pointers to them
    // remain good.
    InitRemoteConfig();
    for (AdGroup* group : m_GroupOrder)
        group->RebuildAdHandlerList();
}

void AdsModule::HideAllAd()
{
    for (AdGroup* group : m_GroupOrder)
        group->HideAd();
}

void AdsModule::SetNoAdsMode(bool noAds)
{
    // Without a change nothing is written, hidden or announced, so listeners hear only real
    // switches.
    if (noAds == m_IsNoAds)
        return;
    m_IsNoAds = noAds;
    Engine::Preferences::SetInt(KEY_NO_ADS, noAds ? 1 : 0);
    // Switching the mode on hides what is showing; switching it off brings no ad back by itself.
    // The flag and the stored value are already set when the command goes out, so listeners can
    // read the new mode.
    if (noAds)
        HideAllAd();
    if (m_Kernel)
        KernelExtend::CommandDynamic(*m_Kernel, CommandID::OnNoAdModeChange);
}

void AdsModule::ShowBannerAd(std::string_view placementID, AdSize size, AdPosition position, int x, int y, bool force)
{
    // With force set, the banner shows even in no-ads mode.
    if (m_IsNoAds && !force)
        return;
    if (AdGroup* group = GetAdGroupByPlacementID(placementID)) {
        // Size and place are put on the group before the show, because ShowAd is not given them.
        group->SetAdSize(size);
        group->SetAdPosition(position);
        group->SetAdCustomGrid({x, y});
        group->ShowAd({});
    }
}

void AdsModule::SetBannerPosition(std::string_view placementID, AdPosition position, int x, int y)
{
    if (AdGroup* group = GetAdGroupByPlacementID(placementID)) {
        group->SetAdPosition(position);
        group->SetAdCustomGrid({x, y});
        // Called after both setters, so that the sync works from the new position and offset
        // together.
        group->SyncAdPosition();
    }
}

void AdsModule::HideBannerAd(std::string_view placementID)
{
    if (AdGroup* group = GetAdGroupByPlacementID(placementID))
        group->HideAd();
}

} // namespace Brell
