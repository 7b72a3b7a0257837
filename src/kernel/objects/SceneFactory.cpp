/*
 * Creates kernel objects, indexes them by id, ticks them and releases them. A creation checks that
 * the id is free, allocates the object, fills in properties and runs InitObject, which binds the
 * logic class, lists the object and sends its creation events. Server objects of delayed classes
 * may first wait in a queue, which Update drains and Find can jump for one id. Hooks run inside
 * these steps and may destroy objects, so pointers are fetched again or tested with isAlive
 * afterwards. The list owns the objects; the raw pointers to world, scene, main player and last
 * found object must be cleared in Remove.
 */
#include "kernel/objects/SceneFactory.h"

#include "kernel/Const.h"
#include "kernel/GameWorld.h"
#include "kernel/hooks/LogicCreatorSet.h"
#include "kernel/host/ILocalSystem.h"
#include "kernel/motion/GameMotion.h"

#include <algorithm>

namespace DruneEngine {

namespace {

using Pool = ObjectPool<GameObject>;

constexpr int PooledSceneObjects = 200;
constexpr int PooledViewObjects = 500;
constexpr int PooledScenes = 1;
constexpr int PooledViews = 32;

// A shorter wait is not worth catching up on.
constexpr float MinCatchUpTime = 0.0001f;

} // namespace

// The pools must stand in the numeric order of ObjectType, because AllocNew and ReleaseObject pick
// one by casting the type to an index. ObjectType::None has no pool.
SceneFactory::SceneFactory(GameWorld& gameWorld)
    : m_GameWorld(gameWorld), m_ObjectPools{Pool(PooledSceneObjects), Pool(PooledViewObjects), Pool(PooledScenes),
                                            Pool(PooledViews)}
{}

void SceneFactory::Init()
{
    BuildNewWorld();
    // The placeholder has a zero id and skips InitObject, so it is neither listed nor ticked, and
    // Find cannot return it.
    m_NullObject = AllocNew(ObjectType::None, {}, false);
}

// The old world has to go first, since CreateObject refuses WorldID while it is still indexed.
void SceneFactory::BuildNewWorld()
{
    if (m_World)
        m_World->DestroySelf();
    m_World = CreateObject(ObjectType::None, WorldID, "world", "world", false);
    isFirstReady = true;
}

void SceneFactory::Shutdown()
{
    m_World = m_CurrentScene = m_MainPlayer = m_FindCachedObj = nullptr;
    m_GameObjectIndeies.clear();
    m_KeepViews.clear();
    // The free slots are indices into the list emptied below; one kept here would later make
    // FindFreeIndex hand out a position past its end.
    m_FreeSlots = {};
    m_DelayCreateList.clear();
    m_NullObject.reset();
    // Moves the list out before destroying its objects, so code reached from a destructor sees an
    // empty list and not one that is half destroyed.
    std::exchange(m_GameObjectList, {}).clear();
    m_Graveyard.Clear();
}

// Leaves the object without a place in the scene; PlaceTo does that later. ConfigID is set before
// `onInitProp`, which may therefore read or replace it.
GameObject* SceneFactory::CreateLocalObject(ObjectID objectID, std::string_view script, std::string_view config,
                                            const IVarList& args, const std::function<void(GameObject&)>& onInitProp)
{
    if (!IsFree(objectID))
        return nullptr;
    const ObjectPtr obj = AllocNew(ObjectType::ObjectInScene, objectID, true);
    obj->SetString("ConfigID", config);
    if (onInitProp)
        CExceptionRunner::Run(onInitProp, *obj);
    return InitOrRemove(obj, script, args);
}

GameObject* SceneFactory::CreateObject(ObjectType objeType, ObjectID objectID, std::string_view script,
                                       std::string_view config, bool isLocal, const IVarList& args)
{
    if (!IsFree(objectID))
        return nullptr;
    const ObjectPtr obj = AllocNew(objeType, objectID, isLocal);
    obj->SetString("ConfigID", config);
    return InitOrRemove(obj, script, args);
}

bool SceneFactory::PlaceTo(ObjectID objectID, float x, float y, float z, float orient)
{
    if (!m_CurrentScene || !m_CurrentScene->isAlive())
        return false;
    // Find also creates a waiting object and puts it in the scene, in which case the parent test
    // below gives false.
    GameObject* obj = Find(objectID);
    if (!obj) {
        Debugger::LogError("[SceneFactory:PlaceTo]object is not exist.");
        return false;
    }
    if (obj->objectType() != ObjectType::ObjectInScene || !obj->isAlive() || obj->rawParent() == m_CurrentScene)
        return false;
    const float radians = orient * Const::DEG_TO_RAD;
    // Start and destination are the same point, so the motion begins with no distance to cover.
    return AddToScene(obj, {x, y, z, radians}, {.x = x, .y = y, .z = z, .orient = radians}) != nullptr;
}

GameObject* SceneFactory::CreateScene(int protoId, int sceneId, const IVarList& args)
{
    DestroyScene();
    // A zero id makes ApplyMainPlayerRule accept an object by the script name "MainPlayer", as no
    // server has named one.
    m_MainPlayerID = {};
    if (!IsFree(SceneID))
        return nullptr;
    const ObjectPtr scene = AllocNew(ObjectType::Scene, SceneID, true);
    scene->SetString("script", "scene");
    scene->SetInt("ProtoID", protoId);
    scene->SetInt("SceneID", sceneId);
    if (!InitOrRemove(scene, "scene", args))
        return nullptr;
    if (m_World)
        m_World->AddChild(*scene);
    // Returns the member and not `scene`: a hook run by AddChild may destroy the scene, and Remove
    // then leaves null here.
    return m_CurrentScene;
}

void SceneFactory::DestroyScene()
{
    // Waiting objects are dropped even without a scene, and before its destruction, so that a hook
    // calling Find cannot create one in the dying scene. They were not listed yet, hence Remove
    // and not RemoveObject.
    while (!m_DelayCreateList.empty())
        Remove(TakeDelayed(m_DelayCreateList.back().obj->objectID()).obj);
    GameObject* scene = m_CurrentScene;
    if (!scene)
        return;
    // Has to come before DestroySelf: it moves the views from the main player to the world, out of
    // the tree that is about to go.
    KeepViews();
    scene->DestroySelf();
    Debugger::LogDebug("[SceneFactory:DestroyScene]current scene destroyed.");
}

GameObject* SceneFactory::CreateLocalView(std::string_view script, int viewID, int capacity)
{
    if (!m_MainPlayer)
        return nullptr;
    return AddView(CreateObject(ObjectType::View, GetViewObjectID(viewID), script, {}, true), capacity);
}

GameObject* SceneFactory::CreateLocalObjectInView(std::string_view script, std::string_view config, int viewID, int pos)
{
    if (!HasFreeSlot(viewID, pos))
        return nullptr;
    GameObject* obj = CreateObject(ObjectType::ObjectInView, GetNewObjectID(), script, config, true);
    // Looks the view up again, because a creation hook may have destroyed it. AddAtOrigin then
    // gets a null parent and removes the new object.
    return AddAtOrigin(FindView(viewID), obj, pos);
}

GameObject* SceneFactory::CreateScene(IArchiveReader& ar, ObjectID mainPlayerID)
{
    DestroyScene();
    // Must be set before any player object is created, since InitObject compares ids with it to
    // choose the main player and to restore the kept views.
    m_MainPlayerID = mainPlayerID;
    Debugger::LogInfoF("[SceneFactory:CreateScene]Begin {0} {1}", SceneID.ToString(), mainPlayerID.ToString());
    GameObject* scene = CreateObject(ObjectType::Scene, SceneID, ar);
    if (!scene)
        return nullptr;
    if (m_World)
        m_World->AddChild(*scene);
    Debugger::LogInfo("[SceneFactory:CreateScene]End");
    return m_CurrentScene;
}

GameObject* SceneFactory::CreateObjectInScene(ObjectID objectID, IArchiveReader& ar, const OuterPost& pos,
                                              const OuterDest& dest)
{
    // Loading comes before the waiting object is taken, so an archive that fails to load leaves
    // that one in the queue. IsFree looks at listed objects and does not count a waiting id as
    // taken.
    const ObjectPtr obj = m_CurrentScene ? LoadObject(ObjectType::ObjectInScene, objectID, ar) : nullptr;
    if (!obj)
        return nullptr;
    const ObjectPtr superseded = TakeDelayed(objectID).obj;
    if (superseded)
        ReleaseObject(superseded);

    const std::string script = obj->GetString("Script");
    const auto delayed = m_DelayCreateClasses.find(script);
    // With the default limit of 5, the count is 0 to 4 for the first five objects of a frame, and
    // a sixth of a listed class is queued. Unlisted classes, the main player and an object
    // replacing a waiting one are created at once, but still use up the count.
    if (delayed != m_DelayCreateClasses.end() && objectID != m_MainPlayerID && !superseded &&
        m_FrameCreateCount >= m_MaxFrameCreateCount) {
        AddDelayCreateData({obj, obj->createTime(), pos, dest, delayed->second});
        return nullptr;
    }
    ++m_FrameCreateCount;
    return AddToScene(InitOrRemove(obj, script), pos, dest);
}

GameObject* SceneFactory::CreateView(int viewID, int capacity, IArchiveReader& ar)
{
    if (!m_MainPlayer) {
        Debugger::LogError("[SceneFactory:CreateView]main player is null.");
        return nullptr;
    }
    return AddView(CreateObject(ObjectType::View, GetViewObjectID(viewID), ar), capacity);
}

GameObject* SceneFactory::CreateObjectInView(int viewID, int pos, IArchiveReader& ar)
{
    if (!HasFreeSlot(viewID, pos))
        return nullptr;
    GameObject* obj = CreateObject(ObjectType::ObjectInView, GetNewObjectID(), ar);
    return AddAtOrigin(FindView(viewID), obj, pos);
}

GameObject* SceneFactory::CreateObject(ObjectType objeType, ObjectID objectID, IArchiveReader& ar)
{
    const ObjectPtr obj = LoadObject(objeType, objectID, ar);
    // The string from GetString lives until the end of the full expression, so the view of it
    // stays valid while hooks run.
    return obj ? InitOrRemove(obj, obj->GetString("Script")) : nullptr;
}

// A lower `prior` is created earlier. Calling again replaces the value for later arrivals; objects
// already queued keep theirs.
void SceneFactory::SetDelayCreate(std::string_view script, int prior)
{
    m_DelayCreateClasses[std::string(script)] = prior;
}

void SceneFactory::SetMaxCreateCountPerFrame(int maxCount)
{
    if (maxCount > 0)
        m_MaxFrameCreateCount = maxCount;
}

// Tries the last object found, then the index, then the queue. The last step runs creation hooks,
// so a lookup can change the scene and the object list.
GameObject* SceneFactory::Find(ObjectID id)
{
    if (m_FindCachedObj && m_FindCachedObj->objectID() == id)
        return m_FindCachedObj;
    if (const auto found = m_GameObjectIndeies.find(id); found != m_GameObjectIndeies.end())
        return m_FindCachedObj = m_GameObjectList[found->second].get();
    return CreateDelayedObject(id);
}

GameObject* SceneFactory::FindObjectInView(int viewID, int pos)
{
    const GameObject* view = FindView(viewID);
    return view ? view->GetChildInContainer(pos) : nullptr;
}

GameObject* SceneFactory::FindWithType(ObjectID id, ObjectType objectType)
{
    switch (objectType) {
    case ObjectType::ObjectInScene: return Find(id);
    // Here the id is a pair and not an object's own id: ident 3 with serial 7 means slot 7 of view
    // 3, whose own id is {0, 103}.
    case ObjectType::ObjectInView: return FindObjectInView(static_cast<int>(id.ident()), static_cast<int>(id.serial()));
    case ObjectType::Scene: return m_CurrentScene;
    case ObjectType::View: return FindView(static_cast<int>(id.ident()));
    default: return nullptr;
    }
}

bool SceneFactory::IsViewObject(ObjectID objectID)
{
    return objectID.ident() == 0 && objectID.serial() >= FirstViewSerial && objectID.serial() < ViewSerialLimit;
}

int SceneFactory::GetObjectViewID(ObjectID id)
{
    return IsViewObject(id) ? static_cast<int>(id.serial() - FirstViewSerial) : -1;
}

// View 5 gets serial 105. View ids run from 0 to 899, as IsViewObject accepts serials 100 to 999;
// the world and scene lie below that range, and GetNewObjectID starts above it at 1001.
ObjectID SceneFactory::GetViewObjectID(int viewID)
{
    return {0, static_cast<std::uint32_t>(viewID) + FirstViewSerial};
}

void SceneFactory::RemoveObject(GameObject* obj)
{
    if (!obj || !obj->gameWorld())
        return;
    const auto indexed = m_GameObjectIndeies.find(obj->objectID());
    // The index must lead to this very object, not just to its id. A second call for the same
    // object, or one for an object not listed, does nothing.
    if (indexed == m_GameObjectIndeies.end() || m_GameObjectList[indexed->second].get() != obj)
        return;
    // `owned` keeps the object alive while its slot and id are given up. The slot number is read
    // before the erase, which invalidates the iterator.
    const ObjectPtr owned = std::move(m_GameObjectList[indexed->second]);
    m_FreeSlots.push(indexed->second);
    m_GameObjectIndeies.erase(indexed);
    Remove(owned);
}

// The count is fixed at the start, so an object appended during the pass waits for the next one.
// One that fills a free slot further on is still reached: created at index 2 into slot 4, it is
// ticked in this pass.
template <class... Args>
void SceneFactory::RunPass(void (GameObject::*step)(Args...), Args... args)
{
    // NOLINTNEXTLINE(modernize-loop-convert): by index, as a pass may create objects
    for (std::size_t i = 0, count = m_GameObjectList.size(); i < count; ++i) {
        if (GameObject* obj = m_GameObjectList[i].get())
            CExceptionRunner::Run(step, obj, args...);
    }
}

void SceneFactory::FixedUpdate()
{
    RunPass(&GameObject::FixedUpdate);
}

void SceneFactory::Update()
{
    RunPass(&GameObject::Update, m_GameWorld.localSystem().GetDeltaTime());
    while (!m_DelayCreateList.empty()) {
        // Above the limit the count is neither tested nor raised. With 125 waiting and nothing
        // created yet this frame, five go through freely, five more use up the default budget, and
        // 115 remain.
        if (m_DelayCreateList.size() <= MaxWaitingObjects && m_FrameCreateCount++ >= m_MaxFrameCreateCount)
            break;
        CreateDelayedObject(m_DelayCreateList.front().obj->objectID());
    }
    if (m_World)
        m_World->logicCreator()->Update();
}

void SceneFactory::LateUpdate()
{
    // Reset before the pass, so objects created by LateUpdate hooks or arriving before the next
    // Update count towards the coming frame.
    m_FrameCreateCount = 0;
    RunPass(&GameObject::LateUpdate);
}

void SceneFactory::Dump(VarList& result) const
{
    result << "ComponentPool CachedCount:" << ComponentList::cachedCount();
    result << "GameMotionPool CachedCount:" << GameObject::cachedMotionCount();
    result << "PropListenerPool CachedCount:" << PropertyTable::cachedListenerCount();
    for (const Pool& pool : m_ObjectPools)
        result << "GameObjectPool CachedCount:" << pool.cachedCount();
    for (const ObjectPtr& obj : m_GameObjectList) {
        if (obj)
            obj->Dump(result);
    }
}

bool SceneFactory::IsFree(ObjectID id) const
{
    if (!m_GameObjectIndeies.contains(id))
        return true;
    Debugger::LogFatal("[SceneFactory:CreateObject]object already created.");
    return false;
}

SceneFactory::ObjectPtr SceneFactory::AllocNew(ObjectType objeType, ObjectID id, bool isLocal)
{
    ObjectPtr obj = objeType == ObjectType::None ? std::make_shared<GameObject>()
                                                 : m_ObjectPools.at(static_cast<std::size_t>(objeType)).Get();
    obj->m_ObjectType = objeType;
    // Assigning the whole struct also puts its other fields back to their defaults, which matters
    // for an object reused from a pool. Nothing can find the object until InitObject lists it.
    obj->m_Data = {.id = id, .serverData = &m_GameWorld.serverData()};
    obj->m_IsLocalCreated = isLocal;
    obj->m_GameWorld = &m_GameWorld;
    obj->m_CreateTime = m_GameWorld.localSystem().GetRealTimeFromStartUp();
    return obj;
}

SceneFactory::ObjectPtr SceneFactory::LoadObject(ObjectType objeType, ObjectID id, IArchiveReader& ar)
{
    if (!IsFree(id))
        return nullptr;
    ObjectPtr obj = AllocNew(objeType, id, false);
    if (!obj->properties().LoadPropFromArchive(ar))
        Debugger::LogError("[SceneFactory:CreateObject]load prop archive failed.");
    else if (!RecordSet::LoadRecordFromArchive(ar))
        Debugger::LogError("[SceneFactory:CreateObject]load record archive failed.");
    else
        return obj;
    // The object was neither listed nor made scene or main player, so releasing it is enough.
    ReleaseObject(obj);
    return nullptr;
}

GameObject* SceneFactory::InitOrRemove(const ObjectPtr& obj, std::string_view script, const IVarList& args)
{
    if (!InitObject(obj, script, args))
        Remove(obj);
    // InitObject also succeeds when one of its hooks destroyed the object, hence this test. The
    // caller's shared pointer keeps it readable.
    return obj->isAlive() ? obj.get() : nullptr;
}

// Decides which class a player gets, so it must run before the logic creator is looked up. Under a
// server, the named id becomes "MainPlayer" and other players "OtherPlayer". In local play, script
// "MainPlayer" is accepted, while "player" with a non-zero id becomes "OtherPlayer".
std::string_view SceneFactory::ApplyMainPlayerRule(GameObject& obj, std::string_view script)
{
    if (script != "player" && script != "MainPlayer")
        return script;
    if (obj.objectID() != m_MainPlayerID && !(m_MainPlayerID.isZero() && script == "MainPlayer"))
        return "OtherPlayer";
    m_MainPlayer = &obj;
    obj.m_IsMainPlayer = true;
    Debugger::LogInfo("[SceneFactory:InitObject]current main player setted.");
    return "MainPlayer";
}

bool SceneFactory::InitObject(const ObjectPtr& obj, std::string_view script, const IVarList& args)
{
    // Copied because a hook below may destroy the object, which empties it at once.
    const ObjectID id = obj->objectID();
    script = ApplyMainPlayerRule(*obj, script);
    if (obj->objectType() == ObjectType::Scene)
        m_CurrentScene = obj.get();

    obj->m_LogicCreator = m_GameWorld.logicCreatorSet().GetCreator(script);
    if (!obj->m_LogicCreator) {
        Debugger::LogErrorF("[SceneFactory:InitObject]{0} can't find creator {1}", id.ToString(), script);
        return false;
    }
    const bool hasBody = CExceptionRunner::Run([&] {
        obj->m_LocalObject = m_GameWorld.localSystem().CreateGameObject(id, script);
        obj->m_LocalObject->SetObjectId(id);
    });
    if (!hasBody)
        return false;

    // Listed only after the steps that can fail, so a failure leaves no slot to free, and before
    // the events, so that hooks can find the object by id.
    const std::size_t slot = FindFreeIndex();
    m_GameObjectList[slot] = obj;
    m_GameObjectIndeies[id] = slot;

    obj->SendEvent(LogicEvent::OnLoadConfig, id, args);
    obj->SendEvent(LogicEvent::OnLoadArchive, id, args);
    // Set between the events: OnCreate already sees the data as loaded, the two load events do
    // not.
    obj->m_Data.isDataLoaded = obj->isAlive();
    obj->SendEvent(LogicEvent::OnCreate, id, args);
    if (id == m_MainPlayerID)
        RestoreViews();
    return true;
}

// Hands out the lowest free slot, which keeps the list dense: with 3 and 7 free it gives 3. The
// caller must fill the slot, as it is no longer recorded as free.
std::size_t SceneFactory::FindFreeIndex()
{
    if (m_FreeSlots.empty()) {
        m_GameObjectList.emplace_back();
        return m_GameObjectList.size() - 1;
    }
    const std::size_t slot = m_FreeSlots.top();
    m_FreeSlots.pop();
    return slot;
}

// For an object that is not, or no longer, in the list.
void SceneFactory::Remove(const ObjectPtr& obj)
{
    if (obj.get() == m_World) {
        m_World = nullptr;
        Debugger::LogDebug("[SceneFactory:RemoveObject]current world removed.");
    } else if (obj.get() == m_CurrentScene) {
        m_CurrentScene = nullptr;
        Debugger::LogDebug("[SceneFactory:RemoveObject]current scene removed.");
    }
    if (obj.get() == m_MainPlayer) {
        m_MainPlayer = nullptr;
        Debugger::LogDebug("[SceneFactory:RemoveObject]current main player removed.");
    }
    // Left in place, this pointer would let Find return an emptied object.
    if (obj.get() == m_FindCachedObj)
        m_FindCachedObj = nullptr;
    ReleaseObject(obj);
}

void SceneFactory::ReleaseObject(const ObjectPtr& obj)
{
    std::erase(m_KeepViews, obj.get());
    // The graveyard holds the object, so pointers to it stay usable until the end of the frame.
    m_Graveyard.Keep(obj);
    // Type and main player flag are read before Reset2Cache empties the object. A main player is
    // not returned to its pool.
    const ObjectType type = obj->objectType();
    const bool isPooled = type != ObjectType::None && !obj->isMainPlayer();
    obj->Reset2Cache();
    if (isPooled)
        m_ObjectPools[static_cast<std::size_t>(type)].Release(obj);
}

// This and the other Add steps pass on a null object, and undo the creation of one that the parent refuses.
GameObject* SceneFactory::AddUnder(GameObject* parent, GameObject* obj, int pos)
{
    if (obj && !(parent && parent->AddChild(*obj, pos)))
        RemoveObject(obj);
    // AddChild may run hooks that destroy the object, so being accepted by the parent is not
    // enough.
    return obj && obj->isAlive() ? obj : nullptr;
}

GameObject* SceneFactory::AddAtOrigin(GameObject* parent, GameObject* obj, int pos)
{
    if (!AddUnder(parent, obj, pos))
        return nullptr;
    obj->localObject()->SetPostion(0, 0, 0);
    obj->localObject()->SetOrient(0);
    return obj;
}

GameObject* SceneFactory::AddView(GameObject* view, int capacity)
{
    // Set after the creation hooks have run but before the view joins the player, so it is already
    // a container when added.
    if (view)
        view->m_Capacity = capacity;
    return AddAtOrigin(m_MainPlayer, view, 0);
}

GameObject* SceneFactory::AddToScene(GameObject* obj, const OuterPost& pos, const OuterDest& dest)
{
    if (!obj)
        return nullptr;
    // Motion starts before the object gets its parent, so hooks run by joining the scene find it
    // at its position.
    obj->StartMotion(pos, dest);
    // A creation hook may have placed it already.
    return m_CurrentScene && obj->rawParent() == m_CurrentScene ? obj : AddUnder(m_CurrentScene, obj);
}

bool SceneFactory::HasFreeSlot(int viewID, int pos)
{
    return FindView(viewID) && !FindObjectInView(viewID, pos);
}

void SceneFactory::KeepViews()
{
    if (!m_MainPlayer)
        return;
    // Iterates over a copy, because AddChild takes each view out of the player's own list of
    // children.
    for (GameObject* child : std::vector(m_MainPlayer->children())) {
        if (child && IsViewObject(child->objectID()) && m_World && m_World->AddChild(*child) && child->isAlive())
            m_KeepViews.push_back(child);
    }
    Debugger::LogDebug("[SceneFactory:KeepViews]keep views success.");
}

void SceneFactory::RestoreViews()
{
    if (!m_MainPlayer)
        return;
    // Empties the member before the loop, since hooks run by AddChild can lead to ReleaseObject,
    // which erases from it. They may remove the main player too, hence the test in each round.
    for (GameObject* view : std::exchange(m_KeepViews, {})) {
        if (m_MainPlayer)
            m_MainPlayer->AddChild(*view);
    }
    Debugger::LogDebug("[SceneFactory:RestoreViews]restore views success.");
}

void SceneFactory::AddDelayCreateData(DelayCreateData data)
{
    // Keeps the queue sorted with the lowest `prior` in front. An equal value goes before those
    // present: a new 3 in a queue of 1, 3, 3 lands at index 1 and is created ahead of the older
    // two.
    const auto position = std::ranges::lower_bound(m_DelayCreateList, data.prior, {}, &DelayCreateData::prior);
    m_DelayCreateList.insert(position, std::move(data));
}

SceneFactory::DelayCreateData SceneFactory::TakeDelayed(ObjectID id)
{
    const auto found =
        std::ranges::find(m_DelayCreateList, id, [](const DelayCreateData& data) { return data.obj->objectID(); });
    if (found == m_DelayCreateList.end())
        return {};
    DelayCreateData data = std::move(*found);
    m_DelayCreateList.erase(found);
    return data;
}

GameObject* SceneFactory::CreateDelayedObject(ObjectID id)
{
    // Taken out of the queue first, so a hook that looks up the same id cannot start a second
    // creation.
    const DelayCreateData data = TakeDelayed(id);
    if (!data.obj)
        return nullptr;
    if (!m_CurrentScene || !IsFree(id)) {
        Remove(data.obj);
        return nullptr;
    }
    GameObject* obj = AddToScene(InitOrRemove(data.obj, data.obj->GetString("Script")), data.pos, data.dest);
    const float waited = m_GameWorld.localSystem().GetRealTimeFromStartUp() - data.createTime;
    // Moves the object along its path by the time it spent waiting: queued at 10.0 and created at
    // 10.5, its motion is advanced by 0.5.
    if (obj && waited > MinCatchUpTime)
        obj->gameMotion()->Update(waited);
    return obj && obj->isAlive() ? obj : nullptr;
}

} // namespace DruneEngine
