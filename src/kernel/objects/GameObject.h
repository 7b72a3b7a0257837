#pragma once

#include "kernel/IDumpAble.h"
#include "kernel/containers/ICacheAble.h"
#include "kernel/data/PropertyTable.h"
#include "kernel/data/RecordSet.h"
#include "kernel/hooks/LogicEvent.h"
#include "kernel/motion/MotionTypes.h"
#include "kernel/objects/ComponentList.h"
#include "kernel/objects/HeartBeatList.h"
#include "kernel/objects/IGameObject.h"

namespace DruneEngine {

class CLogicCreator;
class GameMotion;
class GameWorld;

// The kind of a kernel object, which picks its pool. Objects of kind None are not pooled.
enum class ObjectType { None = -1, ObjectInScene, ObjectInView, Scene, View, Max };

// A kernel object. The scene factory owns it; parents and children only point at each other.
//
// Any event may destroy the object. It is then emptied at once, but stays in memory, and out of reuse, until the frame
// ends: an operation that has sent an event may go on, and asks isAlive() where that matters.
class GameObject final : public IGameObject, public ICacheAble, public IDumpAble {
public:
    GameObject();
    // An object of that world and id that no factory knows of: it is neither found nor ticked.
    GameObject(GameWorld& gameWorld, ObjectID objectID);
    ~GameObject() override;

    // ---- Identity

    ObjectID objectID() const override { return m_Data.id; }
    ObjectType objectType() const { return m_ObjectType; }
    ILocalGameObject* localObject() const override { return m_LocalObject.get(); }
    const std::string& script() const override;
    bool isLocalCreated() const override { return m_IsLocalCreated; }
    bool isMainPlayer() const { return m_IsMainPlayer; }
    bool isDataLoaded() const { return m_Data.isDataLoaded; }
    // Neither being destroyed nor released.
    bool isAlive() const { return m_GameWorld && !m_IsDestroying; }
    float createTime() const { return m_CreateTime; }
    // Each is null once the object is released; the last also until it is placed.
    GameWorld* gameWorld() const { return m_GameWorld; }
    CLogicCreator* logicCreator() const { return m_LogicCreator; }
    GameMotion* gameMotion() const { return m_GameMotion.get(); }

    // ---- Children

    IGameObject* parent() const override { return m_Parent; }
    GameObject* rawParent() const { return m_Parent; }
    int capacity() const override { return m_Capacity; }
    int childCount() const override { return m_ChildCount; }
    int containerPos() const override { return m_ContainerPos; }
    // Null marks a free slot.
    const std::vector<GameObject*>& children() const { return m_Children; }

    GameObject* GetChildInContainer(int pos) const override;
    GameObject* GetChild(std::string_view name) const override;
    // Counts occupied slots only, from 0.
    ObjectID GetChild(int index) const;
    int GetChildList(VarList& result) const override;
    ObjectID GetFirstChild() override;
    ObjectID GetNextChild() override;

    // A container only grows.
    void AdjustCapacity(int newCapacity);
    // The lowest free slot, from 0.
    int FindContainerIndex() const;
    // Takes the child from its former parent. `pos` counts in a container only; 0 means the first free slot.
    bool AddChild(GameObject& obj, int pos = 0);
    bool RemoveChild(GameObject& obj);
    // Swaps with whatever is in that slot.
    bool ChangeChild(GameObject& obj, int newPos);

    // ---- Links: a linked object follows its target at an offset, whose orientation is in radians

    ObjectID linkedID() const { return m_LinkedID; }
    bool isLinked() const { return !m_LinkedID.isZero(); }
    void LinkTo(ObjectID target, const OuterPost& pos);
    void UnLink();
    void ApplyLink();

    // ---- Data and behaviour

    PropertyTable& properties() { return m_Properties; }
    RecordSet& records() { return m_Records; }
    HeartBeatList& heartBeats() { return m_HeartBeats; }
    ComponentList& components() { return m_Components; }

    bool HasProp(PropKey prop) const override { return m_Properties.HasProp(prop); }
    VarType GetType(std::string_view prop) const override { return m_Properties.GetType(prop); }
    VarType GetPropTypeAsServerData(std::string_view prop) const override
    {
        return m_Properties.GetPropTypeAsServerData(prop);
    }
    bool GetPropList(VarList& result) const override { return m_Properties.GetPropList(result); }
    bool GetRecordList(VarList& result) const override { return m_Records.GetRecordList(result); }

