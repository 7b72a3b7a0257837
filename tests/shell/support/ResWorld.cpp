/*
 * Writes bundle files with a matching list and starts the world with the modules that load them.
 * Tests normally write first and start afterwards, because StartResources reads the list at its
 * end.
 */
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

void ResWorld::WriteBundles(const std::vector<BundleContent>& bundles)
{
    std::vector<Pack::BundleInfo> list;
    for (const BundleContent& wanted : bundles) {
        Engine::BundleWriter writer(wanted.name);
        for (const std::string& depend : wanted.depends)
            writer.AddDependency(depend);
        Pack::BundleInfo info{wanted.name, std::vector<std::string>(), wanted.depends, wanted.size};
        for (const std::string& asset : wanted.assets) {
            writer.Add(asset, Engine::BinaryAsset({1, 2, 3}));
            // The list has a path such as "Assets/Wood.bytes", while the bundle itself stores the
            // asset as "Wood".
            info.assetList->push_back("Assets/" + asset + ".bytes");
        }
        const Engine::Bytes bytes = writer.Finish();
        m_Folder.Write("data/Res/" + wanted.name, AsText(bytes));
        list.push_back(std::move(info));
    }
    // The list holds only the bundles of this call, so a later call has to name the earlier ones
    // again.
    WriteListBytes(Pack::WriteBundleList(list));
}

void ResWorld::WriteListBytes(const Bytes& bytes)
{
    m_Folder.Write("data/Res/" + std::string(AssetBundleDBMgr::bundListPath), AsText(bytes));
}

void ResWorld::StartResources()
{
    // These modules belong to the base class and are freed by StopWorld, so each start makes new
    // ones.
    m_Schedule = Make<ScheduleModule>();
    m_Strategy = Make<ResStrategyModule>();
    m_GlobalRes = Make<GlobalResMgrModule>();
    StartWorld({m_Schedule, &ResLoadMgr::S(), m_Strategy, &AssetBundleDBMgr::S(), m_GlobalRes});
    AssetBundleDBMgr::S().OnStartLoad(GlobalResLoadStage::InSplash);
}

} // namespace Testing
