#pragma once

#include "engine/core/Data.h"
#include "pack/Content.h"

namespace Pack {

// The stored form of the AnimationClip that a `clip` declaration gives (see docs/content.md). Throws a ContentError.
Engine::Data ReadClip(const Declaration& declaration, const Content& content);

} // namespace Pack
