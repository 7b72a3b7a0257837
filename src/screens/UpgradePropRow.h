#pragma once

#include "engine/core/Color.h"

#include <optional>

namespace Engine {
class Label;
class Node;
} // namespace Engine

namespace Brell {

class DruneBehaviour;
struct PropData;

// The value labels of a filled upgrade row, for the caller to pulse; either may be missing from the row.
struct UpgradePropLabels {
    Engine::Label* current = nullptr;
    Engine::Label* next = nullptr;
};

// Fills a row of a role's or an engineer's upgrade: "PropIcon" and "PropTitle" from the property's table row,
// "CusValue" with the value now (hidden at the top level), and "NewValue" with the next level's value in `nextColor`,
// or at the top level with the value now in the colour of "CusValue" (hidden for an entry without a value). Hides the
// row and gives nothing when the property has no table row. The row's "Arrow" is the caller's.
std::optional<UpgradePropLabels> ShowUpgradeProp(DruneBehaviour& owner, Engine::Node& row, const PropData& entry,
                                                 bool isReachMax, Engine::Color nextColor);

} // namespace Brell
