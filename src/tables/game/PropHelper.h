#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Brell {

// One effect at the current level and at the next.
struct PropData {
    int propId = 0;
    float curValue = 0;
    float nextPropValue = 0;

    // There is no change to show.
    bool isInvalid() const { return propId <= 0 || curValue == nextPropValue; }
    bool operator==(const PropData&) const = default;
};

namespace PropHelper {

// The value as screens show it; empty for an unknown effect.
std::string GetShowValue(int propID, float value);
// Replaces the result by the effects of two "id,value;id,value" texts, those of the current level first.
void GetPropAddInfo(std::string_view cusPropDes, std::string_view nextPropDes, std::vector<PropData>& result);

} // namespace PropHelper
} // namespace Brell
