/*
 * Adapts the interfaces that the rules and the world call to the screens, sounds, ads and scene
 * nodes that answer them. GameLinks owns the adapters and puts their addresses into class-wide
 * link tables, so it must withdraw them before it goes. Install fills the tables, ConnectSave
 * later adds the listener for package faults, and Update lets waiting notices out once nothing is
 * in their way. Uninstall undoes both connections and may run twice, since the destructor calls it
 * too. Most adapters only convert arguments; the yard's adapter also keeps state, namely the
 * cash-box bag and the load that brings it.
 */
#include "app/GameLinks.h"

#include "ads/AdsPlayModule.h"
#include "app/DiagnosticUpload.h"
#include "app/LaunchModule.h"
#include "app/SceneLoadModule.h"
#include "base/Format.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/physics/Body.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scenes.h"
#include "engine/scene/Template.h"
#include "foundation/UIID.h"
#include "foundation/files/PackageFaults.h"
#include "foundation/values/Arg.h"
#include "kernel/log/Debugger.h"
#include "kernel/values/Var.h"
#include "logic/ModuleLinks.h"
#include "logic/SaveDataModule.h"
#include "logic/SaveNotice.h"
#include "screens/SettingPanel.h"
#include "shell/KernelExtend.h"
#include "shell/LocalHelper.h"
#include "shell/audio/AudioModule.h"
#include "shell/audio/AudioUnit.h"
#include "shell/res/ResPath.h"
#include "shell/res/ResourceMgr.h"
#include "ui/FloatMessage.h"
#include "ui/MsgBox.h"
#include "ui/UIModule.h"
#include "world/WorldRegistration.h"
#include "world/buildings/CarryInPos.h"
#include "world/buildings/ItemFlights.h"
#include "world/buildings/ItemStackArea.h"
#include "world/roles/GOCRoleBag.h"
#include "world/roles/RoleAnimSO.h"
#include "world/roles/RoleLinks.h"
#include "world/vehicles/TruckEntity.h"
#include "world/vehicles/TruckWorld.h"
#include "world/vehicles/VehicleLinks.h"

