#include "world/buildings/BuildingController.h"

#include "engine/physics/Collider.h"
#include "engine/scene/Node.h"
#include "engine/scene/Template.h"
#include "foundation/scene/NodeHelper.h"
#include "kernel/GameWorld.h"
#include "kernel/IKernel.h"
#include "logic/BuildingModule.h"
#include "logic/LogicLinks.h"
#include "shell/KernelExtend.h"
#include "shell/res/ResLoader.h"
#include "shell/res/ResourceMgr.h"
#include "tables/game/TDBuilding.h"
#include "world/buildings/BuildingTrigger.h"
#include "world/buildings/GOCBuildingLock.h"

namespace Brell {

using namespace DruneEngine;

void AbsStaticBuilding::OnAwake()
{
    AbstractStaticObject::OnAwake();
    if (IKernel* kernel = GameWorld::gameKernel())
        m_BuildingModule = kernel->GetModule<BuildingModule>();
}

void BuildingController::Describe(Engine::Fields<BuildingController>& fields)
{
    fields.Inherit<AbstractStaticObject>()
        .Add("m_LockRoot", &BuildingController::m_LockRoot)
        .Add("m_ActiveRoot", &BuildingController::m_ActiveRoot)
        .Add("m_LockArea", &BuildingController::m_LockArea);
}

std::string BuildingController::scriptType() const
{
    const TDBuilding* row = TDBuildingTable::GetData(m_UID);
    return row ? row->script() : std::string("Building");
}

bool BuildingController::IsCreateObject()
{
    return m_BuildingModule && m_BuildingModule->PreBuildingIsMeet(m_UID);
}

std::optional<LockArea> BuildingController::lockArea() const
{
    return LockArea{m_LockArea.x, m_LockArea.y, m_LockArea.width, m_LockArea.height};
}

void BuildingController::OnObjectReady()
{
    AbsStaticBuilding::OnObjectReady();
    IKernel* kernel = GameWorld::gameKernel();
    if (kernel && m_BuildingModule && m_BuildingModule->ExistUnlockCondition(m_UID) &&
        m_BuildingModule->GetBuildingState(m_UID) != BuildingStateEnum::Activated) {
        if (auto* lock = kernel->AddComponent<GOCBuildingLock>(m_ObjectID, true))
            lock->SetInfo(m_LockRoot.get(), m_LockArea);
    }
    RefreshBuilding();
}

void BuildingController::RefreshBuilding()
{
    const BuildingStateEnum state =
        m_BuildingModule ? m_BuildingModule->GetBuildingState(m_UID) : BuildingStateEnum::Hidden;
    Helper::SafeSetActive(m_LockRoot.get(), state == BuildingStateEnum::Locked);
    Helper::SafeSetActive(m_ActiveRoot.get(), state == BuildingStateEnum::Activated);
    OnRefreshBuilding(state);
}

void BuildingController::OnRefreshBuilding(BuildingStateEnum) {}

void BuildingController::OnEnable()
{
    AbsStaticBuilding::OnEnable();
    AddDynamicCommand(static_cast<int>(CommandID::OnBuildingUnlock), {this, &BuildingController::OnBuildingUnlock});
    AddDynamicCommand(static_cast<int>(CommandID::OnPlayAutoOutputCashAnim),
                      {this, &BuildingController::OnPlayAutoOutputCashAnim});
}

void BuildingController::OnBuildingUnlock(ObjectID, ObjectID, const IVarList& args)
{
    const ObjectID unlocked = args.GetObject(0);
    const int uid = BuildingModule::GetBuildingId(unlocked);
    if (unlocked == m_ObjectID || (m_BuildingModule && m_BuildingModule->IsPreBuilding(m_UID, uid)))
        RefreshBuilding();
}

void BuildingController::OnPlayAutoOutputCashAnim(ObjectID, ObjectID, const IVarList& args)
{
    const std::int64_t amount = args.GetInt64(1);
    IWorldLabels* labels = LogicLinks::Get().worldLabels;
    if (labels && args.GetObject(0) == m_ObjectID && amount > 0)
        labels->PopupItem(node().position(), "ItemCash", amount, 1);
}

void BuildingController::ShowUpgradeDesc(Engine::Collider&)
{
    if (IWorldLabels* labels = LogicLinks::Get().worldLabels)
        labels->ShowUpgradeDesc(m_ObjectID, m_UID, node().position());
}

void BuildingController::HideUpgradeDesc(Engine::Collider&)
{
    if (IWorldLabels* labels = LogicLinks::Get().worldLabels)
        labels->HideUpgradeDesc(m_ObjectID);
}

ModelBuildingController::~ModelBuildingController() = default;

void ModelBuildingController::DestroyModel()
{
    if (Engine::Node* model = m_BuildingModel.get())
        model->Destroy();
    m_BuildingModel = nullptr;
}

void ModelBuildingController::OnRefreshBuilding(BuildingStateEnum state)
{
    BuildingController::OnRefreshBuilding(state);
    if (state != BuildingStateEnum::Activated) {
        DestroyModel();
        return;
    }
    const TDBuilding* row = TDBuildingTable::GetData(m_UID);
    IKernel* kernel = GameWorld::gameKernel();
    if (!row || !kernel)
        return;
    if (!m_ResLoader)
        m_ResLoader = std::make_unique<ResLoader>();
    m_ResLoader->ReleaseAll();
    m_LoadingName = row->GetModePrefabName(kernel->GetInt(m_ObjectID, BuildingDefine::STAR_LEVEL));
    ResPath::AddResByName(m_ResLoader.get(), m_LoadingName);
    m_ResLoader->StartLoad({this, &ModelBuildingController::OnModelLoaded});
}

void ModelBuildingController::OnModelLoaded()
{
    const auto model = ResPath::GetResourceByName<Engine::Template>(&ResourceMgr::S(), m_LoadingName);
    Engine::Node* root = m_ActiveRoot.get();
    if (!model || !root)
        return;
    DestroyModel();
    Engine::Node& instance = model->Instantiate(root);
    Helper::ResetTransform(instance);
    instance.SetLocalScale(model->root().localScale());
    m_BuildingModel = instance;
}

void ModelBuildingController::OnClean()
{
    BuildingController::OnClean();
    DestroyModel();
    m_ResLoader.reset();
}

void MainTriggerController::Describe(Engine::Fields<MainTriggerController>& fields)
{
    fields.Inherit<BuildingController>().Add("m_MainTrigger", &MainTriggerController::m_MainTrigger);
}

void MainTriggerController::OnAwake()
{
    ModelBuildingController::OnAwake();
    if (BuildingTrigger* trigger = m_MainTrigger.get()) {
        trigger->SetTriggerState(false);
        trigger->onEnter = {this, &MainTriggerController::OnPlayerEnter};
        trigger->onExit = {this, &MainTriggerController::OnPlayerExit};
    }
}

void MainTriggerController::OnRefreshBuilding(BuildingStateEnum state)
{
    ModelBuildingController::OnRefreshBuilding(state);
    if (BuildingTrigger* trigger = m_MainTrigger.get())
        trigger->SetTriggerState(state == BuildingStateEnum::Activated);
}

void MainTriggerController::OnPlayerEnter(Engine::Collider& other)
{
    if (Helper::IsPlayer(other))
        ShowUpgradeDesc(other);
}

void MainTriggerController::OnPlayerExit(Engine::Collider& other)
{
    if (Helper::IsPlayer(other))
        HideUpgradeDesc(other);
}

} // namespace Brell
