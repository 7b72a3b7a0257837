#pragma once

#include "base/Handle.h"
#include "kernel/containers/RingList.h"
#include "kernel/data/RoleData.h"
#include "kernel/hooks/CallBacks.h"
#include "kernel/hooks/LogicClassData.h"
#include "kernel/hooks/LogicEvent.h"
#include "kernel/host/ConnectType.h"
#include "kernel/host/ILocalGameObject.h"
#include "kernel/log/Debugger.h"
#include "kernel/modules/ILogicModule.h"
#include "kernel/motion/MotionTypes.h"
#include "kernel/objects/ComponentType.h"
#include "kernel/objects/IGameObject.h"

#include <span>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace DruneEngine {

enum class DruneOption { IPV6, Verify, MotionOpt, PerformanceStatisticalDeeply };
enum class SexType { Male = 1, Female = 2, All = 3 };

// The one handle through which game code reaches the kernel: modules and components have it as `m_Kernel`, everything
// else asks GameWorld::gameKernel(). Main thread only.
//
// An operation on an id that names no object logs a warning and gives false, 0, "", the zero id or null. Operations
// marked "init only" work only inside a module's OnInit. Hooks run before the call that causes them returns, in
// ascending priority, equal priorities in the order they were added, each inside its own guard. Tracked, so that what
// outlives its world can tell that the world has gone.
class IKernel : public Base::Tracked {
public:
    virtual ~IKernel() = default;

    // ---- Modules

    // The module of exactly that class, or null.
    template <std::derived_from<ILogicModule> T>
    T* GetModule() const
    {
        return static_cast<T*>(GetModule(typeid(T)));
    }
    virtual ILogicModule* GetModule(std::type_index type) const = 0;
    // By qualified class name: "Brell::BagModule".
    virtual ILogicModule* GetModule(std::string_view name) const = 0;
    virtual std::vector<ILogicModule*> GetAllModule() const = 0;

    // ---- Logic classes and their hooks. A hook of a class also runs for every class below it.

    virtual bool AddLogicClass(std::string_view name, std::string_view parent = {}) = 0;
    // Skips the classes that exist already.
    virtual bool AddLogicClasses(std::span<const LogicClassData> logicClasses) = 0;
    // Init only. Command and custom ids run from 0 to 2047.
    virtual bool AddClassHook(std::string_view logicClass, LogicEvent type, LogicClassCallBack cb, int prior = 0) = 0;
    virtual bool AddEventHook(std::string_view logicClass, LogicEvent type, LogicEventCallBack cb, int prior = 0) = 0;
    virtual bool AddCommandHook(std::string_view logicClass, int commandID, LogicEventCallBack cb, int prior = 0) = 0;
    virtual bool AddCustomHook(std::string_view logicClass, int serverCustomID, LogicEventCallBack cb,
                               int prior = 0) = 0;

    // ---- Commands

    // Runs the command hooks of the object's class.
    virtual void Command(ObjectID objID, int commandID, const IVarList& args = VarList::empty()) = 0;
    // Subscribes to a broadcast, at any time. A callback added twice runs twice; one added during a broadcast waits for
    // the next.
    virtual void AddDynamicCommand(int commandID, LogicEventCallBack cb, int prior = 0) = 0;
    // Takes back one subscription of an equal callback.
    virtual void RemoveDynamicCommand(int commandID, const LogicEventCallBack& cb) = 0;
    // Broadcasts, with `self` zero or the given id. Needs the world object.
    virtual void CommandDynamic(int commandID, const IVarList& args = VarList::empty()) = 0;
    virtual void CommandDynamicToObject(int commandID, ObjectID objID, const IVarList& args = VarList::empty()) = 0;

    // ---- Objects and the scene

    // Creates an object of class `script` under an id of the caller's choice, with `config` as its "ConfigID" property.
    // The saved text is applied before the creation events, which get `args`. Zero on failure.
    virtual ObjectID CreateObject(ObjectID objID, std::string_view script, std::string_view config = {},
                                  const IVarList& args = VarList::empty(), std::string_view serializedString = {},
                                  char separator1 = ',', char separator2 = '|') = 0;
    // Puts a new object into the scene, once. `orient` is in degrees.
    virtual bool PlaceTo(ObjectID objectID, float x, float y, float z, float orient) = 0;
    // Replaces the current scene, and everything in it.
    virtual ObjectID CreateScene(int protoId, int sceneId, const IVarList& args = VarList::empty()) = 0;
    // Destroys the object with its children. Its id is free again when the call returns.
    virtual bool Destroy(ObjectID objID) = 0;

