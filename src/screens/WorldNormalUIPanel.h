#pragma once

#include "base/Handle.h"
#include "engine/core/Math.h"
#include "kernel/values/ObjectID.h"
#include "logic/LogicLinks.h"
#include "screens/BuildingLabels.h"
#include "screens/WorldDesc.h"
#include "ui/AbstractPage.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace Brell {

class GameObjectPoolGroup;

// Holds every label that hangs over a point of the yard. Callers show, move, query and hide labels by (object, label
// class, extra id); the labels are pooled per class. While it exists the rules reach it through their outlet for
// world labels.
class WorldNormalUIPanel final : public AbstractPanel {
public:
    struct Key {
        DruneEngine::ObjectID objectID;
        std::string_view compType;
        int extraID = 0;

        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& key) const;
    };

    static void Describe(Engine::Fields<WorldNormalUIPanel>& fields);
    // Null while no panel exists.
    static WorldNormalUIPanel* S() { return s_Panel.get(); }

    WorldNormalUIPanel();
    ~WorldNormalUIPanel() override;

    void OnPageCreate() override;

    // Shows the label of the key at a world position, or moves the one shown. The caller fills it.
    template <class T>
    T* ShowWorldDesc(DruneEngine::ObjectID target, Engine::Vec3 pos, int extraID = 0)
    {
        return dynamic_cast<T*>(ShowWorldDesc(Key{target, T::Key, extraID}, pos));
    }
    // The label leaves the key at once and goes back to its pool once its hide has played.
    template <class T>
    void HideWorldDesc(DruneEngine::ObjectID target, int extraID = 0)
    {
        HideWorldDesc(Key{target, T::Key, extraID});
    }
    template <class T>
    T* IsShow(DruneEngine::ObjectID target, int extraID = 0) const
    {
        const auto found = m_WorldDescDict.find(Key{target, T::Key, extraID});
        return found == m_WorldDescDict.end() ? nullptr : dynamic_cast<T*>(found->second.get());
    }

    StoreDesc* ShowStoreDesc(DruneEngine::ObjectID target, Engine::Vec3 pos, std::string_view configID,
                             std::int64_t current, std::int64_t capacity, int storeID);
    void HideStoreDesc(DruneEngine::ObjectID target, int storeID) { HideWorldDesc<StoreDesc>(target, storeID); }
    bool IsShowStoreDesc(DruneEngine::ObjectID target, int storeID) const
    {
        return IsShow<StoreDesc>(target, storeID) != nullptr;
    }
    // An unkeyed popup; null when none could be made.
    Brell::PopupItem* PopupItem(Engine::Vec3 pos, std::string_view configID, std::int64_t current, float scale);
    // The one cash box bubble, neither activated nor keyed: the cash box shows it.
    CashBoxDesc* GetCashBoxDesc();
    void ShowPosGuide(Engine::Vec3 pos, Engine::Vec3 uiOffset);
    void HidePosGuide();

    std::size_t shownCount() const { return m_WorldDescDict.size(); }

private:
    WorldDescBase* ShowWorldDesc(const Key& key, Engine::Vec3 pos);
    void HideWorldDesc(const Key& key);
    void AddWorldDescPool(std::string_view name, WorldDescBase* descTemplate, int maxCount, int initCount);
    void Recycle(std::string_view poolName, Base::Handle<Engine::Node> object);
    void OnDestroy() override;

    Base::Handle<StoreDesc> m_StoreDesc;
    Base::Handle<TruckDesc> m_TruckDesc;
    Base::Handle<UpgradeDesc> m_UpgradeDesc;
    Base::Handle<HelpDesc> m_HelpDesc;
    Base::Handle<Brell::PopupItem> m_PopupItem;
    // Where popups rise: a canvas of its own, so that the labels' canvas is not rebuilt while they move.
    Base::Handle<Engine::Node> m_PopupRoot;
    Base::Handle<CashBoxDesc> m_CashBoxDesc;
    Base::Handle<WorldPosGuide> m_PosGuide;
    Base::Handle<BuildingHeadUI> m_BuildingHeadUI;
    Base::Handle<CountDesc> m_CountDesc;
    Base::Handle<IconBtn> m_IconBtn;

    std::unique_ptr<GameObjectPoolGroup> m_GroupPool;
    std::unique_ptr<IWorldLabels> m_Outlet;
    std::unordered_map<Key, Base::Handle<WorldDescBase>, KeyHash> m_WorldDescDict;

    static Base::Handle<WorldNormalUIPanel> s_Panel;
};

} // namespace Brell
