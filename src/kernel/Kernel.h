/*
 * Declares the concrete kernel that stands behind the IKernel interface, with game objects
 * addressed by ObjectID instead of by pointer. Calls work on the one GameWorld bound at
 * construction, so every Kernel made for the same world sees the same objects. The private helpers
 * take the name of the public operation, look up what it needs, and log under that name when the
 * lookup fails. Hooks and beats work in two steps: a callback is registered once under a name,
 * then that name is attached to single objects.
 */
#pragma once

#include "kernel/IKernel.h"
#include "kernel/hooks/InitStage.h"

#include <optional>

namespace DruneEngine {

// Forward declarations are enough here because these types appear only as pointers and references.
// Code that calls into them, or converts a GameObject pointer to IGameObject, needs the full
// definitions.
class CLogicCreator;
class GameObject;
class GameWorld;
class SceneFactory;

// Implements IKernel by handing each operation to the service that owns it. It has no state of its own.
class Kernel final : public IKernel {
public:
    // Explicit, so a GameWorld is never turned into a Kernel by an implicit conversion. The
    // reference is kept, not copied, so the world has to outlive this object.
    explicit Kernel(GameWorld& gameWorld);

    ILogicModule* GetModule(std::type_index type) const override;
    ILogicModule* GetModule(std::string_view name) const override;
    // The vector is the caller's own copy, so sorting or trimming it leaves the set of modules
    // alone. The pointers in it carry no ownership.
    std::vector<ILogicModule*> GetAllModule() const override;

    bool AddLogicClass(std::string_view name, std::string_view parent) override;
    bool AddLogicClasses(std::span<const LogicClassData> logicClasses) override;
    // Takes a LogicClassCallBack, whereas the event, command and custom hooks below take a
    // LogicEventCallBack, so the two kinds of handler are not interchangeable even for the same
    // LogicEvent.
    bool AddClassHook(std::string_view logicClass, LogicEvent type, LogicClassCallBack cb, int prior) override;
    bool AddEventHook(std::string_view logicClass, LogicEvent type, LogicEventCallBack cb, int prior) override;
    bool AddCommandHook(std::string_view logicClass, int commandID, LogicEventCallBack cb, int prior) override;
    bool AddCustomHook(std::string_view logicClass, int serverCustomID, LogicEventCallBack cb, int prior) override;

    void Command(ObjectID objID, int commandID, const IVarList& args) override;
    void AddDynamicCommand(int commandID, LogicEventCallBack cb, int prior) override;
    // Needs the callback as well as the ID, since several callbacks can be added under one command
    // ID and the number alone would not say which of them to drop.
    void RemoveDynamicCommand(int commandID, const LogicEventCallBack& cb) override;
    void CommandDynamic(int commandID, const IVarList& args) override;
    // The command ID comes first and the object second, the reverse of Command, so take care when
    // changing a call from one to the other.
    void CommandDynamicToObject(int commandID, ObjectID objID, const IVarList& args) override;

    ObjectID CreateObject(ObjectID objID, std::string_view script, std::string_view config, const IVarList& args,
                          std::string_view serializedString, char separator1, char separator2) override;
    bool PlaceTo(ObjectID objectID, float x, float y, float z, float orient) override;
    ObjectID CreateScene(int protoId, int sceneId, const IVarList& args) override;
    bool Destroy(ObjectID objID) override;
    bool Exists(ObjectID objID) override;
    // Hands out a raw pointer without ownership. Code that has to remember an object for longer
    // should keep the ObjectID and look it up again, because the object may have been destroyed in
    // between.
    IGameObject* Find(ObjectID objID) override;
    // Returned by value, so the text stays valid after the object is gone.
    std::string GetScript(ObjectID objID) override;
    ILocalGameObject* GetLocalObject(ObjectID objID) override;
    bool IsMainPlayer(ObjectID objID) const override;
    bool IsLocalCreated(ObjectID objID) override;
    ObjectID GetWorld() const override;
    ObjectID GetScene() const override;
    ObjectID GetMainPlayer() const override;
    IGameObject* GetWorldObject() const override;
    IGameObject* GetSceneObject() const override;
    IGameObject* GetMainPlayerObject() const override;

    ObjectID GetParent(ObjectID objID) override;
    int GetCapacity(ObjectID objID) override;
    int GetContainerPos(ObjectID objID) override;
    ObjectID GetChildInContainer(ObjectID objID, int pos) override;
    ObjectID GetChild(ObjectID objID, std::string_view name) override;
    ObjectID GetChild(ObjectID objID, int index) override;
    int GetChildCount(ObjectID objID) override;
    int GetChildList(ObjectID objID, VarList& result) override;
    ObjectID GetFirstChild(ObjectID objID) override;
    ObjectID GetNextChild(ObjectID objID) override;
    int GetArroundList(ObjectID objID, float radius, VarList& result) override;
    ObjectID GetLinkedTarget(ObjectID objID) override;