    // These two log nothing for a missing object.
    virtual bool Exists(ObjectID objID) = 0;
    virtual IGameObject* Find(ObjectID objID) = 0;

    virtual std::string GetScript(ObjectID objID) = 0;
    virtual ILocalGameObject* GetLocalObject(ObjectID objID) = 0;
    template <class T>
    T* GetLocalObject(ObjectID objID)
    {
        return dynamic_cast<T*>(GetLocalObject(objID));
    }
    virtual bool IsMainPlayer(ObjectID objID) const = 0;
    virtual bool IsLocalCreated(ObjectID objID) = 0;

    // Always [0-1], also while there is no world object.
    virtual ObjectID GetWorld() const = 0;
    // Zero or null when there is none. The main player is the object of class "MainPlayer".
    virtual ObjectID GetScene() const = 0;
    virtual ObjectID GetMainPlayer() const = 0;
    virtual IGameObject* GetWorldObject() const = 0;
    virtual IGameObject* GetSceneObject() const = 0;
    virtual IGameObject* GetMainPlayerObject() const = 0;

    // ---- Children. Slots are numbered from 1; a list replaces the contents of `result` and returns its length.

    virtual ObjectID GetParent(ObjectID objID) = 0;
    virtual int GetCapacity(ObjectID objID) = 0;
    virtual int GetContainerPos(ObjectID objID) = 0;
    virtual ObjectID GetChildInContainer(ObjectID objID, int pos) = 0;
    // By "Name" property, or by position among the children, from 0.
    virtual ObjectID GetChild(ObjectID objID, std::string_view name) = 0;
    virtual ObjectID GetChild(ObjectID objID, int index) = 0;
    virtual int GetChildCount(ObjectID objID) = 0;
    virtual int GetChildList(ObjectID objID, VarList& result) = 0;
    // The parent has one cursor, so these walks cannot nest. Zero after the last child.
    virtual ObjectID GetFirstChild(ObjectID objID) = 0;
    virtual ObjectID GetNextChild(ObjectID objID) = 0;
    // The objects of the scene within `radius` on the ground, the object itself included.
    virtual int GetArroundList(ObjectID objID, float radius, VarList& result) = 0;
    virtual ObjectID GetLinkedTarget(ObjectID objID) = 0;

    // ---- Views: the main player's containers, numbered from 0 to 899

    virtual ObjectID CreateContainer(std::string_view script, int viewID, int capacity) = 0;
    virtual ObjectID CreateObjectInContainer(std::string_view script, std::string_view config, int viewID, int pos) = 0;
    virtual ObjectID GetContainer(int viewID) = 0;
    // -1 for an id that is not that of a view.
    virtual int GetContainerViewID(ObjectID objID) const = 0;
    virtual ObjectID GetObjectInContainer(int viewID, int pos) = 0;

    // ---- Properties, by name or by bound index

    virtual bool HasProp(ObjectID objID, PropKey prop) = 0;
    virtual VarType GetType(ObjectID objID, std::string_view prop) = 0;
    virtual bool GetPropList(ObjectID objID, VarList& result) = 0;
    // Init only. Lets `index`, from 0 to 255, stand for the name on every object.
    virtual bool BindPropIndex(std::string_view prop, int index) = 0;

    // Reads never convert: a property that is missing or of another kind gives the neutral value.
    virtual bool GetBool(ObjectID objID, PropKey prop) = 0;
    virtual std::int32_t GetInt(ObjectID objID, PropKey prop) = 0;
    virtual std::int64_t GetInt64(ObjectID objID, PropKey prop) = 0;
    virtual float GetFloat(ObjectID objID, PropKey prop) = 0;
    virtual double GetDouble(ObjectID objID, PropKey prop) = 0;
    virtual std::string GetString(ObjectID objID, PropKey prop) = 0;
    virtual ObjectID GetObjectID(ObjectID objID, PropKey prop) = 0;
    virtual BinaryPtr GetBinary(ObjectID objID, PropKey prop) = 0;
    virtual UserDataPtr GetUserData(ObjectID objID, PropKey prop) = 0;
    template <class T>
    std::shared_ptr<T> GetUserData(ObjectID objID, PropKey prop)
    {
        return std::dynamic_pointer_cast<T>(GetUserData(objID, prop));
    }

