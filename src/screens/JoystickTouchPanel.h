#pragma once

#include "engine/core/Math.h"
#include "ui/AbstractPage.h"

#include <functional>

namespace Brell {

// Turns the on-screen joystick "Movement", or the keyboard's axes while it rests, into the main player's move input,
// every frame. Lies under every other panel.
class JoystickTouchPanel final : public AbstractPanel {
public:
    // Takes the input in place of the main player's action component; for tests and tools. None restores the player.
    using MoveInput = std::function<bool(Engine::Vec2 moveDir, bool movable)>;
    static void SetMoveInput(MoveInput input) { MoveInputSlot() = std::move(input); }

    int sortIndex() const override { return -2; }

    // What the frame sends: the stick, or the keyboard's axes when the stick is at rest.
    static Engine::Vec2 ReadInput();

private:
    static MoveInput& MoveInputSlot();
    void OnUpdate() override;
    bool SendToPlayer(Engine::Vec2 move, bool movable);
};

} // namespace Brell
