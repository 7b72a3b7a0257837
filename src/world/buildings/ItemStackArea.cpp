/*
 * Lays item models out in a grid under one node, where the child index is the slot, so count,
 * position and neighbours all follow from the order of the children. Pushing and removing change
 * the children first and then recompute the hidden sides around the change. The refresh animation
 * brings the pile to a wanted number and lets the new items jump in, while m_IsLanding suspends
 * the hiding until the last one lands. The collecting animation pops every item and sends it off
 * on chained tweens that end in the pool.
 */
#include "world/buildings/ItemStackArea.h"

#include "engine/core/Random.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/InstancePool.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tweens.h"
#include "logic/LogicLinks.h"
#include "shell/LocalHelper.h"
#include "shell/ShellHelper.h"
#include "world/buildings/BuildingLinks.h"

#include <algorithm>
#include <string>

namespace Brell {

using Engine::BoxSide;
using Engine::BoxSides;
using Engine::MeshRenderer;
using Engine::Node;
using Engine::Vec3;

namespace {

// Sides that the pile hides, and whether the cameras leave out the sides that face away from them: an item in its
// slot is at rest, and whole again once it leaves or while it jumps in.
void HideSides(Node& item, BoxSides sides, bool atRest)
{
    item.ForEachInSubtree([sides, atRest](Node& node) {
        if (auto* renderer = node.GetComponent<MeshRenderer>()) {
            renderer->SetHiddenSides(sides);
            renderer->SetTrimsFacesAway(atRest);
        }
    });
}

// The passes of `figure` for the item's meshes, or with none their own material's again.
void GivePasses(Node& item, const Engine::Material* figure)
{
    item.ForEachInSubtree([figure](Node& node) {
        auto* renderer = node.GetComponent<MeshRenderer>();
        if (!renderer)
            return;
        if (figure) {
            renderer->material()->passes = figure->passes;
        } else if (renderer->hasOwnMaterial()) {
            const std::shared_ptr<const Engine::Material>& shared = renderer->sharedMaterial();
            renderer->material()->passes = shared ? shared->passes : std::vector<Engine::Material::Pass>{};
        }
    });
}

} // namespace

void StackSlices::Describe(Engine::Fields<StackSlices>& fields)
{
    fields.Add("x", &StackSlices::x).Add("y", &StackSlices::y).Add("z", &StackSlices::z);
}

void ItemStackArea::Describe(Engine::Fields<ItemStackArea>& fields)
{
    fields.Add("m_BottomCenter", &ItemStackArea::m_BottomCenter)
        .Add("m_Slice", &ItemStackArea::m_Slice)
        .Add("m_ItemSize", &ItemStackArea::m_ItemSize)
        .Add("m_ItemSpacing", &ItemStackArea::m_ItemSpacing)
        .Add("m_ItemAngles", &ItemStackArea::m_ItemAngles)
        .Add("m_Capacity", &ItemStackArea::m_Capacity)
        .Add("m_ItemPasses", &ItemStackArea::m_ItemPasses);
}

void ItemStackArea::OnEnable()
{
    // Drawing forgets what was hidden while the pile was switched off.
    CoverAll();
}

// Only stores the layout: items already on the pile keep their places, so call it before the first
// push.
void ItemStackArea::InitInfo(Vec3 itemSize, StackSlices slices, int capacity)
{
    m_ItemSize = itemSize;
    m_Slice = slices;
    m_Capacity = capacity;
}

int ItemStackArea::count() const
{
    return node().childCount();
}

int ItemStackArea::slotCount() const
{
    return std::max(m_Slice.x, 1) * std::max(m_Slice.y, 1) * std::max(m_Slice.z, 1);
}

int ItemStackArea::GetMaxCount() const
{
    return m_Capacity > 0 ? m_Capacity : slotCount();
}

bool ItemStackArea::IsFull() const
{
    // Capacity 0 falls back on the number of slots. Below 0 the pile never fills, and Index2Slice
    // goes on adding layers above the described ones.
    return m_Capacity >= 0 && count() >= GetMaxCount();
}

// With 3 across and 2 deep a layer holds 6, so index 11 is number 5 in layer 1: column 5 % 3 = 2,
// row 5 / 3 = 1, giving (2, 1, 1).
Vector3Int ItemStackArea::Index2Slice(int index) const
{
    const int across = std::max(m_Slice.x, 1);
    const int perLayer = across * std::max(m_Slice.z, 1);
    const int inLayer = index % perLayer;
    return {inLayer % across, index / perLayer, inLayer / across};
}

Vec3 ItemStackArea::GetAreaSize() const
{
    const Vec3 slots(std::max(m_Slice.x, 1), std::max(m_Slice.y, 1), std::max(m_Slice.z, 1));
    return slots * m_ItemSize + (slots - Vec3(1)) * m_ItemSpacing;
}

Vec3 ItemStackArea::GetAreaStart() const
{
    const Vec3 size = GetAreaSize();
    return {m_BottomCenter.x - size.x / 2, m_BottomCenter.y, m_BottomCenter.z - size.z / 2};
}

Vec3 ItemStackArea::GetLocalPos(int index) const
{
    if (IsFull())
        return Vec3(0);
    const Vector3Int slice = Index2Slice(std::max(index, 0));
    const Vec3 size = GetAreaSize();
    const Vec3 at(static_cast<float>(slice.x), static_cast<float>(slice.y), static_cast<float>(slice.z));
    // x and z aim at the middle of the slot, y at its bottom. Two columns of width 1 without
    // spacing, centred on 0, lie at 0.5 - 1 = -0.5 and 1.5 - 1 = 0.5.
    return {m_ItemSize.x * (at.x + 0.5f) + m_ItemSpacing.x * at.x + (m_BottomCenter.x - size.x / 2),
            m_ItemSize.y * at.y + m_ItemSpacing.y * at.y + m_BottomCenter.y,
            m_ItemSize.z * (at.z + 0.5f) + m_ItemSpacing.z * at.z + (m_BottomCenter.z - size.z / 2)};
}

Vec3 ItemStackArea::GetPosAt(int index) const
{
    return node().TransformPoint(GetLocalPos(index));
}

Vec3 ItemStackArea::GetNextPos(int offset) const
{
    return node().TransformPoint(GetNextLocalPos(offset));
}

void ItemStackArea::Place(Node& item, int index) const
{
    item.SetLocalPosition(GetLocalPos(index));
    item.SetLocalEulerAngles(m_ItemAngles);
}

Node* ItemStackArea::PushItem(std::string_view itemID)
{
    if (itemID.empty() || IsFull())
        return nullptr;
    Node* item = Engine::InstancePool::Spawn(Helper::GetItemPrefab(itemID));
    if (!item)
        return nullptr;
    // Taken before SetParent: the new child raises the count, which would give the slot after it,
    // or the origin if this item fills the pile.
    const Vec3 slot = GetNextLocalPos(0);
    item->SetParent(&node(), Engine::Keep::Local);
    item->SetLocalPosition(slot);
    item->SetLocalEulerAngles(m_ItemAngles);
    GivePasses(*item, m_ItemPasses.get());
    CoverAround(count() - 1);
    return item;
}

Node* ItemStackArea::PopItem()
{
    return RemoveItem(count() - 1);
}

Node* ItemStackArea::RemoveItem(int index)
{
    if (index < 0 || index >= count())
        return nullptr;
    Node& item = node().child(index);
    // Detaching comes first: the items above then already have their new indices, and GetLocalPos
    // no longer sees a full pile, for which it would answer the origin.
    item.SetParent(nullptr);
    HideSides(item, 0, false);
    GivePasses(item, nullptr);
    for (int i = index; i < count(); ++i)
        Place(node().child(i), i);
    // An empty pile has no landing to wait for; left set, the flag would keep items pushed later
    // from being covered.
    if (count() == 0)
        m_IsLanding = false;
    // After the detach this means that the top item went: no other item moved, and only those one
    // column, one row and one layer before it can have lost a neighbour.
    if (index == count()) {
        CoverAround(index);
    } else {
        const int perLayer = std::max(m_Slice.x, 1) * std::max(m_Slice.z, 1);
        // The shifted items stand in new slots, and the layer before the gap may have lost what
        // lay above it. With 9 per layer and index 20, this starts at 11.
        for (int i = std::max(index - perLayer, 0); i < count(); ++i)
            Cover(i);
    }
    return &item;
}

void ItemStackArea::Cover(int index)
{
    Node* item = GetItemAt(index);
    if (!item)
        return;
    if (m_IsLanding) {
        HideSides(*item, 0, false);
        return;
    }
    const int across = std::max(m_Slice.x, 1);
    const int deep = std::max(m_Slice.z, 1);
    const int perLayer = across * deep;
    const Vector3Int slice = Index2Slice(index);
    // In a 3 × 3 layer only the middle, index 4, can be enclosed, and only once index 13 above it
    // exists, so from 14 items on. A pile less than 3 wide or deep encloses nothing, as each item
    // lies on an edge.
    const int items = count();
    // The items before it in the pile are always there.
    const bool enclosed = slice.x > 0 && slice.x < across - 1 && index + 1 < items && slice.z > 0 &&
                          slice.z < deep - 1 && index + across < items && index + perLayer < items;
    // The camera looks down on the yard, so the undersides are never seen; they still cast their shadows.
    HideSides(*item, enclosed ? Engine::AllBoxSides : BoxSide(1, false), true);
}

void ItemStackArea::CoverAround(int index)
{
    const int across = std::max(m_Slice.x, 1);
    const int perLayer = across * std::max(m_Slice.z, 1);
    // At the start of a row, index - 1 is the end of the previous row and no neighbour; covering
    // it again just gives the same result. Indices below 0 find no item.
    for (const int at : {index, index - 1, index - across, index - perLayer})
        Cover(at);
}

void ItemStackArea::CoverAll()
{
    for (int i = 0; i < count(); ++i)
        Cover(i);
}

void ItemStackArea::Pop()
{
    Engine::InstancePool::Despawn(PopItem());
}

Node* ItemStackArea::GetItemAt(int index) const
{
    return index >= 0 && index < count() ? &node().child(index) : nullptr;
}

void ItemStackArea::Clear(const std::function<void(Node&)>& take)
{
    // Popping from the top spares the remaining items a shift. `take` must not push onto this
    // pile, or the loop would not end.
    while (Node* item = PopItem()) {
        if (take)
            take(*item);
        else
            Engine::InstancePool::Despawn(item);
    }
}

void ItemStackArea::PlayRefreshItemAreaAnimation(ItemStackArea* pile, Vec3 start, std::string_view itemID, int newCount,
                                                 int oldCount, int step)
{
    if (!pile)
        return;
    const int cap = pile->m_Capacity > 0 ? pile->m_Capacity : pile->slotCount();
    const int wanted = std::min(std::max(newCount * step, 0), cap);
    int old = std::max(oldCount * step, 0);
    // An old number above the cap still lets one step jump: with cap 40 and step 8, going from 6
    // to 7 wants 40 and turns old from 48 into 32, so the top 8 jump.
    if (old > cap)
        old = cap - step;
    const int present = pile->count();
    // Each pass changes the pile by at most one item: with 10 present and 6 wanted it pops at i =
    // 6 to 9. A failed push leaves the pile short, so the code below goes by count().
    for (int i = 0; i < std::max(present, wanted); ++i) {
        if (i >= wanted)
            Engine::InstancePool::Despawn(pile->PopItem());
        else if (i >= present && !pile->IsFull())
            pile->PushItem(itemID);
    }
    constexpr float JumpPower = 1.5f;
    constexpr float JumpSeconds = 0.1f;
    constexpr float Interval = 0.05f;
    const int first = std::max(old, 0);
    if (first >= pile->count())
        return;
    // Until the last has landed, the pile is drawn whole.
    pile->m_IsLanding = true;
    // A later refresh raises the serial, so the callback of an earlier one leaves the flag to the
    // newer jump.
    const int serial = ++pile->m_LandingSerial;
    pile->CoverAll();
    for (int index = first, k = 0; index < pile->count(); ++index, ++k) {
        Node& item = pile->node().child(index);
        const Vec3 slot = item.position();
        item.SetPosition(start);
        const Engine::Tween jump =
            Engine::Tweens::Jump(item, slot, JumpPower, 1, JumpSeconds).SetDelay(static_cast<float>(k) * Interval);
        // The delays grow while the jumps last equally long, so the last item also lands last: of
        // 8 it starts at 0.35 s and lands at 0.45 s. The handle covers a pile that is gone by
        // then.
        if (index == pile->count() - 1) {
            jump.OnComplete([landed = Base::Handle<ItemStackArea>(*pile), serial] {
                ItemStackArea* at = landed.get();
                if (!at || at->m_LandingSerial != serial)
                    return;
                at->m_IsLanding = false;
                at->CoverAll();
            });
        }
    }
}

void ItemStackArea::PlayGetItemAnimation(ItemStackArea* pile, std::string_view itemID, std::int64_t value,
                                         DruneEngine::ObjectID role)
{
    // Without a node for the role nothing happens at all: the pile keeps its items and no value
    // pops up.
    const Node* body = LocalHelper::GetTransform(role);
    if (!pile || !body)
        return;
    PlayGetItemAnimation(pile, itemID, value, body->position() + Engine::Axis::Up);
}

namespace {

void FlyToTarget(const Base::Handle<Node>& handle, Vec3 target)
{
    Node* item = handle.get();
    if (!item)
        return;
    const float seconds = Engine::Random::Range(0.15f, 0.3f);
    // Shrinking starts 0.1 s before arrival and is still unfinished when the item goes back to the
    // pool: in a flight of 0.2 s it gets halfway. The shortest flight, 0.15 s, leaves a delay of
    // 0.05 s.
    Engine::Tweens::Scale(*item, Vec3(0.2f), seconds).SetDelay(seconds - 0.1f).SetEase(Engine::Ease::Linear);
    Engine::Tweens::Move(*item, target, seconds).SetEase(Engine::Ease::InQuad).OnComplete([handle] {
        Engine::InstancePool::Despawn(handle.get());
    });
}

} // namespace

void ItemStackArea::PlayGetItemAnimation(ItemStackArea* pile, std::string_view itemID, std::int64_t value, Vec3 target)
{
    if (!pile)
        return;
    const Vec3 origin = pile->node().position();
    while (Node* item = pile->PopItem()) {
        const Vec3 from = item->position();
        Vec3 away = from + Engine::Axis::Up * 0.5f - origin;
        away = glm::length(away) > 1e-5f ? glm::normalize(away) : Vec3(0);
        const float reach = Engine::Random::Range(0.7f, 1.5f);
        // Stops a jump into the pile that may still be running. It has to come before the new
        // tweens, which it would otherwise stop as well.
        Engine::Tweens::Kill(*item);
        // No range runs empty: a is at most 300, which leaves b at least 50 and c at least 10, and
        // the three add up to no more than 360.
        const int a = Engine::Random::Range(0, 300);
        const int b = Engine::Random::Range(0, 350 - a);
        const int c = Engine::Random::Range(0, 360 - a - b);
        Engine::Tweens::RotateLocal(*item, Vec3(a, b, c), 0.4f, Engine::Turn::Counted);
        const Base::Handle<Node> handle(*item);
        Engine::Tweens::Move(*item, from + Engine::Axis::Up * 0.5f + away * reach, 0.3f)
            .SetEase(Engine::Ease::OutBack)
            .OnComplete([handle, target] { FlyToTarget(handle, target); });
    }
    pile->Clear();
    if (value == 0)
        return;
    // Copied because the call runs 0.3 s later, as the burst ends, when the text behind the view
    // may be gone. The stored origin serves if the pile's node no longer exists.
    const std::string item(itemID);
    const Base::Handle<Node> pileNode(pile->node());
    Engine::Tweens::DelayedCall(0.3f, [pileNode, origin, item, value] {
        const Node* at = pileNode.get();
        if (IWorldLabels* labels = LogicLinks::Get().worldLabels)
            labels->PopupItem(at ? at->position() : origin, item, value, 1.5f);
        if (IBuildingSounds* sounds = BuildingLinks::Get().sounds)
            sounds->PlayPrize();
    });
}

} // namespace Brell
