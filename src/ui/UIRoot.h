#pragma once

#include "base/Handle.h"
#include "engine/canvas/RectTransform.h"
#include "engine/core/Math.h"
#include "engine/input/Screen.h"
#include "engine/scene/Component.h"

#include <memory>
#include <vector>

namespace Engine {
class Asset;
class Camera;
class Canvas;
class Node;
} // namespace Engine

namespace Brell {

// The scene object under which the UI lives: the UI camera, the root canvas and the panel root, a second set for the
// top camera, and a third, made on first use, for a bottom camera. The layout is made for 1920 x 1080.
class UIRoot final : public Engine::Component {
public:
    static constexpr float DEFAULT_UI_WIDTH = 1920;
    static constexpr float DEFAULT_UI_HEIGHT = 1080;
    static constexpr float DEFAULT_UI_ASPECT = 16.0f / 9.0f;
    static constexpr std::string_view ResourcePath = "Brell/UI/UIRoot";
    static constexpr std::string_view BottomResourcePath = "Internal/BottomUIRoot";

    static void Describe(Engine::Fields<UIRoot>& fields);

    // The root that was last activated; null before.
    static UIRoot* S();

    Engine::Camera* uiCamera() const { return m_UICamera.get(); }
    Engine::Canvas* rootCanvas() const { return m_RootCanvas.get(); }
    Engine::Node* panelRoot() const { return m_PanelRoot.get(); }
    Engine::Node* topUIRoot() const { return m_TopUIRoot.get(); }
    Engine::Camera* topUICamera() const { return m_TopUICamera.get(); }
    Engine::Canvas* topUICanvas() const { return m_TopUICanvas.get(); }
    Engine::Node* topUIPanelRoot() const { return m_TopUIPanelRoot.get(); }
    Engine::Node* bottomUIRoot();
    Engine::Camera* bottomUICamera();
    Engine::Canvas* bottomUICanvas();
    Engine::Node* bottomUIPanelRoot();

    float uiScale() const;
    static bool isMatchWidth();
    static bool isMatchHeight();
    static Engine::Vec2 uiSize();

private:
    void OnAwake() override;
    void MakeBottomSet();

    Base::Handle<Engine::Node> m_PanelRoot;
    Base::Handle<Engine::Camera> m_UICamera;
    Base::Handle<Engine::Canvas> m_RootCanvas;
    Base::Handle<Engine::Node> m_TopUIRoot;
    Base::Handle<Engine::Camera> m_TopUICamera;
    Base::Handle<Engine::Canvas> m_TopUICanvas;
    Base::Handle<Engine::Node> m_TopUIPanelRoot;
    Base::Handle<Engine::Node> m_BottomUIRoot;
    Base::Handle<Engine::Camera> m_BottomUICamera;
    Base::Handle<Engine::Canvas> m_BottomUICanvas;
    Base::Handle<Engine::Node> m_BottomUIPanelRoot;
};

// Narrows the panel roots by the safe-area margin in landscape.
class UIScreenAdapter final : public Engine::Component {
public:
    static void Describe(Engine::Fields<UIScreenAdapter>& fields);

    // The inset and the orientation last applied.
    static int offsetX();
    static Engine::ScreenOrientation orientation();

    void UpdateScreen();

private:
    void OnStart() override { UpdateScreen(); }
    void OnUpdate() override { UpdateScreen(); }

    Base::Handle<UIRoot> m_UIRoot;
    std::vector<Base::Handle<Engine::RectTransform>> m_PanelRoots;
    int m_OffsetX = 0;
    int m_ScreenWidth = 0;
    int m_ScreenHeight = 0;
};

// Lets an element reach back over the margin that its panel root lost, on the chosen sides.
class UIBreakSafeArea final : public Engine::Component {
public:
    static void Describe(Engine::Fields<UIBreakSafeArea>& fields);

    void Refresh();

private:
    void OnStart() override { Refresh(); }

    bool m_ApplyLeft = true;
    bool m_ApplyRight = true;
    Engine::ScreenOrientation m_ApplyLeftOrientation = Engine::ScreenOrientation::Unknown;
    Engine::ScreenOrientation m_ApplyRightOrientation = Engine::ScreenOrientation::Unknown;
};

// Scales a full-screen background so that it always covers the screen.
class UIShellPanelScaler final : public Engine::Component {
public:
    static void Describe(Engine::Fields<UIShellPanelScaler>& fields);

    void UpdateScale();

private:
    void OnAwake() override { UpdateScale(); }

    Base::Handle<Engine::Node> m_BgRoot;
    float m_LastWidth = 0;
    float m_LastHeight = 0;
};

} // namespace Brell
