/*
 * Shows a static building in the state that BuildingModule reports and adds to it in layers: a
 * model chosen by star level, a trigger pad for the player and, for the home, the offer of a trial
 * car. RefreshBuilding is the centre: it runs when the object is ready and after unlock commands,
 * switches the locked and the active root, and then calls OnRefreshBuilding, where the model and
 * trigger layers do their part after calling their base. Labels, bubbles and offers come through
 * LogicLinks and BuildingLinks, and each use allows for their absence.
 */
#include "world/buildings/BuildingController.h"

#include "base/Format.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Node.h"
#include "engine/scene/Template.h"
#include "foundation/files/PackageFaults.h"
#include "foundation/scene/NodeHelper.h"
#include "kernel/GameWorld.h"
#include "kernel/IKernel.h"
#include "logic/BuildingModule.h"
#include "logic/LogicLinks.h"
#include "logic/PlayerModule.h"
#include "shell/KernelExtend.h"
#include "shell/LocalHelper.h"
#include "shell/res/ResLoader.h"
#include "shell/res/ResourceMgr.h"
#include "tables/game/TDBuilding.h"
#include "tables/game/TDConst.h"
#include "tables/game/TDLanguage.h"
#include "world/QueryLayers.h"
#include "world/buildings/BuildingLinks.h"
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

// Without the module no object is created.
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
    // A building that has no unlock condition, or is already activated, gets no lock component;
    // the refresh below runs in any case.
    if (kernel && m_BuildingModule && m_BuildingModule->ExistUnlockCondition(m_UID) &&
        m_BuildingModule->GetBuildingState(m_UID) != BuildingStateEnum::Activated) {
        if (auto* lock = kernel->AddComponent<GOCBuildingLock>(m_ObjectID, true))
            lock->SetInfo(m_LockRoot.get(), m_LockArea);
    }
    RefreshBuilding();
}

// Without the module the building counts as hidden, and both roots are switched off.
void BuildingController::RefreshBuilding()
{
    const BuildingStateEnum state =
        m_BuildingModule ? m_BuildingModule->GetBuildingState(m_UID) : BuildingStateEnum::Hidden;
    const Engine::Node* active = m_ActiveRoot.get();
    // Must be read before the roots are switched. It is true only when the active root goes from
    // off to on, so a further refresh of a building that already stands does not move the player.
    const bool rising = active && !active->activeSelf() && state == BuildingStateEnum::Activated;
    Helper::SafeSetActive(m_LockRoot.get(), state == BuildingStateEnum::Locked);
    Helper::SafeSetActive(m_ActiveRoot.get(), state == BuildingStateEnum::Activated);
    // Comes after the active root is switched on, so that the query can find walls that appear
    // with it.
    if (rising)
        PutPlayerOutOfWalls();
    OnRefreshBuilding(state);
}

void BuildingController::PutPlayerOutOfWalls() const
{
    // About the player's body: a little narrower, so that a player who only touches a wall stays where they are.
    constexpr Engine::Vec3 BodyHalfSize(0.3f, 0.6f, 0.3f);
    // With the half height of 0.6 the box reaches from 0.15 to 1.35 above the player's position.
    constexpr float BodyMiddle = 0.75f;
    IKernel* kernel = GameWorld::gameKernel();
    Engine::Node* player = kernel ? LocalHelper::GetTransform(*kernel, kernel->GetMainPlayer()) : nullptr;
    const Engine::Node* pad = playerPad();
    // A building without a pad has no spot to offer, so the player stays put.
    if (!player || !pad)
        return;
    const Engine::Vec3 at = player->position();
    if (!Engine::Physics::CheckBox(at + Engine::Vec3(0, BodyMiddle, 0), BodyHalfSize, Engine::NoRotation,
                                   QueryLayers::Walls))
        return;
    const Engine::Vec3 spot = pad->position();
    // Only x and z come from the pad; the player keeps their own height.
    player->SetPosition({spot.x, at.y, spot.z});
}

void BuildingController::OnRefreshBuilding(BuildingStateEnum) {}

void BuildingController::OnEnable()
{
    AbsStaticBuilding::OnEnable();
    AddDynamicCommand(static_cast<int>(CommandID::OnBuildingUnlock), {this, &BuildingController::OnBuildingUnlock});
    AddDynamicCommand(static_cast<int>(CommandID::OnPlayAutoOutputCashAnim),
                      {this, &BuildingController::OnPlayAutoOutputCashAnim});
}

// Reacts to its own unlock and to that of a building it depends on, since the latter may change
// this one's state too.
void BuildingController::OnBuildingUnlock(ObjectID, ObjectID, const IVarList& args)
{
    const ObjectID unlocked = args.GetObject(0);
    const int uid = BuildingModule::GetBuildingId(unlocked);
    if (unlocked == m_ObjectID || (m_BuildingModule && m_BuildingModule->IsPreBuilding(m_UID, uid)))
        RefreshBuilding();
}