    bool GetBool(PropKey prop) const override { return m_Properties.GetBool(prop); }
    std::int32_t GetInt(PropKey prop) const override { return m_Properties.GetInt(prop); }
    std::int64_t GetInt64(PropKey prop) const override { return m_Properties.GetInt64(prop); }
    float GetFloat(PropKey prop) const override { return m_Properties.GetFloat(prop); }
    double GetDouble(PropKey prop) const override { return m_Properties.GetDouble(prop); }
    std::string GetString(PropKey prop) const override { return m_Properties.GetString(prop); }
    ObjectID GetObjectID(PropKey prop) const override { return m_Properties.GetObjectID(prop); }
    BinaryPtr GetBinary(PropKey prop) const override { return m_Properties.GetBinary(prop); }
    UserDataPtr GetUserData(PropKey prop) const override { return m_Properties.GetUserData(prop); }

    bool SetProp(PropKey prop, const Var& value) override { return m_Properties.SetProp(prop, value); }
    bool SetBool(PropKey prop, bool value) override { return m_Properties.SetBool(prop, value); }
    bool SetInt(PropKey prop, std::int32_t value) override { return m_Properties.SetInt(prop, value); }
    bool SetInt64(PropKey prop, std::int64_t value) override { return m_Properties.SetInt64(prop, value); }
    bool SetFloat(PropKey prop, float value) override { return m_Properties.SetFloat(prop, value); }
    bool SetDouble(PropKey prop, double value) override { return m_Properties.SetDouble(prop, value); }
    bool SetString(PropKey prop, std::string_view value) override { return m_Properties.SetString(prop, value); }
    bool SetObjectID(PropKey prop, ObjectID value) override { return m_Properties.SetObjectID(prop, value); }
    bool SetBinary(PropKey prop, BinaryPtr value) override { return m_Properties.SetBinary(prop, std::move(value)); }
    bool SetUserData(PropKey prop, UserDataPtr value) override
    {
        return m_Properties.SetUserData(prop, std::move(value));
    }

    RecordPtr AddRecord(std::string_view name, std::vector<VarType> colTypes) override
    {
        return m_Records.AddRecord(name, colTypes);
    }
    RecordPtr FindRecord(std::string_view name) const override { return m_Records.FindRecord(name); }

    // ---- Events and life cycle

    void SendEvent(LogicEvent e, ObjectID sender = {}, const IVarList& args = VarList::empty());
    void SendCustom(int msgID, ObjectID sender = {}, const IVarList& args = VarList::empty());

    void FixedUpdate();
    void Update(float deltaTime);
    void LateUpdate();

    // Destroys the children, the components and the engine-side object, sends OnDestroy, and leaves the factory.
    void DestroySelf();
    void Reset2Cache() override;

    void Dump(VarList& result) const override;
    static int cachedMotionCount();

private:
    friend class SceneFactory;

    void StartMotion(const OuterPost& pos, const OuterDest& dest);
    void DestroyLocalObject();
    void Release2Pool();

    GameObject* ChildAt(int pos) const;
    bool HasRoomAt(int pos) const;
    void PutInSlot(int pos, GameObject* child);
    void FreeSlotOf(GameObject& child);

    // What every frame reads comes first.
    GameWorld* m_GameWorld = nullptr;
    bool m_IsDestroying = false;
    bool m_IsLocalCreated = false;
    bool m_IsMainPlayer = false;
    ObjectType m_ObjectType = ObjectType::None;
    ComponentList m_Components;
    HeartBeatList m_HeartBeats;
    std::shared_ptr<GameMotion> m_GameMotion;
    ObjectID m_LinkedID;
    DataOwner m_Data;
    RecordSet m_Records{m_Data};
    PropertyTable m_Properties{m_Data};

    CLogicCreator* m_LogicCreator = nullptr;
    std::unique_ptr<ILocalGameObject> m_LocalObject;
    float m_CreateTime = 0;

    GameObject* m_Parent = nullptr;
    std::vector<GameObject*> m_Children;
    int m_CurrentChildPos = 0;
    int m_Capacity = 0;
    int m_ChildCount = 0;
    int m_ContainerPos = 0;

    OuterPost m_LinkedPos;
    double m_LinkedLen = 0;
    double m_LinkedAngle = 0;
};

} // namespace DruneEngine
