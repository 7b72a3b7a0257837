#include "play/support/TestRoot.h"

#include "engine/assets/Resources.h"
#include "engine/scene/Template.h"
#include "ui/UIRoot.h"
#include "ui/support/UIWorld.h"

namespace Play {

namespace {

using Engine::Data;
using Testing::ComponentData;

Data Stretch()
{
    return ComponentData(
        "RectTransform",
        {{"anchorMin", Data::List{0, 0}}, {"anchorMax", Data::List{1, 1}}, {"sizeDelta", Data::List{0, 0}}});
}

Data Camera(int depth)
{
    return ComponentData("Camera", {{"projection", "Orthographic"},
                                    {"orthographicSize", 5},
                                    {"nearClip", 0.1},
                                    {"farClip", 1000},
                                    {"depth", depth},
                                    {"cullingMask", 1 << 5}});
}

Data Canvas(int camera)
{
    return ComponentData("Canvas", {{"camera", camera}});
}

} // namespace

void ProvideUIRoot()
{
    const std::vector<Testing::TemplateNode> nodes{
        {"UIRoot",
         -1,
         {ComponentData("UIRoot", {{"m_PanelRoot", 3},
                                   {"m_UICamera", 1},
                                   {"m_RootCanvas", 2},
                                   {"m_TopUIRoot", 4},
                                   {"m_TopUICamera", 5},
                                   {"m_TopUICanvas", 6},
                                   {"m_TopUIPanelRoot", 7}}),
          ComponentData("DontDestory")}},
        {"UICamera", 0, {Camera(10)}},
        {"RootCanvas",
         0,
         {ComponentData("RectTransform"), Canvas(1), ComponentData("CanvasScaler"), ComponentData("GraphicRaycaster")}},
        {"PanelRoot", 2, {Stretch()}},
        {"TopUIRoot", 0, {}, false},
        {"TopUICamera", 4, {Camera(20)}},
        {"TopCanvas",
         4,
         {ComponentData("RectTransform"), Canvas(5), ComponentData("CanvasScaler"), ComponentData("GraphicRaycaster")}},
        {"TopPanelRoot", 6, {Stretch()}},
    };
    Engine::Resources::Provide(Brell::UIRoot::ResourcePath, Testing::MakeTemplate("UIRoot", nodes));
}

} // namespace Play
