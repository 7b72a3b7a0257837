/*
 * Runs a tree's cycle of being chopped, falling, lying as a log and growing back, and plants
 * groves of such trees. OnChop drives the cycle by hits; tween callbacks and one regrow timer
 * carry it on through FinishFall, StartRegrowTimer, Regrow and OnGrown. While a tree falls or
 * grows its state is Waiting, in which hits do nothing and searches pass it by. A grove spawns its
 * trees first and then gathers them into the list that GetNearestAvailableTree searches. The trees
 * share one change counter, which state changes, claims and gathering raise.
 */
#include "world/roles/TreeController.h"

#include "base/Statics.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/scene/Node.h"
#include "engine/scene/Template.h"
#include "engine/tween/Tweens.h"
#include "foundation/timing/Timer.h"
#include "kernel/GameWorld.h"
#include "kernel/IKernel.h"
#include "logic/AbstractStaticObject.h"
#include "logic/ModuleLinks.h"
#include "logic/YardLinks.h"
#include "shell/LocalBehaviour.h"
#include "shell/audio/AudioModule.h"
#include "tables/game/TDConst.h"

#include <algorithm>

namespace Brell {

using Engine::Vec3;

namespace {

// One count for the trees of every grove: a new value tells that something changed, not which tree
// or where.
struct TreeChanges {
    std::uint64_t count = 0;
};

constinit Base::Static<TreeChanges> s_TreeChanges;

constexpr std::string_view MineableTag = "Mineable";
constexpr float MinRegrowSeconds = 60;
constexpr float FallSeconds = 1;
// The stand's local rotation at the end of its fall, tipped 80 degrees about x. It stays that way
// while hidden, so Regrow has to turn it back.
constexpr Vec3 FallenStand{80, 0, 0};
constexpr Vec3 LogTurn{0, -80, 0};
constexpr float HopPower = 0.5f;
constexpr float HopSeconds = 0.2f;
constexpr float ShakeSeconds = 0.1f;
constexpr Vec3 ShakeStrength{4, 0, 4};
constexpr int ShakeVibrations = 5;
constexpr float ShakeRandomness = 90;
constexpr float GrowSeconds = 0.5f;
constexpr float DropRadius = 0.5f;
constexpr float FallSoundMin = 8;
constexpr float FallSoundMax = 15;

} // namespace

// ---- IMineable

void IMineable::SetState(TreeStateEnum next)
{
    // The exchange yields the old value, so setting the state a tree already has leaves the count
    // alone: OnStart on a new tree, which is Stand from the outset, adds nothing.
    if (std::exchange(state, next) != next)
        ++s_TreeChanges->count;
}

void IMineable::SetAiOwner(DruneEngine::ObjectID owner)
{
    if (std::exchange(aiOwner, owner) != owner)
        ++s_TreeChanges->count;
}

std::uint64_t IMineable::changeCount()
{
    return s_TreeChanges->count;
}

void IMineable::Describe(Engine::Fields<IMineable>& fields)
{
    fields.Add("m_OutputItemID", &IMineable::m_OutputItemID);
}

int IMineable::outputItemNum()
{
    return TDConstTable::QueryInt(ConstType::TreeDropItemNum, 2);
}

// ---- TreeController

void TreeController::Describe(Engine::Fields<TreeController>& fields)
{
    // Inherit brings in the item id that IMineable registers. Hit points and scales are not
    // listed, since OnCreate works them out.
    fields.Inherit<IMineable>()
        .Add("m_StandRoot", &TreeController::m_StandRoot)
        .Add("m_FallRoot", &TreeController::m_FallRoot)
        .Add("m_StumpRoot", &TreeController::m_StumpRoot)
        .Add("m_PsShake", &TreeController::m_PsShake)
        .Add("m_PsDown", &TreeController::m_PsDown);
}

void TreeController::SetModel(Engine::Node* stand, Engine::Node* fall, Engine::ParticleEmitter* shake,
                              Engine::ParticleEmitter* down, std::string outputItemID)
{
    m_StandRoot = Base::Handle<Engine::Node>(stand);
    m_FallRoot = Base::Handle<Engine::Node>(fall);
    m_PsShake = Base::Handle<Engine::ParticleEmitter>(shake);
    m_PsDown = Base::Handle<Engine::ParticleEmitter>(down);
    m_OutputItemID = std::move(outputItemID);
    // OnCreate reads the parts, so it has to run after the handles are set. Running it again only
    // measures anew, which needs the stand at its full size: a scale taken during growth would
    // become the size it regrows to.
    OnCreate();
}

void TreeController::OnCreate()
{
    m_StateHp = m_OriginHp = TDConstTable::QueryFloat(ConstType::TreeMaxHP, 600);
    m_OriginScale = node().localScale();
    if (const Engine::Node* stand = m_StandRoot.get())
        m_OriginScale_Stand = stand->localScale();
    if (const Engine::Node* fall = m_FallRoot.get())
        m_OriginScale_Fall = fall->localScale();
    // Inactive nodes are included so that the colliders of a hidden part, such as the log, get the
    // tag too.
    for (Engine::Collider* collider : node().GetComponentsInChildren<Engine::Collider>(Engine::Inactive::Include))
        collider->node().SetTag(MineableTag);
}

void TreeController::OnStart()
{
    SetState(TreeStateEnum::Stand);
    Show(m_StandRoot, true);
    Show(m_FallRoot, false);
}

void TreeController::OnDestroy()
{
    // The timer and the tweens call back into this object, so they have to be stopped before it
    // goes.
    if (m_Timer > 0 && Timer::existing())
        Timer::Cancel(m_Timer);
    m_Timer = 0;
    for (const Base::Handle<Engine::Node>& part : {m_StandRoot, m_FallRoot}) {
        if (const Engine::Node* alive = part.get())
            Engine::Tweens::Kill(*alive);
    }
    Engine::Tweens::Kill(node());
}

// Has to name the same states in which OnChop takes a hit and GetTrsInteract gives a node.
bool TreeController::IsTreeChoppable() const
{
    return state == TreeStateEnum::Stand || state == TreeStateEnum::Fallen;
}

// Returns true once per growth, since the states that follow refuse hits. With 600 hit points and
// hits of 100, the third leaves 300, which is not above half, and the tree falls; the sixth leaves
// 0 and returns true. A single hit of 600 returns true at once, while the stump comes only when
// the fall ends.
bool TreeController::OnChop(float dmg)
{
    if (state == TreeStateEnum::Stand) {
        if (Engine::Node* stand = m_StandRoot.get())
            Shake(*stand);
        PlayEffect(m_PsShake);
        m_StateHp -= dmg;
        if (m_StateHp > m_OriginHp / 2)
            return false;
        // Set before the fall begins, so that further hits during it change nothing and FinishFall
        // finds the hit points as this blow left them.
        SetState(TreeStateEnum::Waiting);
        // The log is still hidden here, so its turn isn't seen.
        if (Engine::Node* fall = m_FallRoot.get())
            fall->SetLocalEulerAngles(LogTurn);
        PlayFallSound();
        if (Engine::Node* stand = m_StandRoot.get()) {
            // Ends the shake begun above, which would otherwise turn the same node as the fall
            // does.
            Engine::Tweens::Kill(*stand);
            Engine::Tweens::RotateLocal(*stand, FallenStand, FallSeconds, Engine::Turn::Shortest)
                .SetEase(Engine::Ease::InQuart)
                .OnComplete({this, &TreeController::FinishFall});
        } else {
            // Without a standing part there is no tween to wait for, so the fall ends within this
            // call.
            FinishFall();
        }
        return m_StateHp <= 0;
    }
    if (state == TreeStateEnum::Fallen) {
        if (Engine::Node* fall = m_FallRoot.get())
            Shake(*fall);
        m_StateHp -= dmg;
        if (m_StateHp > 0)
            return false;
        SetState(TreeStateEnum::Stump);
        PlayEffect(m_PsDown);
        Show(m_FallRoot, false);
        StartRegrowTimer();
        return true;
    }
    return false;
}

void TreeController::PlayFallSound()
{
    DruneEngine::IKernel* kernel = DruneEngine::GameWorld::gameKernel();
    if (auto* audio = kernel ? kernel->GetModule<AudioModule>() : nullptr)
        audio->PlaySound3D(AudioID::AUDIO_TREE_FALL, &node(), FallSoundMin, FallSoundMax);
}

void TreeController::Shake(Engine::Node& part)
{
    // Quick hits would otherwise pile several shakes onto one part.
    Engine::Tweens::Kill(part);
    Engine::Tweens::ShakeRotation(part, ShakeSeconds, ShakeStrength, ShakeVibrations, ShakeRandomness);
}

void TreeController::FinishFall()
{
    Show(m_StandRoot, false);
    Show(m_FallRoot, true);
    Engine::Node* fall = m_FallRoot.get();
    // Moves the emitter to the log's first child before playing it. GetChoppedPosition reads the
    // emitter's place afterwards, so the drops start there too.
    if (Engine::ParticleEmitter* down = m_PsDown.get()) {
        if (fall && fall->childCount() > 0)
            down->node().SetPosition(fall->child(0).position());
        down->Play();
    }
    // True when the blow that felled the tree also used up its last hit points. OnChop has already
    // reported that, so the log only hops and vanishes.
    if (m_StateHp <= 0) {
        SetState(TreeStateEnum::Stump);
        StartRegrowTimer();
        HopLog(true);
    } else {
        SetState(TreeStateEnum::Fallen);
        HopLog(false);
    }
}

void TreeController::HopLog(bool hideAfter)
{
    Engine::Node* fall = m_FallRoot.get();
    if (!fall)
        return;
    Engine::Tweens::Kill(*fall);
    // The jump's target is the log's own position: it rises by 0.5 once and lands where it lay, in
    // 0.2 s.
    const Engine::Tween hop = Engine::Tweens::JumpLocal(*fall, fall->localPosition(), HopPower, 1, HopSeconds);
    if (hideAfter)
        hop.OnComplete({this, &TreeController::HideLog});
}

void TreeController::HideLog()
{
    Show(m_FallRoot, false);
}

void TreeController::StartRegrowTimer()
{
    // A grove plants its trees before its store is bound to a kernel object, so the store is looked up again here.
    DruneEngine::ObjectID owner = m_OwerBuilding;
    if (owner.isZero()) {
        if (const MineableGroupMgr* grove = node().GetComponentInParent<MineableGroupMgr>())
            owner = grove->buildingObject();
    }
    float delay = MinRegrowSeconds;
    DruneEngine::IKernel* kernel = DruneEngine::GameWorld::gameKernel();
    if (!owner.isZero() && kernel) {
        // The store's time counts only above the minimum: 300 gives 300 s, 45 gives 60 s. Without
        // an owner, a kernel or the module the delay stays at 60 s.
        if (auto* buildings = FindModuleOf<IBuildingQueries>(*kernel))
            delay = std::max(MinRegrowSeconds, buildings->GetAdditiveInfo(owner, PropType::TreeRebornTime));
    }
    // Keeps at most one regrowth pending per tree.
    if (m_Timer > 0)
        Timer::Cancel(m_Timer);
    const Base::Handle<Timer> timer = Timer::S();
    m_Timer = timer ? timer->Post2Scale({this, &TreeController::OnRegrowTimer}, delay) : 0;
}

void TreeController::OnRegrowTimer(int)
{
    // This timer has fired, so its id is dropped first; OnDestroy and StartRegrowTimer cancel
    // whatever id is above 0.
    m_Timer = 0;
    Regrow();
}

void TreeController::Regrow()
{
    // Waiting keeps lumberjacks off until the tree has its full size; OnGrown then makes it Stand,
    // which raises the change count.
    SetState(TreeStateEnum::Waiting);
    Show(m_FallRoot, false);
    m_StateHp = m_OriginHp;
    Engine::Node* stand = m_StandRoot.get();
    if (!stand) {
        OnGrown();
        return;
    }
    stand->SetActive(true);
    // Starts from nothing and upright, as the fall left the stand tipped over, then grows to the
    // scale measured in OnCreate.
    stand->SetLocalScale(Vec3(0));
    stand->SetLocalRotation(Engine::NoRotation);
    Engine::Tweens::Kill(*stand);
    Engine::Tweens::Scale(*stand, m_OriginScale_Stand, GrowSeconds).OnComplete({this, &TreeController::OnGrown});
}

void TreeController::OnGrown()
{
    SetState(TreeStateEnum::Stand);
}

Vec3 TreeController::GetChoppedPosition()
{
    const Engine::ParticleEmitter* down = m_PsDown.get();
    const Vec3 origin = down ? down->node().position() : node().position();
    // Scatters the drop within 0.5 of the origin on the ground plane; the height stays the
    // origin's.
    const Engine::Vec2 shift = Engine::Random::InsideUnitCircle() * DropRadius;
    return origin + Vec3(shift.x, 0, shift.y);
}

Engine::Node* TreeController::GetTrsInteract()
{
    if (state == TreeStateEnum::Fallen) {
        Engine::Node* fall = m_FallRoot.get();
        // Roles work at the log's first child, so a log without children gives null even though it
        // can be chopped.
        return fall && fall->childCount() > 0 ? &fall->child(0) : nullptr;
    }
    if (state == TreeStateEnum::Stand)
        return m_StandRoot.get();
    return nullptr;
}

// Parts may be unset or gone; such a handle is skipped, so callers need no check of their own.
void TreeController::Show(const Base::Handle<Engine::Node>& part, bool show)
{
    if (Engine::Node* alive = part.get())
        alive->SetActive(show);
}

void TreeController::PlayEffect(const Base::Handle<Engine::ParticleEmitter>& effect)
{
    if (Engine::ParticleEmitter* alive = effect.get())
        alive->Play();
}

// ---- MineableGroupMgr

void MineableGroupMgr::Describe(Engine::Fields<MineableGroupMgr>& fields)
{
    fields.Add("m_TreePrefabs", &MineableGroupMgr::m_TreePrefabs)
        .Add("m_Row", &MineableGroupMgr::m_Row)
        .Add("m_Col", &MineableGroupMgr::m_Col)
        .Add("m_Interval", &MineableGroupMgr::m_Interval)
        .Add("m_PosOffset", &MineableGroupMgr::m_PosOffset)
        .Add("m_RandomSize", &MineableGroupMgr::m_RandomSize)
        .Add("m_Building", &MineableGroupMgr::m_Building);
}

void MineableGroupMgr::OnAwake()
{
    // Spawning comes first, because the list is gathered from the nodes under the grove.
    Create();
    CollectTrees();
}

void MineableGroupMgr::CollectTrees()
{
    m_AllTrees.clear();
    for (IMineable* tree : node().GetComponentsInChildren<IMineable>(Engine::Inactive::Include))
        m_AllTrees.emplace_back(tree);
    // New trees may be free ones.
    ++s_TreeChanges->count;
}

void MineableGroupMgr::Create()
{
    // Empty entries go first, so that the pick below never lands on a null template. If none are
    // left, the return comes before ClearAll and spares the trees placed by hand.
    std::erase(m_TreePrefabs, nullptr);
    if (m_TreePrefabs.empty())
        return;
    ClearAll();
    for (int i = 0; i < m_Row; ++i) {
        for (int j = 0; j < m_Col; ++j) {
            const int pick = Engine::Random::Range(0, static_cast<int>(m_TreePrefabs.size()));
            const Engine::Template& prefab = *m_TreePrefabs[static_cast<std::size_t>(pick)];
            const float yaw = static_cast<float>(Engine::Random::Range(0, 360));
            // Drawn into locals one by one, since C++ doesn't fix the order in which a call's
            // arguments are evaluated.
            const float a = Engine::Random::Range(-m_PosOffset, m_PosOffset);
            const float b = Engine::Random::Range(-m_PosOffset, m_PosOffset);
            const float size = Engine::Random::Range(m_RandomSize.x, m_RandomSize.y);
            Engine::Node& tree = prefab.Instantiate(&node());
            tree.SetLocalEulerAngles(Vec3(0, yaw, 0));
            // With the default interval of 2 and offset of 0.5, cell (3, 4) is centred on x 6, z
            // 8, and its tree lands within 5.5 to 6.5 and 7.5 to 8.5.
            tree.SetLocalPosition(
                Vec3(m_Interval * static_cast<float>(i) + a, 0, m_Interval * static_cast<float>(j) + b));
            tree.SetLocalScale(Vec3(size));
            SetOwerBuilding(&tree);
        }
    }
}

void MineableGroupMgr::ClearAll()
{
    // Goes from the last child to the first, so that removing one doesn't shift those still to
    // come. Whatever lies under the grove goes, trees or not; m_AllTrees stays as it is until
    // CollectTrees runs.
    for (int i = node().childCount() - 1; i >= 0; --i)
        node().child(i).Destroy();
}

DruneEngine::ObjectID MineableGroupMgr::buildingObject() const
{
    const Engine::Node* building = m_Building.get();
    if (!building)
        return {};
    // A store placed in the scene knows its kernel object once the static objects are made.
    if (const auto* site = building->GetComponentInParent<AbstractStaticObject>())
        return site->objectID();
    const LocalBehaviour* bound = building->GetComponentInParent<LocalBehaviour>();
    return bound ? bound->objectID() : DruneEngine::ObjectID();
}

void MineableGroupMgr::SetOwerBuilding(Engine::Node* tree) const
{
    if (!m_Building) {
        DruneEngine::Debugger::LogWarning("[MineableGroupMgr:SetOwerBuilding]building is null!");
        return;
    }
    if (!tree) {
        DruneEngine::Debugger::LogWarning("[MineableGroupMgr:SetOwerBuilding]tree is null!");
        return;
    }
    IMineable* mineable = tree->GetComponentInChildren<IMineable>(Engine::Inactive::Include);
    if (!mineable) {
        DruneEngine::Debugger::LogWarning("[MineableGroupMgr:SetOwerBuilding]tree component is null!");
        return;
    }
    // The id may still be zero at this point; StartRegrowTimer then asks the grove again.
    mineable->SetOwerBuilding(buildingObject());
}

// Only finds a tree: the caller has to claim it through SetAiOwner, or the next search can return
// the same one.
IMineable* MineableGroupMgr::GetNearestAvailableTree(Vec3 position) const
{
    IMineable* nearest = nullptr;
    float best = 0;
    for (const Base::Handle<IMineable>& entry : m_AllTrees) {
        IMineable* tree = entry.get();
        if (!tree || !tree->IsTreeChoppable() || !tree->aiOwner.isZero())
            continue;
        const Vec3 offset = tree->node().position() - position;
        // Squared distance orders the trees just as well without a root: an offset of (3, 0, 4)
        // gives 25.
        const float distance = glm::dot(offset, offset);
        if (!nearest || distance < best) {
            nearest = tree;
            best = distance;
        }
    }
    return nearest;
}

} // namespace Brell
