/*
 * Makes the UI's root objects reachable and fits the UI to screens that are not 16:9 or that have
 * a safe area. One static state holds the current root and the inset and orientation last applied.
 * UIScreenAdapter works out the inset on start and on update, stores it there and then refreshes
 * the UIBreakSafeArea components under its panel roots, which read it back through the adapter's
 * static getters. UIShellPanelScaler uses the same inset, but only at the moment its UpdateScale
 * runs.
 */
#include "ui/UIRoot.h"

#include "base/Statics.h"
#include "engine/assets/Resources.h"
#include "engine/canvas/Canvas.h"
#include "engine/render/Camera.h"
#include "engine/scene/Template.h"

#include <cmath>

namespace Brell {

namespace {

// The orientation starts as Unknown, so the first landscape frame is applied even when its inset
// is 0.
struct RootState {
    Base::Handle<UIRoot> root;
    int offsetX = 0;
    Engine::ScreenOrientation orientation = Engine::ScreenOrientation::Unknown;
};

constinit Base::Static<RootState> s_Root;

// Keeps 16:9 screens such as 2560 x 1440 out of both the wide and the narrow case, whatever the
// float rounding.
constexpr float AspectTolerance = 0.00001f;

} // namespace

void UIRoot::Describe(Engine::Fields<UIRoot>& fields)
{
    fields.Add("m_PanelRoot", &UIRoot::m_PanelRoot)
        .Add("m_UICamera", &UIRoot::m_UICamera)
        .Add("m_RootCanvas", &UIRoot::m_RootCanvas)
        .Add("m_TopUIRoot", &UIRoot::m_TopUIRoot)
        .Add("m_TopUICamera", &UIRoot::m_TopUICamera)
        .Add("m_TopUICanvas", &UIRoot::m_TopUICanvas)
        .Add("m_TopUIPanelRoot", &UIRoot::m_TopUIPanelRoot);
}

UIRoot* UIRoot::S()
{
    return s_Root->root.get();
}

void UIRoot::OnAwake()
{
    s_Root->root = this;
}

// Runs before each bottom getter returns, and does its work once. A failed load leaves the root
// handle empty, so the next getter tries again; a part that the template lacks just stays null.
void UIRoot::MakeBottomSet()
{
    if (m_BottomUIRoot)
        return;
    const auto source = Engine::Resources::Load<Engine::Template>(BottomResourcePath);
    if (!source)
        return;
    Engine::Node& bottom = source->Instantiate(&node());
    bottom.SetLocalTransform(Engine::Vec3(0, 20000, 0), Engine::NoRotation, Engine::Vec3(1));
    m_BottomUIRoot = bottom;
    if (Engine::Node* camera = bottom.Find("UICamera"))
        m_BottomUICamera = camera->GetComponent<Engine::Camera>();
    if (Engine::Node* canvas = bottom.Find("RootCanvas"))
        m_BottomUICanvas = canvas->GetComponent<Engine::Canvas>();
    m_BottomUIPanelRoot = bottom.Find("RootCanvas/PanelRoot");
}

Engine::Node* UIRoot::bottomUIRoot()
{
    MakeBottomSet();
    return m_BottomUIRoot.get();
}

Engine::Camera* UIRoot::bottomUICamera()
{
    MakeBottomSet();
    return m_BottomUICamera.get();
}

Engine::Canvas* UIRoot::bottomUICanvas()
{
    MakeBottomSet();
    return m_BottomUICanvas.get();
}

Engine::Node* UIRoot::bottomUIPanelRoot()
{
    MakeBottomSet();
    return m_BottomUIPanelRoot.get();
}

// The orthographic size is half the visible height, so this is the number of world units per
// layout unit: a size of 5.4 gives 10.8 / 1080 = 0.01. Without a camera it is 0, so callers must
// not divide by it unchecked.
float UIRoot::uiScale() const
{
    const Engine::Camera* const camera = m_UICamera.get();
    return camera ? camera->orthographicSize() * 2 / DEFAULT_UI_HEIGHT : 0;
}

bool UIRoot::isMatchWidth()
{
    return Engine::Screen::aspect() < DEFAULT_UI_ASPECT - AspectTolerance;
}

bool UIRoot::isMatchHeight()
{
    return Engine::Screen::aspect() > DEFAULT_UI_ASPECT + AspectTolerance;
}

// Keeps one side of the layout and lengthens the other, so neither falls below 1920 x 1080. A 2400
// x 1080 screen gives 2400 x 1080, a 1024 x 768 one gives 1920 x 1440.
Engine::Vec2 UIRoot::uiSize()
{
    const float aspect = static_cast<float>(Engine::Screen::width()) / static_cast<float>(Engine::Screen::height());
    if (aspect > DEFAULT_UI_ASPECT + AspectTolerance)
        return {aspect * DEFAULT_UI_HEIGHT, DEFAULT_UI_HEIGHT};
    if (aspect < DEFAULT_UI_ASPECT - AspectTolerance)
        return {DEFAULT_UI_WIDTH, DEFAULT_UI_WIDTH / aspect};
    return {DEFAULT_UI_WIDTH, DEFAULT_UI_HEIGHT};
}

void UIScreenAdapter::Describe(Engine::Fields<UIScreenAdapter>& fields)
{
    fields.Add("m_UIRoot", &UIScreenAdapter::m_UIRoot).Add("m_PanelRoots", &UIScreenAdapter::m_PanelRoots);
}

int UIScreenAdapter::offsetX()
{
    return s_Root->offsetX;
}

Engine::ScreenOrientation UIScreenAdapter::orientation()
{
    return s_Root->orientation;
}

void UIScreenAdapter::UpdateScreen()
{
    const int width = Engine::Screen::width();
    const int height = Engine::Screen::height();
    if (width != m_ScreenWidth || height != m_ScreenHeight) {
        m_ScreenWidth = width;
        m_ScreenHeight = height;
        const Engine::Rect safe = Engine::Screen::safeArea();
        const float left = safe.x;
        const float right = static_cast<float>(width) - (safe.x + safe.width);
        m_OffsetX = 0;
        if (left > 0 || right > 0) {
            const UIRoot* const root = m_UIRoot.get();
            const Engine::Canvas* const canvas = root ? root->rootCanvas() : nullptr;
            // Without a canvas, or with a scale factor that is not positive, pixels count as
            // canvas units and nothing is divided by zero.
            const float scale = canvas && canvas->scaleFactor() > 0 ? canvas->scaleFactor() : 1;
            // The larger margin serves both sides, which keeps the panels centred. It is turned
            // from pixels into canvas units and rounded up so as not to fall short: margins of 100
            // and 0 at a scale factor of 0.75 give ceil(133.3) = 134.
            m_OffsetX = static_cast<int>(std::ceil(std::max(left, right) / scale));
        }
    }
    RootState& state = *s_Root;
    const Engine::ScreenOrientation orientation = Engine::Screen::orientation();
    if (m_OffsetX == state.offsetX && orientation == state.orientation)
        return;
    // Outside landscape nothing is stored either, so the comparison above still finds a difference
    // and the inset is applied in the first landscape frame.
    if (orientation != Engine::ScreenOrientation::LandscapeLeft &&
        orientation != Engine::ScreenOrientation::LandscapeRight)
        return;
    // Must be stored before the loop, because Refresh reads both values from this state.
    state.orientation = orientation;
    state.offsetX = m_OffsetX;
    const auto inset = static_cast<float>(m_OffsetX);
    for (const Base::Handle<Engine::RectTransform>& handle : m_PanelRoots) {
        Engine::RectTransform* const panelRoot = handle.get();
        if (!panelRoot)
            continue;
        // The right edge moves in by a negative offset, the left edge by a positive one: an inset
        // of 90 takes 180 off the width.
        panelRoot->SetOffsetMax(Engine::Vec2(-inset, 0));
        panelRoot->SetOffsetMin(Engine::Vec2(inset, 0));
        // Inactive elements are included, so that they do not appear later with an old inset.
        for (UIBreakSafeArea* area :
             panelRoot->node().GetComponentsInChildren<UIBreakSafeArea>(Engine::Inactive::Include))
            area->Refresh();
    }
}

void UIBreakSafeArea::Describe(Engine::Fields<UIBreakSafeArea>& fields)
{
    fields.Add("m_ApplyLeft", &UIBreakSafeArea::m_ApplyLeft)
        .Add("m_ApplyRight", &UIBreakSafeArea::m_ApplyRight)
        .Add("m_ApplyLeftOrientation", &UIBreakSafeArea::m_ApplyLeftOrientation)
        .Add("m_ApplyRightOrientation", &UIBreakSafeArea::m_ApplyRightOrientation);
}

// Uses the opposite signs to the panel root's, so a stretched element regains exactly what the
// root lost. Both offsets are written each time; a side that does not apply goes back to 0.
void UIBreakSafeArea::Refresh()
{
    auto* const rect = node().GetComponent<Engine::RectTransform>();
    if (!rect)
        return;
    const auto inset = static_cast<float>(UIScreenAdapter::offsetX());
    const Engine::ScreenOrientation current = UIScreenAdapter::orientation();
    // Unknown stands for no restriction; another value limits the side to that one orientation.
    const auto applies = [current](bool apply, Engine::ScreenOrientation only) {
        return apply && (only == Engine::ScreenOrientation::Unknown || only == current);
    };
    rect->SetOffsetMax(Engine::Vec2(applies(m_ApplyRight, m_ApplyRightOrientation) ? inset : 0, 0));
    rect->SetOffsetMin(Engine::Vec2(applies(m_ApplyLeft, m_ApplyLeftOrientation) ? -inset : 0, 0));
}

void UIShellPanelScaler::Describe(Engine::Fields<UIShellPanelScaler>& fields)
{
    fields.Add("m_BgRoot", &UIShellPanelScaler::m_BgRoot);
}

void UIShellPanelScaler::UpdateScale()
{
    const auto* const rect = node().GetComponent<Engine::RectTransform>();
    Engine::Node* const background = m_BgRoot.get();
    if (!rect || !background)
        return;
    const Engine::Vec2 size = rect->size();
    const auto inset = static_cast<float>(UIScreenAdapter::offsetX());
    // The larger ratio wins, so the background covers both directions. The panel was narrowed on
    // both sides, hence twice the inset is added back, with 50 units to spare. A 2220 x 1080 panel
    // with an inset of 90 gives 2450 / 1920 = 1.276 against 1, so the scale is 1.276.
    const float scale =
        std::max((size.x + 2 * inset + 50) / UIRoot::DEFAULT_UI_WIDTH, size.y / UIRoot::DEFAULT_UI_HEIGHT);
    background->SetLocalScale(Engine::Vec3(scale));
    m_LastWidth = size.x;
    m_LastHeight = size.y;
}

} // namespace Brell
