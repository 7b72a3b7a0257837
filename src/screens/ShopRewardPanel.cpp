/*
 * Collects rewards as pairs of sprite name and text, opens the popup through UIModule and hands it
 * the list once it is open. Both ShowReward overloads meet in Show, whose callback replaces
 * m_ItemList and redraws the cells from it. The canvas group's alpha carries the opening and
 * closing fades, and the close button closes the panel only when its fade has completed.
 */
#include "screens/ShopRewardPanel.h"

#include "engine/canvas/Canvas.h"
#include "engine/canvas/Controls.h"
#include "engine/canvas/Graphic.h"
#include "engine/canvas/Label.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tweens.h"
#include "foundation/scene/NodeHelper.h"
#include "foundation/text/LongToShortHelper.h"
#include "tables/game/TDItem.h"
#include "ui/UIHelper.h"
#include "ui/UIModule.h"

namespace Brell {

namespace {

// Used for both the fade in and the fade out.
constexpr float FadeSeconds = 0.3f;
constexpr float LightTurnSeconds = 5;
constexpr float StarFlashSeconds = 2;

} // namespace

void ShopRewardPanel::Describe(Engine::Fields<ShopRewardPanel>& fields)
{
    fields.Inherit<AbstractPanel>()
        .Add("m_Root", &ShopRewardPanel::m_Root)
        .Add("m_CloseBtn", &ShopRewardPanel::m_CloseBtn)
        .Add("m_ItemRoot", &ShopRewardPanel::m_ItemRoot)
        .Add("m_ItemTemplate", &ShopRewardPanel::m_ItemTemplate);
}

void ShopRewardPanel::ShowReward(std::span<const std::string> args)
{
    std::vector<ShowData> items;
    // Testing i + 1 keeps the second text of a pair in range: five texts give the pairs (0, 1) and
    // (2, 3), and text 4 is left out. No texts give an empty list.
    for (std::size_t i = 0; i + 1 < args.size(); i += 2)
        items.push_back({args[i], args[i + 1]});
    Show(std::move(items));
}

void ShopRewardPanel::ShowReward(std::span<const ItemGroup> itemList)
{
    std::vector<ShowData> items;
    for (const ItemGroup& group : itemList)
        items.push_back({TDItemTable::GetItemIcon(group.itemID), "+" + LongToShortHelper::Long2ShortStr(group.count)});
    Show(std::move(items));
}

void ShopRewardPanel::Show(std::vector<ShowData> items)
{
    // The panel's own opening draws what it held; the rewards come once it is open.
    UIModule::S().OpenPanel(UIID::ShopRewardPanel,
                            [items = std::move(items)](AbstractPanel* panel) {
                                // A null panel or one of another type fails the cast, and the
                                // rewards are then dropped.
                                if (auto* const popup = dynamic_cast<ShopRewardPanel*>(panel)) {
                                    // Replaces the list rather than adding to it, so rewards shown
                                    // while the popup is open take the place of the earlier ones.
                                    // The capture is const inside the lambda, hence a copy and not
                                    // a move.
                                    popup->m_ItemList = items;
                                    popup->Refresh();
                                }
                            },
                            {});
}

void ShopRewardPanel::OnPageCreate()
{
    // Starts transparent, so that PlayOpen has something to fade in from.
    if (m_Root)
        m_Root->SetAlpha(0);
    if (m_CloseBtn)
        m_CloseBtn->onClick().Add({this, &ShopRewardPanel::OnCloseEvent});
}

void ShopRewardPanel::OnOpen(ArgSpan)
{
    Refresh();
    PlayOpen();
}

void ShopRewardPanel::OnClose()
{
    AbstractPanel::OnClose();
    UIHelper::DOKillTransform(m_ItemRoot.get());
}

void ShopRewardPanel::Refresh()
{
    // The cells are filled from a copy, so the references taken below stay valid even if
    // m_ItemList is replaced meanwhile.
    const std::vector<ShowData> items = m_ItemList;
    UIHelper::RefreshCell(m_ItemRoot.get(), m_ItemTemplate.get(), static_cast<int>(items.size()),
                          [&](Engine::Node& cell, int index) {
                              const ShowData& data = items[static_cast<std::size_t>(index)];
                              cell.SetActive(true);
                              SetSprite(UIHelper::Find<Engine::Image>(&cell, "Icon"), data.imageName, true);
                              if (Engine::Label* const value = UIHelper::Find<Engine::Label>(&cell, "ValueText"))
                                  value->SetText(data.value);
                              // A second refresh restarts the decoration rather than adding a second spin to it.
                              Engine::Node* const light = cell.Find("Light");
                              Engine::Node* const stars = cell.Find("StarsRoot");
                              UIHelper::DOKillTransform(light);
                              UIHelper::DOKillTransform(stars);
                              UIHelper::UILoopRotate(light, LightTurnSeconds, true);
                              UIHelper::UILoopFlashGroup(stars, StarFlashSeconds, true);
                          });
}

void ShopRewardPanel::PlayOpen()
{
    if (!m_Root)
        return;
    // Drops a fade still running on the group. A fade out left from the close button would
    // otherwise work against this one and close the panel at its end.
    Engine::Tweens::Kill(m_Root->node());
    Engine::Tweens::Fade(*m_Root, 1, FadeSeconds);
}

void ShopRewardPanel::OnCloseEvent()
{
    // Without the group there is no fade and so no completion to wait for: the panel closes
    // directly.
    if (!m_Root) {
        CloseSelf();
        return;
    }
    // A second press starts the fade again from full opacity; the fade ends with the panel.
    Engine::Tweens::Kill(m_Root->node());
    m_Root->SetAlpha(1);
    Engine::Tweens::Fade(*m_Root, 0, FadeSeconds).OnComplete({this, &ShopRewardPanel::CloseSelfPanel});
}

void ShopRewardScreens::ShowReward(std::string_view icon, std::string_view amountText)
{
    // The views are turned into strings that live through the call; ShowReward copies them into
    // its own list, so nothing keeps pointing at this array.
    const std::string pair[] = {std::string(icon), std::string(amountText)};
    ShopRewardPanel::ShowReward(std::span<const std::string>(pair));
}

} // namespace Brell
