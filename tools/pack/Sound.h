#pragma once

#include <vector>

#include "engine/core/Data.h"
#include "pack/Value.h"

namespace Pack {

// The rate of every packed sound, in samples a second.
inline constexpr int SoundRate = 22050;

// Mono samples from -1 to 1.
using Samples = std::vector<float>;

// A short sound from a recipe of layered voices (see docs/content.md). With `loop: true` its end runs on into its
// start, so that it repeats without a seam. Throws a ContentError.
Samples SynthesizeSound(const Value& recipe);
// A piece from a small score of voices playing notes. It always loops: notes that ring on past the end sound again at
// the start. Throws a ContentError.
Samples SynthesizeMusic(const Value& score);

// The stored form of an AudioClip, scaled so that the loudest sample reaches `peak` and nothing clips.
Engine::Data ClipData(const Samples& samples, float peak);

} // namespace Pack
