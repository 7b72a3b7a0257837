/*
 * Puts floating labels over world points. ShowWorldDesc finds a shown label by owner, class and
 * extra number or takes one from that class's pool, and HideWorldDesc gives it back once its own
 * hide has finished. An outlet object passes the calls of the rules and buildings on to the panel
 * from OnPageCreate until OnDestroy. Late updates fade the whole panel under a dimming screen and,
 * every few frames, hide labels that overlap the HUD, apart from some that must stay in sight.
 * Popups and the cash box's bubble bypass the lookup table, so HideWorldDesc cannot reach them.
 */
#include "screens/WorldNormalUIPanel.h"

#include "base/Log.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/Controls.h"
#include "engine/canvas/Graphic.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/RectTransform.h"
#include "engine/scene/InstancePool.h"
#include "engine/scene/Node.h"
#include "foundation/pools/GameObjectPoolGroup.h"
#include "foundation/pools/GameObjectPoolMgr.h"
#include "foundation/scene/NodeHelper.h"
#include "logic/YardLinks.h"
#include "screens/TruckOrderPage.h"
#include "ui/UIHelper.h"
#include "ui/UIModule.h"
#include "ui/UIPanelActive.h"
#include "ui/UIPoolStrategy.h"
#include "world/buildings/BuildingLinks.h"

#include <algorithm>
#include <functional>

namespace Brell {

// Set in OnPageCreate and emptied in OnDestroy only while it still names the panel being
// destroyed, so a panel created in the meantime keeps its place.
Base::Handle<WorldNormalUIPanel> WorldNormalUIPanel::s_Panel;

namespace {

// The calls of the rules and of the buildings, answered by the panel that exists.
class WorldLabelsOutlet final : public IWorldLabels, public IBuildingBubbles, public IYardScreens {
public:
    // The pointer is raw: the panel owns this outlet and, in OnDestroy, takes it out of the links
    // through which others reach it.
    explicit WorldLabelsOutlet(WorldNormalUIPanel& panel) : m_Panel(&panel) {}

    // Serves a first show and a later update alike, as the other Show calls here do: ShowWorldDesc
    // returns the label already shown under the same key or a fresh one. A null means none could
    // be had, and the content is then dropped.
    void ShowBuildingHead(DruneEngine::ObjectID building, Engine::Vec3 position) override
    {
        if (auto* const head = m_Panel->ShowWorldDesc<BuildingHeadUI>(building, position))
            head->SetInfo(building);
    }
    void ShowTruckDesc(DruneEngine::ObjectID truck, Engine::Vec3 position) override
    {
        if (auto* const desc = m_Panel->ShowWorldDesc<TruckDesc>(truck, position))
            desc->Refresh(truck);
    }
    // Asks IsShow instead of ShowWorldDesc, since there is no position here to place a new label
    // with. A truck without a shown label is passed over.
    void RefreshTruckDesc(DruneEngine::ObjectID truck) override
    {
        if (auto* const desc = m_Panel->IsShow<TruckDesc>(truck))
            desc->Refresh(truck);
    }
    void HideTruckDesc(DruneEngine::ObjectID truck) override { m_Panel->HideWorldDesc<TruckDesc>(truck); }
    void ShowUpgradeDesc(DruneEngine::ObjectID building, int buildingUID, Engine::Vec3 position) override
    {
        if (auto* const desc = m_Panel->ShowWorldDesc<UpgradeDesc>(building, position))
            desc->Refresh(building, buildingUID);
    }
    void HideUpgradeDesc(DruneEngine::ObjectID building) override { m_Panel->HideWorldDesc<UpgradeDesc>(building); }
    void PopupItem(Engine::Vec3 position, std::string_view itemID, std::int64_t amount, float scale) override
    {
        m_Panel->PopupItem(position, itemID, amount, scale);
    }
    // The cards go to the HUD's truck-order page, while it exists.
    void PushTruckOrder(bool isSpecialTruck, std::string_view currencyID, std::int64_t price,
                        std::span<const ItemGroup> goods) override
    {
        if (TruckOrderPage* const page = TruckOrderPage::S())
            page->Push(isSpecialTruck, currencyID, price, goods);
    }

    bool IsUpgradeDescShown(DruneEngine::ObjectID building) override
    {
        return m_Panel->IsShow<UpgradeDesc>(building) != nullptr;
    }

