/*
 * Prepares the classes and screens that UI fixtures build on, and adds a few helpers. The
 * constructor registers the screens and the class list, the destructor stops the world, and in
 * between a fixture creates buildings and taps nodes. RectAt and ButtonNode build template data
 * placed from the parent's centre.
 */
#include "screens/support/ScreensWorld.h"

#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "kernel/IKernel.h"
#include "kernel/values/VarList.h"
#include "screens/Registration.h"
#include "ui/UIRoot.h"

namespace Testing {

using DruneEngine::ObjectID;

ScreensWorld::ScreensWorld()
{
    Brell::RegisterScreens(Engine::Runtime::registry());
    m_Classes = {
        {"world", ""},
        {"scene", ""},
        {"player", ""},
        {"MainPlayer", "player"},
        {"Building", ""},
        {"Home", "Building"},
        {"Deliciousness", "Building"},
        {"CoinsFactory", "Building"},
        {"Factory", "Building"},
        {"Thing", ""},
    };
}

ScreensWorld::~ScreensWorld()
{
    // A derived fixture's members are already destroyed by now, so one whose members the running
    // world uses must stop it in its own destructor.
    StopWorld();
}

ObjectID ScreensWorld::CreateBuilding(int uid, std::string_view script)
{
    const ObjectID created = kernel().CreateObject(ObjectID(3, static_cast<std::uint32_t>(uid)), script,
                                                   std::to_string(uid), DruneEngine::VarList::empty(), {});
    kernel().PlaceTo(created, 0, 0, 0, 0);
    return created;
}

void ScreensWorld::TapOn(const Engine::Node& node)
{
    // Without a UI root or camera the tap is silently skipped, and the test sees only that nothing
    // happened.
    const Engine::Camera* const camera = Brell::UIRoot::S() ? Brell::UIRoot::S()->uiCamera() : nullptr;
    if (!camera)
        return;
    Tap(Engine::Vec2(camera->WorldToScreenPoint(node.position())));
}

Engine::Node* ScreensWorld::FindUnder(const Engine::Node& root, std::string_view path)
{
    return root.Find(path);
}

Engine::Data RectAt(Engine::Vec2 pos, Engine::Vec2 size)
{
    using Engine::Data;
    // Both anchors meet at the parent's centre, so sizeDelta is the full size: {200, 50} gives 200
    // by 50.
    return ComponentData("RectTransform", {{"anchorMin", Data::List{0.5, 0.5}},
                                           {"anchorMax", Data::List{0.5, 0.5}},
                                           {"sizeDelta", Data::List{size.x, size.y}},
                                           {"anchoredPosition", Data::List{pos.x, pos.y}}});
}

TemplateNode ButtonNode(std::string name, int parent, Engine::Vec2 pos, Engine::Vec2 size)
{
    return {std::move(name), parent, {RectAt(pos, size), ComponentData("HitArea"), ComponentData("Button")}};
}

} // namespace Testing
