#include "screens/JoystickTouchPanel.h"

#include "engine/canvas/Joystick.h"
#include "engine/input/Input.h"

namespace Brell {

JoystickTouchPanel::MoveInput& JoystickTouchPanel::MoveInputSlot()
{
    static MoveInput input;
    return input;
}

Engine::Vec2 JoystickTouchPanel::ReadInput()
{
    Engine::Vec2 move = Engine::Joystick::Axis(Engine::Joystick::MovementName);
    if (move.x == 0 && move.y == 0)
        move = {Engine::Input::GetAxis("Horizontal"), Engine::Input::GetAxis("Vertical")};
    return move;
}

void JoystickTouchPanel::OnUpdate()
{
    const MoveInput& input = MoveInputSlot();
    if (!input)
        return;
    const Engine::Vec2 move = ReadInput();
    const bool movable = move.x != 0 || move.y != 0;
    input(movable ? move : Engine::Vec2(0), movable);
}

} // namespace Brell