namespace Brell {

using DruneEngine::Debugger;
using DruneEngine::ObjectID;

namespace {

// A 3D loop is heard fully within this distance and fades out to the far one.
constexpr float LOOP_NEAR_DISTANCE = 8;
constexpr float LOOP_FAR_DISTANCE = 16;

// OpenPanel pushes one Arg for each Var and the screen reads them by position, so a type without a
// case still yields an empty Arg: dropping it would shift the arguments behind it.
Arg ToArg(const DruneEngine::Var& var)
{
    using DruneEngine::VarType;
    switch (var.type()) {
    case VarType::Bool: return Arg(var.boolValue());
    case VarType::Int32: return Arg(var.intValue());
    case VarType::Int64: return Arg(var.longValue());
    case VarType::Float: return Arg(var.floatValue());
    case VarType::Double: return Arg(var.doubleValue());
    case VarType::String: return Arg(var.stringValue());
    case VarType::Object: return Arg(var.objectValue());
    default: return Arg();
    }
}

// An empty function must become an empty Run. Wrapped in the lambda it would look like a real
// callback, and calling it would throw std::bad_function_call.
Run<> ToRun(std::function<void()> action)
{
    if (!action)
        return {};
    return Run<>([action = std::move(action)] { action(); });
}

// Clears a link only while it still holds our pointer, so a connection that someone else has put
// there since stays. Callers name T themselves: the slot has the interface type and the pointer
// often the adapter's type, from which T could not be deduced.
template <class T>
void ClearIfOurs(T*& slot, T* ours)
{
    if (slot == ours)
        slot = nullptr;
}

} // namespace

// The rules' screens

UIID GameUILink::PanelOf(GamePanel panel)
{
    switch (panel) {
    case GamePanel::BuildingUpgradePanel: return UIID::BuildingUpgradePanel;
    case GamePanel::RolePanel: return UIID::RolePanel;
    case GamePanel::RecruitPanel: return UIID::RecruitPanel;
    case GamePanel::GoldFactoryPanel: return UIID::GoldFactoryPanel;
    case GamePanel::OfflineRewardPanel: return UIID::OfflineRewardPanel;
    }
    // Reached only by a number that matches no case, for example a cast from a wrong integer.
    // OpenPanel takes NONE as the sign to log and open nothing.
    return UIID::NONE;
}

void GameUILink::OpenPanel(GamePanel panel, const DruneEngine::IVarList& args)
{
    const UIID id = PanelOf(panel);
    if (id == UIID::NONE) {
        Debugger::LogErrorF("[GameUILink:OpenPanel]no screen for panel {0}.", static_cast<int>(panel));
        return;
    }
    Args openArgs;
    for (const DruneEngine::Var& var : args.values())
        openArgs.push_back(ToArg(var));
    UIModule::S().OpenPanel(id, std::move(openArgs));
}

void GameUILink::ShowMessage(std::string_view text)
{
    FloatMessage::S().ShowMsg(std::string(text));
}

void GameUILink::ShowGetItem(std::string_view text, std::string_view itemID, std::int64_t amount)
{
    FloatMessage::S().ShowGetItem(std::string(text), std::string(itemID), amount);
}

void GameUILink::ShowConfirm(std::string_view title, std::string_view text, std::function<void()> onConfirm,
                             std::function<void()> onCancel)
{
    // Either callback may be empty; ToRun keeps it empty, so the box gets no action for that
    // button.
    MsgBox::S().Show(std::string(title), std::string(text), true, MsgBoxUIStyle::S_Title_Context_YesNo,
                     ToRun(std::move(onConfirm)), ToRun(std::move(onCancel)));
}

// Nothing opens here. The texts are copied into the queue, because the views may be gone by the
// time GameLinks::Update finds the launch and the scene switch over.
void GameUILink::ShowNotice(std::string_view title, std::string_view text)
{
    m_WaitingNotices.emplace_back(title, text);
}

void GameUILink::ShowWaitingNotices()
{
    if (m_WaitingNotices.empty())
        return;
    // The queue is emptied before the first box opens. A notice added while the boxes are shown
    // lands in the fresh list and waits for the next call, instead of changing the vector under
    // this loop.
    for (const auto& [title, text] : std::exchange(m_WaitingNotices, {}))
        MsgBox::S().Show(title, text, true, MsgBoxUIStyle::S_Title_Context_OK);
}

// The buildings' sounds

void BuildingSoundsLink::PlayPrize()
{
    AudioModule::S().PlaySoundSingleton(AudioID::AUDIO_PRIZE, true);
}

int BuildingSoundsLink::PlayLoop3D(std::string_view soundName, Engine::Node& attachTo)
{
    const int id = AudioModule::S().PlaySound3D(soundName, &attachTo, LOOP_NEAR_DISTANCE, LOOP_FAR_DISTANCE, true);
    // Any id that is not positive becomes 0, the one value for "no sound": a result of -1 is
    // returned as 0, and Pause, Resume and Stop then ignore it.
    return id > 0 ? id : 0;
}

void BuildingSoundsLink::Pause(int soundID)
{
    if (soundID > 0)
        AudioModule::S().Pause(soundID);
}

void BuildingSoundsLink::Resume(int soundID)
{
    if (soundID > 0)
        AudioModule::S().Resume(soundID);
}

void BuildingSoundsLink::Stop(int soundID)
{
    if (soundID <= 0)
        return;
    // The id may outlive its sound. If no unit has it any more, there is nothing to release.
    if (const AudioUnit::Ptr unit = AudioUnit::GetAudioUnitByID(soundID))
        unit->Release();
}

// The world's side of the yard

YardWorldLink::YardWorldLink(DruneEngine::IKernel& kernel) : m_Kernel(kernel) {}

YardWorldLink::~YardWorldLink()
{
    // The bag was instantiated without a parent, so no other node takes it along when the link
    // goes.
    DestroyCashBox();
}

void YardWorldLink::SetUpBody(ObjectID objID, int ignoredLayerMask)
{
    // An object without a node is skipped without a log. A node that has no body yet gets one
    // here, so the mask always has a place to go.
    Engine::Node* node = LocalHelper::GetTransform(m_Kernel, objID);
    if (!node)
        return;
    node->GetOrAddComponent<Engine::Body>().SetExcludedLayers(static_cast<Engine::LayerMask>(ignoredLayerMask));
}

std::optional<Engine::Vec3> YardWorldLink::GetCarryInPos(ObjectID building, int index)
{
    return Brell::GetCarryInPos(m_Kernel, building, index);
}

std::optional<Engine::Vec3> YardWorldLink::FindScenePoint(std::string_view name)
{
    // The position is the one at the time of the call; a point that moves later must be asked for
    // again.
    if (const Engine::Node* node = Engine::Scenes::Find(name))
        return node->position();
    return std::nullopt;
}

std::optional<Engine::Vec3> YardWorldLink::GetBuildingSpot(ObjectID building, BuildingSpot spot)
{
    return Brell::GetBuildingSpot(m_Kernel, building, spot);
}

std::optional<Engine::Vec3> YardWorldLink::FindStandingTree(std::string_view itemID, Engine::Vec3 near)
{
    // The namespace prefix is needed: without it the name would find this member, which takes the
    // same arguments, and the call would recurse without end.
    return Brell::FindStandingTree(itemID, near);
}

void YardWorldLink::SeatDriver(ObjectID, Engine::Node& driver, std::string_view animSet, std::string_view avatarMask)
{
    // The avatar's handle has loaded the driver's animation set and mask with its model.
    const auto anims = ResPath::GetResourceByName<RoleAnimSO>(&ResourceMgr::S(), animSet);
    // Inactive children are searched as well, so the animator is found even while the driver's
    // model is hidden.
    auto* animator = driver.GetComponentInChildren<Engine::Animator>(Engine::Inactive::Include);
    if (!anims || !anims->driveClip || !animator) {
        Debugger::LogWarningF("[YardWorldLink:SeatDriver]the driver {0} has no drive clip in \"{1}\"; it sits still.",
                              driver.name(), animSet);
        return;
    }
    // The mask goes on layer 1 before the clip starts. An empty name leaves that layer as it is,
    // and so does the early return above.
    if (!avatarMask.empty())
        animator->SetMask(1, ResPath::GetResourceByName<Engine::BoneMask>(&ResourceMgr::S(), avatarMask));
    animator->Play(anims->driveClip);
}

// True means that the flight was handed on together with the landed callback. On false nothing
// flies and landed is never called, so the caller must finish the hand-over itself.
bool YardWorldLink::PlayPutInItem(ObjectID role, ObjectID truck, int slot, int inFlight, std::function<void()> landed)
{
    const TruckEntity* entity = TruckWorld::GetTruckEntity(truck);
    const ItemStackArea* goods = entity ? entity->itemArea() : nullptr;
    const GOCRoleBag* bag = m_Kernel.GetComponent<GOCRoleBag>(role);
    IBagItems* items = FindModuleOf<IBagItems>(m_Kernel);
    if (!goods || !bag || !items)
        return false;
    const std::string itemID = items->GetItemID(role, slot);
    if (itemID.empty())
        return false;
    // The flight starts at the item's own node in the bag. If the slot has none, it starts at the
    // bag's next position, with the bag root's rotation, or the default rotation when there is no
    // root either.
    const Engine::Node* unit = bag->GetItemAt(slot);
    const Engine::Node* bagRoot = bag->GetBagRoot();
    const Engine::Vec3 from = unit ? unit->position() : bag->GetNextPos(0);
    const Engine::Quat fromRotation = unit ? unit->rotation() : bagRoot ? bagRoot->rotation() : Engine::Quat();
    // The count of items already on their way goes into the choice of the target place, so that
    // flights in a row need not end on the same spot.
    Helper::PlayPutInItem(itemID, from, fromRotation, goods->GetNextPos(inFlight), goods->pileRoot().rotation(),
                          [landed = std::move(landed)] {
                              if (landed)
                                  landed();
                          });
    return true;
}

// A new request replaces the earlier one: its bag is destroyed, and its name, callback and loader
// are overwritten. A callback still waiting at that moment is dropped without an answer.
void YardWorldLink::LoadCashBox(std::string_view templateName, std::function<void(bool loaded)> done)
{
    DestroyCashBox();
    // Kept as a copy, because OnCashBoxLoaded looks the model up by this name after the caller's
    // view may have ended.
    m_CashBoxName = templateName;
    m_CashBoxDone = std::move(done);
    m_CashBoxLoader = std::make_unique<ResLoader>();
    ResPath::AddResByName(m_CashBoxLoader.get(), m_CashBoxName);
    m_CashBoxLoader->StartLoad({this, &YardWorldLink::OnCashBoxLoaded});
}

void YardWorldLink::OnCashBoxLoaded()
{
    // A null model is the failed load. No bag is made then, m_CashBox stays empty, and the
    // callback gets false.
    const auto model = ResPath::GetResourceByName<Engine::Template>(&ResourceMgr::S(), m_CashBoxName);
    if (model) {
        Engine::Node& bag = model->Instantiate(nullptr);
        bag.SetEulerAngles(Engine::Vec3(0, 180, 0));
        // The bag stays hidden until PlaceCashBox gives it a position.
        bag.SetActive(false);
        m_CashBox = bag;
    }
    // Moved out first: the answer may load another bag.
    if (std::function<void(bool)> done = std::exchange(m_CashBoxDone, {}))
        done(model != nullptr);
}

void YardWorldLink::PlaceCashBox(Engine::Vec3 position)
{
    // Without a loaded bag this does nothing. The position is set before the bag is shown, so it
    // does not appear at its old place first.
    if (Engine::Node* bag = m_CashBox.get()) {
        bag->SetPosition(position);
        bag->SetActive(true);
    }
}

void YardWorldLink::DestroyCashBox()
{
    if (Engine::Node* bag = m_CashBox.get())
        bag->Destroy();
    // Emptying the handle makes a second call do nothing; both LoadCashBox and the destructor call
    // this without asking whether there is a bag.
    m_CashBox = {};
}

// The home's offer

void HomeOffersLink::ShowAdsMsgBox(std::string_view titleImage, std::string_view content, std::function<void()> onOK,
                                   std::function<void()> onCancel, std::string_view okTitle,
                                   std::string_view cancelTitle)
{
    MsgBox::S().ShowAdsMsgBox(std::string(titleImage), std::string(content), ToRun(std::move(onOK)),
                              ToRun(std::move(onCancel)), std::string(okTitle), std::string(cancelTitle));
}

void HomeOffersLink::PlayRewardAd(std::string_view tag, std::function<void(bool clicked)> onReward)
{
    // A refused or failed ad grants nothing; the ads module tells the player why.
    AdsPlayModule::S().PlayRewardAd(tag, std::move(onReward), {});
}

// Installing

void GameLinks::Install(IPurchaseStore& purchaseStore, IAnalytics& analytics)
{
    LogicLinks& logic = LogicLinks::Get();
    logic.ui = &m_UI;
    // The analytics and the store belong to the caller and must outlive the installation. Their
    // addresses are also kept in members, because Uninstall needs them for its comparison.
    logic.analytics = m_Analytics = &analytics;
    logic.purchaseStore = m_PurchaseStore = &purchaseStore;
    // Emptied first, so that no component of an earlier run stays beside the new ones.
    logic.components = {};
    LinkWorldComponents(logic.components);

    YardLinks& yard = YardLinks::Get();
    yard.world = &m_YardWorld;

    RoleLinks& roles = RoleLinks::Get();
    // One service stands behind both links, for the piles and for the flights.
    roles.piles = &m_Piles;
    roles.flights = &m_Piles;

    VehicleLinks::Get().sites = &m_Sites;

    BuildingLinks& buildings = BuildingLinks::Get();
    buildings.sounds = &m_Sounds;
    buildings.offers = &m_Offers;

    // The lambda holds the kernel by reference, so Uninstall has to take it back before the kernel
    // ends.
    SettingPanel::SetDiagnosticUpload([&kernel = m_Kernel] { LocalHelper::UploadGameInfo(kernel); });
    m_Installed = true;
}

void GameLinks::ConnectSave()
{
    m_SaveConnected = true;
    // The save module is looked up when a fault is reported, not now. If there is none at that
    // time, the player is still told that progress is not saved.
    PackageFaults::Listen([&kernel = m_Kernel](std::string_view reason) {
        if (auto* save = kernel.GetModule<SaveDataModule>())
            save->StopSaving(Base::Format("the package is damaged: {0}", reason));
        SaveNotice::TellProgressIsNotSaved();
    });
}

void GameLinks::Update()
{
    const auto* launch = m_Kernel.GetModule<LaunchModule>();
    const auto* scene = m_Kernel.GetModule<SceneLoadModule>();
    // A module that is absent counts as idle, so it cannot hold the notices back for good. With
    // the launch over but a scene still switching, they wait on.
    if ((!launch || !launch->isRunning()) && (!scene || !scene->isSwitching()))
        m_UI.ShowWaitingNotices();
}

void GameLinks::Uninstall()
{
    // This has its own flag because ConnectSave comes later than Install, or not at all. The
    // exchange resets it, so the second call from the destructor leaves a listener set by others
    // in place.
    if (std::exchange(m_SaveConnected, false))
        PackageFaults::Listen(nullptr);
    if (!m_Installed)
        return;
    m_Installed = false;
    LogicLinks& logic = LogicLinks::Get();
    ClearIfOurs<IGameUI>(logic.ui, &m_UI);
    ClearIfOurs<IAnalytics>(logic.analytics, m_Analytics);
    ClearIfOurs<IPurchaseStore>(logic.purchaseStore, m_PurchaseStore);
    logic.components = {};

    YardLinks& yard = YardLinks::Get();
    ClearIfOurs<IYardWorld>(yard.world, &m_YardWorld);

    RoleLinks& roles = RoleLinks::Get();
    ClearIfOurs<IItemPiles>(roles.piles, &m_Piles);
    ClearIfOurs<IItemFlights>(roles.flights, &m_Piles);

    ClearIfOurs<IVehicleSites>(VehicleLinks::Get().sites, &m_Sites);

    BuildingLinks& buildings = BuildingLinks::Get();
    ClearIfOurs<IBuildingSounds>(buildings.sounds, &m_Sounds);
    ClearIfOurs<IHomeOffers>(buildings.offers, &m_Offers);

    // The empty function also drops the kernel reference that Install captured.
    SettingPanel::SetDiagnosticUpload({});
}

} // namespace Brell
