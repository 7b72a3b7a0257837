/*
 * Each update reads one movement vector and hands it to the replacement callback if one is set,
 * otherwise to the main player's GOCAction component.
 */
#include "screens/JoystickTouchPanel.h"

#include "base/Statics.h"
#include "engine/canvas/Joystick.h"
#include "engine/input/Input.h"
#include "kernel/IKernel.h"
#include "world/roles/GOCAction.h"

namespace Brell {

JoystickTouchPanel::MoveInput& JoystickTouchPanel::MoveInputSlot()
{
    // One slot shared by all instances; while it is empty it tests false in OnUpdate, and the
    // input goes to the player.
    static constinit Base::Static<MoveInput> input;
    return *input;
}

Engine::Vec2 JoystickTouchPanel::ReadInput()
{
    Engine::Vec2 move = Engine::Joystick::Axis(Engine::Joystick::MovementName);
    // The axes are read only when both stick components are exactly 0: a stick at (0.1, 0) wins
    // even with a key held.
    if (move.x == 0 && move.y == 0)
        move = {Engine::Input::GetAxis("Horizontal"), Engine::Input::GetAxis("Vertical")};
    return move;
}

bool JoystickTouchPanel::SendToPlayer(Engine::Vec2 move, bool movable)
{
    // Looked up by the player's id every frame: the kernel may give the component a new home.
    DruneEngine::IKernel* const k = kernel();
    const DruneEngine::ObjectID player = k ? k->GetMainPlayer() : DruneEngine::ObjectID();
    GOCAction* const action = player.isZero() ? nullptr : k->GetComponent<GOCAction>(player);
    if (!action)
        return false;
    action->SetMoveInput(move, movable);
    return true;
}

void JoystickTouchPanel::OnUpdate()
{
    const Engine::Vec2 move = ReadInput();
    const bool movable = move.x != 0 || move.y != 0;
    const Engine::Vec2 direction = movable ? move : Engine::Vec2(0);
    if (const MoveInput& input = MoveInputSlot())
        input(direction, movable);
    else
        SendToPlayer(direction, movable);
}

} // namespace Brell
