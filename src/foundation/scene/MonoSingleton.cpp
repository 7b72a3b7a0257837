/*
 * Holds the quit flag and finds or makes the node that carries a component singleton. The flag is
 * combined with the engine's own state, so clearing it does not permit new singletons once the
 * engine is quitting.
 */
#include "foundation/scene/MonoSingleton.h"

#include "engine/core/Runtime.h"
#include "foundation/scene/GameObjectHelper.h"

namespace Brell {
namespace {

constinit Base::Static<bool> s_IsApplicationQuit;

} // namespace

bool MonoSingleton::isApplicationQuit()
{
    return *s_IsApplicationQuit || Engine::Runtime::isQuitting();
}

void MonoSingleton::SetApplicationQuit(bool isQuit)
{
    *s_IsApplicationQuit = isQuit;
}

Engine::Node& MonoSingleton::MakeHost(std::string_view path, const std::string& className, bool dontDestroy)
{
    // An empty path yields null even with building on, which leads to the node named after the
    // class.
    if (Engine::Node* const placed = GameObjectHelper::FindGameObject(nullptr, path, true, dontDestroy))
        return *placed;
    Engine::Node& host = Engine::Node::Create("Singleton of " + className);
    if (dontDestroy)
        host.KeepAcrossScenes();
    return host;
}

} // namespace Brell
