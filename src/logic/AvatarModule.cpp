/*
 * Loads and builds the models of players and NPCs in two stages. CreateAvatar collects the
 * template names in the object's resource loader and starts the load; OnAvatarLoaded later puts
 * the copies under the object's engine node, seats the model through RefreshRide and sends
 * OnAvatarGenerate. The stages meet in the object's user data and properties, so the second first
 * checks that the object and its loader are still the ones the load was started for. DestroyAvatar
 * undoes both, and runs before a changed Avatar property is built anew.
 */
#include "logic/AvatarModule.h"

#include "engine/scene/Node.h"
#include "engine/scene/Template.h"
#include "foundation/scene/NodeHelper.h"
#include "kernel/IKernel.h"
#include "logic/YardLinks.h"
#include "shell/KernelExtend.h"
#include "shell/LocalHelper.h"
#include "shell/res/ResLoader.h"
#include "shell/res/ResPath.h"
#include "shell/res/ResourceMgr.h"
#include "tables/game/TDRole.h"

namespace Brell {

using namespace DruneEngine;

namespace {

constexpr std::string_view AVATAR = "Avatar";
constexpr std::string_view DRIVER_NPC_ID = "DriverNpcID";
constexpr std::string_view RES_LOADER = "ResLoader";
constexpr std::string_view AVATAR_OBJECT = "AvatarObject";
constexpr std::string_view RIDE_AVATAR_OBJECT = "RideAvatarObject";
constexpr std::string_view DRIVER_OBJECT = "DriverObject";
constexpr std::string_view AVATAR_CHANGED_HOOK = "AvatarModule:OnAvatarChanged";
constexpr std::string_view DRIVING_CHANGED_HOOK = "AvatarModule:OnIsDrivingPropChanged";
constexpr std::string_view FORKLIFT_SCRIPT = "XTruckNpc";
constexpr std::string_view SIT_POINT = "SitPoint";
constexpr std::string_view SEAT = "Seat001";

std::shared_ptr<Engine::Template> TemplateNamed(std::string_view name)
{
    return ResPath::GetResourceByName<Engine::Template>(&ResourceMgr::S(), name);
}

// Puts the model under the parent with no offset, turn or scale of its own.
void Attach(Engine::Node& model, Engine::Node& parent)
{
    model.SetParent(&parent, Engine::Keep::Local);
    Helper::ResetTransform(model);
}

} // namespace

// Constructor and destructor are defined here because the header only declares ResLoader, and
// std::unique_ptr needs the complete type to delete it.
AvatarResLoaderRef::AvatarResLoaderRef() : loader(std::make_unique<ResLoader>()) {}
AvatarResLoaderRef::~AvatarResLoaderRef() = default;

void AvatarModule::OnInit()
{
    m_Kernel->RegisterPropHook(AVATAR_CHANGED_HOOK, {this, &AvatarModule::OnAvatarChanged});
    m_Kernel->RegisterPropHook(DRIVING_CHANGED_HOOK, {this, &AvatarModule::OnIsDrivingPropChanged});
    for (const std::string_view logicClass : {"player", "Npc"}) {
        m_Kernel->AddEventHook(logicClass, LogicEvent::OnCreate, {this, &AvatarModule::OnCreate});
        m_Kernel->AddEventHook(logicClass, LogicEvent::OnEntry, {this, &AvatarModule::OnEntry});
        m_Kernel->AddEventHook(logicClass, LogicEvent::OnDestroy, {this, &AvatarModule::OnDestroy});
    }
}

Engine::Node* AvatarModule::GetModel(ObjectID objID, std::string_view property) const
{
    const auto ref = m_Kernel->GetUserData<AvatarModelRef>(objID, property);
    return ref ? ref->node.get() : nullptr;
}

// An object whose ConfigID has no role row keeps the Avatar it has. The change hook is attached
// only in OnEntry, so this write does not start a load by itself.
void AvatarModule::OnCreate(ObjectID self, ObjectID, const IVarList&)
{
    if (const TDRole* role = TDRoleTable::GetData(m_Kernel->GetString(self, ObjectPropName::ConfigID)))
        m_Kernel->SetString(self, AVATAR, role->prefabName());
}

void AvatarModule::OnEntry(ObjectID self, ObjectID, const IVarList&)
{
    m_Kernel->AddPropHook(self, AVATAR, AVATAR_CHANGED_HOOK);
    m_Kernel->AddPropHook(self, NameOf(ObjectPropName::IsDriving), DRIVING_CHANGED_HOOK);
    CreateAvatar(self);
}

void AvatarModule::OnDestroy(ObjectID self, ObjectID, const IVarList&)
{
    DestroyAvatar(self);
}

void AvatarModule::OnAvatarChanged(ObjectID self, std::string_view, const Var&)
{
    DestroyAvatar(self);
    CreateAvatar(self);
}

void AvatarModule::OnIsDrivingPropChanged(ObjectID self, std::string_view, const Var&)
{
    RefreshRide(self);
}

void AvatarModule::CreateAvatar(ObjectID objID)
{
    if (!m_Kernel->Exists(objID))
        return;
    const std::string avatar = m_Kernel->GetString(objID, AVATAR);
    if (avatar.empty() || !LocalHelper::GetTransform(*m_Kernel, objID))
        return;
    // After DestroyAvatar the property is empty and a new holder is made. Its identity matters:
    // OnAvatarLoaded compares holders, so a load begun for an earlier Avatar value cannot build
    // its model over the new one.
    auto holder = m_Kernel->GetUserData<AvatarResLoaderRef>(objID, RES_LOADER);
    if (!holder) {
        holder = std::make_shared<AvatarResLoaderRef>();
        m_Kernel->SetUserData(objID, RES_LOADER, holder);
    }
    ResLoader& loader = *holder->loader;
    loader.ReleaseAll();
    ResPath::AddResByName(&loader, avatar);
    if (m_Kernel->IsMainPlayer(objID)) {
        ResPath::AddResByName(&loader, RideModel);
    } else if (m_Kernel->GetScript(objID) == FORKLIFT_SCRIPT) {
        // The driver is drawn and stored before the load starts, because OnLoadExtraAvatar reads
        // DriverNpcID once the load is done. The driver's model, animation and mask join the
        // forklift's own load.
        const std::string driver = TDRoleTable::RandomID(RoleType::Porter);
        if (const TDRole* role = TDRoleTable::GetData(driver)) {
            for (const std::string_view name : {role->prefabName(), role->animName(), role->maskName()})
                ResPath::AddResByName(&loader, name);
            m_Kernel->SetString(objID, DRIVER_NPC_ID, driver);
        }
    }
    // The completion finds the object again, and builds only for the handle that it was started with.
    const std::weak_ptr<AvatarResLoaderRef> started = holder;
    loader.StartLoad([this, objID, started] {
        // The locked pointer keeps the loader alive through the build, even if something in it
        // removes the holder from the object.
        if (const std::shared_ptr<AvatarResLoaderRef> current = started.lock())
            OnAvatarLoaded(objID, current);
    });
}

void AvatarModule::OnAvatarLoaded(ObjectID objID, const std::shared_ptr<AvatarResLoaderRef>& holder)
{
    if (!m_Kernel->Exists(objID) || m_Kernel->GetUserData<AvatarResLoaderRef>(objID, RES_LOADER) != holder)
        return;
    Engine::Node* body = LocalHelper::GetTransform(*m_Kernel, objID);
    const std::string avatar = m_Kernel->GetString(objID, AVATAR);
    if (!body || !TemplateNamed(avatar)) {
        Debugger::LogErrorF("[AvatarModule:CreateAvatar] avatar is not exist! {0}", avatar);
        return;
    }
    // Built before the model, so that RefreshRide finds the ride when it decides where the model
    // sits. A missing ride template is passed over, and the player's own model is still built.
    if (m_Kernel->IsMainPlayer(objID)) {
        if (Engine::Node* ride = Instantiate(RideModel, *body))
            Keep(objID, RIDE_AVATAR_OBJECT, *ride);
    }
    Engine::Node* model = Instantiate(avatar, *body);
    if (!model)
        return;
    Keep(objID, AVATAR_OBJECT, *model);
    // Sets the ride's visibility and the model's parent from the present IsDriving, which may have
    // changed during the load.
    RefreshRide(objID);
    if (m_Kernel->GetScript(objID) == FORKLIFT_SCRIPT)
        m_XTruckExtraAvatar.OnLoadExtraAvatar(objID, *model);
    // Sent last, so that receivers find the models in place; BagModule adds its component to
    // carriers on this command.
    KernelExtend::Command(*m_Kernel, objID, CommandID::OnAvatarGenerate);
}

Engine::Node* AvatarModule::Instantiate(std::string_view templateName, Engine::Node& parent) const
{
    const std::shared_ptr<Engine::Template> model = TemplateNamed(templateName);
    if (!model)
        return nullptr;
    Engine::Node& copy = model->Instantiate(&parent);
    Helper::ResetTransform(copy);
    return &copy;
}

void AvatarModule::Keep(ObjectID objID, std::string_view property, Engine::Node& model)
{
    auto ref = std::make_shared<AvatarModelRef>();
    ref->node = model;
    m_Kernel->SetUserData(objID, property, ref);
}

// Does nothing without an object, an engine node or a built model, as when IsDriving changes
// during a load. OnAvatarLoaded calls it again once the model exists.
void AvatarModule::RefreshRide(ObjectID objID)
{
    Engine::Node* body = m_Kernel->Exists(objID) ? LocalHelper::GetTransform(*m_Kernel, objID) : nullptr;
    Engine::Node* model = body ? GetModel(objID, AVATAR_OBJECT) : nullptr;
    if (!model)
        return;
    Engine::Node* ride = GetModel(objID, RIDE_AVATAR_OBJECT);
    if (!ride || !m_Kernel->GetBool(objID, ObjectPropName::IsDriving)) {
        // The model goes back under the body before the ride is switched off, so it is not left on
        // the seat of an inactive ride.
        Attach(*model, *body);
        if (ride)
            ride->SetActive(false);
        return;
    }
    ride->SetActive(true);
    Engine::Node* seat = Helper::FindNodeByName(*ride, SIT_POINT);
    Attach(*model, seat ? *seat : *body);
}

void AvatarModule::XTruckNpcExtraAvatar::OnLoadExtraAvatar(ObjectID forklift, Engine::Node& model) const
{
    const TDRole* role = TDRoleTable::GetData(m_Avatars.m_Kernel->GetString(forklift, DRIVER_NPC_ID));
    Engine::Node* seat = role ? model.Find(SEAT) : nullptr;
    if (!seat)
        return;
    Engine::Node* driver = m_Avatars.Instantiate(role->prefabName(), *seat);
    if (!driver)
        return;
    // Without a yard world the driver is still placed and kept, so that DestroyAvatar finds it.
    if (IYardWorld* world = YardLinks::Get().world)
        world->SeatDriver(forklift, *driver, role->animName(), role->maskName());
    m_Avatars.Keep(forklift, DRIVER_OBJECT, *driver);
}

void AvatarModule::DestroyAvatar(ObjectID objID)
{
    if (!m_Kernel->Exists(objID))
        return;
    // Children go before parents: the driver sits inside the forklift's model, and a driving
    // player's model hangs on the ride.
    for (const std::string_view property : {DRIVER_OBJECT, AVATAR_OBJECT, RIDE_AVATAR_OBJECT}) {
        if (Engine::Node* model = GetModel(objID, property)) {
            model->SetParent(nullptr);
            model->Destroy();
        }
        // Tested apart from the model, since an entry can remain after its node is gone.
        if (m_Kernel->GetUserData(objID, property))
            m_Kernel->SetUserData(objID, property, nullptr);
    }
    // Released after the copies are destroyed. Dropping the holder also makes a running load
    // harmless: its weak pointer expires, or the comparison in OnAvatarLoaded fails.
    if (const auto holder = m_Kernel->GetUserData<AvatarResLoaderRef>(objID, RES_LOADER)) {
        holder->loader->ReleaseAll();
        m_Kernel->SetUserData(objID, RES_LOADER, nullptr);
    }
}

} // namespace Brell