    ObjectID CreateContainer(std::string_view script, int viewID, int capacity) override;
    ObjectID CreateObjectInContainer(std::string_view script, std::string_view config, int viewID, int pos) override;
    ObjectID GetContainer(int viewID) override;
    int GetContainerViewID(ObjectID objID) const override;
    ObjectID GetObjectInContainer(int viewID, int pos) override;

    bool HasProp(ObjectID objID, PropKey prop) override;
    // Takes the property's name as text, while HasProp and the typed getters and setters take a
    // PropKey.
    VarType GetType(ObjectID objID, std::string_view prop) override;
    bool GetPropList(ObjectID objID, VarList& result) override;
    bool BindPropIndex(std::string_view prop, int index) override;
    bool GetBool(ObjectID objID, PropKey prop) override;
    std::int32_t GetInt(ObjectID objID, PropKey prop) override;
    std::int64_t GetInt64(ObjectID objID, PropKey prop) override;
    float GetFloat(ObjectID objID, PropKey prop) override;
    double GetDouble(ObjectID objID, PropKey prop) override;
    std::string GetString(ObjectID objID, PropKey prop) override;
    ObjectID GetObjectID(ObjectID objID, PropKey prop) override;
    BinaryPtr GetBinary(ObjectID objID, PropKey prop) override;
    UserDataPtr GetUserData(ObjectID objID, PropKey prop) override;
    bool SetProp(ObjectID objID, PropKey prop, const Var& value) override;
    bool SetBool(ObjectID objID, PropKey prop, bool value) override;
    // The parameter type narrows silently: a 64-bit 4294967297 passed here arrives as 1, because
    // only the low 32 bits are kept. Use SetInt64 for values that can leave the 32-bit range.
    bool SetInt(ObjectID objID, PropKey prop, std::int32_t value) override;
    bool SetInt64(ObjectID objID, PropKey prop, std::int64_t value) override;
    // A float holds whole numbers exactly only up to 16777216, so 16777217 arrives as 16777216.
    // SetDouble keeps such values.
    bool SetFloat(ObjectID objID, PropKey prop, float value) override;
    bool SetDouble(ObjectID objID, PropKey prop, double value) override;
    bool SetString(ObjectID objID, PropKey prop, std::string_view value) override;
    bool SetObjectID(ObjectID objID, PropKey prop, ObjectID value) override;
    bool SetBinary(ObjectID objID, PropKey prop, BinaryPtr value) override;
    bool SetUserData(ObjectID objID, PropKey prop, UserDataPtr value) override;

    // The column types are taken by value, so a caller that has finished with its vector can move
    // it in and avoid a copy.
    RecordPtr AddRecord(ObjectID objID, std::string_view recName, std::vector<VarType> colTypes) override;
    RecordPtr FindRecord(ObjectID objID, std::string_view recName) override;
    bool GetRecordList(ObjectID objID, VarList& result) override;

    // The text has to be read back with the same two separators it was written with, so the pair
    // given here must match the one given to SetPropListSerialized or CreateObject.
    std::string GetPropListSerialized(ObjectID objID, const IVarList& propList, char separator1,
                                      char separator2) override;
    bool SetPropListSerialized(ObjectID objID, std::string_view serializedString, char separator1,
                               char separator2) override;

