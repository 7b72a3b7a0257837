/*
 * Gives game logic one entry point to a GameWorld: calls arrive with plain object ids and are
 * turned into work on the scene, properties, hooks, motion, map, clock and network. Most object
 * calls go through a few shared helpers that resolve the id, log a failure under the operation's
 * name and return a value-initialised result instead of throwing. Hooks take two steps: a callback
 * is registered by name while a module is initialising, then attached to an object by that name.
 * Each registration carries the current init stage, which is how script hooks are later removed as
 * a group. Nearly all state lives in the GameWorld and its parts, so Reset has to restore them in
 * a fixed order.
 */
#include "kernel/Kernel.h"

#include "kernel/GameWorld.h"
#include "kernel/data/PropListText.h"
#include "kernel/data/ServerData.h"
#include "kernel/hooks/CallBackLibrary.h"
#include "kernel/hooks/LogicCreatorSet.h"
#include "kernel/host/ILocalSystem.h"
#include "kernel/host/ISceneMap.h"
#include "kernel/host/IServerLink.h"
#include "kernel/modules/LogicModuleSet.h"
#include "kernel/motion/GameMotion.h"
#include "kernel/objects/SceneFactory.h"

namespace DruneEngine {

namespace {

// Turns a missing object into ObjectID::zero, so getters can pass on a null parent, scene or
// player without a test of their own.
ObjectID IdOf(const IGameObject* obj)
{
    return obj ? obj->objectID() : ObjectID::zero;
}

// Shared ending of the create calls: a null object is logged under op and comes back as
// ObjectID::zero, so callers test the id and never see a pointer.
ObjectID Created(const GameObject* obj, std::string_view op)
{
    if (!obj)
        Debugger::LogErrorF("[Kernel:{0}]create object failed.", op);
    return IdOf(obj);
}

// Tests the result of a callback library lookup. It must run before the pointer is dereferenced;
// the callers rely on && to stop at false.
bool IsRegistered(const void* hook, std::string_view op, std::string_view cbName)
{
    if (!hook)
        Debugger::LogErrorF("[Kernel:{0}]call back function \"{1}\" not registered.", op, cbName);
    return hook != nullptr;
}

} // namespace

// Both members are initialised from the parameter, not from each other, so their declaration order
// does not matter.
Kernel::Kernel(GameWorld& gameWorld) : m_GameWorld(gameWorld), m_SceneFactory(gameWorld.sceneFactory()) {}

// Id lookup that reports failure. A missing object is logged as a warning, not an error, and gives
// null, which every caller has to handle. Use Find or Exists where absence is normal and should
// not be logged.
GameObject* Kernel::Require(ObjectID objID, std::string_view op)
{
    GameObject* obj = m_SceneFactory.Find(objID);
    if (!obj)
        LogWarningF("[Kernel:{0}]can't find object.", op);
    return obj;
}

// Runs action on the object, or returns a value-initialised result of the same type when the id is
// unknown: false, 0, null or an empty string. That result looks the same as a real false or 0, so
// only the logged warning tells them apart. The lambdas here have deduced return types, which drop
// references, so a getter that returns a reference inside still yields a value.
template <class Action>
auto Kernel::OnObject(ObjectID objID, std::string_view op, Action action)
{
    GameObject* obj = Require(objID, op);
    return obj ? action(*obj) : decltype(action(*obj)){};
}

// Same contract as OnObject, but for the object's motion component. An action passed here may
// assume a valid GameMotion.
template <class Action>
auto Kernel::OnMotion(ObjectID objID, std::string_view op, Action action)
{
    const GameObject* obj = Require(objID, op);
    GameMotion* motion = obj ? obj->gameMotion() : nullptr;
    // Testing obj as well keeps the two failures apart: an unknown id has already been logged by
    // Require and must not also be reported as lacking motion.
    if (obj && !motion)
        LogErrorF("[Kernel:{0}]object has no motion component.", op);
    return motion ? action(*motion) : decltype(action(*motion)){};
}

// Common path for adding, finding and removing named hooks on an object. The caller looks up the
// hook and passes the pointer, which may be null. The object is checked first, so when both object
// and hook are missing only the object is logged. The action receives references and runs only if
// both exist.
template <class Hook, class Action>
bool Kernel::OnHook(ObjectID objID, std::string_view op, std::string_view cbName, const Hook* hook, Action action)
{
    GameObject* obj = Require(objID, op);
    return obj && IsRegistered(hook, op, cbName) && action(*obj, *hook);
}

// This value is stored with each hook when it is registered. RemoveScriptHooks later uses
// InitStage::LuaInit to pick out those to drop.
InitStage Kernel::initStage() const
{
    return m_GameWorld.logicModuleSet().initStage();
}

// Gate for registration. It is open only while the module set names a module as currently
// initialising; with needsLogicInit the stage must also be LogicInit. For example, a module
// initialising during InitStage::LuaInit is refused when needsLogicInit is true and accepted when
// it is false. Both refusals log the same message.
bool Kernel::MayRegister(std::string_view op, bool needsLogicInit) const
{
    const bool isOpen = !m_GameWorld.logicModuleSet().currentInitModule().empty() &&
                        (!needsLogicInit || initStage() == InitStage::LogicInit);
    if (!isOpen)
        LogErrorF("[Kernel:{0}]can operate only in module init stage.", op);
    return isOpen;
}

// Checks the stage first and then looks up the class, so a call made too late is reported as such
// even if the class name is also unknown. Null means the reason has already been logged, and
// callers just return false.
CLogicCreator* Kernel::ClassToHook(std::string_view logicClass, std::string_view op, bool needsLogicInit) const
{
    if (!MayRegister(op, needsLogicInit))
        return nullptr;
    CLogicCreator* creator = m_GameWorld.logicCreatorSet().GetCreator(logicClass);
    if (!creator)
        LogErrorF("[Kernel:{0}]can't find logic class {1}", op, logicClass);
    return creator;
}

// Dynamic commands are kept on the class named "world". MayRegister is not consulted here, so they
// can be added and removed outside module initialisation too.
CLogicCreator* Kernel::WorldClass(std::string_view op) const
{
    CLogicCreator* creator = m_GameWorld.logicCreatorSet().GetCreator("world");
    if (!creator)
        LogErrorF("[Kernel:{0}]can't find the world logic class.", op);
    return creator;
}

// Runs the command hooks of the world object's logic creator, whatever object is passed as self.
// The world object itself has to exist; having the world class defined is not enough. The self id
// is passed on without a lookup.
void Kernel::Broadcast(std::string_view op, int commandID, ObjectID self, const IVarList& args)
{
    if (const GameObject* world = m_SceneFactory.world())
        world->logicCreator()->RunCommandHook(commandID, self, {}, args);
    else
        LogErrorF("[Kernel:{0}]can only excute dynamic command after world created.", op);
}

// Shared by the four heartbeat adders. The arguments are checked before the object is looked up,
// so a bad time or count is reported even for an unknown id.
bool Kernel::AddBeat(std::string_view op, ObjectID objID, const PerfHeartbeatCallBack& pcb, float time,
                     std::optional<int> count)
{
    // Written as a negated comparison so that NaN is rejected along with zero and negative times;
    // time <= 0 would let NaN through.
    if (!(time > 0)) {
        LogErrorF("[Kernel:{0}]time must above 0.", op);
        return false;
    }
    // An explicit count must be positive, because 0 is what AddCountBeat receives when no count
    // was given. So 3 is passed on as 3, nullopt becomes 0, and a caller's own 0 stops here.
    if (count && *count <= 0) {
        LogErrorF("[Kernel:{0}]count must above 0.", op);
        return false;
    }
    return OnObject(objID, op,
                    [&](GameObject& obj) { return obj.heartBeats().AddCountBeat(pcb, time, count.value_or(0)); });
}

// Returns a component accepted by the existing filter, or adds a new one. A null filter skips the
// search, so a new component is requested even if a similar one is attached. runOnEnable matters
// only for a newly added component; a found one is returned as it is.
ComponentBase* Kernel::Attach(ObjectID objID, const ComponentType& type, ComponentFilter existing, bool runOnEnable)
{
    return OnObject(objID, "AddComponent<T>", [&](GameObject& obj) {
        ComponentBase* found = existing ? obj.components().Get(existing) : nullptr;
        return found ? found : obj.components().Add(type, *this, objID, runOnEnable);
    });
}

// Drops what scripts registered, before a Lua start or close. Dynamic commands need their own call
// because they can be added in any stage: one added after LuaInit carries another stage and would
// not be matched by the two stage-based removals.
void Kernel::RemoveScriptHooks()
{
    RemoveAllLuaDynamicCommand();
    m_GameWorld.logicCreatorSet().RemoveStageHooks(InitStage::LuaInit);
    m_GameWorld.cbLib().RemoveStageHooks(InitStage::LuaInit);
}

ILogicModule* Kernel::GetModule(std::type_index type) const
{
    return m_GameWorld.logicModuleSet().GetModule(type);
}

ILogicModule* Kernel::GetModule(std::string_view name) const
{
    return m_GameWorld.logicModuleSet().GetModule(name);
}

std::vector<ILogicModule*> Kernel::GetAllModule() const
{
    return m_GameWorld.logicModuleSet().GetAllModule();
}

// A name that already exists is refused and logged, leaving the existing class as it was. There is
// no stage check, unlike the hook registrations below.
bool Kernel::AddLogicClass(std::string_view name, std::string_view parent)
{
    if (m_GameWorld.logicCreatorSet().Find(name)) {
        LogErrorF("[Kernel:AddLogicClass]already has class {0}", name);
        return false;
    }
    return m_GameWorld.logicCreatorSet().Create(name, parent);
}

// Batch form that passes the whole span on; the duplicate test and log message of AddLogicClass
// are not applied here.
bool Kernel::AddLogicClasses(std::span<const LogicClassData> logicClasses)
{
    return m_GameWorld.logicCreatorSet().AddClasses(logicClasses);
}

// Class hooks are stricter than the other hooks on a logic class: they pass true for
// needsLogicInit, so they are accepted only during LogicInit. Log lines for this method use the
// name AddClassCallBack.
bool Kernel::AddClassHook(std::string_view logicClass, LogicEvent type, LogicClassCallBack cb, int prior)
{
    CLogicCreator* creator = ClassToHook(logicClass, "AddClassCallBack", true);
    return creator && creator->AddClassHook(type, cb, prior, initStage());
}

// Failures are logged under the name AddEventCallBack, which is the text to search for. The stage
// stored with the hook is the one in force at the time of the call.
bool Kernel::AddEventHook(std::string_view logicClass, LogicEvent type, LogicEventCallBack cb, int prior)
{
    CLogicCreator* creator = ClassToHook(logicClass, "AddEventCallBack");
    return creator && creator->AddEventHook(type, cb, prior, initStage());
}

bool Kernel::AddCommandHook(std::string_view logicClass, int commandID, LogicEventCallBack cb, int prior)
{
    CLogicCreator* creator = ClassToHook(logicClass, "AddCommandHook");
    return creator && creator->AddCommandHook(commandID, cb, prior, initStage());
}

bool Kernel::AddCustomHook(std::string_view logicClass, int serverCustomID, LogicEventCallBack cb, int prior)
{
    CLogicCreator* creator = ClassToHook(logicClass, "AddCustomHook");
    return creator && creator->AddCustomHook(serverCustomID, cb, prior, initStage());
}

// Runs the hooks of the object's own logic class, with the object as self. Unlike Broadcast it
// also passes the object's life() value, read before any hook runs.
void Kernel::Command(ObjectID objID, int commandID, const IVarList& args)
{
    if (const GameObject* obj = Require(objID, "Command<T>"))
        obj->logicCreator()->RunCommandHook(commandID, objID, {}, args, obj->life());
}

// Not limited to module initialisation. The hook is still tagged with the current stage, so one
// added during LuaInit is also covered by the stage-based removal in RemoveScriptHooks.
void Kernel::AddDynamicCommand(int commandID, LogicEventCallBack cb, int prior)
{
    if (CLogicCreator* world = WorldClass("AddDynamicCommand"))
        world->AddCommandHook(commandID, cb, prior, initStage());
}

// The command id and the callback are both passed, so the callback has to be kept, or be rebuilt
// as an equal one, in order to remove it.
void Kernel::RemoveDynamicCommand(int commandID, const LogicEventCallBack& cb)
{
    if (CLogicCreator* world = WorldClass("RemoveDynamicCommand"))
        world->RemoveCommandHook(commandID, cb);
}

// Runs the dynamic command with a value-initialised self id, for commands that concern no
// particular object.
void Kernel::CommandDynamic(int commandID, const IVarList& args)
{
    Broadcast("CommandDynamic<T>", commandID, {}, args);
}

void Kernel::CommandDynamicToObject(int commandID, ObjectID objID, const IVarList& args)
{
    Broadcast("CommandDynamicToObject<T>", commandID, objID, args);
}

// Creates a client-side object under an id chosen by the caller, optionally filled from text made
// by GetPropListSerialized. A zero id never reaches the factory and is reported like any other
// failed creation.
ObjectID Kernel::CreateObject(ObjectID objID, std::string_view script, std::string_view config, const IVarList& args,
                              std::string_view serializedString, char separator1, char separator2)
{
    // Passed to the factory so that saved properties and records are applied as part of creation,
    // not afterwards. It captures this call's parameters by reference, so it must not be kept or
    // run after CreateLocalObject returns.
    const auto restore = [&](GameObject& obj) {
        if (!serializedString.empty())
            PropListText::Read(obj.properties(), obj.records(), serializedString, separator1, separator2);
    };
    return Created(objID.isZero() ? nullptr : m_SceneFactory.CreateLocalObject(objID, script, config, args, restore),
                   "CreateObjectInScene");
}

// Only the zero id is rejected here, with an error; an unknown non-zero id is left for the scene
// factory to deal with.
bool Kernel::PlaceTo(ObjectID objectID, float x, float y, float z, float orient)
{
    if (objectID.isZero()) {
        LogError("[Kernel:PlaceTo]Place To screen failed.");
        return false;
    }
    return m_SceneFactory.PlaceTo(objectID, x, y, z, orient);
}

ObjectID Kernel::CreateScene(int protoId, int sceneId, const IVarList& args)
{
    return Created(m_SceneFactory.CreateScene(protoId, sceneId, args), "CreateScene");
}

// True means the object was found and told to destroy itself; an unknown id gives a warning and
// false.
bool Kernel::Destroy(ObjectID objID)
{
    GameObject* obj = Require(objID, "Destroy");
    if (obj)
        obj->DestroySelf();
    return obj != nullptr;
}

// Silent test, suited to probing an id before calling getters that would log a warning for it.
bool Kernel::Exists(ObjectID objID)
{
    return Find(objID) != nullptr;
}

IGameObject* Kernel::Find(ObjectID objID)
{
    return m_SceneFactory.Find(objID);
}

// Returns a string of its own, so the result stays valid after the object is gone. An unknown id
// gives an empty string.
std::string Kernel::GetScript(ObjectID objID)
{
    return OnObject(objID, "GetScript", [&](GameObject& obj) { return obj.script(); });
}

ILocalGameObject* Kernel::GetLocalObject(ObjectID objID)
{
    return OnObject(objID, "GetLocalObject", [&](GameObject& obj) { return obj.localObject(); });
}

// The zero test is needed because GetMainPlayer returns ObjectID::zero while there is no player;
// without it, a zero id would count as the main player at that time.
bool Kernel::IsMainPlayer(ObjectID objID) const
{
    return !objID.isZero() && objID == GetMainPlayer();
}

// False also covers an unknown id, so it does not by itself mean that the object came from the
// server.
bool Kernel::IsLocalCreated(ObjectID objID)
{
    return OnObject(objID, "IsLocalCreated", [&](GameObject& obj) { return obj.isLocalCreated(); });
}

// A fixed id, returned whether or not the world object exists at the moment. Use GetWorldObject to
// find out if it does.
ObjectID Kernel::GetWorld() const
{
    return SceneFactory::WorldID;
}

// ObjectID::zero while no scene is loaded; nothing is logged in that case.
ObjectID Kernel::GetScene() const
{
    return IdOf(m_SceneFactory.currentScene());
}

ObjectID Kernel::GetMainPlayer() const
{
    return IdOf(m_SceneFactory.mainPlayer());
}

IGameObject* Kernel::GetWorldObject() const
{
    return m_SceneFactory.world();
}

IGameObject* Kernel::GetSceneObject() const
{
    return m_SceneFactory.currentScene();
}

IGameObject* Kernel::GetMainPlayerObject() const
{
    return m_SceneFactory.mainPlayer();
}

// An object without a parent gives ObjectID::zero without a warning. An unknown id is logged,
// under the name Parent.
ObjectID Kernel::GetParent(ObjectID objID)
{
    return OnObject(objID, "Parent", [&](GameObject& obj) { return IdOf(obj.parent()); });
}

int Kernel::GetCapacity(ObjectID objID)
{
    return OnObject(objID, "GetCapacity", [&](GameObject& obj) { return obj.capacity(); });
}

// An unknown id gives 0, which cannot be told from a stored position of 0 by the return value.
int Kernel::GetContainerPos(ObjectID objID)
{
    return OnObject(objID, "GetContainerPos", [&](GameObject& obj) { return obj.containerPos(); });
}

ObjectID Kernel::GetChildInContainer(ObjectID objID, int pos)
{
    return OnObject(objID, "GetChildInContainer", [&](GameObject& obj) { return IdOf(obj.GetChildInContainer(pos)); });
}

// Lookup by name yields an object, so it goes through IdOf to turn no match into ObjectID::zero.
// The overload by index gets an id directly.
ObjectID Kernel::GetChild(ObjectID objID, std::string_view name)
{
    return OnObject(objID, "GetChild", [&](GameObject& obj) { return IdOf(obj.GetChild(name)); });
}

ObjectID Kernel::GetChild(ObjectID objID, int index)
{
    return OnObject(objID, "GetChild", [&](GameObject& obj) { return obj.GetChild(index); });
}

int Kernel::GetChildCount(ObjectID objID)
{
    return OnObject(objID, "GetChildCount", [&](GameObject& obj) { return obj.childCount(); });
}

// When the object is missing, result is left as the caller passed it and 0 is returned, so a
// reused list may still hold old entries.
int Kernel::GetChildList(ObjectID objID, VarList& result)
{
    return OnObject(objID, "GetChildList", [&](GameObject& obj) { return obj.GetChildList(result); });
}

ObjectID Kernel::GetFirstChild(ObjectID objID)
{
    return OnObject(objID, "GetFirstChild", [&](GameObject& obj) { return obj.GetFirstChild(); });
}

ObjectID Kernel::GetNextChild(ObjectID objID)
{
    return OnObject(objID, "GetNextChild", [&](GameObject& obj) { return obj.GetNextChild(); });
}

// Collects the current scene's children within radius of the object and returns how many there
// are. The list is cleared first, so it is empty on every early return. The object itself is
// included when it is a child of the scene, since its distance is 0.
int Kernel::GetArroundList(ObjectID objID, float radius, VarList& result)
{
    result.Clear();
    const GameObject* obj = Require(objID, "GetArroundList");
    const ILocalGameObject* centre = obj ? obj->localObject() : nullptr;
    if (!centre || !m_SceneFactory.currentScene())
        return 0;
    for (const GameObject* child : m_SceneFactory.currentScene()->children()) {
        // Skips null entries and children without a local object, because those have no position
        // to measure.
        const ILocalGameObject* body = child ? child->localObject() : nullptr;
        if (!body)
            continue;
        // Distance is measured on the ground plane only, so height differences do not count.
        // Comparing squares avoids a square root, and the border is included: with radius 5, an
        // offset of 3 and 4 gives 25 <= 25 and is added.
        const float dx = body->posX() - centre->posX();
        const float dz = body->posZ() - centre->posZ();
        if (dx * dx + dz * dz <= radius * radius)
            result.AddObject(child->objectID());
    }
    return result.count();
}

ObjectID Kernel::GetLinkedTarget(ObjectID objID)
{
    return OnObject(objID, "GetLinkedTarget", [&](GameObject& obj) { return obj.linkedID(); });
}

// A viewID can have one container. If it is taken, an error is logged and the existing container's
// id is returned, with script and capacity ignored; a non-zero result therefore does not prove
// that a new one was made.
ObjectID Kernel::CreateContainer(std::string_view script, int viewID, int capacity)
{
    if (const GameObject* view = m_SceneFactory.FindView(viewID)) {
        LogError("[Kernel:CreateContainer]already has container.");
        return view->objectID();
    }
    return Created(m_SceneFactory.CreateLocalView(script, viewID, capacity), "CreateContainer");
}

ObjectID Kernel::CreateObjectInContainer(std::string_view script, std::string_view config, int viewID, int pos)
{
    return Created(m_SceneFactory.CreateLocalObjectInView(script, config, viewID, pos), "CreateObjectInContainer");
}

// Silent lookup: a viewID without a container gives ObjectID::zero and no log line.
ObjectID Kernel::GetContainer(int viewID)
{
    return IdOf(m_SceneFactory.FindView(viewID));
}

// Worked out from the id by a static function, with no object lookup here and hence no warning for
// an unknown id.
int Kernel::GetContainerViewID(ObjectID objID) const
{
    return SceneFactory::GetObjectViewID(objID);
}

ObjectID Kernel::GetObjectInContainer(int viewID, int pos)
{
    return IdOf(m_SceneFactory.FindObjectInView(viewID, pos));
}

bool Kernel::HasProp(ObjectID objID, PropKey prop)
{
    return OnObject(objID, "HasProp", [&](GameObject& obj) { return obj.HasProp(prop); });
}

VarType Kernel::GetType(ObjectID objID, std::string_view prop)
{
    return OnObject(objID, "GetType", [&](GameObject& obj) { return obj.GetType(prop); });
}

bool Kernel::GetPropList(ObjectID objID, VarList& result)
{
    return OnObject(objID, "GetPropList", [&](GameObject& obj) { return obj.GetPropList(result); });
}

// Restricted to module initialisation; outside it the call is logged and returns false without
// touching the server data.
bool Kernel::BindPropIndex(std::string_view prop, int index)
{
    return MayRegister("BindPropIndex") && m_GameWorld.serverData().BindPropIndex(prop, index);
}

// Like the typed getters that follow, this returns the type's empty value for an unknown object.
// Where false or 0 is a meaningful value, test Exists first.
bool Kernel::GetBool(ObjectID objID, PropKey prop)
{
    return OnObject(objID, "GetBool", [&](GameObject& obj) { return obj.GetBool(prop); });
}

std::int32_t Kernel::GetInt(ObjectID objID, PropKey prop)
{
    return OnObject(objID, "GetInt", [&](GameObject& obj) { return obj.GetInt(prop); });
}

std::int64_t Kernel::GetInt64(ObjectID objID, PropKey prop)
{
    return OnObject(objID, "GetInt64", [&](GameObject& obj) { return obj.GetInt64(prop); });
}

float Kernel::GetFloat(ObjectID objID, PropKey prop)
{
    return OnObject(objID, "GetFloat", [&](GameObject& obj) { return obj.GetFloat(prop); });
}

double Kernel::GetDouble(ObjectID objID, PropKey prop)
{
    return OnObject(objID, "GetDouble", [&](GameObject& obj) { return obj.GetDouble(prop); });
}

std::string Kernel::GetString(ObjectID objID, PropKey prop)
{
    return OnObject(objID, "GetString", [&](GameObject& obj) { return obj.GetString(prop); });
}

ObjectID Kernel::GetObjectID(ObjectID objID, PropKey prop)
{
    return OnObject(objID, "GetObjectID", [&](GameObject& obj) { return obj.GetObjectID(prop); });
}

BinaryPtr Kernel::GetBinary(ObjectID objID, PropKey prop)
{
    return OnObject(objID, "GetBinary", [&](GameObject& obj) { return obj.GetBinary(prop); });
}

UserDataPtr Kernel::GetUserData(ObjectID objID, PropKey prop)
{
    return OnObject(objID, "GetUserData", [&](GameObject& obj) { return obj.GetUserData(prop); });
}

// For this and the typed setters below, false comes either from an unknown object, which is logged
// as a warning, or from the object's own setter.
bool Kernel::SetProp(ObjectID objID, PropKey prop, const Var& value)
{
    return OnObject(objID, "SetProp", [&](GameObject& obj) { return obj.SetProp(prop, value); });
}

bool Kernel::SetBool(ObjectID objID, PropKey prop, bool value)
{
    return OnObject(objID, "SetBool", [&](GameObject& obj) { return obj.SetBool(prop, value); });
}

bool Kernel::SetInt(ObjectID objID, PropKey prop, std::int32_t value)
{
    return OnObject(objID, "SetInt", [&](GameObject& obj) { return obj.SetInt(prop, value); });
}

bool Kernel::SetInt64(ObjectID objID, PropKey prop, std::int64_t value)
{
    return OnObject(objID, "SetInt64", [&](GameObject& obj) { return obj.SetInt64(prop, value); });
}

bool Kernel::SetFloat(ObjectID objID, PropKey prop, float value)
{
    return OnObject(objID, "SetFloat", [&](GameObject& obj) { return obj.SetFloat(prop, value); });
}

bool Kernel::SetDouble(ObjectID objID, PropKey prop, double value)
{
    return OnObject(objID, "SetDouble", [&](GameObject& obj) { return obj.SetDouble(prop, value); });
}

bool Kernel::SetString(ObjectID objID, PropKey prop, std::string_view value)
{
    return OnObject(objID, "SetString", [&](GameObject& obj) { return obj.SetString(prop, value); });
}

bool Kernel::SetObjectID(ObjectID objID, PropKey prop, ObjectID value)
{
    return OnObject(objID, "SetObjectID", [&](GameObject& obj) { return obj.SetObjectID(prop, value); });
}

// The pointer is moved inside the action, which runs at most once and only if the object exists.
// Since value is a parameter taken by value, a caller that passes a copy keeps its own pointer.
bool Kernel::SetBinary(ObjectID objID, PropKey prop, BinaryPtr value)
{
    return OnObject(objID, "SetBinary", [&](GameObject& obj) { return obj.SetBinary(prop, std::move(value)); });
}

bool Kernel::SetUserData(ObjectID objID, PropKey prop, UserDataPtr value)
{
    return OnObject(objID, "SetUserData", [&](GameObject& obj) { return obj.SetUserData(prop, std::move(value)); });
}

// The column types are moved into the object's call. A null RecordPtr is returned for an unknown
// object, so test the result before using it.
RecordPtr Kernel::AddRecord(ObjectID objID, std::string_view recName, std::vector<VarType> colTypes)
{
    return OnObject(objID, "AddRecord", [&](GameObject& obj) { return obj.AddRecord(recName, std::move(colTypes)); });
}

RecordPtr Kernel::FindRecord(ObjectID objID, std::string_view recName)
{
    return OnObject(objID, "FindRecord", [&](GameObject& obj) { return obj.FindRecord(recName); });
}

bool Kernel::GetRecordList(ObjectID objID, VarList& result)
{
    return OnObject(objID, "GetRecordList", [&](GameObject& obj) { return obj.GetRecordList(result); });
}

// Writes the properties and records named in propList as text. The two separators are part of the
// format, so the text has to be read back with the same pair, by SetPropListSerialized or
// CreateObject.
std::string Kernel::GetPropListSerialized(ObjectID objID, const IVarList& propList, char separator1, char separator2)
{
    return OnObject(objID, "GetPropListSerialized", [&](GameObject& obj) {
        return PropListText::Write(obj.properties(), obj.records(), propList, separator1, separator2);
    });
}

// The result says only that the object was found. It does not tell whether the text was well
// formed or how much of it was applied.
bool Kernel::SetPropListSerialized(ObjectID objID, std::string_view serializedString, char separator1, char separator2)
{
    GameObject* obj = Require(objID, "SetPropListSerialized");
    if (obj)
        PropListText::Read(obj->properties(), obj->records(), serializedString, separator1, separator2);
    return obj != nullptr;
}

// First of the two hook steps: stores the callback under a name, for AddPropHook to attach later.
// The type of the callback selects the Register overload, so the four Register methods share this
// shape. If the stage is wrong, && stops before the move and nothing is stored.
bool Kernel::RegisterPropHook(std::string_view name, PropChangedCallBack cb)
{
    return MayRegister("RegisterPropHook") && m_GameWorld.cbLib().Register(initStage(), name, std::move(cb));
}

bool Kernel::RegisterRecHook(std::string_view name, RecordChangedCallBack cb)
{
    return MayRegister("RegisterRecHook") && m_GameWorld.cbLib().Register(initStage(), name, std::move(cb));
}

bool Kernel::RegisterRecLateHook(std::string_view name, RecordChangedLateCallBack cb)
{
    return MayRegister("RegisterRecLateHook") && m_GameWorld.cbLib().Register(initStage(), name, std::move(cb));
}

bool Kernel::RegisterHeartBeat(std::string_view name, HeartbeatCallBack cb)
{
    return MayRegister("RegisterHeartBeat") && m_GameWorld.cbLib().Register(initStage(), name, std::move(cb));
}

// Second step: attaches a registered callback to one property of one object. The name must have
// been registered with RegisterPropHook; a name registered for records is looked up separately and
// is not found here.
bool Kernel::AddPropHook(ObjectID objID, std::string_view prop, std::string_view cbName)
{
    return OnHook(objID, "AddPropHook", cbName, m_GameWorld.cbLib().FindPropHook(cbName),
                  [&](GameObject& obj, const auto& hook) { return obj.properties().AddPropHook(prop, hook); });
}

// An unregistered callback name is logged as an error here as well, so this is a quiet test only
// for names known to the library.
bool Kernel::FindPropHook(ObjectID objID, std::string_view prop, std::string_view cbName)
{
    return OnHook(objID, "FindPropHook", cbName, m_GameWorld.cbLib().FindPropHook(cbName),
                  [&](GameObject& obj, const auto& hook) { return obj.properties().FindPropHook(prop, hook); });
}

bool Kernel::RemovePropHook(ObjectID objID, std::string_view prop, std::string_view cbName)
{
    return OnHook(objID, "RemovePropHook", cbName, m_GameWorld.cbLib().FindPropHook(cbName),
                  [&](GameObject& obj, const auto& hook) { return obj.properties().RemovePropHook(prop, hook); });
}

bool Kernel::AddRecHook(ObjectID objID, std::string_view recName, std::string_view cbName)
{
    return OnHook(objID, "AddRecHook", cbName, m_GameWorld.cbLib().FindRecHook(cbName),
                  [&](GameObject& obj, const auto& hook) { return obj.records().AddRecHook(recName, hook); });
}

bool Kernel::FindRecHook(ObjectID objID, std::string_view recName, std::string_view cbName)
{
    return OnHook(objID, "FindRecHook", cbName, m_GameWorld.cbLib().FindRecHook(cbName),
                  [&](GameObject& obj, const auto& hook) { return obj.records().FindRecHook(recName, hook); });
}

bool Kernel::RemoveRecHook(ObjectID objID, std::string_view recName, std::string_view cbName)
{
    return OnHook(objID, "RemoveRecHook", cbName, m_GameWorld.cbLib().FindRecHook(cbName),
                  [&](GameObject& obj, const auto& hook) { return obj.records().RemoveRecHook(recName, hook); });
}

// Late hooks are looked up separately from the plain record hooks, so a name registered through
// RegisterRecHook alone is reported as not registered.
bool Kernel::AddRecLateHook(ObjectID objID, std::string_view recName, std::string_view cbName)
{
    return OnHook(objID, "AddRecLateHook", cbName, m_GameWorld.cbLib().FindRecLateHook(cbName),
                  [&](GameObject& obj, const auto& hook) { return obj.records().AddRecLateHook(recName, hook); });
}

bool Kernel::FindRecLateHook(ObjectID objID, std::string_view recName, std::string_view cbName)
{
    return OnHook(objID, "FindRecLateHook", cbName, m_GameWorld.cbLib().FindRecLateHook(cbName),
                  [&](GameObject& obj, const auto& hook) { return obj.records().FindRecLateHook(recName, hook); });
}

bool Kernel::RemoveRecLateHook(ObjectID objID, std::string_view recName, std::string_view cbName)
{
    return OnHook(objID, "RemoveRecLateHook", cbName, m_GameWorld.cbLib().FindRecLateHook(cbName),
                  [&](GameObject& obj, const auto& hook) { return obj.records().RemoveRecLateHook(recName, hook); });
}

// Beat without a count, by callback name. The name is checked before the object, the reverse of
// OnHook, because *pcb may be formed only once pcb is known to be non-null.
bool Kernel::AddHeartBeat(ObjectID objID, std::string_view cbName, float time)
{
    const PerfHeartbeatCallBack* pcb = m_GameWorld.cbLib().FindHeartBeatHook(cbName);
    return IsRegistered(pcb, "AddHeartBeat", cbName) && AddBeat("AddHeartBeat", objID, *pcb, time, std::nullopt);
}

bool Kernel::AddCountBeat(ObjectID objID, std::string_view cbName, float time, int count)
{
    const PerfHeartbeatCallBack* pcb = m_GameWorld.cbLib().FindHeartBeatHook(cbName);
    return IsRegistered(pcb, "AddCountBeat", cbName) && AddBeat("AddCountBeat", objID, *pcb, time, count);
}

// For callers that already hold the callback entry, which saves the lookup by name. Null is logged
// and refused before the dereference; AddBeat makes the remaining checks.
bool Kernel::AddHeartBeat(ObjectID objID, const PerfHeartbeatCallBack* pcb, float time)
{
    if (!pcb)
        LogError("[Kernel:AddHeartBeat]call back function is null.");
    return pcb && AddBeat("AddHeartBeat", objID, *pcb, time, std::nullopt);
}

bool Kernel::AddCountBeat(ObjectID objID, const PerfHeartbeatCallBack* pcb, float time, int count)
{
    if (!pcb)
        LogError("[Kernel:AddCountBeat]call back function is null.");
    return pcb && AddBeat("AddCountBeat", objID, *pcb, time, count);
}

// Matches on the object and callback alone; the interval and count given when the beat was added
// play no part.
bool Kernel::FindHeartBeat(ObjectID objID, std::string_view cbName)
{
    return OnHook(objID, "FindHeartBeat", cbName, m_GameWorld.cbLib().FindHeartBeatHook(cbName),
                  [&](GameObject& obj, const auto& hook) { return obj.heartBeats().FindHeartBeat(hook); });
}

bool Kernel::RemoveHeartBeat(ObjectID objID, std::string_view cbName)
{
    return OnHook(objID, "RemoveHeartBeat", cbName, m_GameWorld.cbLib().FindHeartBeatHook(cbName),
                  [&](GameObject& obj, const auto& hook) { return obj.heartBeats().RemoveHeartBeat(hook); });
}

// With findExisted the search uses type.isExactly, where AddTypedComponent uses type.isKindOf. A
// new component is added with runOnEnable false, so starting it is left to the caller.
ComponentBase* Kernel::AddComponent(ObjectID objID, const ComponentType& type, bool findExisted)
{
    return Attach(objID, type, findExisted ? type.isExactly : nullptr, false);
}

// The outputs are zeroed first so they are defined on failure too. Since the origin is also a
// valid position, check the returned bool and not the coordinates. An object without a local
// object gives false with no log line.
bool Kernel::GetLocation(ObjectID objID, float& x, float& y, float& z, float& orient)
{
    x = y = z = orient = 0;
    const GameObject* obj = Require(objID, "GetLocation");
    const ILocalGameObject* body = obj ? obj->localObject() : nullptr;
    if (!body)
        return false;
    x = body->posX();
    y = body->posY();
    z = body->posZ();
    orient = body->orient();
    return true;
}

// Needs a local object even when there is a motion component, and returns false without one.
bool Kernel::SetLocation(ObjectID objID, float x, float y, float z, float orient)
{
    const GameObject* obj = Require(objID, "SetLocation");
    if (!obj || !obj->localObject())
        return false;
    // If the object has a motion component, the change goes through it instead of being written to
    // the body directly. Only the direct branch normalises the angle here; the motion component
    // receives orient as given.
    if (GameMotion* motion = obj->gameMotion()) {
        motion->SetLocation(x, y, z, orient);
    } else {
        obj->localObject()->SetPostion(x, y, z);
        obj->localObject()->SetOrient(GameMotion::NormalizeAngle(orient));
    }
    return true;
}

// Like the other motion calls, this gives a value-initialised result if the object or its motion
// component is missing; the first is logged as a warning, the second as an error.
MotionMode Kernel::GetMotionMode(ObjectID objID)
{
    return OnMotion(objID, "GetMotionMode", [&](GameMotion& motion) { return motion.motionMode(); });
}

float Kernel::GetMotionSpeed(ObjectID objID)
{
    return OnMotion(objID, "GetMotionSpeed", [&](GameMotion& motion) { return motion.moveSpeed(); });
}

bool Kernel::CheckStop(ObjectID objID)
{
    return OnMotion(objID, "CheckStop", [&](GameMotion& motion) { return motion.CheckStop(); });
}

// Failures are logged under the name StopServerMove.
bool Kernel::StopAt(ObjectID objID, float x, float y, float z)
{
    return OnMotion(objID, "StopServerMove", [&](GameMotion& motion) { return motion.StopAt(x, y, z); });
}

// This and the two variants below lead to the same GameMotion::CheckMotion. The plain form passes
// radius 0 and no fixed orientation, so its last argument 0 is only a filler for the false flag
// before it.
bool Kernel::CheckMotion(ObjectID objID, float x, float y, float z, float moveSpeed)
{
    return OnMotion(objID, "CheckMotion",
                    [&](GameMotion& motion) { return motion.CheckMotion(x, y, z, 0, moveSpeed, false, 0); });
}

bool Kernel::CheckMotionWithRadius(ObjectID objID, float x, float y, float z, float radius, float moveSpeed)
{
    return OnMotion(objID, "CheckMotionWithRadius",
                    [&](GameMotion& motion) { return motion.CheckMotion(x, y, z, radius, moveSpeed, false, 0); });
}

// Passes true with fixOrient, so the angle is used even when it is 0; radius stays 0.
bool Kernel::CheckMotionWithFixOrient(ObjectID objID, float x, float y, float z, float fixOrient, float moveSpeed)
{
    return OnMotion(objID, "CheckMotionWithFixOrient",
                    [&](GameMotion& motion) { return motion.CheckMotion(x, y, z, 0, moveSpeed, true, fixOrient); });
}

bool Kernel::Motion(ObjectID objID, float x, float y, float z, float moveSpeed)
{
    return OnMotion(objID, "Motion", [&](GameMotion& motion) { return motion.Motion(x, y, z, moveSpeed); });
}

bool Kernel::CheckRotate(ObjectID objID, float newOrient)
{
    return OnMotion(objID, "CheckRotate", [&](GameMotion& motion) { return motion.CheckRotate(newOrient); });
}

// The outputs are reset first, so they hold zeros and false if the object or motion component is
// missing. No y is returned, as the destination is given on the ground plane.
bool Kernel::GetMotionDestination(ObjectID objID, float& x, float& z, float& orient, bool& isFixOrient)
{
    x = z = orient = 0;
    isFixOrient = false;
    return OnMotion(objID, "GetMotionDestination",
                    [&](GameMotion& motion) { return motion.GetMotionDestination(x, z, orient, isFixOrient); });
}

bool Kernel::GetMotionDestinationInStage(ObjectID objID, float& x, float& z, float& orient, bool& isFixOrient)
{
    x = z = orient = 0;
    isFixOrient = false;
    return OnMotion(objID, "GetMotionDestinationInStage",
                    [&](GameMotion& motion) { return motion.GetMotionDestinationInStage(x, z, orient, isFixOrient); });
}

// Map calls from here on go straight to the scene map and involve no object id. The spans are
// views, so the caller's buffers must stay alive at least until the call returns.
bool Kernel::LoadMap(std::string_view mapIni, std::span<const std::uint8_t> markerData,
                     std::span<const std::uint8_t> heightData, std::span<const std::uint8_t> wayPointData)
{
    return m_GameWorld.sceneMap().LoadMap(mapIni, markerData, heightData, wayPointData);
}

int Kernel::GetMapType(float x, float y, float z)
{
    return m_GameWorld.sceneMap().GetMapType(x, y, z);
}

int Kernel::GetWalkType(float x, float y, float z)
{
    return m_GameWorld.sceneMap().GetWalkType(x, y, z);
}

bool Kernel::LineCanWalk(float srcX, float srcY, float srcZ, float destX, float destY, float destZ)
{
    return m_GameWorld.sceneMap().LineCanWalk(srcX, srcY, srcZ, destX, destY, destZ);
}

// newX, newY and newZ are not preset here, unlike the outputs of GetLocation, so initialise them
// if they may be read after a false result.
bool Kernel::TraceLineWalk(float srcX, float srcY, float srcZ, float destX, float destY, float destZ, float& newX,
                           float& newY, float& newZ)
{
    return m_GameWorld.sceneMap().TraceLineWalk(srcX, srcY, srcZ, destX, destY, destZ, newX, newY, newZ);
}

bool Kernel::CanWalk(float x, float y, float z)
{
    return m_GameWorld.sceneMap().CanWalk(x, y, z);
}

bool Kernel::SamplePoint(float srcX, float srcY, float srcZ, float distance, float& destX, float& destY, float& destZ)
{
    return m_GameWorld.sceneMap().SamplePoint(srcX, srcY, srcZ, distance, destX, destY, destZ);
}

// The path vector is passed on as it is, without being cleared here.
bool Kernel::FindPath(float srcX, float srcY, float srcZ, float destX, float destY, float destZ,
                      std::vector<float>& path)
{
    return m_GameWorld.sceneMap().FindPath(srcX, srcY, srcZ, destX, destY, destZ, path);
}

bool Kernel::FindPathWithRadius(float srcX, float srcY, float srcZ, float destX, float destY, float destZ, float radius,
                                std::vector<float>& path)
{
    return m_GameWorld.sceneMap().FindPathWithRadius(srcX, srcY, srcZ, destX, destY, destZ, radius, path);
}

float Kernel::GetTime() const
{
    return m_GameWorld.localSystem().GetTime();
}

float Kernel::GetDeltaTime() const
{
    return m_GameWorld.localSystem().GetDeltaTime();
}

float Kernel::GetRealTimeFromStartUp() const
{
    return m_GameWorld.localSystem().GetRealTimeFromStartUp();
}

std::int64_t Kernel::GetLocalTimeStamp() const
{
    return m_GameWorld.localSystem().GetLocalTimeStamp();
}

// Local clock plus the stored offset, so both must be in the same unit. With a local stamp of 1000
// and an offset of -40 the result is 960.
std::int64_t Kernel::GetServerTimeStamp() const
{
    return GetLocalTimeStamp() + m_GameWorld.serverData().serverDiffTimeStamp;
}

// Brings the world back to a fresh start, and the order matters. The connection is closed first,
// then the old world is destroyed while server data and modules are still intact, so teardown code
// can still use them. Only then are those parts reset, and the new world is built last, on top of
// the reset state.
void Kernel::Reset()
{
    m_GameWorld.gameNetwork().CloseClient("[Net Info]Reset");
    // The world may be absent, in which case the rest of the reset still runs.
    if (GameObject* world = m_SceneFactory.world())
        world->DestroySelf();
    m_GameWorld.serverData().Reset();
    m_GameWorld.gameNetwork().Reset();
    m_GameWorld.logicModuleSet().Reset();
    m_SceneFactory.BuildNewWorld();
}

// IPV6 and Verify apply to this world's network. The motion and performance options are set
// through static functions, so they are not tied to this Kernel. A value without a case is
// ignored.
void Kernel::SetOption(DruneOption option, bool isOpen)
{
    switch (option) {
    case DruneOption::IPV6: m_GameWorld.gameNetwork().SetSupportIPV6(isOpen); break;
    case DruneOption::Verify: m_GameWorld.gameNetwork().SetVerify(isOpen); break;
    case DruneOption::MotionOpt: GameMotion::SetUseMotionOpt(isOpen); break;
    case DruneOption::PerformanceStatisticalDeeply: Performance::SetStatisticalDeeply(isOpen); break;
    }
}

// The list is cleared once and then handed to each part in turn, so a Dump must append to it; one
// that cleared it would lose the output before it. The call order is the order of the report.
void Kernel::DumpAll(VarList& result)
{
    result.Clear();
    Performance::Dump(result);
    m_SceneFactory.Dump(result);
    m_GameWorld.gameNetwork().Dump(result);
    m_GameWorld.logicCreatorSet().Dump(result);
    m_GameWorld.logicModuleSet().Dump(result);
}

// Starts or restarts the script side of the modules. Being called after the game is ready is
// logged as a warning, but the call still goes through.
void Kernel::LuaInit()
{
    if (m_GameWorld.serverData().isGameReady)
        LogWarning("[Kernel:LuaInit]can't execute lua init after game ready.");
    // Old script hooks have to go before the modules register theirs again; otherwise a second run
    // would leave two copies of each.
    RemoveScriptHooks();
    m_GameWorld.logicModuleSet().LuaInit();
}

void Kernel::LuaClose()
{
    // Hooks are removed before the modules close their script side, so that none is left pointing
    // into it.
    RemoveScriptHooks();
    m_GameWorld.logicModuleSet().LuaClose();
}

// Same as AddDynamicCommand except for the final true, which marks the hook as belonging to Lua so
// that RemoveAllLuaDynamicCommand can drop it whatever its stage.
void Kernel::AddLuaDynamicCommand(int commandID, LogicEventCallBack cb, int prior)
{
    if (CLogicCreator* world = WorldClass("AddLuaDynamicCommand"))
        world->AddCommandHook(commandID, cb, prior, initStage(), true);
}

void Kernel::RemoveAllLuaDynamicCommand()
{
    if (CLogicCreator* world = WorldClass("RemoveAllLuaDynamicCommand"))
        world->RemoveForLuaCommandHooks();
}

void Kernel::Login(std::string_view ip, int port, int serverId, std::string_view account, std::string_view password,
                   ConnectType connectType, int versionNum, int dataVersion, std::string_view clientInfo,
                   int localLanguage)
{
    m_GameWorld.serverData().account = account;
    // The flag kept in the server data is sent only when reconnecting; other kinds of login send
    // 0, so a value left from an earlier session is not used.
    const int connectFlag = connectType == ConnectType::Reconnect ? m_GameWorld.serverData().connectFlag : 0;
    // The request is filled by position, with several neighbouring integers and strings. Swapping
    // two of the same type would still compile, so keep the order in step with the request type.
    m_GameWorld.gameNetwork().Login({ip, port, serverId, account, password, connectType, connectFlag, versionNum,
                                     dataVersion, clientInfo, localLanguage});
}

void Kernel::CenterAuth(std::string_view ip, int port, std::int64_t uuid, std::string_view key)
{
    m_GameWorld.gameNetwork().CenterAuth(ip, port, uuid, key);
}

// Flushing has to come before the close, since nothing can be sent once the client is closed. With
// flush false, the client is closed without that step.
void Kernel::Disconnect(bool flush)
{
    if (flush)
        m_GameWorld.gameNetwork().Flush();
    m_GameWorld.gameNetwork().CloseClient("[Net Info]Disconnect");
}

void Kernel::CreateRole(int index, std::string_view roleName, const IVarList& var)
{
    m_GameWorld.gameNetwork().CreateRole(index, roleName, var);
}

// Takes its own address and account details and does not use the account stored by Login.
void Kernel::DeleteRole(std::string_view ip, int port, std::int64_t roleUIID, std::string_view account,
                        std::string_view password)
{
    m_GameWorld.gameNetwork().DeleteRole(ip, port, roleUIID, account, password);
}

// Players pick a role by name but the network call takes its UUID, so the server data has to hold
// the role list before this is called.
void Kernel::ChooseRole(std::string_view roleName)
{
    m_GameWorld.gameNetwork().ChooseRole(m_GameWorld.serverData().GetRoleUUID(roleName));
}

// A view of the list in the server data, not a copy. Do not keep it across a Reset or anything
// else that changes the roles.
std::span<const RoleData> Kernel::GetRoles() const
{
    return m_GameWorld.serverData().roles;
}

// std::exchange sets the flag and returns its old value, so the message goes out on the first call
// and repeated calls do nothing while the flag stays set. LuaInit reads the same flag.
void Kernel::GameReady()
{
    if (!std::exchange(m_GameWorld.serverData().isGameReady, true))
        m_GameWorld.gameNetwork().GameReady();
}

// Sends the ready message and then a custom one with no arguments. Unlike GameReady it has no
// guard, so each call sends both again.
void Kernel::SceneReady()
{
    m_GameWorld.gameNetwork().Ready();
    Custom(ClientCustomID::CLIENT_CUSTOMMSG_SCENE_READY, VarList::empty());
}

void Kernel::Custom(int clientCustomID, const IVarList& args)
{
    m_GameWorld.gameNetwork().SendCustom(clientCustomID, args);
}

void Kernel::SelectObject(ObjectID objID, int funcID)
{
    m_GameWorld.gameNetwork().SelectObject(objID, funcID);
}

void Kernel::Statistics(int optId, int serial, std::string_view param)
{
    m_GameWorld.gameNetwork().Statistics(optId, serial, param);
}

void Kernel::RandomName(int channel, int sex)
{
    m_GameWorld.gameNetwork().RandomName(channel, sex);
}

void Kernel::RequesetName(const IVarList& uuidList)
{
    m_GameWorld.gameNetwork().RequestNames(uuidList);
}

// Replaces the contents of result with the names held in the server data. Any value other than
// Female selects the male list.
void Kernel::GetRandomNameList(SexType sexType, VarList& result) const
{
    const ServerData& data = m_GameWorld.serverData();
    result = sexType == SexType::Female ? data.randomFemaleNameList : data.randomMaleNameList;
}

void Kernel::SetListServers(const IVarList& addressList)
{
    m_GameWorld.gameNetwork().SetListServers(addressList);
}

// Needs SetListServers to have been called first; without it the message is both logged and
// returned in error. Both outputs are cleared at the start, so text from an earlier request cannot
// be mistaken for this one's.
bool Kernel::SendListServer(std::string_view request, std::string& result, std::string& error)
{
    result.clear();
    error.clear();
    if (m_GameWorld.gameNetwork().hasListServers())
        return m_GameWorld.gameNetwork().SendListServer(request, result, error);
    error = "[Kernel:SendListServer]listServers not yet setted.";
    LogError(error);
    return false;
}

void Kernel::SetDelayCreate(std::string_view script, int prior)
{
    m_SceneFactory.SetDelayCreate(script, prior);
}

void Kernel::SetMaxCreateCountPerFrame(int maxCount)
{
    m_SceneFactory.SetMaxCreateCountPerFrame(maxCount);
}

void Kernel::SetHeartbeatTimeout(float timeout)
{
    m_GameWorld.gameNetwork().SetHeartbeatTimeout(timeout);
}

void Kernel::SetNoResponseTimeout(float timeout)
{
    m_GameWorld.gameNetwork().SetNoResponseTimeout(timeout);
}

int Kernel::GetPing() const
{
    return m_GameWorld.gameNetwork().GetPing();
}

// Refers to the network's own list, not a snapshot, so its contents can change as traffic goes on;
// copy it to compare values over time.
const RingList<int>& Kernel::GetNetStatCountList() const
{
    return m_GameWorld.gameNetwork().GetNetStatCountList();
}

const RingList<int>& Kernel::GetNetStatSizeList() const
{
    return m_GameWorld.gameNetwork().GetNetStatSizeList();
}

// With findExisted, any attached component accepted by type.isKindOf is returned before a new one
// is considered. Unlike AddComponent, a new component is added with runOnEnable true.
ComponentBase* Kernel::AddTypedComponent(ObjectID objID, const ComponentType& type, bool findExisted)
{
    return Attach(objID, type, findExisted ? type.isKindOf : nullptr, true);
}

// Null means either that the object is unknown, which is logged, or that no component matched, for
// which nothing is logged here.
ComponentBase* Kernel::GetMatchingComponent(ObjectID objID, ComponentFilter matches)
{
    return OnObject(objID, "GetComponent<T>", [&](GameObject& obj) { return obj.components().Get(matches); });
}

bool Kernel::RemoveMatchingComponent(ObjectID objID, ComponentFilter matches)
{
    return OnObject(objID, "RemoveComponent<T>",
                    [&](GameObject& obj) { return obj.components().RemoveComponent(matches); });
}

} // namespace DruneEngine
