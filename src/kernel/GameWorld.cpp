/*
 * Builds the kernel's services, starts them in dependency order and passes each frame step on to
 * the objects, the modules and the network link. Start must run before the local system or the map
 * is asked for. It also hooks the world into the logger, whose fatal and assert messages then
 * become events on the world object. The destructor undoes that hooking before the services go.
 */
#include "kernel/GameWorld.h"

#include "kernel/Kernel.h"
#include "kernel/data/ServerData.h"
#include "kernel/hooks/CallBackLibrary.h"
#include "kernel/hooks/LogicCreatorSet.h"
#include "kernel/host/IServerLink.h"
#include "kernel/modules/LogicModuleSet.h"
#include "kernel/objects/SceneFactory.h"

#include <stdexcept>
#include <thread>

namespace DruneEngine {

namespace {

// Not owned. With worlds A and B made in that order, the end of A leaves B's kernel here, but the
// end of B leaves null even while A lives.
IKernel* s_GameKernel = nullptr;

template <class Service>
Service& Started(Service* service)
{
    if (!service)
        throw std::logic_error("[GameWorld]the world has not been started.");
    return *service;
}

} // namespace

// Members are built in the order of their declaration, so m_Kernel must stay declared before
// m_LogicModuleSet, which takes a reference to it. The scene factory and the kernel get a world
// that is still half built, so their constructors must not use services made later.
GameWorld::GameWorld()
    : m_LogicCreatorSet(std::make_unique<LogicCreatorSet>()), m_ServerData(std::make_unique<ServerData>()),
      m_SceneFactory(std::make_unique<SceneFactory>(*this)), m_GameNetwork(std::make_unique<IServerLink>()),
      m_Kernel(std::make_unique<Kernel>(*this)), m_LogicModuleSet(std::make_unique<LogicModuleSet>(*m_Kernel)),
      m_CallBackLibrary(std::make_unique<CallBackLibrary>())
{
    s_GameKernel = m_Kernel.get();
}

GameWorld::~GameWorld()
{
    // The handlers are those of the world started last, which need not be the world made last.
    if (m_FatalHandler && Debugger::onFatalDelegate() == m_FatalHandler)
        Debugger::SetOnFatalDelegate({});
    if (m_AssertHandler && Debugger::onAssertFailDelegate() == m_AssertHandler)
        Debugger::SetOnAssertFailDelegate({});
    // While the services still stand, since destructors of components and user data may call the kernel.
    m_SceneFactory->Shutdown();
    // Cleared only after the shutdown, so destructors that run there can still reach the kernel
    // through gameKernel().
    if (s_GameKernel == m_Kernel.get())
        s_GameKernel = nullptr;
}

IKernel* GameWorld::gameKernel()
{
    return s_GameKernel;
}

void GameWorld::SetServerLink(std::unique_ptr<IServerLink> link)
{
    // Null becomes a plain IServerLink, because gameNetwork() and the frame steps dereference the
    // link unchecked. The old link is destroyed here, so references to it must not be kept.
    m_GameNetwork = link ? std::move(link) : std::make_unique<IServerLink>();
}

// The order matters: the modules add hooks to classes by name while they initialise, so the
// classes come first, and the world object comes last so that its creation meets those hooks. The
// system and the map are set before any of this code can ask for them.
void GameWorld::Start(std::span<const LogicClassData> classDatas, std::span<ILogicModule* const> logicModules,
                      ILocalSystem& localSystem, ISceneMap& sceneMap)
{
    m_LocalSystem = &localSystem;
    m_SceneMap = &sceneMap;
    m_LogicCreatorSet->AddClasses(classDatas);
    m_LogicModuleSet->Init(logicModules);
    m_SceneFactory->Init();

    // Hooks belong to the main thread: what another thread reports is only logged.
    const auto handler = [this, mainThread = std::this_thread::get_id()](void (GameWorld::*raise)(const std::string&)) {
        // Captures this world, so the handler must leave the logger before the world dies. The
        // main thread is the one that called Start.
        return [this, mainThread, raise](std::string_view message) {
            if (std::this_thread::get_id() == mainThread)
                (this->*raise)(std::string(message));
        };
    };
    m_FatalHandler = handler(&GameWorld::OnDebugFatal);
    m_AssertHandler = handler(&GameWorld::OnDebugAssert);
    // Installed last, so a fatal message during the steps above raises no event through this
    // world.
    Debugger::SetOnFatalDelegate(m_FatalHandler);
    Debugger::SetOnAssertFailDelegate(m_AssertHandler);
}

void GameWorld::FixedUpdate()
{
    m_SceneFactory->FixedUpdate();
}

void GameWorld::Update()
{
    m_SceneFactory->Update();
    m_LogicModuleSet->Update();
}

void GameWorld::LateUpdate()
{
    m_LogicModuleSet->LateUpdate();
    m_SceneFactory->LateUpdate();
    m_GameNetwork->Update();
    // After the network step, so that objects destroyed by its messages are freed in the same
    // frame.
    m_SceneFactory->graveyard().Clear();
    // Lists from AllocAutoVarList end here, so no code may keep one for the next frame.
    VarList::AutoRelease();
}

void GameWorld::Background()
{
    // The link is already paused when the modules hear of it, and in Foreground already running
    // again.
    m_GameNetwork->Pause();
    m_LogicModuleSet->Background();
}

void GameWorld::Foreground()
{
    m_GameNetwork->Resume();
    m_LogicModuleSet->Foreground();
}

void GameWorld::Close()
{
    // Modules close first, while the connection is still open to them.
    m_LogicModuleSet->Close();
    m_GameNetwork->CloseClient("[Net Info]GameWorld Close");
}

void GameWorld::OnDebugFatal(const std::string& message)
{
    RaiseOnWorldObject(LogicEvent::OnFatal, message);
}

void GameWorld::OnDebugAssert(const std::string& message)
{
    RaiseOnWorldObject(LogicEvent::OnAssert, message);
}

ILocalSystem& GameWorld::localSystem() const
{
    return Started(m_LocalSystem);
}

ISceneMap& GameWorld::sceneMap() const
{
    return Started(m_SceneMap);
}

void GameWorld::RaiseOnWorldObject(LogicEvent event, const std::string& message)
{
    // Without a world object the message raises no event.
    if (GameObject* world = m_SceneFactory->world())
        world->SendEvent(event, {}, VarList::AllocAutoVarList() << message);
}

} // namespace DruneEngine
