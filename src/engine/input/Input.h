#pragma once

#include <glm/vec2.hpp>

#include <cstdint>
#include <span>
#include <string_view>

namespace Engine {

// Letters and digits are contiguous, so `A + n` is the n-th letter.
// clang-format off
enum class Key : std::uint8_t {
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
    Left, Right, Up, Down, Home, End, Space, Enter, Tab, Backspace, Delete,
    Back, // The device's back key; Escape on a keyboard.
    Shift, Control, // Either of the two.
    Count
};
// clang-format on

// One thing that a finger, or the mouse acting as one, did. Positions are screen pixels from the lower left corner.
struct TouchEvent {
    enum class Kind { Press, Move, Release, Cancel };

    Kind kind = Kind::Move;
    int finger = 0;
    glm::vec2 position{};
};

// Touches and keys as they stand in the current frame. The window or a test feeds events at any time, and they all
// take effect together when the next frame begins.
namespace Input {

// The pointer is the first finger that touched the screen, or the mouse. A quick tap goes down and up in one frame.
glm::vec2 pointerPosition();
bool isPointerHeld();
bool pointerWentDown();
bool pointerWentUp();

// Everything the fingers did since the last frame, in order.
std::span<const TouchEvent> touchEvents();
// Wheel notches since the last frame; y is positive away from the user.
glm::vec2 wheelDelta();

bool IsHeld(Key key);
bool WentDown(Key key);
bool WentUp(Key key);
// Like WentDown, and true again each time the keyboard repeats a held key.
bool WasTyped(Key key);

// "Horizontal" or "Vertical", from the arrows and WASD: -1, 0 or 1. Always 0 during text entry and for other names.
float GetAxis(std::string_view name);

// UTF-8 typed since the last frame.
std::string_view typedText();
// Set while a text field has the focus; the window then shows the on-screen keyboard.
bool isTextEntryActive();
void SetTextEntryActive(bool active);

// Feeding. The mouse is finger 0, and may move while it is not pressed.
void FeedPress(glm::vec2 position, int finger = 0);
void FeedMove(glm::vec2 position, int finger = 0);
void FeedRelease(glm::vec2 position, int finger = 0);
void FeedWheel(glm::vec2 notches);
// Feeding `down` for a key that is already held counts as a repeat.
void FeedKey(Key key, bool down);
void FeedText(std::string_view text);
// Lets go of every key and cancels every touch without a click, as when the window loses the focus.
void FeedFocusLoss();

// Applies what was fed, once between two frames: a second call before the next frame does nothing. Runtime::Step calls
// it before anything else, so a caller needs it only to see what was fed without running a frame.
void BeginFrame();

} // namespace Input
} // namespace Engine
