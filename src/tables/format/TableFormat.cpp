/*
 * Maps type names and cell kinds to column types, and kinds to payload sizes. Both questions about
 * a kind go to one table, which keeps its type and size together. The two routes treat the unknown
 * differently: a type name gives Unkown, a kind gives String.
 */
#include "tables/format/TableFormat.h"

#include "base/Text.h"

#include <array>
#include <utility>

namespace Brell {
namespace {

struct KindTraits {
    FieldType type;
    int payloadSize;
};

KindTraits TraitsOf(CellKind kind)
{
    using enum FieldType;
    // Indexed by the kind's number, so the entries must keep the order of CellKind. The wide
    // integers come after the vectors: INT6TYPE is 10 and finds Int64 with 6 bytes.
    static constexpr std::array<KindTraits, 13> Kinds{{{Int, 0},
                                                       {Int, 1},
                                                       {Int, 2},
                                                       {Int, 3},
                                                       {Int, 4},
                                                       {Float, 4},
                                                       {String, 0},
                                                       {Vector2, 8},
                                                       {Vector3, 12},
                                                       {Int64, 5},
                                                       {Int64, 6},
                                                       {Int64, 7},
                                                       {Int64, 8}}};
    const auto index = static_cast<std::size_t>(kind);
    // A kind that comes from four bits can be as high as 15, while the table ends at 12.
    return index < Kinds.size() ? Kinds[index] : KindTraits{String, 0};
}

} // namespace

FieldType ParseFieldType(std::string_view name)
{
    using enum FieldType;
    static constexpr std::pair<std::string_view, FieldType> Names[] = {
        {"int", Int},         {"byte", Int},        {"float", Float}, {"string", String},
        {"vector2", Vector2}, {"vector3", Vector3}, {"bool", Bool},   {"int64", Int64}};
    // The known names are in lower case, so only a lowered name can match: "Int64" becomes
    // "int64".
    const std::string lowered = Base::ToLower(name);
    for (const auto& [known, type] : Names) {
        if (lowered == known)
            return type;
    }
    return Unkown;
}

FieldType FieldTypeOf(CellKind kind)
{
    return TraitsOf(kind).type;
}

int PayloadSize(CellKind kind)
{
    return TraitsOf(kind).payloadSize;
}

} // namespace Brell
