#pragma once

#include "base/Delegate.h"
#include "engine/core/Math.h"
#include "kernel/values/ObjectID.h"

#include <string_view>

namespace Engine {
class Component;
class Node;
} // namespace Engine

namespace Brell {

// A pile of item models, such as the stack on a role's back.
class IItemPile {
public:
    virtual ~IItemPile() = default;

    virtual int count() const = 0;
    virtual bool isFull() const = 0;
    // A model of the item on top.
    virtual void Push(std::string_view itemID) = 0;
    // The top model goes back to the model pool.
    virtual void Pop() = 0;
    // The world position `offset` places past the top model.
    virtual Engine::Vec3 GetNextPos(int offset) const = 0;
    // Null outside [0, count).
    virtual Engine::Node* GetItemAt(int index) const = 0;
    virtual Engine::Node& pileRoot() const = 0;
};

// Finds or makes piles; the item stack areas answer it.
class IItemPiles {
public:
    virtual ~IItemPiles() = default;

    // The pile on the node, or a new one of one column of 50 items stacked 0.2 apart: item size (1, 0.2, 0.2),
    // slices (1, 50, 1), capacity 0. The pile is a component of the node.
    virtual IItemPile* FindOrAddBagPile(Engine::Node& bagPosition) = 0;
};

// The item flights that the roles start; the item piles answer it.
class IItemFlights {
public:
    virtual ~IItemFlights() = default;

    // Flies a copy of the item's model from `from` to the role's bag after `delay` seconds and calls `landed` when it
    // arrives. False, and nothing flies, when the item has no model.
    virtual bool PlayGetItem(DruneEngine::ObjectID role, std::string_view itemID, Engine::Vec3 from, Engine::Vec3 to,
                             float delay, Base::Delegate<void()> landed) = 0;
};

// What the roles reach in other parts of the world. Not owned; the application sets it before the world starts.
// Without flights a unit lands at once; without piles a role carries its items unseen.
struct RoleLinks {
    IItemFlights* flights = nullptr;
    IItemPiles* piles = nullptr;

    static RoleLinks& Get();
};

} // namespace Brell
