#pragma once

#include "base/Text.h"
#include "kernel/containers/ObjectPool.h"
#include "kernel/objects/GameObject.h"
#include "kernel/objects/Graveyard.h"

#include <array>
#include <functional>
#include <queue>
#include <unordered_map>

namespace DruneEngine {

// Owns every kernel object of a world: creates, finds, places, ticks and releases them.
// Each creation gives null on failure, which includes a creation hook destroying the new object.
class SceneFactory final : public IDumpAble {
public:
    static constexpr ObjectID WorldID{0, 1};
    static constexpr ObjectID SceneID{0, 2};

    explicit SceneFactory(GameWorld& gameWorld);

    // Builds the world object and the placeholder.
    void Init();
    void BuildNewWorld();
    // Frees every object without running a hook.
    void Shutdown();

    GameObject* world() const { return m_World; }
    GameObject* currentScene() const { return m_CurrentScene; }
    GameObject* mainPlayer() const { return m_MainPlayer; }
    // Takes the data that the server sends for objects this client does not have.
    GameObject* nullObject() const { return m_NullObject.get(); }
    Graveyard& graveyard() { return m_Graveyard; }

    // ---- Local objects

    // `onInitProp` runs before any hook does.
    GameObject* CreateLocalObject(ObjectID objectID, std::string_view script, std::string_view config,
                                  const IVarList& args, const std::function<void(GameObject&)>& onInitProp = {});
    GameObject* CreateObject(ObjectType objeType, ObjectID objectID, std::string_view script, std::string_view config,
                             bool isLocal, const IVarList& args = VarList::empty());
    // `orient` is in degrees. False, changing nothing, for an object that is in the scene or being destroyed.
    bool PlaceTo(ObjectID objectID, float x, float y, float z, float orient);
    GameObject* CreateScene(int protoId, int sceneId, const IVarList& args);
    void DestroyScene();
    GameObject* CreateLocalView(std::string_view script, int viewID, int capacity);
    GameObject* CreateLocalObjectInView(std::string_view script, std::string_view config, int viewID, int pos);

    // ---- Objects described by a server

    GameObject* CreateScene(IArchiveReader& ar, ObjectID mainPlayerID);
    // Also null when the object has to wait for a later frame. It replaces a waiting object of the same id.
    GameObject* CreateObjectInScene(ObjectID objectID, IArchiveReader& ar, const OuterPost& pos, const OuterDest& dest);
    GameObject* CreateView(int viewID, int capacity, IArchiveReader& ar);
    GameObject* CreateObjectInView(int viewID, int pos, IArchiveReader& ar);
    GameObject* CreateObject(ObjectType objeType, ObjectID objectID, IArchiveReader& ar);

    void SetDelayCreate(std::string_view script, int prior);
    void SetMaxCreateCountPerFrame(int maxCount);

    // ---- Lookup

    // Creates an object that is waiting for its turn.
    GameObject* Find(ObjectID id);
    GameObject* FindView(int viewID) { return Find(GetViewObjectID(viewID)); }
    GameObject* FindObjectInView(int viewID, int pos);
    // The server names a view by its ident, and an object in a view by view and slot.
    GameObject* FindWithType(ObjectID id, ObjectType objectType);
    void SetCachedObj(GameObject* obj) { m_FindCachedObj = obj; }

    static bool IsViewObject(ObjectID objectID);
    // -1 for an id that is not that of a view.
    static int GetObjectViewID(ObjectID id);
    static ObjectID GetViewObjectID(int viewID);
    ObjectID GetNewObjectID() { return {0, ++m_SerialID}; }

    // The end of a destruction, or the undoing of a creation. Sends no event.
    void RemoveObject(GameObject* obj);

    void FixedUpdate();
    void Update();
    void LateUpdate();

    void Dump(VarList& result) const override;

    // Set for each new world object; the network client clears it when it reports the main player ready.
    bool isFirstReady = false;

private:
    using ObjectPtr = std::shared_ptr<GameObject>;

    static constexpr std::uint32_t FirstViewSerial = 100;
    static constexpr std::uint32_t ViewSerialLimit = 1000;
    static constexpr int DefaultCreateCountPerFrame = 5;
    // A longer queue is cut down to this within one frame.
    static constexpr std::size_t MaxWaitingObjects = 120;

    struct DelayCreateData {
        ObjectPtr obj;
        float createTime = 0;
        OuterPost pos;
        OuterDest dest;
        int prior = 0;
    };

    bool IsFree(ObjectID id) const;
    ObjectPtr AllocNew(ObjectType objeType, ObjectID id, bool isLocal);
    ObjectPtr LoadObject(ObjectType objeType, ObjectID id, IArchiveReader& ar);
    GameObject* InitOrRemove(const ObjectPtr& obj, std::string_view script, const IVarList& args = VarList::empty());
    bool InitObject(const ObjectPtr& obj, std::string_view script, const IVarList& args);
    std::string_view ApplyMainPlayerRule(GameObject& obj, std::string_view script);
    std::size_t FindFreeIndex();
    void Remove(const ObjectPtr& obj);
    void ReleaseObject(const ObjectPtr& obj);

    GameObject* AddUnder(GameObject* parent, GameObject* obj, int pos = 0);
    GameObject* AddAtOrigin(GameObject* parent, GameObject* obj, int pos);
    GameObject* AddView(GameObject* view, int capacity);
    GameObject* AddToScene(GameObject* obj, const OuterPost& pos, const OuterDest& dest);
    bool HasFreeSlot(int viewID, int pos);
    void KeepViews();
    void RestoreViews();

    void AddDelayCreateData(DelayCreateData data);
    DelayCreateData TakeDelayed(ObjectID id);
    GameObject* CreateDelayedObject(ObjectID id);

    template <class... Args>
    void RunPass(void (GameObject::*step)(Args...), Args... args);

    GameWorld& m_GameWorld;
    Graveyard m_Graveyard;
    std::array<ObjectPool<GameObject>, static_cast<std::size_t>(ObjectType::Max)> m_ObjectPools;

    std::vector<ObjectPtr> m_GameObjectList; // null marks a free slot
    std::priority_queue<std::size_t, std::vector<std::size_t>, std::greater<>> m_FreeSlots;
    std::unordered_map<ObjectID, std::size_t> m_GameObjectIndeies;
    GameObject* m_FindCachedObj = nullptr;

    GameObject* m_World = nullptr;
    GameObject* m_CurrentScene = nullptr;
    GameObject* m_MainPlayer = nullptr;
    ObjectPtr m_NullObject;
    ObjectID m_MainPlayerID; // named by a server's scene; zero in local play
    std::vector<GameObject*> m_KeepViews;
    std::uint32_t m_SerialID = ViewSerialLimit;

    int m_MaxFrameCreateCount = DefaultCreateCountPerFrame;
    int m_FrameCreateCount = 0;
    Base::StringMap<int> m_DelayCreateClasses;
    std::vector<DelayCreateData> m_DelayCreateList;
};

} // namespace DruneEngine