    void ShowStoreDesc(DruneEngine::ObjectID building, int storeID, Engine::Vec3 position, std::string_view itemID,
                       std::int64_t current, std::int64_t capacity) override
    {
        m_Panel->ShowStoreDesc(building, position, itemID, current, capacity, storeID);
    }
    void HideStoreDesc(DruneEngine::ObjectID building, int storeID) override
    {
        m_Panel->HideStoreDesc(building, storeID);
    }
    // extraID tells apart several counts of one owner: IDs 1 and 2 give the same owner two labels.
    // A hide must pass the ID that the show used.
    void ShowCountDesc(DruneEngine::ObjectID owner, int extraID, Engine::Vec3 position, std::string_view itemID,
                       std::int64_t count) override
    {
        if (auto* const desc = m_Panel->ShowWorldDesc<CountDesc>(owner, position, extraID))
            desc->SetInfo(itemID, count);
    }
    void HideCountDesc(DruneEngine::ObjectID owner, int extraID) override
    {
        m_Panel->HideWorldDesc<CountDesc>(owner, extraID);
    }
    // A repeated call replaces the action of the label already on show, so the latest one counts.
    void ShowHelpDesc(DruneEngine::ObjectID owner, int extraID, Engine::Vec3 position,
                      std::function<void()> onClick) override
    {
        if (auto* const desc = m_Panel->ShowWorldDesc<HelpDesc>(owner, position, extraID))
            desc->SetOnClick(std::move(onClick));
    }
    void HideHelpDesc(DruneEngine::ObjectID owner, int extraID) override
    {
        m_Panel->HideWorldDesc<HelpDesc>(owner, extraID);
    }
    void ShowIconBtn(DruneEngine::ObjectID owner, int extraID, Engine::Vec3 position, std::string_view icon,
                     std::function<void()> onClick) override
    {
        if (auto* const button = m_Panel->ShowWorldDesc<IconBtn>(owner, position, extraID))
            button->Refresh(icon, std::move(onClick));
    }
    void HideIconBtn(DruneEngine::ObjectID owner, int extraID) override
    {
        m_Panel->HideWorldDesc<IconBtn>(owner, extraID);
    }
    bool IsIconBtnShown(DruneEngine::ObjectID owner, int extraID) override
    {
        return m_Panel->IsShow<IconBtn>(owner, extraID) != nullptr;
    }
    Engine::Node* GetCashBoxDesc() override
    {
        CashBoxDesc* const desc = m_Panel->GetCashBoxDesc();
        return desc ? &desc->node() : nullptr;
    }

private:
    WorldNormalUIPanel* m_Panel;
};

// Below this a graphic counts as unseen.
constexpr float SeenAlpha = 0.05f;
// A fifteenth of a second at 60 frames a second.
constexpr int FramesBetweenChecks = 4;
// On reaching this many entries TextArea empties the whole cache instead of dropping single texts.
constexpr std::size_t MaxTextsKept = 256;

// The graphic's alpha with that of every group between it and `root`; that of root itself does not count, since it is
// the one that fades a label.
float ShownAlpha(const Engine::Graphic& graphic, const Engine::Node& root)
{
    float alpha = graphic.alpha();
    // The walk starts at the graphic's own node, so a group beside the graphic counts too. It
    // stops once the product is below SeenAlpha, as the caller only compares with that. A graphic
    // at 0.2 in a group at 0.2 gives 0.04 and is unseen.
    for (const Engine::Node* node = &graphic.node(); node && node != &root && alpha >= SeenAlpha;
         node = node->parent()) {
        if (const auto* group = node->GetComponent<Engine::CanvasGroup>(); group && group->enabled())
            alpha *= group->alpha();
    }
    return alpha;
}

// Whether a shown picture lies under the node, on it or on one of its parents up to `root`.
bool OnAPicture(const Engine::Node& node, const Engine::Node& root)
{
    for (const Engine::Node* above = &node; above; above = above->parent()) {
        if (const auto* image = above->GetComponent<Engine::Image>(); image && image->enabled())
            return true;
        // The root is tested before the walk ends, so a picture on the root itself counts and one
        // above it does not.
        if (above == &root)
            break;
    }
    return false;
}

// The panels whose shown parts the labels keep off.
constexpr UIID HudPanels[] = {UIID::MainPanel, UIID::JoystickTouchPanel};

// The screens that dim the yard under them: the message boxes and the feature screens.
bool DimsTheYard(UIID id)
{
    return id == UIID::MsgBoxPanel || id == UIID::SystemMsgBoxPanel || id == UIID::AdsMsgBoxPanel ||
           UIHelper::IsInForbidOperatePanel(id);
}

// Empties a link only while it still points at `ours`, so destroying an old panel does not cut off
// the outlet of a newer one. The calls name T so that the outlet's pointer is converted to that
// interface first; the bases of one object may have different addresses.
template <class T>
void ClearIfOurs(T*& slot, T* ours)
{
    if (slot == ours)
        slot = nullptr;
}

} // namespace

// Mixes all three parts of the key, since one owner can have labels of several classes, and
// several of one class under different extra numbers.
std::size_t WorldNormalUIPanel::KeyHash::operator()(const Key& key) const
{
    std::size_t hash = std::hash<std::int64_t>()(key.objectID.value());
    hash = hash * 31 + std::hash<std::string_view>()(key.compType);
    return hash * 31 + std::hash<int>()(key.extraID);
}

void WorldNormalUIPanel::Describe(Engine::Fields<WorldNormalUIPanel>& fields)
{
    fields.Inherit<AbstractPanel>()
        .Add("m_StoreDesc", &WorldNormalUIPanel::m_StoreDesc)
        .Add("m_TruckDesc", &WorldNormalUIPanel::m_TruckDesc)
        .Add("m_UpgradeDesc", &WorldNormalUIPanel::m_UpgradeDesc)
        .Add("m_HelpDesc", &WorldNormalUIPanel::m_HelpDesc)
        .Add("m_PopupItem", &WorldNormalUIPanel::m_PopupItem)
        .Add("m_PopupRoot", &WorldNormalUIPanel::m_PopupRoot)
        .Add("m_CashBoxDesc", &WorldNormalUIPanel::m_CashBoxDesc)
        .Add("m_PosGuide", &WorldNormalUIPanel::m_PosGuide)
        .Add("m_BuildingHeadUI", &WorldNormalUIPanel::m_BuildingHeadUI)
        .Add("m_CountDesc", &WorldNormalUIPanel::m_CountDesc)
        .Add("m_IconBtn", &WorldNormalUIPanel::m_IconBtn);
}

WorldNormalUIPanel::WorldNormalUIPanel() = default;
WorldNormalUIPanel::~WorldNormalUIPanel() = default;

void WorldNormalUIPanel::OnPageCreate()
{
    s_Panel = this;
    // The group must exist before the first AddWorldDescPool below, which uses it unchecked. It
    // comes from the pool manager if there is one; otherwise the panel builds its own under its
    // own node.
    if (const auto manager = GameObjectPoolMgr::S())
        m_GroupPool = manager->CreatePoolGroup(&UIPoolStrategy::S());
    else
        m_GroupPool = std::make_unique<GameObjectPoolGroup>(&node(), &UIPoolStrategy::S());
    AddWorldDescPool(TruckDesc::Key, m_TruckDesc.get(), -1, 0);
    AddWorldDescPool(StoreDesc::Key, m_StoreDesc.get(), -1, 0);
    AddWorldDescPool(UpgradeDesc::Key, m_UpgradeDesc.get(), -1, 0);
    // A single bubble, made up front, for GetCashBoxDesc to hand out; the other pools start with
    // no copies.
    AddWorldDescPool(CashBoxDesc::Key, m_CashBoxDesc.get(), 1, 1);
    AddWorldDescPool(HelpDesc::Key, m_HelpDesc.get(), -1, 0);
    AddWorldDescPool(BuildingHeadUI::Key, m_BuildingHeadUI.get(), -1, 0);
    AddWorldDescPool(CountDesc::Key, m_CountDesc.get(), -1, 0);
    AddWorldDescPool(IconBtn::Key, m_IconBtn.get(), -1, 0);
    // Neither of these two goes into the group pool: the popup is the template that PopupItem()
    // copies, and the guide is one object that ShowPosGuide switches on.
    Helper::SafeSetActive(m_PopupItem, false);
    Helper::SafeSetActive(m_PosGuide, false);
    // One object answers all three interfaces. The links get plain pointers, and these still hold
    // after the move into m_Outlet, because moving a unique_ptr leaves the object where it is.
    auto outlet = std::make_unique<WorldLabelsOutlet>(*this);
    LogicLinks::Get().worldLabels = outlet.get();
    BuildingLinks::Get().bubbles = outlet.get();
    YardLinks::Get().screens = outlet.get();
    m_Outlet = std::move(outlet);
}

// Unhooks the outlet first, so that calls from the rules and buildings stop arriving before the
// table is emptied. Clearing the table only drops the handles; no label's Hide runs.
void WorldNormalUIPanel::OnDestroy()
{
    if (auto* const outlet = static_cast<WorldLabelsOutlet*>(m_Outlet.get())) {
        ClearIfOurs<IWorldLabels>(LogicLinks::Get().worldLabels, outlet);
        ClearIfOurs<IBuildingBubbles>(BuildingLinks::Get().bubbles, outlet);
        ClearIfOurs<IYardScreens>(YardLinks::Get().screens, outlet);
    }
    if (s_Panel.get() == this)
        s_Panel = nullptr;
    m_WorldDescDict.clear();
    AbstractPanel::OnDestroy();
}

// Adds one axis-aligned box for each visible graphic under `root`, in the space TransformPoint
// yields, so that boxes of the HUD and of labels can be compared. With `texts` a label is measured
// by its text; the HUD is measured without it, so its texts count with their full rectangles.
void WorldNormalUIPanel::AddShownBoxes(Engine::Node& root, std::vector<Box>& boxes, TextExtents* texts)
{
    root.ForEachInSubtree(
        [&](Engine::Node& node) {
            const Engine::Graphic* const graphic = node.GetComponent<Engine::Graphic>();
            // Returning skips this node alone. Its children are still visited and judged by their
            // own graphics.
            if (!graphic || !graphic->enabled() || !node.activeInHierarchy() ||
                dynamic_cast<const Engine::HitArea*>(graphic) || ShownAlpha(*graphic, root) < SeenAlpha)
                return;
            const auto* const rect = node.GetComponent<Engine::RectTransform>();
            if (!rect)
                return;
            Engine::Rect local = rect->rect();
            if (const auto* label = dynamic_cast<const Engine::Label*>(graphic); label && texts) {
                // A text on a backing picture counts as that picture, whose box is taken anyway.
                if (OnAPicture(node, root))
                    return;
                local = TextArea(*label, local, *texts);
            }
            // Starts inside out, so that the first corner sets both ends. All four corners are
            // needed because a turned rectangle can have its extremes at any of them: a unit
            // square turned by 45 degrees spans about 1.41 each way.
            Box box{Engine::Vec2(INFINITY), Engine::Vec2(-INFINITY)};
            for (const Engine::Vec2& corner : {local.min(), local.max(), Engine::Vec2(local.x, local.max().y),
                                               Engine::Vec2(local.max().x, local.y)}) {
                const Engine::Vec2 placed(node.TransformPoint(Engine::Vec3(corner, 0)));
                box.low = glm::min(box.low, placed);
                box.high = glm::max(box.high, placed);
            }
            // Drops boxes without area, such as the one that comes from an empty text.
            if (box.high.x > box.low.x && box.high.y > box.low.y)
                boxes.push_back(box);
        },
        Engine::Inactive::Skip);
}

// Narrows a label's rectangle to the part its text fills, so that a short text in a wide rectangle
// does not clash with the HUD through its empty space. Measured sizes are kept in `texts` between
// checks.
Engine::Rect WorldNormalUIPanel::TextArea(const Engine::Label& label, Engine::Rect area, TextExtents& texts)
{
    if (label.text().empty())
        return {area.x, area.y, 0, 0};
    auto known = texts.find(std::string_view(label.text()));
    // The text alone is the key, so the same text at another font size is measured again and
    // replaces the entry.
    if (known == texts.end() || known->second.fontSize != label.fontSize()) {
        // Popups and names repeat a few texts; should many pile up, they are measured afresh.
        if (texts.size() >= MaxTextsKept)
            texts.clear();
        // The iterator is taken anew from the insertion, because clear() has made the old one
        // invalid. insert_or_assign also covers a text that is present with another font size.
        known = texts.insert_or_assign(label.text(), TextExtent{label.fontSize(), {}}).first;
        known->second.size = {label.preferredSize(0), label.preferredSize(1)};
    }
    // A text larger than its rectangle is cut to it, which also keeps the free space below from
    // turning negative.
    const Engine::Vec2 size = glm::min(known->second.size, area.size());
    // Where the alignment puts the text in its rectangle.
    const int column = static_cast<int>(label.alignment()) % 3;
    const int row = static_cast<int>(label.alignment()) / 3;
    const float x = area.x + (area.width - size.x) * static_cast<float>(column) * 0.5f;
    // The alignment counts three columns to a row. In a rectangle 100 wide, a text 40 wide starts
    // at 0, 30 or 60 for columns 0, 1 and 2. Rows are reversed by `2 - row`: row 0 has all the
    // free height below it and so lies at the highest y, row 2 at the lowest.
    const float y = area.y + (area.height - size.y) * static_cast<float>(2 - row) * 0.5f;
    return {x, y, size.x, size.y};
}

// The fade is looked at in each call, so the panel follows a dimming screen without delay. The
// costlier overlap check waits for the countdown: from 4 the next three calls leave 3, 2 and 1,
// and the fourth reaches 0 and runs it.
void WorldNormalUIPanel::OnLateUpdate()
{
    FadeAllUnderDimmingScreens();
    if (--m_FramesToCheck > 0)
        return;
    m_FramesToCheck = FramesBetweenChecks;
    KeepLabelsOffTheHud();
}

void WorldNormalUIPanel::FadeAllUnderDimmingScreens()
{
    const UIModule* const ui = uiModule();
    if (!ui)
        return;
    bool above = false;
    bool dimmed = false;
    // Reads the list as going from bottom to top: a dimming screen counts only when it comes after
    // this panel's own entry and has finished opening.
    for (const std::shared_ptr<UIPanelActive>& running : ui->runningActives()) {
        if (running->panel() == this)
            above = true;
        else if (above && running->hasOpened() && DimsTheYard(running->id()))
            dimmed = true;
    }
    // The group is added the first time a screen dims the panel; until then there is nothing to
    // undo.
    Engine::CanvasGroup* group = node().GetComponent<Engine::CanvasGroup>();
    if (!group && !dimmed)
        return;
    if (!group)
        group = &node().AddComponent<Engine::CanvasGroup>();
    // Writes only on a change. Raycasts go along with the alpha, because a group at alpha 0 would
    // otherwise still take taps meant for the screen above or the yard.
    if (group->alpha() != (dimmed ? 0.0f : 1.0f)) {
        group->SetAlpha(dimmed ? 0 : 1);
        group->SetBlocksRaycasts(!dimmed);
    }
}

// Collects the HUD's boxes and the active labels, then hides each label that overlaps. A hidden
// label stays active, and ShownAlpha leaves out the group on its root, so it is still measured at
// full size and comes back when the overlap ends.
void WorldNormalUIPanel::KeepLabelsOffTheHud()
{
    m_HudBoxes.clear();
    if (const UIModule* const ui = uiModule()) {
        for (const UIID id : HudPanels) {
            const std::shared_ptr<UIPanelActive> hud = ui->FindRunningPanel(id);
            AbstractPanel* const panel = hud && hud->isVisible() ? hud->panel() : nullptr;
            if (panel && panel->node().activeInHierarchy())
                AddShownBoxes(panel->node(), m_HudBoxes);
        }
    }

    // The labels hang from the panel; popups rise on their own canvas.
    m_Labels.clear();
    // Looks at direct children only, so a label has to hang straight from one of the two parents.
    // Without m_PopupRoot the popups hang from the panel and are found there.
    const auto gather = [this](const Engine::Node& parent) {
        for (Engine::Node& child : parent.children()) {
            if (child.activeInHierarchy() && child.GetComponent<WorldDescBase>())
                m_Labels.emplace_back(&child);
        }
    };
    gather(node());
    if (m_PopupRoot)
        gather(*m_PopupRoot);

    for (const Base::Handle<Engine::Node>& held : m_Labels) {
        Engine::Node& label = *held;
        // The task's pointer stays in sight wherever it points, and so do the bubbles that are buttons: they hang
        // where the player stands, and a player must be able to tap them.
        if ((m_PosGuide && &label == &m_PosGuide->node()) || label.GetComponent<Engine::Button>())
            continue;
        m_LabelBoxes.clear();
        AddShownBoxes(label, m_LabelBoxes, &m_TextExtents);
        // One overlapping pair is enough, since a label is hidden as a whole and not graphic by
        // graphic.
        const bool covered = std::ranges::any_of(m_LabelBoxes, [this](const Box& box) {
            return std::ranges::any_of(m_HudBoxes, [&](const Box& hud) { return hud.Overlaps(box); });
        });
        Cover(label, covered);
    }
    // Labels that went back to their pool come out of it shown; from the end, as each leaves the list.
    for (std::size_t index = m_Covered.size(); index-- > 0;) {
        // An empty handle means that the label is gone, so there is nothing to restore and the
        // entry is just dropped.
        if (!m_Covered[index].label)
            m_Covered.erase(m_Covered.begin() + static_cast<std::ptrdiff_t>(index));
        else if (!m_Covered[index].label->activeInHierarchy())
            Cover(*m_Covered[index].label, false);
    }
}

// Hides a label or brings it back, and acts only on a change, with m_Covered as the record of what
// is hidden. Without that check a second hide would save the raycast flag that the first had
// already set to false, and the label would come back untouchable.
void WorldNormalUIPanel::Cover(Engine::Node& label, bool covered)
{
    const auto held =
        std::ranges::find_if(m_Covered, [&](const Covered& entry) { return entry.label.get() == &label; });
    const bool isCovered = held != m_Covered.end();
    if (covered == isCovered)
        return;
    Engine::CanvasGroup* group = label.GetComponent<Engine::CanvasGroup>();
    if (covered) {
        if (!group)
            group = &label.AddComponent<Engine::CanvasGroup>();
        // The flag is saved before it is overwritten below. push_back may invalidate `held`, so
        // this branch returns without using it again.
        m_Covered.push_back({Base::Handle<Engine::Node>(&label), group->blocksRaycasts()});
        group->SetAlpha(0);
        group->SetBlocksRaycasts(false);
        return;
    }
    // Only the raycast flag was remembered; the alpha goes back to 1 whatever it was before.
    if (group) {
        group->SetAlpha(1);
        group->SetBlocksRaycasts(held->blocksRaycasts);
    }
    m_Covered.erase(held);
}

// Registers a pool under the class's Key, the same name that ShowWorldDesc allocates by. A missing
// template is logged and skipped, so the remaining classes still get their pools.
void WorldNormalUIPanel::AddWorldDescPool(std::string_view name, WorldDescBase* descTemplate, int maxCount,
                                          int initCount)
{
    if (!descTemplate) {
        Base::Log::Error("[WorldNormalUIPanel.AddWorldDescPool] the template has no {}", name);
        return;
    }
    // Hidden first, so that the copies made up front wait inactive too.
    descTemplate->node().SetActive(false);
    m_GroupPool->AddPool(name, Prefab(descTemplate->node()), maxCount, initCount);
}

// Returns the label of the key. One already on show is only moved, and its Show() does not run
// again. An entry whose handle has gone empty counts as not shown and is overwritten with the new
// label.
WorldDescBase* WorldNormalUIPanel::ShowWorldDesc(const Key& key, Engine::Vec3 pos)
{
    if (const auto found = m_WorldDescDict.find(key); found != m_WorldDescDict.end() && found->second) {
        found->second->SetFollowPosition(pos);
        return found->second.get();
    }
    Engine::Node* const object = m_GroupPool ? m_GroupPool->Allocate(key.compType) : nullptr;
    WorldDescBase* const desc = object ? object->GetComponent<WorldDescBase>() : nullptr;
    if (!desc)
        return nullptr;
    // Recycle and AddWorldDescPool leave objects inactive, so a label is switched on here. Parent,
    // scale and rotation are set afresh because the object may have been used before. Position and
    // table entry are in place before Show() runs.
    object->SetActive(true);
    Helper::SetParent(object, &node());
    object->SetLocalScale(Engine::Vec3(1));
    object->SetLocalRotation(Engine::Quat(1, 0, 0, 0));
    desc->SetFollowPosition(pos);
    m_WorldDescDict[key] = desc;
    desc->Show();
    return desc;
}

// Removes the entry before Hide runs, so that a show during the shrink gets another label instead
// of the one on its way back to the pool. An unknown key does nothing.
void WorldNormalUIPanel::HideWorldDesc(const Key& key)
{
    const auto found = m_WorldDescDict.find(key);
    if (found == m_WorldDescDict.end())
        return;
    const Base::Handle<WorldDescBase> desc = found->second;
    m_WorldDescDict.erase(found);
    if (!desc)
        return;
    const Base::Handle<WorldNormalUIPanel> self(this);
    // The callback may run at once or only after an animation, when the panel or the label may be
    // gone. It therefore holds handles and its own copy of the pool's name, and checks the panel
    // before using it.
    desc->Hide([self, pool = std::string(key.compType), object = Base::Handle<Engine::Node>(&desc->node())] {
        if (self)
            self->Recycle(pool, object);
    });
}

void WorldNormalUIPanel::Recycle(std::string_view poolName, Base::Handle<Engine::Node> object)
{
    if (!object || !m_GroupPool)
        return;
    // The pool only moves its idle objects to the hidden layer; a label also stops listening while it waits.
    object->SetActive(false);
    m_GroupPool->Recycle(poolName, object.get());
}

// storeID becomes the key's extra number, so each store of a building has its own bubble. Calling
// again with the same ID moves that bubble and updates its numbers.
StoreDesc* WorldNormalUIPanel::ShowStoreDesc(DruneEngine::ObjectID target, Engine::Vec3 pos, std::string_view configID,
                                             std::int64_t current, std::int64_t capacity, int storeID)
{
    StoreDesc* const desc = ShowWorldDesc<StoreDesc>(target, pos, storeID);
    if (desc) {
        desc->SetInfo(configID, current, capacity);
        desc->SetUIOffset({40, 40, 0});
    }
    return desc;
}

// Each call spawns a new copy that has no key, so several can rise over the same point at once.
// The callback given to SetInfo returns the copy to the instance pool.
Brell::PopupItem* WorldNormalUIPanel::PopupItem(Engine::Vec3 pos, std::string_view configID, std::int64_t current,
                                                float scale)
{
    if (!m_PopupItem)
        return nullptr;
    Engine::Node* const parent = m_PopupRoot ? m_PopupRoot.get() : &node();
    Engine::Node* const object = Engine::InstancePool::Spawn(m_PopupItem->node(), parent);
    Brell::PopupItem* const popup = object ? object->GetComponent<Brell::PopupItem>() : nullptr;
    if (!popup)
        return nullptr;
    object->SetActive(true);
    Helper::ResetTransform(object);
    // Set after the reset, so that the caller's scale is the one that holds.
    object->SetLocalScale(Engine::Vec3(scale));
    popup->SetFollowPosition(pos);
    popup->SetInfo(configID, current,
                   [copy = Base::Handle<Engine::Node>(object)] { Engine::InstancePool::Despawn(copy.get()); });
    return popup;
}

// Allocates the bubble on each call and keeps no table entry for it. Neither SetActive nor Show()
// is called here: showing, placing and hiding are up to the caller, through ICashBoxDesc.
CashBoxDesc* WorldNormalUIPanel::GetCashBoxDesc()
{
    Engine::Node* const object = m_GroupPool ? m_GroupPool->Allocate(CashBoxDesc::Key) : nullptr;
    if (!object)
        return nullptr;
    Helper::SetParent(object, &node());
    object->SetLocalScale(Engine::Vec3(1));
    object->SetLocalRotation(Engine::Quat(1, 0, 0, 0));
    return object->GetComponent<CashBoxDesc>();
}

// There is one pointer for the whole panel, so a second call moves it to the new point instead of
// adding another.
void WorldNormalUIPanel::ShowPosGuide(Engine::Vec3 pos, Engine::Vec3 uiOffset)
{
    if (!m_PosGuide)
        return;
    m_PosGuide->node().SetActive(true);
    m_PosGuide->Refresh(pos, uiOffset);
}

void WorldNormalUIPanel::HidePosGuide()
{
    Helper::SafeSetActive(m_PosGuide, false);
}

} // namespace Brell
