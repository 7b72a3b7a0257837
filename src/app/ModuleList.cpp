#include "app/ModuleList.h"

#include "app/CommonResHolderModule.h"
#include "app/LanguageModule.h"
#include "app/LaunchModule.h"
#include "app/LoadingModule.h"
#include "app/SDKModule.h"
#include "app/SceneLoadModule.h"
#include "foundation/timing/ScheduleModule.h"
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

#include <array>

namespace Brell {

using DruneEngine::ILogicModule;

namespace {

template <class T>
ILogicModule* Shared(ModuleList&)
{
    return &T::S();
}

template <class T>
ILogicModule* New(ModuleList& owner)
{
    return owner.Own<T>();
}

// The modules that later parts of the game bring are null until they land.
constexpr std::array<ModuleList::Entry, 47> Entries{{
    {"SDKModule", &New<SDKModule>},
    {"DataAnalysisModule", nullptr},
    {"AdsModule", nullptr},
    {"AdsPlayModule", nullptr},
    {"FirebaseModule", nullptr},
    {"AudioModule", &Shared<AudioModule>},
    {"LanguageModule", &New<LanguageModule>},
    {"TableMgr", &Shared<TableMgr>},
    {"LaunchModule", &New<LaunchModule>},
    {"DelayCommandModule", &Shared<DelayCommandModule>},
    {"ObjectPropModule", &New<ObjectPropModule>},
    {"StructModule", nullptr},
    {"UIModule", nullptr},
    {"ResLoadMgr", &Shared<ResLoadMgr>},
    {"DebugModule", &New<DebugModule>},
    {"AssetBundleDBMgr", &Shared<AssetBundleDBMgr>},
    {"CommonResHolderModule", &New<CommonResHolderModule>},
    {"GlobalResMgrModule", &New<GlobalResMgrModule>},
    {"AppInitModule", &New<AppInitModule>},
    {"DataBaseModule", nullptr},
    {"SaveDataModule", nullptr},
    {"I18nModule", &Shared<I18nModule>},
    {"StaticObjectModule", nullptr},
    {"ScheduleModule", &New<ScheduleModule>},
    {"ResStrategyModule", &New<ResStrategyModule>},
    {"SceneModule", &New<SceneModule>},
    {"SceneLoadModule", &New<SceneLoadModule>},
    {"LoadingModule", &New<LoadingModule>},
    {"PlayerModule", nullptr},
    {"AvatarModule", nullptr},
    {"BagModule", nullptr},
    {"BuildingModule", nullptr},
    {"TruckModule", nullptr},
    {"RaffleModule", nullptr},
    {"ShopModule", nullptr},
    {"LumberjackNpcModule", nullptr},
    {"XTruckModule", nullptr},
    {"PorterModule", nullptr},
    {"EngineerModule", nullptr},
    {"RoleModule", nullptr},
    {"CoinsFactoryModule", nullptr},
    {"CashAutoOutputModule", nullptr},
    {"GuideModule", &New<GuideModule>},
    {"PubModule", nullptr},
    {"TaskModule", nullptr},
    {"GMModule", &New<GMModule>},
    {"HeadUIModule", nullptr},
}};

} // namespace

std::span<const ModuleList::Entry> ModuleList::entries()
{
    return Entries;
}

ModuleList::ModuleList()
{
    for (const Entry& entry : Entries) {
        if (entry.make)
            m_Modules.push_back(entry.make(*this));
        else
            m_Absent.push_back(entry.name);
    }
}

ModuleList::~ModuleList() = default;

} // namespace Brell
