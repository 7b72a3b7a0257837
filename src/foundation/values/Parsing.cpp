/*
 * Turns configuration texts into numbers, vectors, item groups and lists of them. Single numbers
 * go through the strict Base::Parse, while most compound values are cut and read by a ParamReader
 * on the stack, which takes any byte as a digit. List parsers nest two readers, one for the
 * entries and one for the parts of each entry. They differ in what an empty entry yields, which
 * follows from whether they loop on Count or on HasData.
 */
#include "foundation/values/Parsing.h"

#include "base/Parse.h"
#include "base/Statics.h"
#include "base/Text.h"
#include "kernel/values/VarList.h"

namespace Brell::Helper {
namespace {

constinit Base::Static<ParamReader> s_ParamReader;

// Calls the reader once per component, in index order, since each call moves a cursor on.
template <typename Vector, typename ReadComponent>
Vector ReadVector(ReadComponent readComponent)
{
    Vector vector{};
    for (int i = 0; i < Vector::length(); ++i)
        vector[i] = readComponent();
    return vector;
}

template <typename Vector>
Vector ReadVector(ParamReader& reader)
{
    return ReadVector<Vector>([&] { return reader.ReadFloat(); });
}

ItemGroup ReadItemGroup(std::string_view str, char split)
{
    ParamReader reader(str, split);
    // Braced initialisers run from left to right, so the id is taken from the cursor before the
    // count.
    return {.itemID = reader.ReadString(), .count = reader.ReadInt64()};
}

template <typename Vector>
void ReadVectorList(std::string_view str, std::vector<Vector>& result, std::string_view splitter,
                    std::string_view nextSplitter)
{
    result.clear();
    // Taking front() of an empty view is undefined, so a missing separator gives an empty list.
    if (splitter.empty() || nextSplitter.empty())
        return;
    ParamReader entries(str, splitter.front());
    // Counting instead of asking HasData keeps a trailing empty entry: "1,2;" split at ';' and ','
    // gives (1,2) and (0,0).
    for (int i = 0; i < entries.Count(); ++i) {
        ParamReader parts(entries.ReadToken(), nextSplitter.front());
        result.push_back(ReadVector<Vector>(parts));
    }
}

// Components go through ToFloat, so "1x" gives 0 where ReadFloat would give 82. For two components
// "1,2;;3" gives (1,2) and (3,0).
template <typename Vector>
void ParsePointList(std::string_view str, std::vector<Vector>& result)
{
    result.clear();
    for (ParamReader points(str, ';'); points.HasData();) {
        ParamReader parts(points.ReadToken(), ',');
        if (parts.HasData())
            result.push_back(ReadVector<Vector>([&] { return ToFloat(parts.ReadToken()); }));
    }
}

} // namespace

std::int32_t ToInt(std::string_view value)
{
    return Base::Parse<std::int32_t>(value).value_or(0);
}

std::uint32_t ToUInt(std::string_view value)
{
    return Base::Parse<std::uint32_t>(value).value_or(0);
}

std::int64_t ToInt64(std::string_view value)
{
    return Base::Parse<std::int64_t>(value).value_or(0);
}

float ToFloat(std::string_view value)
{
    return Base::Parse<float>(value).value_or(0);
}

double ToDouble(std::string_view value)
{
    return Base::Parse<double>(value).value_or(0);
}

bool ToBool(std::string_view value)
{
    // Text that is no 32-bit integer gives 0 and falls through to the word test, so "1.5" and
    // "3000000000" are false, and so is "-1".
    return ToInt(value) > 0 || Base::EqualsIgnoreCase(Base::Trim(value), "true");
}

glm::vec2 ToVector2(std::string_view pos, char split)
{
    ParamReader reader(pos, split);
    return ReadVector<glm::vec2>(reader);
}

glm::vec3 ToVector3(std::string_view pos, char split)
{
    ParamReader reader(pos, split);
    return ReadVector<glm::vec3>(reader);
}

ItemGroup ToItemGroup(std::string_view str)
{
    return ReadItemGroup(str, 0);
}

void ToListVector2(std::string_view str, std::vector<glm::vec2>& result, std::string_view splitter,
                   std::string_view nextSplitter)
{
    ReadVectorList(str, result, splitter, nextSplitter);
}

void ToListVector3(std::string_view str, std::vector<glm::vec3>& result, std::string_view splitter,
                   std::string_view nextSplitter)
{
    ReadVectorList(str, result, splitter, nextSplitter);
}

void ToListItemGroup(std::string_view str, std::vector<ItemGroup>& result, std::string_view splitter,
                     std::string_view nextSplitter)
{
    result.clear();
    if (splitter.empty() || nextSplitter.empty())
        return;
    for (ParamReader entries(str, splitter.front()); entries.HasData();) {
        // Unlike in the vector lists, empty entries are dropped: "a,1;;b,2;" split at ';' and ','
        // gives two groups.
        if (const std::string_view entry = entries.ReadToken(); !entry.empty())
            result.push_back(ReadItemGroup(entry, nextSplitter.front()));
    }
}

void String2Vector2List(std::string_view posStr, std::vector<glm::vec2>& pointList)
{
    ParsePointList(posStr, pointList);
}

void String2Vector3List(std::string_view posStr, std::vector<glm::vec3>& pointList)
{
    ParsePointList(posStr, pointList);
}

void StringWithP2Vector3List(std::string_view posStr, std::vector<glm::vec3>& pointList)
{
    pointList.clear();
    ParamReader reader(posStr);
    // Count covers the whole text, so the bound stays fixed while the reads move the cursor. Seven
    // numbers give two points.
    for (int i = 0; i < reader.Count() / 3; ++i)
        pointList.push_back(ReadVector<glm::vec3>(reader));
}

void ToVector3List(const DruneEngine::IVarList& path, std::vector<glm::vec3>& result)
{
    result.clear();
    if (path.count() <= 3)
        return;
    for (int i = 0; i + 3 <= path.count(); i += 3)
        result.emplace_back(path.GetFloat(i), path.GetFloat(i + 1), path.GetFloat(i + 2));
}

ParamReader& paramReader()
{
    // The reader keeps the text and position of its last user, so bind it before reading. Binding
    // it again ends the views taken from it earlier.
    return *s_ParamReader;
}

} // namespace Brell::Helper
