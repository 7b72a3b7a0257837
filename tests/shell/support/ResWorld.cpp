#include "shell/support/ResWorld.h"

#include "engine/assets/BundleFile.h"
#include "foundation/Bytes.h"
#include "foundation/timing/ScheduleModule.h"
#include "pack/BundleList.h"
#include "shell/res/AssetBundleDBMgr.h"
#include "shell/res/GlobalResMgrModule.h"
#include "shell/res/ResLoadMgr.h"
#include "shell/res/ResStrategyModule.h"

namespace Testing {

using namespace Brell;

void ResWorld::WriteBundles(const std::vector<BundleSpec>& bundles)
{
    std::vector<Pack::BundleInfo> list;
    for (const BundleSpec& spec : bundles) {
        Engine::BundleWriter writer(spec.name);
        for (const std::string& depend : spec.depends)
            writer.AddDependency(depend);
        Pack::BundleInfo info{spec.name, std::vector<std::string>(), spec.depends, spec.size};
        for (const std::string& asset : spec.assets) {
            writer.Add(asset, Engine::BinaryAsset({1, 2, 3}));
            info.assetList->push_back("Assets/" + asset + ".bytes");
        }
        const Engine::Bytes bytes = writer.Finish();
        m_Folder.Write("data/Res/" + spec.name, AsText(bytes));
        list.push_back(std::move(info));
    }
    WriteListBytes(Pack::WriteBundleList(list));
}

void ResWorld::WriteListBytes(const Bytes& bytes)
{
    m_Folder.Write("data/Res/" + std::string(AssetBundleDBMgr::bundListPath), AsText(bytes));
}

void ResWorld::StartResources()
{
    m_Schedule = Make<ScheduleModule>();
    m_Strategy = Make<ResStrategyModule>();
    m_GlobalRes = Make<GlobalResMgrModule>();
    StartWorld({m_Schedule, &ResLoadMgr::S(), m_Strategy, &AssetBundleDBMgr::S(), m_GlobalRes});
    AssetBundleDBMgr::S().OnStartLoad(GlobalResLoadStage::InSplash);
}

} // namespace Testing
