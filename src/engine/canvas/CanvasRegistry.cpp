/*
 * Hands the registry the canvas's types as template arguments: components in one list, the font in
 * the asset list. Nothing is discovered automatically, so a new type must be named here.
 */
#include "engine/canvas/CanvasRegistry.h"

#include "engine/canvas/Canvas.h"
#include "engine/canvas/Controls.h"
#include "engine/canvas/Font.h"
#include "engine/canvas/Joystick.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/Layout.h"
#include "engine/canvas/ScrollRect.h"
#include "engine/canvas/WorldLabel.h"
#include "engine/core/Registry.h"

namespace Engine {

void RegisterCanvas(Registry& registry)
{
    registry.components.Add<RectTransform, Canvas, CanvasScaler, CanvasGroup, RectMask, GraphicRaycaster>();
    registry.components.Add<Image, HitArea, Label, WorldLabel>();
    registry.components.Add<LayoutElement, HorizontalLayoutGroup, VerticalLayoutGroup, GridLayoutGroup,
                            ContentSizeFitter, ScrollRect>();
    // Selectable, on which Toggle, Slider and others build, is not registered itself.
    registry.components.Add<Button, Toggle, Slider, Dropdown, TextInput, Joystick>();
    registry.assets.Add<Font>();
}

} // namespace Engine
