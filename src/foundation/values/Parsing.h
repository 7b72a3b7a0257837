#pragma once

#include "foundation/ItemGroup.h"
#include "foundation/values/ParamReader.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <string_view>
#include <vector>

namespace DruneEngine {
class IVarList;
}

// Values out of configuration texts. Nothing fails, and everything but paramReader may be used from any thread.
namespace Brell::Helper {

// The whole text must be the number, apart from white space around it; anything else, overflow included, gives 0.
std::int32_t ToInt(std::string_view value);
std::uint32_t ToUInt(std::string_view value);
std::int64_t ToInt64(std::string_view value);
float ToFloat(std::string_view value);
double ToDouble(std::string_view value);
// A whole number above 0, or the word "true" in any letter case.
bool ToBool(std::string_view value);

// Read with a ParamReader, so separator 0 stands for the default set. Missing components are 0.
glm::vec2 ToVector2(std::string_view pos, char split = 0);
glm::vec3 ToVector3(std::string_view pos, char split = 0);
// "ItemCash,100", with any of the default separators.
ItemGroup ToItemGroup(std::string_view str);

// Each of the following replaces the content of its list.

// The first character of `splitter` separates the entries and that of `nextSplitter` their parts. An empty entry is a
// zero vector, but no item group.
void ToListVector2(std::string_view str, std::vector<glm::vec2>& result, std::string_view splitter,
                   std::string_view nextSplitter);
void ToListVector3(std::string_view str, std::vector<glm::vec3>& result, std::string_view splitter,
                   std::string_view nextSplitter);
void ToListItemGroup(std::string_view str, std::vector<ItemGroup>& result, std::string_view splitter,
                     std::string_view nextSplitter);

// "x,y;x,y", each part read by ToFloat. Empty points are skipped.
void String2Vector2List(std::string_view posStr, std::vector<glm::vec2>& pointList);
void String2Vector3List(std::string_view posStr, std::vector<glm::vec3>& pointList);
// A flat run of numbers, three to a point; leftovers are dropped.
void StringWithP2Vector3List(std::string_view posStr, std::vector<glm::vec3>& pointList);
// The same for a list of floats, except that exactly three values give no point.
void ToVector3List(const DruneEngine::IVarList& path, std::vector<glm::vec3>& result);

// A reader for whoever needs one for a moment; the functions above leave it alone. Main thread only.
ParamReader& paramReader();

} // namespace Brell::Helper
