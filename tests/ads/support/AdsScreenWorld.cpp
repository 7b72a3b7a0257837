/*
 * Prepares a UI world in which the ad displayer panel can be opened. The constructor registers the
 * ad classes, writes the panel's bundle and points the logic's links at the fakes, all before the
 * world starts. StartGame then loads the tables, provides the configuration, starts the modules
 * and only after that the SDKs.
 */
#include "ads/support/AdsScreenWorld.h"

#include "ads/AdsModule.h"
#include "ads/AdsPlayModule.h"
#include "ads/Registration.h"
#include "ads/analytics/DataAnalysisModule.h"
#include "ads/analytics/FirebaseModule.h"
#include "ads/support/AdsWorld.h"
#include "engine/assets/Resources.h"
#include "engine/core/Runtime.h"
#include "logic/BuildingModule.h"
#include "logic/DataBaseModule.h"
#include "logic/LogicLinks.h"
#include "logic/ShopModule.h"
#include "shell/DebugModules.h"
#include "shell/SDKConfig.h"

namespace Testing {

using namespace Brell;

namespace {

// LoadAdTables is protected in AdsWorld. The using-declaration makes it callable here without a
// second world.
struct AdsTables : AdsWorld {
    using AdsWorld::LoadAdTables;
};

} // namespace

AdsScreenWorld::AdsScreenWorld()
{
    RegisterAds(Engine::Runtime::registry());
    auto nodes = PanelNodes("AdDisplayerPanel", "AdDisplayerPanel", {{"m_LoadingRoot", 2}});
    nodes.push_back({"Loading", 0, {ComponentData("RectTransform")}});
    WriteUIBundles({{"ui/ads", {{"AdDisplayerPanel", nodes}}}});
    LogicLinks& links = LogicLinks::Get();
    links.ui = &m_Outlets;
    links.analytics = &m_Outlets;
    links.shopScreens = &m_Outlets;
}

AdsScreenWorld::~AdsScreenWorld()
{
    // Members are destroyed after this body, so the modules stop while the links still point at
    // living outlets.
    StopWorld();
}

void AdsScreenWorld::StartGame(int timeInterval, int maxWaitTime)
{
    AdsTables::LoadAdTables(timeInterval, maxWaitTime);
    auto config = std::make_shared<SDKConfig>();
    config->adsConfig.isEnable = true;
    config->dataAnalysisConfig.isEnable = true;
    Engine::Resources::Provide(SDKConfig::ResourcePath, config);
    StartUI({&FirebaseModule::S(), &DataAnalysisModule::S(), &DataBaseModule::S(), &BuildingModule::S(),
             &ShopModule::S(), &GuideModule::S(), &AdsModule::S(), &AdsPlayModule::S()});
    FirebaseModule::S().InitSDK();
    DataAnalysisModule::S().InitSDK();
    AdsModule::S().InitSDK();
    RunFrames();
}

} // namespace Testing
