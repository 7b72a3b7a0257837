#include "app/CommonResHolderModule.h"

#include "kernel/IKernel.h"
#include "shell/res/AssetBundleDBMgr.h"
#include "shell/res/ResPath.h"
#include "ui/UIDataTable.h"

namespace Brell {

CommonResHolderModule::Stage* CommonResHolderModule::Find(GlobalResLoadStage stage)
{
    const auto index = static_cast<std::size_t>(stage);
    return index < m_Stages.size() ? &m_Stages[index] : nullptr;
}

void CommonResHolderModule::OnStartLoad(GlobalResLoadStage stage)
{
    Stage* entry = Find(stage);
    if (!entry)
        return;
    entry->isFinished = false;
    entry->loader = std::make_unique<ResLoader>();
    ResLoader& loader = *entry->loader;
    switch (stage) {
    case GlobalResLoadStage::InSplash: loader.StartLoad({this, &CommonResHolderModule::OnInSplashResLoaded}); break;
    case GlobalResLoadStage::BeforeLogin:
        loader.StartLoad({this, &CommonResHolderModule::OnBeforeLoginResLoaded});
        break;
    case GlobalResLoadStage::BeforeSceneReady:
        for (const UIID panel : m_CommonUIUIDs)
            loader.AddRes(UIDataTable::GetFullPathByUIID(panel));
        for (const std::string_view name : m_PrefabNames)
            ResPath::AddResByName(&loader, name);
        loader.StartLoad({this, &CommonResHolderModule::OnBeforeSceneReady});
        break;
    case GlobalResLoadStage::Max: break;
    }
}

void CommonResHolderModule::OnStageLoaded(GlobalResLoadStage stage)
{
    if (Stage* entry = Find(stage))
        entry->isFinished = true;
}

bool CommonResHolderModule::IsLoaded(GlobalResLoadStage stage)
{
    const Stage* entry = Find(stage);
    return !entry || entry->isFinished;
}

void CommonResHolderModule::OnClean(GlobalResLoadStage stage)
{
    Stage* entry = Find(stage);
    if (!entry)
        return;
    entry->isFinished = false;
    entry->loader.reset();
}

std::vector<IGlobalResModule*> CommonResHolderModule::OnCollectDepends(GlobalResLoadStage stage)
{
    if (stage != GlobalResLoadStage::InSplash)
        return {};
    return {m_Kernel->GetModule<AssetBundleDBMgr>()};
}

} // namespace Brell
