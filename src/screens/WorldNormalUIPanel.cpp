#include "screens/WorldNormalUIPanel.h"

#include "base/Log.h"
#include "engine/scene/InstancePool.h"
#include "engine/scene/Node.h"
#include "foundation/pools/GameObjectPoolGroup.h"
#include "foundation/pools/GameObjectPoolMgr.h"
#include "foundation/scene/NodeHelper.h"
#include "logic/YardLinks.h"
#include "screens/TruckOrderPage.h"
#include "ui/UIPoolStrategy.h"
#include "world/buildings/BuildingLinks.h"

#include <functional>

namespace Brell {

Base::Handle<WorldNormalUIPanel> WorldNormalUIPanel::s_Panel;

namespace {

// The calls of the rules and of the buildings, answered by the panel that exists.
class WorldLabelsOutlet final : public IWorldLabels, public IBuildingBubbles, public IYardScreens {
public:
    explicit WorldLabelsOutlet(WorldNormalUIPanel& panel) : m_Panel(&panel) {}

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

template <class T>
void ClearIfOurs(T*& slot, T* ours)
{
    if (slot == ours)
        slot = nullptr;
}

} // namespace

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
    if (const auto manager = GameObjectPoolMgr::S())
        m_GroupPool = manager->CreatePoolGroup(&UIPoolStrategy::S());
    else
        m_GroupPool = std::make_unique<GameObjectPoolGroup>(&node(), &UIPoolStrategy::S());
    AddWorldDescPool(TruckDesc::Key, m_TruckDesc.get(), -1, 0);
    AddWorldDescPool(StoreDesc::Key, m_StoreDesc.get(), -1, 0);
    AddWorldDescPool(UpgradeDesc::Key, m_UpgradeDesc.get(), -1, 0);
    AddWorldDescPool(CashBoxDesc::Key, m_CashBoxDesc.get(), 1, 1);
    AddWorldDescPool(HelpDesc::Key, m_HelpDesc.get(), -1, 0);
    AddWorldDescPool(BuildingHeadUI::Key, m_BuildingHeadUI.get(), -1, 0);
    AddWorldDescPool(CountDesc::Key, m_CountDesc.get(), -1, 0);
    AddWorldDescPool(IconBtn::Key, m_IconBtn.get(), -1, 0);
    Helper::SafeSetActive(m_PopupItem, false);
    Helper::SafeSetActive(m_PosGuide, false);
    auto outlet = std::make_unique<WorldLabelsOutlet>(*this);
    LogicLinks::Get().worldLabels = outlet.get();
    BuildingLinks::Get().bubbles = outlet.get();
    YardLinks::Get().screens = outlet.get();
    m_Outlet = std::move(outlet);
}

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
    object->SetActive(true);
    Helper::SetParent(object, &node());
    object->SetLocalScale(Engine::Vec3(1));
    object->SetLocalRotation(Engine::Quat(1, 0, 0, 0));
    desc->SetFollowPosition(pos);
    m_WorldDescDict[key] = desc;
    desc->Show();
    return desc;
}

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
    object->SetLocalScale(Engine::Vec3(scale));
    popup->SetFollowPosition(pos);
    popup->SetInfo(configID, current,
                   [copy = Base::Handle<Engine::Node>(object)] { Engine::InstancePool::Despawn(copy.get()); });
    return popup;
}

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
