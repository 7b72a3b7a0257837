/*
 * Fills the small labels shown over the world: item counts and stores, buttons, truck orders,
 * rising reward popups and the task pointer. Most are handed their values by the caller, while the
 * truck label reads its goods from a kernel record and its price from TruckModule. Several share
 * one pop animation whose shown flag lets their setters run on every change of value without
 * replaying it. The popup plays one timed sequence and then reports back, and the pointer carries
 * a scene position over into the UI camera's space.
 */
#include "screens/WorldDesc.h"

#include "engine/canvas/Canvas.h"
#include "engine/canvas/Controls.h"
#include "engine/canvas/Graphic.h"
#include "engine/canvas/Label.h"
#include "engine/render/Camera.h"
#include "engine/scene/InstancePool.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tweens.h"
#include "foundation/scene/NodeHelper.h"
#include "foundation/text/LongToShortHelper.h"
#include "kernel/IKernel.h"
#include "kernel/data/IRecord.h"
#include "logic/TruckModule.h"
#include "tables/game/TDItem.h"
#include "ui/UIHelper.h"
#include "ui/UIModule.h"

namespace Brell {

namespace {

// The icon name of an item; empty without a row.
std::string ItemIcon(std::string_view itemID)
{
    const TDItem* const item = itemID.empty() ? nullptr : TDItemTable::GetData(itemID, false);
    return item ? std::string(item->icon()) : std::string();
}

} // namespace

// The shared pop

void PoppingDesc::PopIn()
{
    // The setters call this on every update, so a label already shown keeps its scale. The pop
    // plays on the first showing and again after a Hide.
    if (m_Showed)
        return;
    Engine::Node& self = node();
    Engine::Tweens::Kill(self);
    self.SetLocalScale(Engine::Vec3(0));
    Engine::Tweens::Scale(self, Engine::Vec3(1), PopSeconds).SetEase(Engine::Ease::OutBack);
    m_Showed = true;
}

// Calls onFinish on either path: at once when the label is already hidden, else after the shrink.
void PoppingDesc::Hide(Action onFinish)
{
    if (!m_Showed) {
        if (onFinish)
            onFinish();
        return;
    }
    // Cleared before the shrink, not after it, so a PopIn during the shrink starts a new pop. For
    // the same reason a second Hide in that time runs its callback at once.
    m_Showed = false;
    Engine::Node& self = node();
    // Stops a pop that is still growing, which would pull the scale the other way.
    Engine::Tweens::Kill(self);
    Engine::Tweens::Scale(self, Engine::Vec3(0), PopSeconds).OnComplete([finish = std::move(onFinish)] {
        if (finish)
            finish();
    });
}

// Counts and stores

void CountDesc::Describe(Engine::Fields<CountDesc>& fields)
{
    fields.Inherit<WorldUIBindPos>().Add("m_ImgProp", &CountDesc::m_ImgProp).Add("m_TxtCost", &CountDesc::m_TxtCost);
}

void CountDesc::SetInfo(std::string_view configID, std::int64_t currentNum)
{
    const std::string icon = ItemIcon(configID);
    // An item without an icon hides the image; the number is still written.
    Helper::SafeSetActive(m_ImgProp, !icon.empty());
    if (!icon.empty())
        SetSprite(m_ImgProp.get(), icon);
    if (m_TxtCost)
        m_TxtCost->SetText(LongToShortHelper::Long2ShortStr(currentNum));
    PopIn();
}

void StoreDesc::Describe(Engine::Fields<StoreDesc>& fields)
{
    fields.Inherit<WorldUIBindPos>().Add("m_ImgProp", &StoreDesc::m_ImgProp).Add("m_TxtCost", &StoreDesc::m_TxtCost);
}

void StoreDesc::SetInfo(std::string_view configID, std::int64_t currentNum, std::int64_t maxNum)
{
    const std::string icon = ItemIcon(configID);
    Helper::SafeSetActive(m_ImgProp, !icon.empty());
    if (!icon.empty())
        SetSprite(m_ImgProp.get(), icon);
    if (m_TxtCost)
        m_TxtCost->SetText(LongToShortHelper::Long2ShortStr(currentNum) + "/" +
                           LongToShortHelper::Long2ShortStr(maxNum));
    PopIn();
}

// Buttons

void IconBtn::Describe(Engine::Fields<IconBtn>& fields)
{
    fields.Inherit<WorldUIBindPos>().Add("m_Button", &IconBtn::m_Button).Add("m_Icon", &IconBtn::m_Icon);
}

void IconBtn::Refresh(std::string_view iconName, Action onClickEvent)
{
    SetSprite(m_Icon.get(), iconName, true);
    PopIn();
    if (m_Button)
        UIHelper::SetListener(&m_Button->onClick(), [click = std::move(onClickEvent)] {
            if (click)
                click();
        });
}

void HelpDesc::Describe(Engine::Fields<HelpDesc>& fields)
{
    fields.Inherit<WorldUIBindPos>().Add("m_Button", &HelpDesc::m_Button);
}

void HelpDesc::OnStart()
{
    // Added once, and m_OnClick is read at the time of the click, so the action may be set or
    // changed after the start.
    if (m_Button)
        m_Button->onClick().Add([this] {
            if (m_OnClick)
                m_OnClick();
        });
}

// Unlike PopIn this keeps no shown flag: every call starts the pop again from zero.
void HelpDesc::Show()
{
    Engine::Node& self = node();
    Engine::Tweens::Kill(self);
    self.SetLocalScale(Engine::Vec3(0));
    Engine::Tweens::Scale(self, Engine::Vec3(1), PoppingDesc::PopSeconds).SetEase(Engine::Ease::OutBack);
}

void CashBoxDesc::Describe(Engine::Fields<CashBoxDesc>& fields)
{
    fields.Inherit<WorldUIBindPos>().Add("m_Button", &CashBoxDesc::m_Button);
}

void CashBoxDesc::OnStart()
{
    if (m_Button)
        m_Button->onClick().Add([] { UIModule::S().OpenPanel(UIID::RafflePanel); });
}

// Trucks

void TruckDesc::Describe(Engine::Fields<TruckDesc>& fields)
{
    fields.Inherit<WorldUIBindPos>()
        .Add("m_ItemRoot", &TruckDesc::m_ItemRoot)
        .Add("m_PriceItem", &TruckDesc::m_PriceItem);
}

// The goods and the price come from different sources. Without the module the goods are still
// refreshed and the price keeps its last text.
void TruckDesc::Refresh(DruneEngine::ObjectID truckObj)
{
    RefreshItems(truckObj);
    DruneEngine::IKernel* const k = kernel();
    if (TruckModule* const trucks = k ? k->GetModule<TruckModule>() : nullptr) {
        const ItemGroup price = trucks->GetGoodsPrice(truckObj);
        RefreshPrice(price.itemID, price.count);
    }
}

void TruckDesc::RefreshItems(DruneEngine::ObjectID truckObj)
{
    if (!m_ItemRoot)
        return;
    // The first call turns the root's first child into the hidden template of a pool; later calls
    // reuse that pool.
    if (!m_ItemPool) {
        if (m_ItemRoot->childCount() == 0)
            return;
        Engine::Node& rowTemplate = m_ItemRoot->child(0);
        rowTemplate.SetActive(false);
        m_ItemPool = &node().AddComponent<Engine::InstancePool>();
        m_ItemPool->SetTemplate(rowTemplate);
    }
    // Done before the record is looked up, so a truck without one shows no rows instead of the
    // goods of the truck before it.
    m_ItemPool->DespawnAll();
    DruneEngine::IKernel* const k = kernel();
    const DruneEngine::RecordPtr record = k ? k->FindRecord(truckObj, "truck_goods_rec") : nullptr;
    if (!record)
        return;
    // Column 0 holds the item id, and columns 1 and 2 the two numbers: a row with 3 and 10 reads
    // "3/10".
    for (int row = 0; row < record->rowCount(); ++row) {
        Engine::Node* const cell = m_ItemPool->Spawn(m_ItemRoot.get());
        if (!cell)
            return;
        cell->SetActive(true);
        RefreshItem(*cell, record->GetString(row, 0),
                    std::to_string(record->GetInt(row, 1)) + "/" + std::to_string(record->GetInt(row, 2)));
    }
}

void TruckDesc::RefreshPrice(std::string_view currencyID, std::int64_t amount)
{
    if (m_PriceItem)
        RefreshItem(*m_PriceItem, currencyID, "+" + LongToShortHelper::Long2ShortStr(amount));
}

void TruckDesc::RefreshItem(Engine::Node& root, std::string_view itemId, std::string_view numStr)
{
    SetSprite(UIHelper::Find<Engine::Image>(&root, "Icon"), ItemIcon(itemId));
    if (auto* const text = UIHelper::Find<Engine::Label>(&root, "Text"))
        text->SetText(numStr);
}

// Popups

void PopupItem::Describe(Engine::Fields<PopupItem>& fields)
{
    fields.Inherit<WorldUIBindPos>()
        .Add("m_Root", &PopupItem::m_Root)
        .Add("m_Icon", &PopupItem::m_Icon)
        .Add("m_Count", &PopupItem::m_Count);
}

// May be called while an earlier popup is still rising: position and alpha start over, and the new
// callback replaces the stored one, which is then not called.
void PopupItem::SetInfo(std::string_view itemID, std::int64_t count, Action callback)
{
    SetSprite(m_Icon.get(), ItemIcon(itemID));
    if (m_Count)
        m_Count->SetText("+" + LongToShortHelper::Long2ShortStr(count));
    // Stored before the check of m_Root, because Finish takes the callback from this member.
    m_Callback = std::move(callback);
    if (!m_Root) {
        Finish();
        return;
    }
    Engine::Node& root = m_Root->node();
    Engine::Tweens::Kill(root);
    root.SetLocalPosition(Engine::Vec3(0));
    m_Root->SetAlpha(0);
    using Engine::Tweens::Fade;
    using Engine::Tweens::MoveLocal;
    const Engine::Sequence sequence = Engine::Tweens::NewSequence();
    sequence.SetTarget(root);
    // The rise goes to 100 by 0.4 s and to 200 by 0.8 s. Join starts the fade in together with the
    // first move, so it is done at 0.1 s. The fade out is placed at 0.7 s, so it ends with the
    // second move and doesn't lengthen the sequence.
    sequence.Append(MoveLocal(root, {0, 100, 0}, 0.4f).SetEase(Engine::Ease::Linear))
        .Join(Fade(*m_Root, 1, 0.1f).SetEase(Engine::Ease::Linear))
        .Append(MoveLocal(root, {0, 200, 0}, 0.4f).SetEase(Engine::Ease::Linear))
        .Insert(0.7f, Fade(*m_Root, 0, 0.1f).SetEase(Engine::Ease::Linear));
    sequence.OnComplete({this, &PopupItem::Finish});
}

void PopupItem::Finish()
{
    // Moved out and the member cleared before the call, so a callback that calls SetInfo again can
    // store a new one without it being wiped afterwards.
    Action callback = std::move(m_Callback);
    m_Callback = nullptr;
    if (callback)
        callback();
}

// The task's pointer

void WorldPosGuide::Describe(Engine::Fields<WorldPosGuide>& fields)
{
    fields.Add("m_GuideRoot", &WorldPosGuide::m_GuideRoot).Add("m_GuideFlag", &WorldPosGuide::m_GuideFlag);
}

void WorldPosGuide::Refresh(Engine::Vec3 position, Engine::Vec3 uiOffset)
{
    // Both are kept because Place works from the members and can be run again once the camera has
    // moved.
    m_WorldPos = position;
    m_UiOffset = uiOffset;
    Place();
    if (!m_GuideFlag)
        return;
    // The jump loops without end, so an earlier one has to be stopped before the flag returns to
    // its origin; otherwise the new jump would begin from wherever the old one had lifted it.
    Engine::Tweens::Kill(*m_GuideFlag);
    m_GuideFlag->SetLocalPosition(Engine::Vec3(0));
    Engine::Tweens::JumpLocal(*m_GuideFlag, {0, 30, 0}, 1, 1, 0.5f).SetLoops(Engine::Tween::Endless);
}

// Takes the point from the scene to the screen, from there to the UI camera's world, and then into
// the parent's local space. The offset is added last, in the parent's units, so the distance of
// the scene camera doesn't scale it. The projected depth is dropped for the offset's z: a local
// point (120, 40, 7) with an offset of (0, 50, 0) gives (120, 90, 0).
void WorldPosGuide::Place()
{
    const Engine::Camera* const sceneCamera = Engine::Camera::main();
    const Engine::Camera* const uiCamera = UIModule::S().uiCamera();
    if (!m_GuideRoot || !sceneCamera || !uiCamera)
        return;
    const Engine::Vec3 screen = sceneCamera->WorldToScreenPoint(m_WorldPos);
    const Engine::Vec3 world = uiCamera->ScreenToWorldPoint({screen.x, screen.y, 0});
    const Engine::Node* const parent = m_GuideRoot->parent();
    const Engine::Vec3 local = parent ? parent->InverseTransformPoint(world) : world;
    m_GuideRoot->SetLocalPosition({local.x + m_UiOffset.x, local.y + m_UiOffset.y, m_UiOffset.z});
}

// An endless tween never finishes by itself, so it is stopped here; the next Refresh starts it
// again.
void WorldPosGuide::OnDisable()
{
    if (m_GuideFlag)
        Engine::Tweens::Kill(*m_GuideFlag);
}

} // namespace Brell
