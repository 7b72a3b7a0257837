#pragma once

#include "foundation/Names.h"

#include <string>

namespace Brell {

// One state of an FSMStateMachine. T identifies the entity it drives: in the game, an ObjectID.
template <typename T>
class FSMState {
public:
    virtual ~FSMState() = default;

    // The name of the concrete class.
    virtual std::string stateName() const { return TypeName(typeid(*this)); }

    virtual void Enter(T /*entity*/) {}
    // On every tick while the state is current; `dt` is in seconds.
    virtual void Update(T /*entity*/, float /*dt*/) {}
    virtual void Exit(T /*entity*/) {}
};

} // namespace Brell
