#pragma once

#include "base/Handle.h"
#include "foundation/ItemGroup.h"
#include "ui/AbstractPage.h"

#include <cstdint>
#include <map>
#include <span>
#include <string_view>
#include <vector>

namespace Engine {
class InstancePool;
class Node;
class RectTransform;
} // namespace Engine

namespace Brell {

// One card of a sold truck: the goods it took, "-count" each, and "+amount" of what it paid.
class TruckOrderCell final : public DruneBehaviour {
public:
    static void Describe(Engine::Fields<TruckOrderCell>& fields);

    void Refresh(bool isGemTruck, std::string_view currency, std::int64_t amount, std::span<const ItemGroup> costItems);

private:
    void RefreshItems(std::span<const ItemGroup> costItems);
    void RefreshItem(Engine::Node& root, std::string_view itemID, std::string_view text);

    Base::Handle<Engine::Node> m_NoramlTruckFlag;
    Base::Handle<Engine::Node> m_GemTruckFlag;
    Base::Handle<Engine::Node> m_ItemRoot;
    Base::Handle<Engine::Node> m_PriceItem;
};

// A column of truck cards on the HUD: each new card slides in below the others, the top one holds 2 s and fades, and
// the others climb one slot at a time.
class TruckOrderPage final : public AbstractPage {
public:
    static constexpr float EnterSeconds = 0.3f;
    static constexpr float HoldSeconds = 2;
    static constexpr float FadeSeconds = 0.5f;

    static void Describe(Engine::Fields<TruckOrderPage>& fields);
    // Null while no page exists.
    static TruckOrderPage* S() { return s_Instance.get(); }

    void OnPageCreate() override;

    void Push(bool isGemTruck, std::string_view currency, std::int64_t amount, std::span<const ItemGroup> costItems);

    // The card in each slot, from the top; null for an empty slot.
    std::vector<Engine::Node*> slots() const;

private:
    int EnsurePushPos();
    void StartEnter(Engine::RectTransform& cell);
    void OnCellReady(int slot);
    void HoldAndLeave();
    void CheckMoveUp();
    void MoveUp(int slot);
    float CellHeight() const;
    Engine::RectTransform* SlotCell(int slot) const;
    void OnDestroy() override;

    Base::Handle<TruckOrderCell> m_Cell;
    Base::Handle<Engine::InstancePool> m_CellPool;
    std::vector<Base::Handle<Engine::RectTransform>> m_ShowList;
    std::map<int, bool> m_ReadyDict;

    static Base::Handle<TruckOrderPage> s_Instance;
};

} // namespace Brell