    // A write adds a missing property. One that changes the value runs the property's hooks.
    virtual bool SetProp(ObjectID objID, PropKey prop, const Var& value) = 0;
    virtual bool SetBool(ObjectID objID, PropKey prop, bool value) = 0;
    virtual bool SetInt(ObjectID objID, PropKey prop, std::int32_t value) = 0;
    virtual bool SetInt64(ObjectID objID, PropKey prop, std::int64_t value) = 0;
    virtual bool SetFloat(ObjectID objID, PropKey prop, float value) = 0;
    virtual bool SetDouble(ObjectID objID, PropKey prop, double value) = 0;
    virtual bool SetString(ObjectID objID, PropKey prop, std::string_view value) = 0;
    virtual bool SetObjectID(ObjectID objID, PropKey prop, ObjectID value) = 0;
    virtual bool SetBinary(ObjectID objID, PropKey prop, BinaryPtr value) = 0;
    virtual bool SetUserData(ObjectID objID, PropKey prop, UserDataPtr value) = 0;

    // ---- Records

    // A record that already exists is returned as it is, whatever its columns.
    virtual RecordPtr AddRecord(ObjectID objID, std::string_view recName, std::vector<VarType> colTypes) = 0;
    virtual RecordPtr FindRecord(ObjectID objID, std::string_view recName) = 0;
    virtual bool GetRecordList(ObjectID objID, VarList& result) = 0;

    // ---- The save text of an object

    // `propList` names properties, and records with "@" in front.
    virtual std::string GetPropListSerialized(ObjectID objID, const IVarList& propList, char separator1 = ',',
                                              char separator2 = '|') = 0;
    virtual bool SetPropListSerialized(ObjectID objID, std::string_view serializedString, char separator1 = ',',
                                       char separator2 = '|') = 0;

    // ---- Named callbacks: registered once (init only) as "Module:Method", then attached to any object by that name

    virtual bool RegisterPropHook(std::string_view name, PropChangedCallBack cb) = 0;
    virtual bool RegisterRecHook(std::string_view name, RecordChangedCallBack cb) = 0;
    virtual bool RegisterRecLateHook(std::string_view name, RecordChangedLateCallBack cb) = 0;
    virtual bool RegisterHeartBeat(std::string_view name, HeartbeatCallBack cb) = 0;

    // The property or record need not exist yet.
    virtual bool AddPropHook(ObjectID objID, std::string_view prop, std::string_view cbName) = 0;
    virtual bool FindPropHook(ObjectID objID, std::string_view prop, std::string_view cbName) = 0;
    virtual bool RemovePropHook(ObjectID objID, std::string_view prop, std::string_view cbName) = 0;
    virtual bool AddRecHook(ObjectID objID, std::string_view recName, std::string_view cbName) = 0;
    virtual bool FindRecHook(ObjectID objID, std::string_view recName, std::string_view cbName) = 0;
    virtual bool RemoveRecHook(ObjectID objID, std::string_view recName, std::string_view cbName) = 0;
    // A late hook runs once in the owner's next frame step, however many changes came before.
    virtual bool AddRecLateHook(ObjectID objID, std::string_view recName, std::string_view cbName) = 0;
    virtual bool FindRecLateHook(ObjectID objID, std::string_view recName, std::string_view cbName) = 0;
    virtual bool RemoveRecLateHook(ObjectID objID, std::string_view recName, std::string_view cbName) = 0;

    // Fires every `time` seconds of game time, at most once a frame; the time beyond the period is dropped.
    virtual bool AddHeartBeat(ObjectID objID, std::string_view cbName, float time) = 0;
    // The same, `count` times only.
    virtual bool AddCountBeat(ObjectID objID, std::string_view cbName, float time, int count) = 0;
    virtual bool FindHeartBeat(ObjectID objID, std::string_view cbName) = 0;
    virtual bool RemoveHeartBeat(ObjectID objID, std::string_view cbName) = 0;

    // ---- Components. The typed forms match subclasses too; the forms with a ComponentType match the exact class.

