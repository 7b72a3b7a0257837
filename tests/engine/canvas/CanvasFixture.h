#pragma once

#include <memory>
#include <string_view>

#include "engine/canvas/Canvas.h"
#include "engine/canvas/Font.h"
#include "engine/canvas/Graphic.h"
#include "engine/canvas/Label.h"
#include "engine/scene/Node.h"
#include "engine/support/EngineTest.h"

namespace Engine {

// A 1920 x 1080 screen, fonts from the system's font packages as the game ships them, and helpers to build screens.
class CanvasTest : public Testing::EngineTest {
protected:
    CanvasTest();

    // A root canvas of that size at the origin, one unit a canvas unit, with no camera.
    static Canvas& MakeCanvas(Vec2 size = {1920, 1080});
    // Anchored and pivoted at the centre of its parent unless told otherwise.
    static RectTransform& MakeRect(Node& parent, Vec2 size, Vec2 position = Vec2(0), std::string_view name = {});
    static Image& MakeImage(Node& parent, Vec2 size, Vec2 position = Vec2(0));
    static Label& MakeLabel(Node& parent, std::string_view text, Vec2 size = {400, 100});

    // The game's rounded bold font, with the Chinese, Japanese and Korean one behind it. Also the default font.
    static std::shared_ptr<Font> gameFont();
    static std::shared_ptr<const Sprite> whiteSprite();
    static int BatchCount(Canvas& canvas) { return static_cast<int>(canvas.drawList().batches().size()); }
};

} // namespace Engine
