/*
 * Turns a reader's cells into typed values and those values into text. Read chooses the reader
 * call by column type, and that call's return type decides which alternative the variant holds.
 * ToString then switches on the held alternative, so it needs no column type.
 */
#include "tables/format/FieldData.h"

#include "base/Format.h"

namespace Brell {

FieldData FieldData::Read(IDataStreamReader& reader, FieldType type)
{
    switch (type) {
    case FieldType::Int: return reader.ReadInt();
    case FieldType::Float: return reader.ReadFloat();
    case FieldType::String: return reader.ReadString();
    case FieldType::Vector2: return reader.ReadVector2();
    case FieldType::Vector3: return reader.ReadVector3();
    case FieldType::Bool: return reader.ReadBool();
    case FieldType::Int64: return reader.ReadInt64();
    case FieldType::Unkown: break;
    }
    // Moves past the cell all the same, so that the next Read gets the next column's cell and not
    // this one again.
    reader.SkipField();
    return {};
}

std::string FieldData::ToString() const
{
    switch (fieldType()) {
    case FieldType::Int: return std::to_string(intVal());
    case FieldType::Float: return Base::Format("{0}", floatVal());
    case FieldType::String: return stringVal();
    case FieldType::Vector2: return Base::Format("({0}, {1})", vector2Val().x, vector2Val().y);
    case FieldType::Vector3: return Base::Format("({0}, {1}, {2})", vector3Val().x, vector3Val().y, vector3Val().z);
    case FieldType::Bool: return boolVal() ? "true" : "false";
    case FieldType::Int64: return std::to_string(longVal());
    case FieldType::Unkown: break;
    }
    return "FieldData";
}

} // namespace Brell
