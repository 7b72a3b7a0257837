#pragma once

#include "engine/core/Math.h"
#include "kernel/values/ObjectID.h"
#include "ui/support/UIWorld.h"

#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class Node;
}

namespace Testing {

// The UI's test world with the screens' classes and the yard's building classes, so that the real game modules can
// run under the screens.
class ScreensWorld : public UIWorld {
protected:
    ScreensWorld();
    ~ScreensWorld() override;

    // Creates a building object (3, uid) of that class and places it.
    DruneEngine::ObjectID CreateBuilding(int uid, std::string_view script);

    // Taps the middle of a node as the player would.
    static void TapOn(const Engine::Node& node);
    // The node at `path` under the running panel's root.
    static Engine::Node* FindUnder(const Engine::Node& root, std::string_view path);
};

// Template nodes that the screens' fixtures share: a rectangle of a size at a place (centre from the parent's centre),
// and a button of that size.
Engine::Data RectAt(Engine::Vec2 pos, Engine::Vec2 size);
TemplateNode ButtonNode(std::string name, int parent, Engine::Vec2 pos, Engine::Vec2 size = {140, 140});

} // namespace Testing
