#pragma once

#include "base/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Rect.h"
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
#include <vector>

namespace Engine {
class CanvasGroup;
class Label;
} // namespace Engine

namespace Brell {

class GameObjectPoolGroup;

// Holds every label that hangs over a point of the yard. Callers show, move, query and hide labels by (object, label
// class, extra id); the labels are pooled per class. While it exists the rules reach it through their outlet for
// world labels.
//
// The labels keep off the HUD: one that a shown part of the HUD or the joystick covers fades out until it is clear
// again, so that none shows through them (the task's pointer and the bubbles that are buttons excepted), and all of
// them fade while a screen that dims the yard (a message box or a feature screen) is open above them.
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

    // An area of the canvas, in world units of the UI.
    struct Box {
        Engine::Vec2 low{0};
        Engine::Vec2 high{0};

        bool Overlaps(const Box& other) const
        {
            return low.x < other.high.x && other.low.x < high.x && low.y < other.high.y && other.low.y < high.y;
        }
    };
    // The sizes of the texts measured, by text, so that one is measured only once at its size.
    struct TextExtent {
        float fontSize = 0;
        Engine::Vec2 size{0};
    };
    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>()(text); }
    };
    using TextExtents = std::unordered_map<std::string, TextExtent, TextHash, std::equal_to<>>;
    // The boxes of what `root` shows: each active graphic below it that is not all but transparent. Hit areas show
    // nothing. With `texts`, a label counts as its text alone, not its whole rectangle, and one on a backing picture
    // as that picture.
    static void AddShownBoxes(Engine::Node& root, std::vector<Box>& boxes, TextExtents* texts = nullptr);

private:
    WorldDescBase* ShowWorldDesc(const Key& key, Engine::Vec3 pos);
    void HideWorldDesc(const Key& key);
    void AddWorldDescPool(std::string_view name, WorldDescBase* descTemplate, int maxCount, int initCount);
    void Recycle(std::string_view poolName, Base::Handle<Engine::Node> object);
    void OnDestroy() override;
    // After the labels have moved in this frame's late step.
    void OnLateUpdate() override;
    void KeepLabelsOffTheHud();
    static Engine::Rect TextArea(const Engine::Label& label, Engine::Rect area, TextExtents& texts);
    void FadeAllUnderDimmingScreens();
    // Fades the label or shows it again, keeping whether it takes the pointer.
    void Cover(Engine::Node& label, bool covered);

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

    struct Covered {
        Base::Handle<Engine::Node> label;
        bool blocksRaycasts = true;
    };
    // Faded labels. The lists are kept for their capacity.
    std::vector<Covered> m_Covered;
    std::vector<Box> m_HudBoxes;
    std::vector<Box> m_LabelBoxes;
    std::vector<Base::Handle<Engine::Node>> m_Labels;
    TextExtents m_TextExtents;
    // The labels are looked at every few frames only: the camera moves them little in between.
    int m_FramesToCheck = 0;

    static Base::Handle<WorldNormalUIPanel> s_Panel;
};

} // namespace Brell
