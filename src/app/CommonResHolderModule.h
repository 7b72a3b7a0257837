#pragma once

#include "foundation/UIID.h"
#include "kernel/modules/ILogicModule.h"
#include "shell/res/IGlobalResModule.h"
#include "shell/res/ResLoader.h"

#include <array>
#include <memory>
#include <string_view>

namespace Brell {

// Holds the resources that every scene needs for the rest of the run, one handle for each global resource stage:
// the engineer icon panel and the item models, loaded while the game scene is being built.
class CommonResHolderModule final : public DruneEngine::ILogicModule, public IGlobalResModule {
public:
    static constexpr std::array m_CommonUIUIDs{UIID::EngineerIcon};
    static constexpr std::array<std::string_view, 15> m_PrefabNames{
        "Pre_ItemWood_01",      "Pre_ItemWood_02",         "Pre_ItemWood_03",         "Pre_ItemWoodBlock_01",
        "Pre_ItemWoodBlock_02", "Pre_ItemWoodBlock_03",    "Pre_ItemWoodBoard_01",    "Pre_ItemWoodBoard_02",
        "Pre_ItemWoodBoard_03", "Pre_ItemWoodBoard_01_02", "Pre_ItemWoodBoard_01_03", "Pre_ItemWoodBoard_02_03",
        "Pre_ItemCash_01",      "Pre_ItemCoins_01",        "Pre_ItemGems_01"};

    // The renderer compiles its programs when it starts, so there is nothing left to warm up.
    void WarmupShaders() {}

    void OnStartLoad(GlobalResLoadStage stage) override;
    bool IsLoaded(GlobalResLoadStage stage) override;
    void OnClean(GlobalResLoadStage stage) override;
    std::vector<IGlobalResModule*> OnCollectDepends(GlobalResLoadStage stage) override;

private:
    struct Stage {
        std::unique_ptr<ResLoader> loader;
        bool isFinished = false;
    };

    Stage* Find(GlobalResLoadStage stage);
    void OnStageLoaded(GlobalResLoadStage stage);
    void OnInSplashResLoaded() { OnStageLoaded(GlobalResLoadStage::InSplash); }
    void OnBeforeLoginResLoaded() { OnStageLoaded(GlobalResLoadStage::BeforeLogin); }
    void OnBeforeSceneReady() { OnStageLoaded(GlobalResLoadStage::BeforeSceneReady); }

    std::array<Stage, GlobalResLoadStageCount> m_Stages;
};

} // namespace Brell