    // The name given here is what AddPropHook later takes as cbName. Register first: until then
    // there is no callback for that name to stand for. The record, late record and heartbeat
    // registrations pair with their own Add methods in the same way.
    bool RegisterPropHook(std::string_view name, PropChangedCallBack cb) override;
    bool RegisterRecHook(std::string_view name, RecordChangedCallBack cb) override;
    bool RegisterRecLateHook(std::string_view name, RecordChangedLateCallBack cb) override;
    bool RegisterHeartBeat(std::string_view name, HeartbeatCallBack cb) override;
    bool AddPropHook(ObjectID objID, std::string_view prop, std::string_view cbName) override;
    bool FindPropHook(ObjectID objID, std::string_view prop, std::string_view cbName) override;
    bool RemovePropHook(ObjectID objID, std::string_view prop, std::string_view cbName) override;
    bool AddRecHook(ObjectID objID, std::string_view recName, std::string_view cbName) override;
    bool FindRecHook(ObjectID objID, std::string_view recName, std::string_view cbName) override;
    bool RemoveRecHook(ObjectID objID, std::string_view recName, std::string_view cbName) override;
    bool AddRecLateHook(ObjectID objID, std::string_view recName, std::string_view cbName) override;
    bool FindRecLateHook(ObjectID objID, std::string_view recName, std::string_view cbName) override;
    bool RemoveRecLateHook(ObjectID objID, std::string_view recName, std::string_view cbName) override;
    bool AddHeartBeat(ObjectID objID, std::string_view cbName, float time) override;
    bool AddCountBeat(ObjectID objID, std::string_view cbName, float time, int count) override;
    // These two take a registered callback itself rather than its name.
    bool AddHeartBeat(ObjectID objID, const PerfHeartbeatCallBack* pcb, float time);
    // Neither pointer overload overrides anything, so they can be called only through a Kernel,
    // not through an IKernel reference.
    bool AddCountBeat(ObjectID objID, const PerfHeartbeatCallBack* pcb, float time, int count);
    bool FindHeartBeat(ObjectID objID, std::string_view cbName) override;
    bool RemoveHeartBeat(ObjectID objID, std::string_view cbName) override;

    ComponentBase* AddComponent(ObjectID objID, const ComponentType& type, bool findExisted) override;

    bool GetLocation(ObjectID objID, float& x, float& y, float& z, float& orient) override;
    bool SetLocation(ObjectID objID, float x, float y, float z, float orient) override;

    MotionMode GetMotionMode(ObjectID objID) override;
    float GetMotionSpeed(ObjectID objID) override;
    bool CheckStop(ObjectID objID) override;
    bool StopAt(ObjectID objID, float x, float y, float z) override;
    bool CheckMotion(ObjectID objID, float x, float y, float z, float moveSpeed) override;
    // The radius comes before the speed, and all the numbers are floats, so swapped arguments
    // still compile. The fixed orientation variant places its extra value in the same position.
    bool CheckMotionWithRadius(ObjectID objID, float x, float y, float z, float radius, float moveSpeed) override;
    bool CheckMotionWithFixOrient(ObjectID objID, float x, float y, float z, float fixOrient, float moveSpeed) override;
    bool Motion(ObjectID objID, float x, float y, float z, float moveSpeed) override;
    bool CheckRotate(ObjectID objID, float newOrient) override;
    // Reports x and z but no height. Check the returned bool before reading any of the outputs.
    bool GetMotionDestination(ObjectID objID, float& x, float& z, float& orient, bool& isFixOrient) override;
    bool GetMotionDestinationInStage(ObjectID objID, float& x, float& z, float& orient, bool& isFixOrient) override;

    // The text and the three byte ranges are only borrowed for the call, so anything needed
    // afterwards has to be copied out of them.
    bool LoadMap(std::string_view mapIni, std::span<const std::uint8_t> markerData,
                 std::span<const std::uint8_t> heightData, std::span<const std::uint8_t> wayPointData) override;
    int GetMapType(float x, float y, float z) override;
    int GetWalkType(float x, float y, float z) override;
    bool LineCanWalk(float srcX, float srcY, float srcZ, float destX, float destY, float destZ) override;
    bool TraceLineWalk(float srcX, float srcY, float srcZ, float destX, float destY, float destZ, float& newX,
                       float& newY, float& newZ) override;
    bool CanWalk(float x, float y, float z) override;
    bool SamplePoint(float srcX, float srcY, float srcZ, float distance, float& destX, float& destY,
                     float& destZ) override;
    // The path is a flat run of floats, with no point type to mark where one point ends and the
    // next begins.
    bool FindPath(float srcX, float srcY, float srcZ, float destX, float destY, float destZ,
                  std::vector<float>& path) override;
    bool FindPathWithRadius(float srcX, float srcY, float srcZ, float destX, float destY, float destZ, float radius,
                            std::vector<float>& path) override;

    float GetTime() const override;
    float GetDeltaTime() const override;
    // Float steps widen as the value grows: at 131072 neighbouring values are 1/64 apart.
    // Differences between two readings therefore get coarser in a long run.
    float GetRealTimeFromStartUp() const override;
    std::int64_t GetLocalTimeStamp() const override;
    std::int64_t GetServerTimeStamp() const override;

    void Reset() override;
    void SetOption(DruneOption option, bool isOpen) override;
    void DumpAll(VarList& result) override;

