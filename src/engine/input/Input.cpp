/*
 * Collects input in one buffer while the game reads another, so that what a frame sees does not
 * change halfway through it. The Feed functions write to `fed` and track which keys and fingers
 * are down as of the latest event. BeginFrame swaps the buffers, copies the held keys and replays
 * the touches through FollowPointer, which derives the single pointer from them. The getters read
 * only the applied side.
 */
#include "engine/input/Input.h"

#include "base/Statics.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <bitset>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Engine::Input {
namespace {

using KeySet = std::bitset<static_cast<std::size_t>(Key::Count)>;

// What happened between the starts of two frames.
struct Changes {
    std::vector<TouchEvent> touches;
    glm::vec2 wheel{};
    KeySet down;
    KeySet up;
    KeySet typed;
    std::string text;

    // Keeps the buffers, so that a steady frame allocates nothing.
    void Clear()
    {
        touches.clear();
        wheel = {};
        down = up = typed = {};
        text.clear();
    }
};

// The `fed` members run ahead of the rest: they follow events as they arrive, while the others
// change in BeginFrame, apart from textEntry, which is set directly.
struct State {
    Changes fed;
    KeySet fedHeld;
    // Fingers pressed and not yet released or cancelled, each listed once. FeedRelease and
    // FeedFocusLoss rely on it to end only touches that have begun.
    std::vector<int> fedFingers;

    Changes current;
    KeySet held;
    std::optional<int> pointerFinger;
    glm::vec2 pointerPosition{};
    bool pointerWentDown = false;
    bool pointerWentUp = false;
    bool textEntry = false;
    // The number of frames run when what was fed was last applied.
    std::int64_t appliedAfterFrame = -1;
};

constinit Base::Static<State> s_State;

bool Has(const KeySet& keys, Key key)
{
    return keys.test(static_cast<std::size_t>(key));
}

// Two keys for the same direction count once and opposite directions cancel out: Left with A gives
// -1, Left with D gives 0.
float Direction(Key negative, Key negativeToo, Key positive, Key positiveToo)
{
    const auto push = [](Key first, Key second) { return IsHeld(first) || IsHeld(second) ? 1.0f : 0.0f; };
    return push(positive, positiveToo) - push(negative, negativeToo);
}

// While one finger is the pointer, the events of the others are ignored. With no pointer finger, a
// move still updates the position, which lets an unpressed mouse hover.
void FollowPointer(const TouchEvent& event)
{
    if (s_State->pointerFinger && *s_State->pointerFinger != event.finger)
        return;
    switch (event.kind) {
    case TouchEvent::Kind::Press:
        s_State->pointerFinger = event.finger;
        s_State->pointerWentDown = true;
        break;
    case TouchEvent::Kind::Release:
        // Without a pointer finger this release belongs to another touch, such as a second finger
        // that outlasted the first, and must not count as the pointer going up.
        s_State->pointerWentUp |= s_State->pointerFinger.has_value();
        s_State->pointerFinger.reset();
        break;
    // Returns before the position is updated and without setting pointerWentUp, so a cancelled
    // touch does not look like a finished tap.
    case TouchEvent::Kind::Cancel: s_State->pointerFinger.reset(); return;
    case TouchEvent::Kind::Move: break;
    }
    s_State->pointerPosition = event.position;
}

} // namespace

glm::vec2 pointerPosition()
{
    return s_State->pointerPosition;
}

bool isPointerHeld()
{
    return s_State->pointerFinger.has_value();
}

bool pointerWentDown()
{
    return s_State->pointerWentDown;
}

bool pointerWentUp()
{
    return s_State->pointerWentUp;
}

// The span views the current buffer, which the next BeginFrame that applies input hands back for
// feeding, so it must not be kept across frames.
std::span<const TouchEvent> touchEvents()
{
    return s_State->current.touches;
}

glm::vec2 wheelDelta()
{
    return s_State->current.wheel;
}

bool IsHeld(Key key)
{
    return Has(s_State->held, key);
}

bool WentDown(Key key)
{
    return Has(s_State->current.down, key);
}

bool WentUp(Key key)
{
    return Has(s_State->current.up, key);
}

bool WasTyped(Key key)
{
    return Has(s_State->current.typed, key);
}

float GetAxis(std::string_view name)
{
    // Otherwise typing a word with W, A, S or D in it would also steer. IsHeld still reports those
    // keys.
    if (s_State->textEntry)
        return 0.0f;
    if (name == "Horizontal")
        return Direction(Key::Left, Key::A, Key::Right, Key::D);
    if (name == "Vertical")
        return Direction(Key::Down, Key::S, Key::Up, Key::W);
    return 0.0f;
}

std::string_view typedText()
{
    return s_State->current.text;
}

bool isTextEntryActive()
{
    return s_State->textEntry;
}

void SetTextEntryActive(bool active)
{
    s_State->textEntry = active;
}

// A second press without a release between them first cancels the earlier touch, so that readers
// of the events never see a finger pressed twice in a row.
void FeedPress(glm::vec2 position, int finger)
{
    if (std::ranges::find(s_State->fedFingers, finger) != s_State->fedFingers.end())
        s_State->fed.touches.push_back({TouchEvent::Kind::Cancel, finger, position});
    else
        s_State->fedFingers.push_back(finger);
    s_State->fed.touches.push_back({TouchEvent::Kind::Press, finger, position});
}

void FeedMove(glm::vec2 position, int finger)
{
    s_State->fed.touches.push_back({TouchEvent::Kind::Move, finger, position});
}

void FeedRelease(glm::vec2 position, int finger)
{
    if (std::erase(s_State->fedFingers, finger) > 0)
        s_State->fed.touches.push_back({TouchEvent::Kind::Release, finger, position});
}

void FeedWheel(glm::vec2 notches)
{
    s_State->fed.wheel += notches;
}

// Compares with fedHeld to find real changes: down, down, up sets `typed` twice but `down` and
// `up` once. A key tapped between two frames shows both as down and up in the next one, though
// never as held.
void FeedKey(Key key, bool down)
{
    const auto index = static_cast<std::size_t>(key);
    if (down)
        s_State->fed.typed.set(index);
    if (s_State->fedHeld.test(index) == down)
        return;
    s_State->fedHeld.set(index, down);
    (down ? s_State->fed.down : s_State->fed.up).set(index);
}

void FeedText(std::string_view text)
{
    s_State->fed.text += text;
}

void FeedFocusLoss()
{
    // Keys still held get their `up` here; a release that arrives later finds them already up and
    // adds nothing.
    s_State->fed.up |= s_State->fedHeld;
    s_State->fedHeld.reset();
    for (const int finger : s_State->fedFingers)
        s_State->fed.touches.push_back({TouchEvent::Kind::Cancel, finger, s_State->pointerPosition});
    s_State->fedFingers.clear();
}

void BeginFrame()
{
    // appliedAfterFrame starts at -1, so the first call, at frame count 0, is not mistaken for a
    // repeat.
    if (std::exchange(s_State->appliedAfterFrame, Time::frameCount()) == Time::frameCount())
        return;
    // Swapping keeps the storage of both buffers. The new `fed` holds the previous frame's events
    // and has to be cleared before anything is fed again.
    std::swap(s_State->current, s_State->fed);
    s_State->fed.Clear();
    s_State->held = s_State->fedHeld;
    // Reset before the replay, because FollowPointer only ever sets these flags.
    s_State->pointerWentDown = s_State->pointerWentUp = false;
    std::ranges::for_each(s_State->current.touches, FollowPointer);
}

} // namespace Engine::Input
