#pragma once

#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "engine/scene/Component.h"
#include "foundation/math/VectorInt.h"
#include "kernel/values/ObjectID.h"
#include "world/roles/RoleLinks.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <utility>

namespace Brell {

// The number of slots along each local axis of a pile: x across, y upwards, z in depth.
struct StackSlices {
    int x = 1;
    int y = 1;
    int z = 1;

    static void Describe(Engine::Fields<StackSlices>& fields);
};

// A pile of item models laid out in a grid as the children of its node: child i sits in slot i. Slots fill along x,
// then z, then upwards; each layer is centred on the bottom centre. Models come from the instance pool, and whoever
// takes one off the pile gives it back.
//
// What no camera can see is not drawn: an item with neighbours on its four sides and above (the ground or the pile's
// base lies below), and the undersides, which a camera looking down on the yard never sees. Every change of the pile
// updates the items whose neighbours it changed; an item that leaves the pile is whole again.
//
// A pile that a figure carries may give its items the passes of the figure's material while they lie on it: the load
// then takes part in the figure's silhouette, so it neither shows the figure flat through itself nor is left out of the
// shape seen through a tree.
class ItemStackArea : public Engine::Component, public IItemPile {
public:
    // Layout: "m_BottomCenter", "m_Slice", "m_ItemSize", "m_ItemSpacing", "m_ItemAngles", "m_Capacity"; and
    // "m_ItemPasses", the material whose passes the items take.
    static void Describe(Engine::Fields<ItemStackArea>& fields);

    void InitInfo(Engine::Vec3 itemSize, StackSlices slices, int capacity);
    // For the items pushed from now on.
    void SetItemPasses(std::shared_ptr<const Engine::Material> figure) { m_ItemPasses = std::move(figure); }

    int count() const override;
    Engine::Vec3 itemAngles() const { return m_ItemAngles; }
    // The capacity when above 0, else the number of slots.
    int GetMaxCount() const;
    // Never for a capacity below 0.
    bool IsFull() const;

    // Slots. On a full pile every slot is its origin.

    Engine::Vec3 GetLocalPos(int index) const;
    Engine::Vec3 GetPosAt(int index) const;
    Engine::Vec3 GetNextLocalPos(int offset) const { return GetLocalPos(count() + offset); }
    // Offset 0 is where the next item will sit.
    Engine::Vec3 GetNextPos(int offset) const override;
    // (column, layer, row).
    Vector3Int Index2Slice(int index) const;
    // The corner of the whole pile at its bottom: its lowest x and z.
    Engine::Vec3 GetAreaStart() const;
    Engine::Vec3 GetAreaSize() const;

    // Items

    // The new top item; null for an empty id, a full pile or an item without a loaded model.
    Engine::Node* PushItem(std::string_view itemID);
    // Detached, and now the caller's; null when empty.
    Engine::Node* PopItem();
    // Detaches that item and moves those above it down into their slots.
    Engine::Node* RemoveItem(int index);
    Engine::Node* GetItemAt(int index) const override;
    // The pile as the roles see it.
    bool isFull() const override { return IsFull(); }
    void Push(std::string_view itemID) override { PushItem(itemID); }
    void Pop() override;
    Engine::Node& pileRoot() const override { return node(); }

    // Pops every item, handing each to `take`, or back to the pool when there is none.
    void Clear(const std::function<void(Engine::Node&)>& take = {});

    // Refills `pile` to newCount × step models, at most its capacity, and jumps those above oldCount × step in from
    // `start`, one every 0.05 s.
    static void PlayRefreshItemAreaAnimation(ItemStackArea* pile, Engine::Vec3 start, std::string_view itemID,
                                             int newCount, int oldCount, int step);
    // Bursts the whole pile towards the role (1 above its node) or a point; the pile is empty afterwards. A value
    // other than 0 pops up over the pile with a chime.
    static void PlayGetItemAnimation(ItemStackArea* pile, std::string_view itemID, std::int64_t value,
                                     DruneEngine::ObjectID role);
    static void PlayGetItemAnimation(ItemStackArea* pile, std::string_view itemID, std::int64_t value,
                                     Engine::Vec3 target);

protected:
    void OnEnable() override;

    Engine::Vec3 m_BottomCenter{0};
    StackSlices m_Slice;
    Engine::Vec3 m_ItemSize{0};
    Engine::Vec3 m_ItemSpacing{0};
    Engine::Vec3 m_ItemAngles{0};
    int m_Capacity = 0;
    // Whose passes the items take while on the pile; none keeps their own.
    std::shared_ptr<const Engine::Material> m_ItemPasses;

private:
    int slotCount() const;
    void Place(Engine::Node& item, int index) const;
    // Which sides of the item in that slot are hidden by its neighbours, and hides them from the drawing.
    void Cover(int index);
    // The item at that index, and those that have it as a neighbour below, behind or to their left.
    void CoverAround(int index);
    void CoverAll();

    // Set while items jump into their slots: they are drawn whole, and cover nothing, until the last has landed.
    bool m_IsLanding = false;
    // Which jump of items into the pile is the last.
    int m_LandingSerial = 0;
};

} // namespace Brell