    void LuaInit() override;
    void LuaClose() override;
    void AddLuaDynamicCommand(int commandID, LogicEventCallBack cb, int prior) override;
    void RemoveAllLuaDynamicCommand() override;

    // Returns nothing, so the caller can't learn the outcome of the login from this call.
    void Login(std::string_view ip, int port, int serverId, std::string_view account, std::string_view password,
               ConnectType connectType, int versionNum, int dataVersion, std::string_view clientInfo,
               int localLanguage) override;
    void CenterAuth(std::string_view ip, int port, std::int64_t uuid, std::string_view key) override;
    void Disconnect(bool flush) override;
    void CreateRole(int index, std::string_view roleName, const IVarList& var) override;
    void DeleteRole(std::string_view ip, int port, std::int64_t roleUIID, std::string_view account,
                    std::string_view password) override;
    void ChooseRole(std::string_view roleName) override;
    // A view, not a copy: it must not be used after the underlying role storage changes or goes
    // away.
    std::span<const RoleData> GetRoles() const override;
    void GameReady() override;
    void SceneReady() override;
    void Custom(int clientCustomID, const IVarList& args) override;
    void SelectObject(ObjectID objID, int funcID) override;
    void Statistics(int optId, int serial, std::string_view param) override;
    void RandomName(int channel, int sex) override;
    void RequesetName(const IVarList& uuidList) override;
    void GetRandomNameList(SexType sexType, VarList& result) const override;
    void SetListServers(const IVarList& addressList) override;
    bool SendListServer(std::string_view request, std::string& result, std::string& error) override;
    void SetDelayCreate(std::string_view script, int prior) override;
    void SetMaxCreateCountPerFrame(int maxCount) override;
    void SetHeartbeatTimeout(float timeout) override;
    void SetNoResponseTimeout(float timeout) override;
    int GetPing() const override;
    const RingList<int>& GetNetStatCountList() const override;
    const RingList<int>& GetNetStatSizeList() const override;

private:
    // These overrides are private here, but access is checked against the static type, so what a
    // caller can reach through IKernel depends on how IKernel declares them.
    ComponentBase* AddTypedComponent(ObjectID objID, const ComponentType& type, bool findExisted) override;
    ComponentBase* GetMatchingComponent(ObjectID objID, ComponentFilter matches) override;
    bool RemoveMatchingComponent(ObjectID objID, ComponentFilter matches) override;

    // `op` names the operation in the message that each of these logs when it fails.
    GameObject* Require(ObjectID objID, std::string_view op);
    // The flag defaults to false, so an operation that also depends on logic initialisation has to
    // ask for that check explicitly. ClassToHook takes the same flag with the same default.
    bool MayRegister(std::string_view op, bool needsLogicInit = false) const;
    CLogicCreator* ClassToHook(std::string_view logicClass, std::string_view op, bool needsLogicInit = false) const;
    CLogicCreator* WorldClass(std::string_view op) const;
    void Broadcast(std::string_view op, int commandID, ObjectID self, const IVarList& args);
    // The optional keeps "no count given" apart from every real number, including 0, so one helper
    // can serve both plain and counted beats. The callback is a reference, so a null pointer from
    // the public overloads must be dealt with before the call.
    bool AddBeat(std::string_view op, ObjectID objID, const PerfHeartbeatCallBack& pcb, float time,
                 std::optional<int> count);

    // Each gives the action's result, or the neutral value when what the action needs is missing.
    template <class Action>
    auto OnObject(ObjectID objID, std::string_view op, Action action);
    // The return type of these auto templates is deduced from the body, so the definition must
    // come before the first use in a source file. The type the action returns shapes the result,
    // so a lambda should return exactly the type that its public method promises.
    template <class Action>
    auto OnMotion(ObjectID objID, std::string_view op, Action action);
    template <class Hook, class Action>
    bool OnHook(ObjectID objID, std::string_view op, std::string_view cbName, const Hook* hook, Action action);

    // The filter for an existing component is separate from the type to add, so what counts as
    // already present need not be an exact match on that type.
    ComponentBase* Attach(ObjectID objID, const ComponentType& type, ComponentFilter existing, bool runOnEnable);
    InitStage initStage() const;
    void RemoveScriptHooks();

    // References can't be rebound, so a Kernel can't be assigned to and stays with one world for
    // life. They also don't pass on const: a const method can still change the world through them.
    GameWorld& m_GameWorld;
    // The constructor receives only the world, so this has to be obtained by other means. Members
    // are initialised in declaration order, so m_GameWorld is already bound when this one is set;
    // keep that order.
    SceneFactory& m_SceneFactory;
};

} // namespace DruneEngine