    // Runs OnAwake and OnEnable. With `findExisted`, a live component that matches is returned instead.
    template <std::derived_from<ComponentBase> T>
    T* AddComponent(ObjectID objID, bool findExisted = false)
    {
        return static_cast<T*>(AddTypedComponent(objID, ComponentType::Of<T>(), findExisted));
    }
    // T may be any base or interface of a component.
    template <class T>
    T* GetComponent(ObjectID objID)
    {
        return dynamic_cast<T*>(GetMatchingComponent(objID, &IsComponentOfKind<T>));
    }
    // Destroys the first live match. True also when the only matches were destroyed a moment ago.
    template <class T>
    bool RemoveComponent(ObjectID objID)
    {
        return RemoveMatchingComponent(objID, &IsComponentOfKind<T>);
    }

    // Runs OnAwake only: the component starts enabled, without OnEnable.
    virtual ComponentBase* AddComponent(ObjectID objID, const ComponentType& type, bool findExisted = false) = 0;
    ComponentBase* GetComponent(ObjectID objID, const ComponentType& type)
    {
        return GetMatchingComponent(objID, type.isExactly);
    }
    bool RemoveComponent(ObjectID objID, const ComponentType& type)
    {
        return RemoveMatchingComponent(objID, type.isExactly);
    }

    // ---- Location of the engine-side object, with the orientation in degrees

    // The outputs are 0 on failure.
    virtual bool GetLocation(ObjectID objID, float& x, float& y, float& z, float& orient) = 0;
    virtual bool SetLocation(ObjectID objID, float x, float y, float z, float orient) = 0;

    // ---- Motion of a placed object; see GameMotion

    virtual MotionMode GetMotionMode(ObjectID objID) = 0;
    virtual float GetMotionSpeed(ObjectID objID) = 0;
    virtual bool CheckStop(ObjectID objID) = 0;
    virtual bool StopAt(ObjectID objID, float x, float y, float z) = 0;
    virtual bool CheckMotion(ObjectID objID, float x, float y, float z, float moveSpeed) = 0;
    virtual bool CheckMotionWithRadius(ObjectID objID, float x, float y, float z, float radius, float moveSpeed) = 0;
    virtual bool CheckMotionWithFixOrient(ObjectID objID, float x, float y, float z, float fixOrient,
                                          float moveSpeed) = 0;
    virtual bool Motion(ObjectID objID, float x, float y, float z, float moveSpeed) = 0;
    virtual bool CheckRotate(ObjectID objID, float newOrient) = 0;
    virtual bool GetMotionDestination(ObjectID objID, float& x, float& z, float& orient, bool& isFixOrient) = 0;
    virtual bool GetMotionDestinationInStage(ObjectID objID, float& x, float& z, float& orient, bool& isFixOrient) = 0;

    // ---- The walk map; see ISceneMap

    virtual bool LoadMap(std::string_view mapIni, std::span<const std::uint8_t> markerData,
                         std::span<const std::uint8_t> heightData, std::span<const std::uint8_t> wayPointData) = 0;
    virtual int GetMapType(float x, float y, float z) = 0;
    virtual int GetWalkType(float x, float y, float z) = 0;
    virtual bool LineCanWalk(float srcX, float srcY, float srcZ, float destX, float destY, float destZ) = 0;
    virtual bool TraceLineWalk(float srcX, float srcY, float srcZ, float destX, float destY, float destZ, float& newX,
                               float& newY, float& newZ) = 0;
    virtual bool CanWalk(float x, float y, float z) = 0;
    virtual bool SamplePoint(float srcX, float srcY, float srcZ, float distance, float& destX, float& destY,
                             float& destZ) = 0;
    virtual bool FindPath(float srcX, float srcY, float srcZ, float destX, float destY, float destZ,
                          std::vector<float>& path) = 0;
    virtual bool FindPathWithRadius(float srcX, float srcY, float srcZ, float destX, float destY, float destZ,
                                    float radius, std::vector<float>& path) = 0;

    // ---- Time; see ILocalSystem

    virtual float GetTime() const = 0;
    virtual float GetDeltaTime() const = 0;
    virtual float GetRealTimeFromStartUp() const = 0;
    virtual std::int64_t GetLocalTimeStamp() const = 0;
    // The local stamp plus the server's offset, which is 0 without a server.
    virtual std::int64_t GetServerTimeStamp() const = 0;

    // ---- The logger. Plain Log writes at debug level.

