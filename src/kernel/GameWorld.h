#pragma once

#include "kernel/IKernel.h"

#include <memory>
#include <span>
#include <string>

namespace DruneEngine {

class CallBackLibrary;
class ILocalSystem;
class ISceneMap;
class IServerLink;
class LogicCreatorSet;
class LogicModuleSet;
class SceneFactory;
class ServerData;

// The root of the object kernel: owns its services and turns the launcher's frame loop into their steps.
class GameWorld {
public:
    GameWorld();
    // Frees every object without running hooks; call Close first.
    ~GameWorld();
    GameWorld(const GameWorld&) = delete;
    GameWorld& operator=(const GameWorld&) = delete;

    // The kernel of the most recently made world, for code that holds none; null once that world is gone.
    static IKernel* gameKernel();

    // Installs the network client, best before Start. Until then, or for null, the link does nothing.
    void SetServerLink(std::unique_ptr<IServerLink> link);

    // Adds the classes, initialises the modules in order, then creates the world object (class "world").
    // The modules, the local system and the map stay the caller's and must outlive the world.
    void Start(std::span<const LogicClassData> classDatas, std::span<ILogicModule* const> logicModules,
               ILocalSystem& localSystem, ISceneMap& sceneMap);

    // The objects' fixed step.
    void FixedUpdate();
    // The objects' frame step, then the modules'.
    void Update();
    // The modules' late step, the objects', the network's. Ends the frame: temporary lists are taken back, and what was
    // destroyed during the frame is freed or becomes reusable.
    void LateUpdate();

    void Background();
    void Foreground();
    // Closes the modules and the connection. Objects stay as they are.
    void Close();

    // The logger's handlers while the world runs: they raise OnFatal and OnAssert on the world object.
    void OnDebugFatal(const std::string& message);
    void OnDebugAssert(const std::string& message);

    IKernel& kernel() const { return *m_Kernel; }

    // The services, for the kernel itself and the network client.
    LogicCreatorSet& logicCreatorSet() const { return *m_LogicCreatorSet; }
    ServerData& serverData() const { return *m_ServerData; }
    SceneFactory& sceneFactory() const { return *m_SceneFactory; }
    IServerLink& gameNetwork() const { return *m_GameNetwork; }
    LogicModuleSet& logicModuleSet() const { return *m_LogicModuleSet; }
    CallBackLibrary& cbLib() const { return *m_CallBackLibrary; }
    // These two throw before Start.
    ILocalSystem& localSystem() const;
    ISceneMap& sceneMap() const;

private:
    void RaiseOnWorldObject(LogicEvent event, const std::string& message);

    std::unique_ptr<LogicCreatorSet> m_LogicCreatorSet;
    std::unique_ptr<ServerData> m_ServerData;
    std::unique_ptr<SceneFactory> m_SceneFactory;
    std::unique_ptr<IServerLink> m_GameNetwork;
    std::unique_ptr<IKernel> m_Kernel;
    std::unique_ptr<LogicModuleSet> m_LogicModuleSet;
    std::unique_ptr<CallBackLibrary> m_CallBackLibrary;
    ILocalSystem* m_LocalSystem = nullptr;
    ISceneMap* m_SceneMap = nullptr;
    // What Start installed into the logger, so that only this world's own handlers are taken out when it goes.
    OnFatalDelegate m_FatalHandler;
    OnAssertFailDelegate m_AssertHandler;
};

} // namespace DruneEngine
