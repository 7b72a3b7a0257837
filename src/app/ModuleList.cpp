/*
 * Builds the module list from one constant table that pairs a name with a maker function. The
 * constructor walks the table from top to bottom and stores what each maker returns, so the
 * position of a row is the position of its module. The makers come in two kinds, one that hands
 * out a shared instance and one that creates a module and leaves it with the list; after that both
 * are plain pointers in the same sequence.
 */
#include "app/ModuleList.h"

#include "ads/AdsModule.h"
#include "ads/AdsPlayModule.h"
#include "ads/analytics/DataAnalysisModule.h"
#include "ads/analytics/FirebaseModule.h"
#include "app/CommonResHolderModule.h"
#include "app/LanguageModule.h"
#include "app/LaunchModule.h"
#include "app/LoadingModule.h"
#include "app/SDKModule.h"
#include "app/SceneLoadModule.h"
#include "foundation/timing/ScheduleModule.h"
#include "logic/AvatarModule.h"
#include "logic/BagModule.h"
#include "logic/BuildingModule.h"
#include "logic/CashAutoOutputModule.h"
#include "logic/CoinsFactoryModule.h"
#include "logic/DataBaseModule.h"
#include "logic/EngineerModule.h"
#include "logic/HeadUIModule.h"
#include "logic/LumberjackNpcModule.h"
#include "logic/PlayerModule.h"
#include "logic/PorterModule.h"
#include "logic/PubModule.h"
#include "logic/RaffleModule.h"
#include "logic/RoleModule.h"
#include "logic/SaveDataModule.h"
#include "logic/ShopModule.h"
#include "logic/StaticObjectModule.h"
#include "logic/StructModule.h"
#include "logic/TaskModule.h"
#include "logic/TruckModule.h"
#include "logic/XTruckModule.h"
#include "logic/YardBridgeModule.h"
#include "shell/DebugModules.h"
#include "shell/DelayCommandModule.h"
#include "shell/ObjectPropModule.h"
#include "shell/audio/AudioModule.h"
#include "shell/res/AssetBundleDBMgr.h"
#include "shell/res/GlobalResMgrModule.h"
#include "shell/res/ResLoadMgr.h"
#include "shell/res/ResStrategyModule.h"
#include "tables/I18nModule.h"
#include "tables/core/TableMgr.h"
#include "ui/UIModule.h"

#include <array>

namespace Brell {

using DruneEngine::ILogicModule;

namespace {

// Ignores the list, because nothing is handed over: the pointer goes into the sequence but not
// among the owned modules, so the list never deletes it. The parameter is there to give both
// makers the one signature that the table needs.
template <class T>
ILogicModule* Shared(ModuleList&)
{
    return &T::S();
}

// The list takes ownership before the pointer comes back. The pointer stays valid as more modules
// are added, since a growing vector moves the unique_ptr and not the module behind it.
template <class T>
ILogicModule* New(ModuleList& owner)
{
    return owner.Own<T>();
}

// The game's modules, and the bridge through which the yard's people and vehicles reach the buildings, the save and
// the bags, placed before the first of them. A module whose class has the singleton form is that shared instance,
// since code reaches it through the class.
constexpr std::array<ModuleList::Entry, 48> Entries{{
    {"SDKModule", &New<SDKModule>},
    {"DataAnalysisModule", &Shared<DataAnalysisModule>},
    {"AdsModule", &Shared<AdsModule>},
    {"AdsPlayModule", &Shared<AdsPlayModule>},
    {"FirebaseModule", &Shared<FirebaseModule>},
    {"AudioModule", &Shared<AudioModule>},
    {"LanguageModule", &New<LanguageModule>},
    {"TableMgr", &Shared<TableMgr>},
    {"LaunchModule", &New<LaunchModule>},
    {"DelayCommandModule", &Shared<DelayCommandModule>},
    {"ObjectPropModule", &New<ObjectPropModule>},
    {"StructModule", &Shared<StructModule>},
    {"UIModule", &Shared<UIModule>},
    {"ResLoadMgr", &Shared<ResLoadMgr>},
    {"DebugModule", &New<DebugModule>},
    {"AssetBundleDBMgr", &Shared<AssetBundleDBMgr>},
    {"CommonResHolderModule", &New<CommonResHolderModule>},
    {"GlobalResMgrModule", &New<GlobalResMgrModule>},
    {"AppInitModule", &New<AppInitModule>},
    {"DataBaseModule", &Shared<DataBaseModule>},
    {"SaveDataModule", &Shared<SaveDataModule>},
    {"I18nModule", &Shared<I18nModule>},
    {"StaticObjectModule", &Shared<StaticObjectModule>},
    {"ScheduleModule", &New<ScheduleModule>},
    {"ResStrategyModule", &New<ResStrategyModule>},
    {"SceneModule", &New<SceneModule>},
    {"SceneLoadModule", &New<SceneLoadModule>},
    {"LoadingModule", &New<LoadingModule>},
    {"YardBridgeModule", &New<YardBridgeModule>},
    {"PlayerModule", &New<PlayerModule>},
    {"AvatarModule", &New<AvatarModule>},
    {"BagModule", &Shared<BagModule>},
    {"BuildingModule", &Shared<BuildingModule>},
    {"TruckModule", &New<TruckModule>},
    {"RaffleModule", &New<RaffleModule>},
    {"ShopModule", &Shared<ShopModule>},
    {"LumberjackNpcModule", &New<LumberjackNpcModule>},
    {"XTruckModule", &New<XTruckModule>},
    {"PorterModule", &New<PorterModule>},
    {"EngineerModule", &New<EngineerModule>},
    {"RoleModule", &New<RoleModule>},
    {"CoinsFactoryModule", &New<CoinsFactoryModule>},
    {"CashAutoOutputModule", &New<CashAutoOutputModule>},
    {"GuideModule", &New<GuideModule>},
    {"PubModule", &New<PubModule>},
    {"TaskModule", &New<TaskModule>},
    {"GMModule", &New<GMModule>},
    {"HeadUIModule", &Shared<HeadUIModule>},
}};

} // namespace

// The view stays valid for the whole run, as the table is a constant with static storage. It can
// be read without making a list, so no module is created by asking for the names.
std::span<const ModuleList::Entry> ModuleList::entries()
{
    return Entries;
}

// The makers receive a list that is still being constructed. That works because both vectors are
// ready before this body runs, and New needs no more than the one for owned modules. The table's
// size is written out: a row added without raising it does not compile, and a row removed without
// lowering it would leave a null maker to be called here.
ModuleList::ModuleList()
{
    for (const Entry& entry : Entries)
        m_Modules.push_back(entry.make(*this));
}

// Deletes the owned modules alone. A vector does not promise in which order its elements are
// destroyed, so the fixed order of the list does not extend to the modules' destructors.
ModuleList::~ModuleList() = default;

} // namespace Brell