    static void Log(const LogMessage& message) { Debugger::LogDebug(message); }
    static void LogWarning(const LogMessage& message) { Debugger::LogWarning(message); }
    static void LogError(const LogMessage& message) { Debugger::LogError(message); }
    static void LogException(const std::exception& exception) { Debugger::LogException(exception); }
    static void LogFatal(const LogMessage& message) { Debugger::LogFatal(message); }
    static void LogF(std::string_view format, const auto&... args) { Debugger::LogDebugF(format, args...); }
    static void LogWarningF(std::string_view format, const auto&... args) { Debugger::LogWarningF(format, args...); }
    static void LogErrorF(std::string_view format, const auto&... args) { Debugger::LogErrorF(format, args...); }
    static void LogFatalF(std::string_view format, const auto&... args) { Debugger::LogFatalF(format, args...); }

    // ---- The world as a whole

    // Closes the connection, destroys the world object with all under it, resets the modules, builds a new world
    // object.
    virtual void Reset() = 0;
    virtual void SetOption(DruneOption option, bool isOpen) = 0;
    // Replaces the contents of `result` by the diagnostics of hooks, objects, network, classes and modules.
    virtual void DumpAll(VarList& result) = 0;

    // ---- Scripting. LuaInit and LuaClose first drop everything that the script stage registered.

    virtual void LuaInit() = 0;
    virtual void LuaClose() = 0;
    virtual void AddLuaDynamicCommand(int commandID, LogicEventCallBack cb, int prior = 0) = 0;
    virtual void RemoveAllLuaDynamicCommand() = 0;

    // ---- The server-driven mode; see IServerLink. Without a connection, what is sent is dropped.

    virtual void Login(std::string_view ip, int port, int serverId, std::string_view account, std::string_view password,
                       ConnectType connectType, int versionNum, int dataVersion, std::string_view clientInfo,
                       int localLanguage) = 0;
    virtual void CenterAuth(std::string_view ip, int port, std::int64_t uuid, std::string_view key) = 0;
    virtual void Disconnect(bool flush) = 0;

    virtual void CreateRole(int index, std::string_view roleName, const IVarList& var) = 0;
    virtual void DeleteRole(std::string_view ip, int port, std::int64_t roleUIID, std::string_view account,
                            std::string_view password) = 0;
    virtual void ChooseRole(std::string_view roleName) = 0;
    virtual std::span<const RoleData> GetRoles() const = 0;
    // Lets the server's scene be built; once until the next Reset.
    virtual void GameReady() = 0;
    virtual void SceneReady() = 0;

    virtual void Custom(int clientCustomID, const IVarList& args = VarList::empty()) = 0;
    virtual void SelectObject(ObjectID objID, int funcID) = 0;
    virtual void Statistics(int optId, int serial, std::string_view param) = 0;
    virtual void RandomName(int channel, int sex) = 0;
    virtual void RequesetName(const IVarList& uuidList) = 0;
    // The female names for Female, else the male ones.
    virtual void GetRandomNameList(SexType sexType, VarList& result) const = 0;

    // Each address is "ip:port". SendListServer blocks for the whole exchange.
    virtual void SetListServers(const IVarList& addressList) = 0;
    virtual bool SendListServer(std::string_view request, std::string& result, std::string& error) = 0;

    // Lets server objects of that class wait for a later frame once the frame's budget is spent; low priorities first.
    virtual void SetDelayCreate(std::string_view script, int prior) = 0;
    virtual void SetMaxCreateCountPerFrame(int maxCount) = 0;

    // Timeouts are in seconds, the ping in milliseconds; the lists hold messages and bytes per second, newest first.
    virtual void SetHeartbeatTimeout(float timeout) = 0;
    virtual void SetNoResponseTimeout(float timeout) = 0;
    virtual int GetPing() const = 0;
    virtual const RingList<int>& GetNetStatCountList() const = 0;
    virtual const RingList<int>& GetNetStatSizeList() const = 0;

protected:
    virtual ComponentBase* AddTypedComponent(ObjectID objID, const ComponentType& type, bool findExisted) = 0;
    virtual ComponentBase* GetMatchingComponent(ObjectID objID, ComponentFilter matches) = 0;
    virtual bool RemoveMatchingComponent(ObjectID objID, ComponentFilter matches) = 0;
};

} // namespace DruneEngine
