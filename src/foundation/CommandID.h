#pragma once

#include <cstdint>
#include <functional>

namespace Brell {

// The numbers of the commands by which modules, world behaviours and screens talk to each other. The sender of a
// command fixes its arguments; a command about one object carries that object's id first.
enum class CommandID : std::int32_t {
    OnKeyTableStartRead = 0,
    OnKeyTableReady = 1,
    OnTableReady = 2,
    OnLaunchFinished = 3,
    OnChangeScene = 4,
    LoadSaveDataFinish = 5,
    OnLanguageChange = 6,
    OnLanguageTableSwitchFinish = 7,
    OnSceneSwitchStart = 8,
    OnSceneSwitchEnd = 9,
    OnLoadingProgressChanged = 10,
    OnStartCloseLoading = 11,
    OnEngineSceneLoaded = 12,
    OnSceneReady = 13,
    OnInitStateicObjectData = 14,
    OnStaticObjectReady = 15,
    OnCreateAllStaticObjectFinish = 16,
    OnSceneEntry = 17,
    OnGameSettingChanged = 18,
    OnLowMemory = 19,
    OnDateUpdate = 20,
    OnOperationTypeChange = 21,
    OnPanelOpen = 22,
    OnPanelObjectChanged = 23,
    OnPanelUpdate = 24,
    OnPanelClose = 25,
    OnUIOpen = 26,
    OnGlobalResBeforeLoginLoadFinish = 27,
    OnAvatarGenerate = 28,
    OnRoleChangeState = 29,
    OnNothingToChop = 30,
    OnProbationRideTimePropChanged = 31,
    OnRoleRideStateChanged = 32,
    OnRoleRideOn = 33,
    OnRoleRideOff = 34,
    OnRoleEnterWorkState = 35,
    OnRoleChopHit = 36,
    OnRoleBagRecLateChanged = 37,
    OnRoleChipRecLateChanged = 38,
    OnClickUpgradeBtn = 39,
    OnUnlockNeedRecLateChanged = 40,
    OnBuildingUnlock = 41,
    OnBuildingStoreRecLateChanged = 42,
    OnBuildingStarLevelChanged = 43,
    OnBuildingUpgradeInfoRecChanged = 44,
    OnBuildingWorkEngineerChanged = 45,
    OnCurrencyChanged = 46,
    OnRaffleRewardShowStateChanged = 47,
    OnShopMonthlyCardExpireTimeChanged = 48,
    OnShopMonthlyCardGotRewardDateChanged = 49,
    OnTruckParkStateChanged = 50,
    OnJoystickTouchUp = 51,
    OnJoystickTouchDown = 52,
    OnJoystickTouchMove = 53,
    OnFirebaseReady = 54,
    OnRoleLevelChanged = 55,
    EngineerWorkBuildingChanged = 56,
    OnEngineerPieceCountChanged = 57,
    OnEachStageOutputCashPropChanged = 58,
    OnPlayAutoOutputCashAnim = 59,
    OnCoinsFactoryPropChanged = 60,
    OnCoinOutNumberTimesChanged = 61,
    OnAdRevenueStep = 62,
    OnNoAdModeChange = 63,
    OnFreqAdLocked = 64,
    OnAdShowShowSuccess = 65,
    OnAdsStateChanged = 66,
    OnPurchaseInitSuccess = 67,
    OnPurchaseRestore = 68,
    OnPurchaseSuccess = 69,
    OnIAPPurchasedInfoRecLastChanged = 70,
    OnReceiveDailyRewardCountPropChanged = 71,
    OnIsOwningVehiclesPropChanged = 72,
    OnPubInfoRecLateChaned = 73,
    OnPubValidRecruitCountChanged = 74,
    OnPubTotalRecruitCountChanged = 75,
    OnPubLvChanged = 76,
    OnPubAutoRecruitTimeChanged = 77,
    OnTaskStart = 78,
    OnTaskComplete = 79,
    OnTaskProgressChanged = 80,
    OnTaskEnd = 81,
    OnPlayerChoppedTree = 82,
    OnPlayerCarry = 83,
    OnPlayerCarryFullStore = 84,
    OnPlayerTrash = 85,
    OnAccumulateCoinsCountChanged = 86,
    OnAccumulateGemsCountChanged = 87,
};

// Hash and equality in one, for unordered containers keyed by CommandID.
struct CommandIDComparer {
    static const CommandIDComparer COMPARRE;

    constexpr bool operator()(CommandID a, CommandID b) const { return a == b; }
    std::size_t operator()(CommandID id) const { return std::hash<CommandID>{}(id); }
};

inline constexpr CommandIDComparer CommandIDComparer::COMPARRE{};

} // namespace Brell
