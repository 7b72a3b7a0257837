#include "screens/support/PackedScreensWorld.h"

#include "engine/canvas/Controls.h"
#include "engine/canvas/Graphic.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/RectTransform.h"
#include "engine/core/Runtime.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageFile.h"
#include "engine/scene/Node.h"
#include "engine/window/Window.h"
#include "screens/FeatureScreens.h"
#include "screens/Registration.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace Testing {

PackedScreensWorld::PackedScreensWorld()
{
    m_Window = std::make_unique<Engine::Window>(
        Engine::WindowOptions{.title = "screens", .width = 1600, .height = 900, .offscreen = true});
    Engine::Screen::SetSize(1600, 900);
    Engine::Node& eye = Engine::Node::Create("Main Camera");
    eye.SetTag(Engine::Camera::MainTag);
    auto& camera = eye.AddComponent<Engine::Camera>();
    camera.SetBackground(Engine::Color::FromBytes(0x8f, 0xd1, 0x6a));
    camera.SetCullingMask(Engine::AllLayers & ~Engine::MaskOf(5) & ~Engine::MaskOf(6));
    Brell::RegisterScreens(Engine::Runtime::registry());
    Brell::RegisterFeatureScreens(Engine::Runtime::registry());
}

PackedScreensWorld::~PackedScreensWorld() = default;

void PackedScreensWorld::AddClasses(std::initializer_list<std::pair<std::string, std::string>> classes)
{
    for (const auto& [name, parent] : classes)
        m_Classes.push_back({name, parent});
}

void PackedScreensWorld::LoadPackedTables(std::initializer_list<std::pair<Brell::TDTableMetaData, std::string>> tables)
{
    for (const auto& [table, file] : tables)
        LoadPackedTable(table, "config/" + file + ".xc");
    LoadLanguage("");
}

void PackedScreensWorld::Shoot(const std::string& name)
{
    RunFrames(2);
    const Engine::Texture picture = m_Window->renderer().Capture();
    if (const char* folder = std::getenv("TIMBERYARD_SHOTS"))
        Engine::SavePng(picture, std::filesystem::path(folder) / (name + ".png"));
}

void PackedScreensWorld::ExpectReadable(const Brell::AbstractPanel& panel)
{
    for (const Engine::Image* image : panel.node().GetComponentsInChildren<Engine::Image>()) {
        // The dimmer and the rules between rows are flat colour, with no picture.
        if (image->enabled() && image->node().name() != "Dim" && image->node().name() != "Line") {
            EXPECT_TRUE(image->sprite()) << image->node().name();
        }
    }
    for (const Engine::Button* button : panel.node().GetComponentsInChildren<Engine::Button>()) {
        const Engine::Vec2 size = button->node().GetComponent<Engine::RectTransform>()->size();
        EXPECT_GE(std::min(size.x, size.y), 88) << button->node().name();
    }
    for (const Engine::Label* label : panel.node().GetComponentsInChildren<Engine::Label>()) {
        EXPECT_GE(label->fontSize(), 26) << label->node().name();
        EXPECT_FALSE(label->text().starts_with("UI_") || label->text().starts_with("Name_"))
            << label->node().name() << ": " << label->text();
    }
}

} // namespace Testing
