/*
 * Builds a full-screen cover out of nodes under the UI root's canvas and takes it down again. Show
 * first removes an earlier cover, then builds the background, the text and the close button, and
 * last keeps the top node in m_Root. Hide, isDrawn and node all work through that one handle.
 */
#include "ads/StandInCover.h"

#include "engine/canvas/Canvas.h"
#include "engine/canvas/Controls.h"
#include "engine/canvas/EventSystem.h"
#include "engine/canvas/Graphic.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/RectTransform.h"
#include "engine/scene/Node.h"
#include "tables/game/TDLanguage.h"
#include "ui/UIRoot.h"

namespace Brell {

namespace {

// Above every screen of the game.
constexpr int CoverSortingOrder = 30000;
// Red closes, as on every screen.
constexpr Engine::Color CloseColor = Engine::Color::FromBytes(214, 64, 52);
// The cover's two lines in the player's language; English when the language table lacks them.
constexpr std::string_view TitleKey = "UI_AdStandIn_Title";
constexpr std::string_view TitleEnglish = "Ad stand-in";
constexpr std::string_view TextKey = "UI_AdStandIn_Text";
constexpr std::string_view TextEnglish = "No ad service is connected: a real ad would play here.";

std::string CoverText()
{
    return TDLanguageTable::GetOrDefault(TitleKey, TitleEnglish) + "\n" +
           TDLanguageTable::GetOrDefault(TextKey, TextEnglish);
}

Engine::RectTransform& Rect(Engine::Node& node, Engine::Vec2 anchorMin, Engine::Vec2 anchorMax, Engine::Vec2 size,
                            Engine::Vec2 position = {})
{
    auto& rect = node.GetOrAddComponent<Engine::RectTransform>();
    rect.SetAnchors(anchorMin, anchorMax);
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(position);
    return rect;
}

} // namespace

void StandInCover::Show(std::function<void()> onClose)
{
    // One object holds at most one cover. The old one goes even when the check below then finds no
    // canvas; in that case nothing is drawn and `onClose` is dropped without being called.
    Hide();
    UIRoot* const root = UIRoot::S();
    Engine::Canvas* const canvas = root ? root->rootCanvas() : nullptr;
    if (!canvas)
        return;
    Engine::Node& cover = Engine::Node::Create("AdStandInCover", &canvas->node());
    cover.SetLayer(canvas->node().layer());
    Rect(cover, {0, 0}, {1, 1}, {0, 0});
    // The cover's own canvas lets it sort apart from its parent, and the raycaster beside it lets
    // that canvas receive presses.
    auto& ownCanvas = cover.AddComponent<Engine::Canvas>();
    ownCanvas.SetOverrideSorting(true);
    ownCanvas.SetSortingOrder(CoverSortingOrder);
    cover.AddComponent<Engine::GraphicRaycaster>();
    cover.AddComponent<Engine::Image>().SetColor(Engine::Color::FromBytes(24, 24, 28, 240));

    Engine::Node& text = Engine::Node::Create("Text", &cover);
    // With stretched anchors the size is relative to the parent: the text is 200 units narrower
    // and 300 shorter than the cover.
    Rect(text, {0, 0}, {1, 1}, {-200, -300});
    auto& label = text.AddComponent<Engine::Label>();
    label.SetText(CoverText());
    label.SetFontSize(48);
    label.SetAlignment(Engine::TextAnchor::MiddleCenter);

    Engine::Node& close = Engine::Node::Create("Close", &cover);
    // Both anchors sit in the top right corner, so here the size is absolute. With a centred
    // pivot, 90 inwards less half of 120 leaves a margin of 30.
    Rect(close, {1, 1}, {1, 1}, {120, 120}, {-90, -90});
    close.AddComponent<Engine::Image>().SetColor(CloseColor);
    Engine::Node& cross = Engine::Node::Create("Text", &close);
    Rect(cross, {0, 0}, {1, 1}, {0, 0});
    auto& crossLabel = cross.AddComponent<Engine::Label>();
    crossLabel.SetText("X");
    crossLabel.SetFontSize(64);
    crossLabel.SetBold(true);
    crossLabel.SetAlignment(Engine::TextAnchor::MiddleCenter);
    auto& button = close.AddComponent<Engine::Button>();
    // A press runs the callback and nothing else; the cover stays until Hide, another Show or the
    // destructor removes it.
    button.onClick().Add([onClose = std::move(onClose)] {
        if (onClose)
            onClose();
    });
    m_Root = cover;
}

void StandInCover::Hide()
{
    if (Engine::Node* root = m_Root.get())
        root->Destroy();
    m_Root = {};
}

bool StandInCover::isDrawn() const
{
    return m_Root.get() != nullptr;
}

Engine::Node* StandInCover::node() const
{
    return m_Root.get();
}

} // namespace Brell
