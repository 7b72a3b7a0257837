#pragma once

#include "engine/core/Math.h"

namespace Engine {
class Node;
}

// What the buildings of the world ask of a role's own components. The roles' action component implements the first,
// their bag component the second; both are found on the role's kernel object by these interfaces.
namespace Brell {

class IRoleMainState {
public:
    virtual ~IRoleMainState() = default;

    // The state of the role's main machine as its RoleStateEnum number; 0 (idle) when it has none.
    virtual int mainStateValue() const = 0;
};

class IRoleBagView {
public:
    virtual ~IRoleBagView() = default;

    // The top item model of the role's stack; null when the stack shows none.
    virtual Engine::Node* PeekItem() const = 0;
    // Where, in the world, the item `offset` places above the next one will sit; offset 0 is the next one.
    virtual Engine::Vec3 GetNextPos(int offset) const = 0;
    // The node that the stack stands on; null without one.
    virtual Engine::Node* GetBagRoot() const = 0;
};

} // namespace Brell
