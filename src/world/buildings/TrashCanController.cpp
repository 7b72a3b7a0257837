/*
 * Empties a role's bag into a can one item per interval, gated by a lid that must finish opening
 * first. For the player, entering the trigger arms the delay, staying counts it down, joins the
 * user list and recycles, and leaving quits the list. The list alone decides when the lid turns.
 * The bag changes at once, while a pooled copy of the item flies to the can and pops up the price
 * when it lands.
 */
#include "world/buildings/TrashCanController.h"

#include "engine/core/Time.h"
#include "engine/scene/InstancePool.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tweens.h"
#include "kernel/GameWorld.h"
#include "kernel/IKernel.h"
#include "logic/BagModule.h"
#include "logic/DataBaseModule.h"
#include "logic/LogicLinks.h"
#include "shell/KernelExtend.h"
#include "shell/ShellHelper.h"
#include "tables/game/TDConst.h"
#include "tables/game/TDLanguage.h"
#include "world/buildings/BuildingLinks.h"
#include "world/buildings/BuildingTrigger.h"
#include "world/roles/GOCRoleBag.h"
#include "world/roles/RoleHelper.h"

#include <algorithm>

namespace Brell {

using namespace DruneEngine;
using Engine::Node;
using Engine::Vec3;

namespace {

constexpr float LidSeconds = 0.2f;
constexpr float DefaultInterval = 0.5f;
constexpr float JumpPower = 1.5f;
constexpr float FlightSeconds = 0.5f;
const Vec3 HelpOffset(0, 2, 0);

} // namespace

void TrashCanEntity::Describe(Engine::Fields<TrashCanEntity>& fields)
{
    fields.Add("m_Cover", &TrashCanEntity::m_Cover)
        .Add("m_OpenAngles", &TrashCanEntity::m_OpenAngles)
        .Add("m_CloseAngles", &TrashCanEntity::m_CloseAngles);
}

void TrashCanEntity::OnStart()
{
    // The lid is put in its closed pose without a tween, so that model and flag agree from the
    // start.
    m_IsOpen = false;
    if (Node* cover = m_Cover.get())
        cover->SetLocalEulerAngles(m_CloseAngles);
}

void TrashCanEntity::OpenCover()
{
    Node* cover = m_Cover.get();
    if (!cover)
        return;
    // Stops a closing turn still under way, so that two tweens do not pull at the same lid. The
    // flag is set only by the completion callback, after the full turn.
    Engine::Tweens::Kill(*cover);
    Engine::Tweens::RotateLocal(*cover, m_OpenAngles, LidSeconds).OnComplete({this, &TrashCanEntity::OnOpened});
}

void TrashCanEntity::CloseCover()
{
    m_IsOpen = false;
    Node* cover = m_Cover.get();
    if (!cover)
        return;
    Engine::Tweens::Kill(*cover);
    Engine::Tweens::RotateLocal(*cover, m_CloseAngles, LidSeconds);
}

void TrashCanController::Describe(Engine::Fields<TrashCanController>& fields)
{
    fields.Inherit<BuildingController>().Add("m_MainTrigger", &TrashCanController::m_MainTrigger);
}

float TrashCanController::interval()
{
    // DefaultInterval is the fallback handed to the table query.
    return TDConstTable::QueryFloat(ConstType::TrashCanRecyclingInterval, DefaultInterval);
}

void TrashCanController::OnAwake()
{
    ModelBuildingController::OnAwake();
    if (IKernel* kernel = GameWorld::gameKernel())
        m_BagModule = kernel->GetModule<BagModule>();
    if (BuildingTrigger* trigger = m_MainTrigger.get()) {
        // The trigger starts switched off, and OnRefreshBuilding turns it on only in the Activated
        // state.
        trigger->SetTriggerState(false);
        trigger->onEnter = {this, &TrashCanController::OnEnter};
        trigger->onStay = {this, &TrashCanController::OnStay};
        trigger->onExit = {this, &TrashCanController::OnExit};
    }
}

void TrashCanController::OnRefreshBuilding(BuildingStateEnum state)
{
    ModelBuildingController::OnRefreshBuilding(state);
    if (BuildingTrigger* trigger = m_MainTrigger.get())
        trigger->SetTriggerState(state == BuildingStateEnum::Activated);
}

TrashCanEntity* TrashCanController::trashCan()
{
    // Inactive children are searched too, so a lid under a hidden part of the model is found.
    if (!m_TrashCan)
        m_TrashCan = node().GetComponentInChildren<TrashCanEntity>(Engine::Inactive::Include);
    return m_TrashCan.get();
}

bool TrashCanController::isTrashCanOpen()
{
    const TrashCanEntity* can = trashCan();
    return can && can->isOpen();
}

void TrashCanController::OpenTrashCan()
{
    if (TrashCanEntity* can = trashCan())
        can->OpenCover();
}

void TrashCanController::CloseTrashCan()
{
    if (TrashCanEntity* can = trashCan())
        can->CloseCover();
}

void TrashCanController::AddRecycle(ObjectID role)
{
    // OnStay calls this again for every item, so a role already listed must change nothing. This
    // also makes a size of 1 below mean that the list was empty just before.
    if (std::ranges::find(m_RecycleList, role) != m_RecycleList.end())
        return;
    m_RecycleList.push_back(role);
    if (m_RecycleList.size() == 1)
        OpenTrashCan();
}

void TrashCanController::RemoveRecycle(ObjectID role)
{
    // The lid closes only if this call removed someone. A role that leaves before it was ever
    // listed does not start a closing turn.
    if (std::erase(m_RecycleList, role) > 0 && m_RecycleList.empty())
        CloseTrashCan();
}

bool TrashCanController::RecycleItem(ObjectID role)
{
    IKernel* kernel = GameWorld::gameKernel();
    if (!kernel || !m_BagModule || m_BagModule->IsBagEmpty(role))
        return false;
    // The flight has to be set up first, because it reads the bag's top item and model, which the
    // recycling then removes.
    FlyBagItem(role);
    m_BagModule->RecycleBagItem(role, "");
    // Only the main player raises the command; other roles recycle without it.
    if (kernel->IsMainPlayer(role))
        KernelExtend::CommandDynamic(*kernel, CommandID::OnPlayerTrash);
    return true;
}

void TrashCanController::FlyBagItem(ObjectID role)
{
    IKernel* kernel = GameWorld::gameKernel();
    const GOCRoleBag* bag = kernel ? kernel->GetComponent<GOCRoleBag>(role) : nullptr;
    if (!bag || !m_BagModule)
        return;
    const std::string item = m_BagModule->GetTopItemID(role);
    if (item.empty())
        return;
    // The copy starts at the topmost item model, or at the bag's root when there is none. With
    // neither it keeps the pose it was spawned with.
    const Node* from = bag->PeekItem() ? bag->PeekItem() : bag->GetBagRoot();
    Node* copy = Engine::InstancePool::Spawn(Helper::GetItemPrefab(item));
    if (!copy)
        return;
    if (from) {
        copy->SetPosition(from->position());
        copy->SetRotation(from->rotation());
    }
    // The position is copied so that the landing callback needs nothing from this controller.
    const Vec3 can = node().position();
    // A pooled node may still carry a tween from earlier use, which would disturb the jump.
    Engine::Tweens::Kill(*copy);
    Engine::Tweens::NewSequence()
        .Append(Engine::Tweens::Jump(*copy, can, JumpPower, 1, FlightSeconds))
        .OnComplete([copy = Base::Handle<Node>(copy), item, can] {
            Engine::InstancePool::Despawn(copy.get());
            const std::int32_t price = DataBaseModule::S().GetRecyclePrice(item, 1);
            if (IWorldLabels* labels = LogicLinks::Get().worldLabels)
                labels->PopupItem(can, "ItemCoins", price, 1);
        });
}

void TrashCanController::OnEnter(Engine::Collider& other)
{
    // A full interval must pass before the first item goes in, so walking through the trigger
    // throws nothing away.
    m_CheckTime = interval();
    IBuildingBubbles* bubbles = BuildingLinks::Get().bubbles;
    if (!Helper::IsPlayer(other) || !bubbles)
        return;
    bubbles->ShowHelpDesc(m_ObjectID, 0, node().position() + HelpOffset, [] {
        if (IGameUI* ui = LogicLinks::Get().ui)
            ui->ShowMessage(TDLanguageTable::Get("Tips_TrashHelp"));
    });
}

void TrashCanController::OnStay(Engine::Collider& other)
{
    ObjectID role;
    if (!Helper::IsIdlePlayer(other, role))
        return;
    // The delay shrinks by one fixed step per call, which relies on one stay callback per physics
    // step. With an interval of 0.5 and a step of 0.125, four calls wait and the fifth acts.
    if (m_CheckTime > 0) {
        m_CheckTime -= Engine::Time::FixedStep;
        return;
    }
    AddRecycle(role);
    // While the lid is still turning the delay is not armed again, so each following call retries
    // and the first item goes in as soon as the lid reads open.
    if (isTrashCanOpen()) {
        m_CheckTime = interval();
        RecycleItem(role);
    }
}

void TrashCanController::OnExit(Engine::Collider& other)
{
    m_CheckTime = 0;
    const ObjectID role = Helper::GetPlayer(other);
    if (role.isZero())
        return;
    RemoveRecycle(role);
    if (IBuildingBubbles* bubbles = BuildingLinks::Get().bubbles)
        bubbles->HideHelpDesc(m_ObjectID, 0);
}

} // namespace Brell