// The arguments are the building and then the amount. The command may concern another building, so
// the ID is compared, and an amount of 0 or less shows nothing.
void BuildingController::OnPlayAutoOutputCashAnim(ObjectID, ObjectID, const IVarList& args)
{
    const std::int64_t amount = args.GetInt64(1);
    IWorldLabels* labels = LogicLinks::Get().worldLabels;
    if (labels && args.GetObject(0) == m_ObjectID && amount > 0)
        labels->PopupItem(node().position(), "ItemCash", amount, 1);
}

// Only the player's steps show and hide the bubble: a worker passing through must not show it over a far building,
// nor take it away from the player standing there.
void BuildingController::ShowUpgradeDesc(Engine::Collider& other)
{
    IWorldLabels* labels = LogicLinks::Get().worldLabels;
    if (labels && Helper::IsPlayer(other))
        labels->ShowUpgradeDesc(m_ObjectID, m_UID, node().position());
}

void BuildingController::HideUpgradeDesc(Engine::Collider& other)
{
    IWorldLabels* labels = LogicLinks::Get().worldLabels;
    if (labels && Helper::IsPlayer(other))
        labels->HideUpgradeDesc(m_ObjectID);
}

// Defined here because deleting the ResLoader through its unique_ptr needs the complete type.
ModelBuildingController::~ModelBuildingController() = default;

void ModelBuildingController::DestroyModel()
{
    if (Engine::Node* model = m_BuildingModel.get())
        model->Destroy();
    m_BuildingModel = nullptr;
}

// Any state but Activated drops the model at once. An activated building starts a new load on each
// refresh, and its earlier model stays in place until OnModelLoaded replaces it.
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
    // The loader is reused, so the previous request is released before the next name is added.
    m_ResLoader->ReleaseAll();
    // Kept in a member because the load callback takes no arguments and has to look the model up
    // by this name.
    m_LoadingName = row->GetModePrefabName(kernel->GetInt(m_ObjectID, BuildingDefine::STAR_LEVEL));
    ResPath::AddResByName(m_ResLoader.get(), m_LoadingName);
    m_ResLoader->StartLoad({this, &ModelBuildingController::OnModelLoaded});
}

void ModelBuildingController::OnModelLoaded()
{
    // The earlier star's model goes even when this one did not load: the root shows no model rather than a wrong one.
    DestroyModel();
    const auto model = ResPath::GetResourceByName<Engine::Template>(&ResourceMgr::S(), m_LoadingName);
    // An empty name means that there is no model to show and is not reported.
    if (!model && !m_LoadingName.empty())
        PackageFaults::Report(Base::Format("the model {0} of building {1} is missing", m_LoadingName, m_UID));
    Engine::Node* root = m_ActiveRoot.get();
    if (!model || !root)
        return;
    Engine::Node& instance = model->Instantiate(root);
    Helper::ResetTransform(instance);
    // The template's own scale is set after the reset; in the other order the reset could
    // overwrite it.
    instance.SetLocalScale(model->root().localScale());
    m_BuildingModel = instance;
}

// Drops the loader as well as the model; a later refresh makes a new loader.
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

// The trigger's node doubles as the spot to which PutPlayerOutOfWalls moves the player.
Engine::Node* MainTriggerController::playerPad() const
{
    const BuildingTrigger* trigger = m_MainTrigger.get();
    return trigger ? &trigger->node() : nullptr;
}

