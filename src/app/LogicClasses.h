#pragma once

#include "kernel/hooks/LogicClassData.h"

#include <span>
#include <string_view>
#include <vector>

namespace Brell::LogicClasses {

// The files that describe the kinds of kernel objects, read in this order.
inline constexpr std::string_view MainFile = "struct/logic_class.xml";
inline constexpr std::string_view ClientFile = "struct/logic_class_client.xml";
// Elements nested this deep or deeper are logged and skipped.
inline constexpr int MaxDepth = 10;

// Every element with a non-empty "id" is a class whose parent is the id stored last one level up in the same file
// (an element without an id leaves that slot as it was); an id seen before, in any of the texts, is skipped. A text
// that is not XML is logged under its file name and gives nothing.
void Collect(std::string_view fileName, std::string_view text, std::vector<DruneEngine::LogicClassData>& classes);

// Both files through the file manager, in order; a missing file is logged and gives nothing.
std::vector<DruneEngine::LogicClassData> CollectLogicClass();

} // namespace Brell::LogicClasses
