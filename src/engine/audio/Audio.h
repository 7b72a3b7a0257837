#pragma once

#include <span>

// Where the game's sound goes. Unless told otherwise, the first source that plays opens the system's default device;
// without one the game runs silent, after one log line. While the game is in the background, a device is quiet. Main
// thread only.
namespace Engine::Audio {

// Opens the system's default device now, rather than when the first sound plays. False, after one log line, when
// there is none.
bool UseSystemDevice();
// Plays nothing from now on, as without a device. Sources still keep their time.
void UseSilence();
// Mixes into memory from now on, and only as far as RenderLoopback asks: for tests, which can then listen to what a
// player would hear. The rate is one that a clip may have. False, with a log line and silence, when the sound library
// cannot do that.
bool UseLoopback(int rate = 44100);
// Fills `frames` with the next interleaved stereo samples from the loopback device; zeros without one.
void RenderLoopback(std::span<float> frames);

// Whether sound reaches no one, for lack of a device or by choice.
bool isSilent();

} // namespace Engine::Audio