void MainTriggerController::OnAwake()
{
    ModelBuildingController::OnAwake();
    if (BuildingTrigger* trigger = m_MainTrigger.get()) {
        // Starts switched off; OnRefreshBuilding switches it on only for an activated building, so
        // a locked one offers no upgrade bubble.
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

namespace {

constexpr float IconLift = 1.5f;
constexpr int DefaultProbationSeconds = 120;

} // namespace

void HomeController::Describe(Engine::Fields<HomeController>& fields)
{
    fields.Inherit<MainTriggerController>().Add("m_CarTrigger", &HomeController::m_CarTrigger);
}

void HomeController::OnAwake()
{
    HomeBaseController::OnAwake();
    if (IKernel* kernel = GameWorld::gameKernel())
        m_PlayerModule = kernel->GetModule<PlayerModule>();
    if (BuildingTrigger* trigger = m_CarTrigger.get()) {
        trigger->onEnter = {this, &HomeController::OnCarSpotEnter};
        trigger->onExit = {this, &HomeController::OnCarSpotExit};
    }
    ShowCarSpot();
}

void HomeController::OnEnable()
{
    HomeBaseController::OnEnable();
    // Remembered with the others, so that disabling the home takes them back too.
    AddDynamicCommand(static_cast<int>(CommandID::OnProbationRideTimePropChanged),
                      {this, &HomeController::OnCarStateChanged});
    // The answer found in OnAwake may be out of date by the time the scene is ready, so the spot
    // is judged again then.
    AddDynamicCommand(static_cast<int>(CommandID::OnSceneReady), {this, &HomeController::OnCarStateChanged});
}

// A missing player module counts as having no car, which leaves the spot on show.
bool HomeController::HasCar() const
{
    return m_PlayerModule && m_PlayerModule->IsHasCar();
}

// Returns whether the spot is due to be shown, even when the home has no car trigger, so that
// OnCarStateChanged can decide about the bubble from it.
bool HomeController::ShowCarSpot()
{
    const bool shown = !HasCar();
    if (BuildingTrigger* trigger = m_CarTrigger.get())
        Helper::SafeSetActive(*trigger, shown);
    return shown;
}

void HomeController::OnCarStateChanged(ObjectID, ObjectID, const IVarList&)
{
    IBuildingBubbles* bubbles = BuildingLinks::Get().bubbles;
    // Does not count on an exit event from a trigger that has just been switched off: a bubble
    // still open is taken down here.
    if (!ShowCarSpot() && bubbles && bubbles->IsIconBtnShown(m_ObjectID, 0))
        bubbles->HideIconBtn(m_ObjectID, 0);
}

void HomeController::OnCarSpotEnter(Engine::Collider& other)
{
    IBuildingBubbles* bubbles = BuildingLinks::Get().bubbles;
    const BuildingTrigger* trigger = m_CarTrigger.get();
    if (!Helper::IsPlayer(other) || HasCar() || !bubbles || !trigger)
        return;
    // The callback holds a handle instead of `this`, because the button may be pressed after the
    // home is gone. Index 0 is the one that the exit, the car change and the accepted trial hide
    // again.
    bubbles->ShowIconBtn(m_ObjectID, 0, trigger->node().position() + Engine::Axis::Up * IconLift, TrialIcon,
                         [home = Base::Handle<HomeController>(this)] {
                             if (HomeController* offering = home.get())
                                 offering->OfferTrial();
                         });
}

void HomeController::OnCarSpotExit(Engine::Collider& other)
{
    if (IBuildingBubbles* bubbles = BuildingLinks::Get().bubbles; bubbles && Helper::IsPlayer(other))
        bubbles->HideIconBtn(m_ObjectID, 0);
}

// Leads from the message box through its OK button to the rewarded ad, and from there to
// OnTrialAccepted. Both waits may outlast the home, so the callbacks carry a handle and check it
// at the end.
void HomeController::OfferTrial()
{
    IHomeOffers* offers = BuildingLinks::Get().offers;
    if (!offers)
        return;
    // Read once and passed along, so the time granted is the time that the text promised.
    const int probation = TDConstTable::QueryInt(ConstType::VehiclesProbationTime, DefaultProbationSeconds);
    const Base::Handle<HomeController> home(this);
    offers->ShowAdsMsgBox(
        TrialTitleImage, HelperExtend::ToLanguageF("UI_Car_Probation_Content", probation),
        [home, probation] {
            // Fetched anew when the button is pressed, as the link may have changed while the box
            // was open.
            IHomeOffers* ads = BuildingLinks::Get().offers;
            if (!ads)
                return;
            ads->PlayRewardAd("Car_Probation", [home, probation](bool) {
                if (HomeController* accepted = home.get())
                    accepted->OnTrialAccepted(probation);
            });
        },
        {}, HelperExtend::ToLanguage("UI_Car_Probation_OKBtn"), HelperExtend::ToLanguage("UI_Car_Probation_CancelBtn"));
}

// Takes the bubble down first, so it goes even when there is no kernel to store the time in.
void HomeController::OnTrialAccepted(int probationSeconds)
{
    if (IBuildingBubbles* bubbles = BuildingLinks::Get().bubbles)
        bubbles->HideIconBtn(m_ObjectID, 0);
    IKernel* kernel = GameWorld::gameKernel();
    if (!kernel)
        return;
    // The end of the trial is stored, not its length. The client's time stamp is in milliseconds,
    // so 120 seconds add 120000; widening before the multiplication keeps a large value from
    // overflowing an int.
    const std::int64_t until = KernelExtend::GetClientTimeStamp() + std::int64_t{probationSeconds} * 1000;
    kernel->SetInt64(kernel->GetMainPlayer(), "ProbationRideTime", until);
}

} // namespace Brell
