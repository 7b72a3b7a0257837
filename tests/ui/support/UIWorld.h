#pragma once

#include "engine/core/Data.h"
#include "engine/core/Math.h"
#include "shell/support/ResWorld.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Brell {
class UIModule;
}

namespace Engine {
class Template;
}

namespace Testing {

// One node of a template written in a test, in the stored form of templates.
struct TemplateNode {
    std::string name;
    int parent = -1;
    std::vector<Engine::Data> components;
    bool active = true;
    int layer = 5;
};

// {"class": name, "fields": fields}.
Engine::Data ComponentData(std::string className, Engine::Data::Map fields = {});
Engine::Data TemplateData(const std::vector<TemplateNode>& nodes);
// A template read back from its stored form, as a bundle gives it.
std::shared_ptr<Engine::Template> MakeTemplate(std::string name, const std::vector<TemplateNode>& nodes);
// A UI root with its main and top sets, as the game's built-in one holds them.
std::vector<TemplateNode> UIRootNodes();

// A full-screen panel: a rectangle, a canvas with a raycaster and the panel class on the root, and a full-screen
// button "Hit" under it. The nodes that follow may name the root as parent 0.
std::vector<TemplateNode> PanelNodes(std::string name, std::string panelClass, Engine::Data::Map fields = {});

// The shell's world with the resource modules and the UI module, a UI root built in, and UI bundles written from
// templates.
class UIWorld : public ResWorld {
protected:
    struct UIBundle {
        std::string name;
        std::vector<std::pair<std::string, std::vector<TemplateNode>>> templates;
    };

    UIWorld();

    // Writes the bundles and a bundle list that names them.
    void WriteUIBundles(const std::vector<UIBundle>& bundles);
    // Starts the world, reads the bundle list and initialises the UI, on a small UI root made here.
    void StartUI(std::vector<DruneEngine::ILogicModule*> before = {});
    // The same, on whatever UI root the resources give.
    void StartUIModules(std::vector<DruneEngine::ILogicModule*> before = {});

    static Brell::UIModule& ui();
    // Down and up at a screen point, then a frame.
    static void Tap(Engine::Vec2 screenPoint);
};

} // namespace Testing
