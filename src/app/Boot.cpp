#include "app/Boot.h"

#include "app/GameLauncher.h"
#include "engine/scene/Node.h"

namespace Brell {

void LaunchGame()
{
    Engine::Node& node = Engine::Node::Create("GameLauncher");
    node.KeepAcrossScenes();
    node.AddComponent<GameLauncher>();
}

} // namespace Brell
