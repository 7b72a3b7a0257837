/*
 * Runs a factory's production and shows it on a conveyor. Refresh loads the model named for the
 * star level, OnModelLoaded collects its machines, and from then on the update starts batches
 * whenever the stores allow it. A batch changes the store records at once; tweens then carry
 * pooled models from the input piles into the machine and from there to the output pile, where the
 * product is shown on landing. One production duration sets the belt speed, the flight times and
 * the wait between batches. The flight callbacks hold handles, since factory, machine and model
 * can go during a flight.
 */
#include "world/buildings/GOCFactoryRender.h"

#include "base/Format.h"
#include "base/WalkCopy.h"
#include "engine/core/Time.h"
#include "engine/scene/InstancePool.h"
#include "engine/scene/Node.h"
#include "engine/scene/Template.h"
#include "engine/tween/Tweens.h"
#include "foundation/files/PackageFaults.h"
#include "kernel/IKernel.h"
#include "kernel/log/Debugger.h"
#include "logic/BuildingDefine.h"
#include "logic/BuildingModule.h"
#include "shell/ShellHelper.h"
#include "shell/res/ResourceMgr.h"
#include "tables/game/TDBuilding.h"
#include "tables/game/TDConst.h"
#include "world/buildings/FactoryMachineController.h"
#include "world/buildings/StoreMono.h"

#include <algorithm>
#include <ranges>

