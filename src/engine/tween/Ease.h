#pragma once

namespace Engine {

// How a tween spreads its way over its time. "In" starts slowly and "Out" ends slowly; OutBack overshoots by a tenth.
enum class Ease { Linear, InQuad, InCubic, OutCubic, InOutCubic, InQuart, OutBack };

// The part of the way done after `time` (0 to 1) of the duration. Exactly 0 at the start and 1 at the end.
float Evaluate(Ease ease, float time);

} // namespace Engine
