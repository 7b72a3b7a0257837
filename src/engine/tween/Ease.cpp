/*
 * Maps the elapsed part of a tween to the part of its way done, with one formula per curve.
 */
#include "engine/tween/Ease.h"

namespace Engine {

float Evaluate(Ease ease, float time)
{
    constexpr float Overshoot = 1.70158f;

    if (time <= 0)
        return 0;
    if (time >= 1)
        return 1;

    const float left = 1 - time;
    switch (ease) {
    case Ease::Linear: return time;
    case Ease::InQuad: return time * time;
    case Ease::InCubic: return time * time * time;
    case Ease::OutCubic: return 1 - left * left * left;
    // The halves meet in the middle: at 0.5 both 4 * 0.125 and 1 - 4 * 0.125 give 0.5.
    case Ease::InOutCubic: return time < 0.5f ? 4 * time * time * time : 1 - 4 * left * left * left;
    case Ease::InQuart: return time * time * time * time;
    case Ease::OutBack: return 1 + left * left * (Overshoot - (Overshoot + 1) * left);
    }
    return time;
}

} // namespace Engine