namespace Brell {

using namespace DruneEngine;
using Engine::Node;
using Engine::Vec3;

namespace {

constexpr float IdleCheckSeconds = 0.5f;
constexpr float MinDuration = 0.1f;
constexpr float MinBeltSpeed = 0.1f;
constexpr float CheckShare = 0.7f;
constexpr float ItemSpacing = 0.35f;
constexpr float JumpPower = 1.5f;
constexpr float JumpSeconds = 0.5f;
constexpr float ProductLift = 0.1f;
const Vec3 LyingAngles(0, 90, 0);
const Engine::Quat RightLeads = Engine::FromEuler(Vec3(0, -90, 0));

// The path faces a model along its way; a product runs down the belt with its right side leading instead.
void LieAcrossPath(Node& product)
{
    // Turns the model from its current facing, so it relies on the path setting that facing anew
    // at each step. On a path that goes nowhere every call would add another quarter turn, which
    // is why ConveyOut then leaves this out.
    product.SetRotation(Engine::LookRotation(product.forward()) * RightLeads);
}

} // namespace

FactoryRuntimeData::FactoryRuntimeData(std::vector<StoreMono*> inStores, StoreMono* outStore) : m_OutStore(outStore)
{
    for (StoreMono* store : inStores)
        m_InStores.emplace_back(store);
}

bool FactoryRuntimeData::CanMake() const
{
    const StoreMono* out = m_OutStore.get();
    // The test for an empty list is needed because all_of is true for one, and a factory without
    // inputs would otherwise produce from nothing.
    if (!out || !out->IsExistFreeSpace() || m_InStores.empty())
        return false;
    return std::ranges::all_of(m_InStores, [](const Base::Handle<StoreMono>& handle) {
        const StoreMono* store = handle.get();
        return store && store->GetItemCount() > 0;
    });
}

bool FactoryRuntimeData::GetRawItems(std::vector<RunItemData>& items) const
{
    items.clear();
    for (const Base::Handle<StoreMono>& handle : m_InStores) {
        StoreMono* store = handle.get();
        if (!store || store->GetItemCount() == 0)
            return false;
        // Read before TakeOut, so that the start position is worked out from the pile with the
        // unit still in it.
        const int count = store->GetItemCount();
        const std::optional<VarList> row = store->TakeOut(false);
        if (!row)
            return false;
        items.push_back({row->GetString(0), store->GetPosAt(count)});
    }
    return true;
}

Vec3 FactoryRuntimeData::GetOutStoreNextPos(int k) const
{
    const StoreMono* out = m_OutStore.get();
    return out ? out->GetPosAt(k + out->GetItemCount()) : Vec3(0);
}

void GOCFactoryRender::OnAwake()
{
    GOComponentBase::OnAwake();
    m_BuildingModule = m_Kernel->GetModule<BuildingModule>();
    AddDynamicCommand(CommandID::OnBuildingStarLevelChanged, {this, &GOCFactoryRender::OnStarLevelChanged});
    AddDynamicCommand(CommandID::OnBuildingUpgradeInfoRecChanged, {this, &GOCFactoryRender::OnEffectsChanged});
    AddDynamicCommand(CommandID::OnBuildingWorkEngineerChanged, {this, &GOCFactoryRender::OnEffectsChanged});
}

void GOCFactoryRender::OnDestroy()
{
    // The commands are bound to this object, so they are removed before the base class ends it.
    ClearDynamicCommand();
    GOComponentBase::OnDestroy();
}

void GOCFactoryRender::OnStarLevelChanged(ObjectID, ObjectID, const IVarList&)
{
    // The event is not compared with this building. Refresh compares model names instead, so with
    // an unchanged name and a standing model only the speed is worked out again.
    Refresh();
}

void GOCFactoryRender::OnEffectsChanged(ObjectID, ObjectID, const IVarList& args)
{
    if (args.GetObject(0) == m_Self)
        RefreshMachineSpeed();
}

void GOCFactoryRender::SetInfo(std::unique_ptr<FactoryRuntimeData> runtimeData, Node* root)
{
    m_FactoryRuntimeData = std::move(runtimeData);
    m_FactoryRoot = root;
    m_IsInit = true;
    Refresh();
}

void GOCFactoryRender::Refresh()
{
    const TDBuilding* row = TDBuildingTable::GetData(BuildingModule::GetBuildingId(m_Self));
    if (!row)
        return;
    if (!m_ResLoader)
        m_ResLoader = std::make_unique<ResLoader>();
    const std::string name = row->GetModePrefabName(m_Kernel->GetInt(m_Self, BuildingDefine::STAR_LEVEL));
    // The name alone does not decide: after a failed load it is set although no model stands, and
    // the next call then tries the load again.
    if (name == m_CurPrefabName && m_CurModel) {
        RefreshMachineSpeed();
        return;
    }
    m_ResLoader->ReleaseAll();
    // The flights are completed, not dropped, because their products are already recorded in the
    // output store and are shown there only when the end of the flight calls ShowItem.
    ClearCurModel(true);
    m_CurPrefabName = name;
    ResPath::AddResByName(m_ResLoader.get(), name);
    m_ResLoader->StartLoad({this, &GOCFactoryRender::OnModelLoaded});
}

void GOCFactoryRender::OnModelLoaded()
{
    const auto model = ResPath::GetResourceByName<Engine::Template>(&ResourceMgr::S(), m_CurPrefabName);
    if (!model) {
        Debugger::LogErrorF("[GOCFactoryRender:RefreshMachineMode]Building mode is not exist! building={0}",
                            m_Self.ToString());
        PackageFaults::Report(
            Base::Format("the model {0} of building {1} is missing", m_CurPrefabName, m_Self.ToString()));
        return;
    }
    Node& instance = model->Instantiate(m_FactoryRoot.get(), Engine::Keep::World);
    instance.SetLocalPosition(Vec3(0));
    m_CurModel = instance;
    m_MachineCtrller.clear();
    for (FactoryMachineController* machine :
         instance.GetComponentsInChildren<FactoryMachineController>(Engine::Inactive::Include))
        m_MachineCtrller.emplace_back(machine);
    // Needed here because the call does nothing without machines: an earlier one made during
    // loading has set neither duration nor speed.
    RefreshMachineSpeed();
}

void GOCFactoryRender::RefreshMachineSpeed()
{
    if (m_MachineCtrller.empty() || !m_BuildingModule)
        return;
    const float e1 = m_BuildingModule->GetAdditiveInfo(m_Self, PropType::MachineEfficiency);
    const float e2 = m_BuildingModule->GetAdditiveInfo(m_Self, PropType::MachineEfficiencyBouns);
    // The second value counts in ten-thousandths and shortens the time: 5 with 2500 gives 5 / 1.25
    // = 4 s. With a belt length of 8 the speed is then 8 / 4 = 2. The lower limits keep the
    // duration from reaching zero, by which the speed is divided, and the belt from standing
    // still.
    m_ProdDuration = std::max(e1 / (e2 / 10000 + 1), MinDuration);
    const float speed =
        std::max(TDConstTable::QueryFloat(ConstType::CaterpillarLenght, 8) / m_ProdDuration, MinBeltSpeed);
    for (const auto& handle : m_MachineCtrller) {
        if (FactoryMachineController* machine = handle.get())
            machine->SetMaxSpeed(speed);
    }
}

void GOCFactoryRender::OnUpdate()
{
    if (!m_IsInit || m_MachineCtrller.empty() || !m_FactoryRuntimeData)
        return;
    const float dt = Engine::Time::deltaTime();
    // A batch's tweens may end the model; walk a copy.
    const Base::WalkCopy machines(m_MachineWalkSpare, m_MachineCtrller);
    for (const auto& handle : machines) {
        // Machines are updated every frame, even while the timer holds back the next batch.
        if (FactoryMachineController* machine = handle.get())
            machine->UpdateMachine(dt);
    }
    if (m_CheckTimer > 0) {
        m_CheckTimer -= dt;
        return;
    }
    for (const auto& handle : machines) {
        FactoryMachineController* machine = handle.get();
        if (!machine)
            continue;
        // Asked again for each machine, because the batch of the one before has used up units:
        // with a single unit in each input the first machine runs and the second stops.
        if (m_FactoryRuntimeData->CanMake()) {
            if (!machine->isRunning())
                machine->SetMachineState(true);
            RunBatch(*machine);
        } else {
            if (machine->isRunning())
                machine->SetMachineState(false);
            // The longer wait wins, so an idle machine does not cut short the pause that another
            // machine's batch has just set: 2.8 s stays 2.8 s.
            m_CheckTimer = std::max(m_CheckTimer, IdleCheckSeconds);
        }
    }
}

void GOCFactoryRender::RunBatch(FactoryMachineController& machine)
{
    if (!m_FactoryRuntimeData->GetRawItems(m_RunItemList))
        return;
    StoreMono* out = m_FactoryRuntimeData->outStore();
    const TDBuilding* row = TDBuildingTable::GetData(BuildingModule::GetBuildingId(m_Self));
    if (!out || !row)
        return;
    const std::string product = out->itemID();
    // Half the width of the row, so that the units lie evenly about the middle of the belt: three
    // units give 0.35 and offsets of -0.35, 0 and 0.35, while a single unit gets 0.
    const float centre = static_cast<float>(m_RunItemList.size()) * ItemSpacing * 0.5f - ItemSpacing * 0.5f;
    for (std::size_t i = 0; i < m_RunItemList.size(); ++i)
        ConveyIn(machine, m_RunItemList[i], static_cast<float>(i) * ItemSpacing - centre);
    for (int k = 0; k < row->outItemCount(); ++k) {
        const Vec3 target = m_FactoryRuntimeData->GetOutStoreNextPos(k + 1);
        // A full store refuses the extra products; the raw units are used all the same.
        out->PutIn(product, false);
        ConveyOut(machine, product, k, target);
    }
    // Shorter than the run itself, so batches overlap on the belt: at a duration of 4 s the next
    // may start after 2.8 s, while this one's raw units travel until 3.7 s.
    m_CheckTimer = m_ProdDuration * CheckShare;
}

// Listing the model in m_TmpObjs is what lets ClearCurModel end its flight. ConveyIn and ConveyOut
// pass the same plane with opposite normals, so raw units and products are handled from opposite
// sides of the machine's middle.
Node* GOCFactoryRender::SpawnFlying(const std::string& itemID, Vec3 position, Vec3 planeNormal, Vec3 planePos)
{
    Node* model = Engine::InstancePool::Spawn(Helper::GetItemPrefab(itemID));
    if (!model)
        return nullptr;
    model->SetPosition(position);
    m_TmpObjs.emplace_back(model);
    if (auto* cut = model->GetComponent<ItemMaterialController>())
        cut->SetMaterialInfo(planePos, planeNormal);
    return model;
}

// Null is accepted, since the end of a flight passes on a handle whose model may be gone. The
// material is reset before the model returns to the pool; its next user would otherwise get it
// with this machine's plane.
void GOCFactoryRender::DespawnFlying(Node* model)
{
    if (!model)
        return;
    std::erase_if(m_TmpObjs, [model](const Base::Handle<Node>& flying) { return flying.get() == model; });
    if (auto* cut = model->GetComponent<ItemMaterialController>())
        cut->ResetMaterial();
    Engine::InstancePool::Despawn(model);
}

void GOCFactoryRender::ConveyIn(FactoryMachineController& machine, const FactoryRuntimeData::RunItemData& item,
                                float offset)
{
    const Node* middle = machine.middlePos();
    if (!middle)
        return;
    const Vec3 shift(offset, 0, 0);
    Node* model = SpawnFlying(item.itemID, item.pos, middle->up(), middle->position());
    if (!model)
        return;
    const float duration = m_ProdDuration;
    const Base::Handle<GOCFactoryRender> self(this);
    const Base::Handle<Node> flying(model);
    const Base::Handle<FactoryMachineController> owner(&machine);
    Engine::Tweens::Kill(*model);
    // At a duration of 4 s the unit lands on the belt after 0.5 s, reaches the middle at 1.7 s and
    // the exit at 3.7 s. The machine's effect is switched on at the middle and off at the exit.
    Engine::Tweens::NewSequence()
        .Append(Engine::Tweens::RotateLocal(*model, LyingAngles, JumpSeconds))
        .Join(Engine::Tweens::Jump(*model, machine.inPos() + shift, JumpPower, 1, JumpSeconds))
        .Append(Engine::Tweens::Move(*model, middle->position() + shift, duration * 0.3f))
        .AppendCallback([owner] {
            if (FactoryMachineController* on = owner.get())
                on->SetEffectShow(true);
        })
        .Append(Engine::Tweens::Move(*model, machine.outPos() + shift, duration * 0.5f))
        .OnComplete([self, flying, owner] {
            if (GOCFactoryRender* factory = self.get())
                factory->DespawnFlying(flying.get());
            if (FactoryMachineController* on = owner.get())
                on->SetEffectShow(false);
        });
}

void GOCFactoryRender::ConveyOut(FactoryMachineController& machine, const std::string& product, int k, Vec3 target)
{
    const Node* middle = machine.middlePos();
    if (!middle)
        return;
    const Vec3 lift(0, static_cast<float>(k) * ProductLift, 0);
    Node* model = SpawnFlying(product, middle->position() + lift, -middle->up(), middle->position());
    if (!model)
        return;
    model->SetLocalEulerAngles(LyingAngles);
    // Hidden by a zero scale instead of being spawned later, so the flight is one sequence and the
    // model is already listed for ClearCurModel while it waits.
    model->SetLocalScale(Vec3(0));
    const float duration = m_ProdDuration;
    const Base::Handle<GOCFactoryRender> self(this);
    const Base::Handle<Node> flying(model);
    const std::vector<Vec3> path{middle->position() + lift, machine.outPos() + lift, machine.endPos() + lift};
    // A path that goes nowhere leaves the model's facing alone.
    const bool runs = path[1] != path[0] || path[2] != path[0];
    // The interval matches the raw unit's time to the middle, so the product appears as the raw
    // unit gets there: 0.3 * 4 + 0.5 = 1.7 s. Change it only together with the first steps of
    // ConveyIn. The path then takes 2.4 s and the jump 0.5 s, which puts the landing at 4.6 s.
    Engine::Tweens::NewSequence()
        .AppendInterval(duration * 0.3f + JumpSeconds)
        .AppendCallback([flying] {
            if (Node* shown = flying.get())
                shown->SetLocalScale(Vec3(1));
        })
        .Append(Engine::Tweens::FollowPath(*model, path, duration * 0.6f).OnUpdate([flying, runs] {
            if (Node* running = flying.get(); running && runs)
                LieAcrossPath(*running);
        }))
        .Append(Engine::Tweens::Jump(*model, target, JumpPower, 1, JumpSeconds))
        .OnComplete([self, flying, product] {
            GOCFactoryRender* factory = self.get();
            if (!factory)
                return;
            factory->DespawnFlying(flying.get());
            // Reset2Cache drops the runtime data and the store is held only by handle, so either
            // can be missing when the flight ends.
            if (StoreMono* out = factory->m_FactoryRuntimeData ? factory->m_FactoryRuntimeData->outStore() : nullptr)
                out->ShowItem(product);
        });
}

void GOCFactoryRender::ClearCurModel(bool complete)
{
    // Takes entries from the back instead of iterating, because completing a flight calls
    // DespawnFlying, which erases from this same list.
    while (!m_TmpObjs.empty()) {
        const Base::Handle<Node> flying = m_TmpObjs.back();
        m_TmpObjs.pop_back();
        Node* model = flying.get();
        if (!model)
            continue;
        // Completing runs the flight's end, which gives the model back itself; it is given back only once.
        Engine::Tweens::Kill(*model, complete ? Engine::Ending::Complete : Engine::Ending::Silent);
        if (Node* still = flying.get())
            DespawnFlying(still);
    }
    if (Node* model = m_CurModel.get()) {
        // Tweens on the model and its machines are ended before Destroy, so that none goes on
        // working on a node that is gone.
        Engine::Tweens::Kill(*model);
        for (const auto& handle : m_MachineCtrller) {
            if (FactoryMachineController* machine = handle.get())
                Engine::Tweens::Kill(machine->node());
        }
        model->Destroy();
    }
    m_MachineCtrller.clear();
    m_CurModel = nullptr;
}

void GOCFactoryRender::Reset2Cache()
{
    GOComponentBase::Reset2Cache();
    m_BuildingModule = nullptr;
    m_FactoryRoot = nullptr;
    m_RunItemList.clear();
    m_ProdDuration = 0;
    m_ResLoader.reset();
    m_CurPrefabName.clear();
    // Unlike a change of model, the return to the cache ends the flights without finishing them,
    // so it shows no further products in the output store.
    ClearCurModel(false);
    m_FactoryRuntimeData.reset();
    m_IsInit = false;
    m_CheckTimer = 0.5f;
}

} // namespace Brell
