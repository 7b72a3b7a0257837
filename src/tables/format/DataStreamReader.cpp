#include "tables/format/DataStreamReader.h"

#include "base/Format.h"

#include <ostream>

namespace Brell {

class DataStreamReader::Decoder final : public MemoryDecoder {
public:
    explicit Decoder(std::vector<std::uint8_t> data) : MemoryDecoder(std::move(data), Layout::Older) {}

    using CellDecoder::UncountField;
};

DataStreamReader::DataStreamReader(std::vector<std::uint8_t> data)
    : m_Decoder(std::make_unique<Decoder>(std::move(data)))
{
    for (const Brell::FieldType type : m_Decoder->GetFieldTypes())
        m_FieldTypes.push_back(static_cast<FieldType>(type));
}

DataStreamReader::~DataStreamReader() = default;

DataStreamReader::FieldType DataStreamReader::GetFieldType(int typeVal)
{
    switch (typeVal) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 4: return FieldType::Int;
    case 5: return FieldType::Float;
    case 7: return FieldType::Vector2;
    case 8: return FieldType::Vector3;
    default: return FieldType::String;
    }
}

DataStreamReader::FieldType DataStreamReader::NextFiledType() const
{
    return static_cast<FieldType>(m_Decoder->NextFiledType());
}

float DataStreamReader::ReadFloat(bool isInsFieldIndex)
{
    const float value = m_Decoder->ReadFloat();
    if (!isInsFieldIndex)
        m_Decoder->UncountField();
    return value;
}

int DataStreamReader::GetRowCount() const
{
    return m_Decoder->GetRowCount();
}

const std::vector<std::string>& DataStreamReader::GetSchemeName() const
{
    return m_Decoder->GetSchemeName();
}

std::vector<int> DataStreamReader::GetFieldIndex(const FieldSourceMap& fieldSourceMap) const
{
    return m_Decoder->GetFieldIndex(fieldSourceMap);
}

void DataStreamReader::CheckFieldMatch(const FieldSourceMap& fieldSourceMap, std::string_view tableName) const
{
    m_Decoder->CheckFieldMatch(fieldSourceMap, tableName);
}

int DataStreamReader::MoreFieldOnRow()
{
    return m_Decoder->MoreFieldOnRow();
}

void DataStreamReader::SkipField()
{
    m_Decoder->SkipField();
}

void DataStreamReader::ParseDataRowHead()
{
    m_Decoder->ParseDataRowHead();
}

void DataStreamReader::SkipToNextDataRow()
{
    m_Decoder->SkipToNextDataRow();
}

int DataStreamReader::GetCurRowDataOffset() const
{
    return m_Decoder->GetCurRowDataOffset();
}

void DataStreamReader::BeginDataRow(int cursor)
{
    m_Decoder->BeginDataRow(cursor);
}

void DataStreamReader::SkipHeadAndField()
{
    m_Decoder->SkipHeadAndField();
}

int DataStreamReader::ReadInt()
{
    return m_Decoder->ReadInt();
}

bool DataStreamReader::ReadBool()
{
    return m_Decoder->ReadBool();
}

glm::vec3 DataStreamReader::ReadVector3()
{
    return m_Decoder->ReadVector3();
}

glm::vec2 DataStreamReader::ReadVector2()
{
    return m_Decoder->ReadVector2();
}

std::string DataStreamReader::ReadString()
{
    return m_Decoder->ReadString();
}

int DataStreamReader::ReadCurRowInt(std::string_view schemeName)
{
    return m_Decoder->ReadCurRowInt(schemeName);
}

bool DataStreamReader::ReadCurRowBool(std::string_view schemeName)
{
    return m_Decoder->ReadCurRowBool(schemeName);
}

glm::vec3 DataStreamReader::ReadCurRowVector3(std::string_view schemeName)
{
    return m_Decoder->ReadCurRowVector3(schemeName);
}

glm::vec2 DataStreamReader::ReadCurRowVector2(std::string_view schemeName)
{
    return m_Decoder->ReadCurRowVector2(schemeName);
}

float DataStreamReader::ReadCurRowFloat(std::string_view schemeName)
{
    return m_Decoder->ReadCurRowFloat(schemeName);
}

std::string DataStreamReader::ReadCurRowString(std::string_view schemeName)
{
    return m_Decoder->ReadCurRowString(schemeName);
}

int DataStreamReader::GetSchemeNameCol(std::string_view name) const
{
    return m_Decoder->GetSchemeNameCol(name);
}

bool DataStreamReader::SkipToCurRowSchemeNameCol(std::string_view name)
{
    return m_Decoder->SkipToCurRowSchemeNameCol(name);
}

void DataStreamReader::CacheState()
{
    m_Decoder->CacheState();
}

void DataStreamReader::RestoreState()
{
    m_Decoder->RestoreState();
}

int DataStreamReader::ReadInt1()
{
    return m_Decoder->ReadInt1();
}

int DataStreamReader::ReadInt2()
{
    return m_Decoder->ReadInt2();
}

int DataStreamReader::ReadInt3()
{
    return m_Decoder->ReadInt3();
}

int DataStreamReader::ReadInt4()
{
    return m_Decoder->ReadInt4();
}

float DataStreamReader::ReadSingle(std::span<const std::uint8_t> data, std::size_t offset, bool littleEndian)
{
    return CellDecoder::ReadSingle(data, offset, littleEndian);
}

float DataStreamReader::ReadSingleBigEndian(std::span<const std::uint8_t> data, std::size_t offset)
{
    return CellDecoder::ReadSingleBigEndian(data, offset);
}

float DataStreamReader::ReadSingleLittleEndian(std::span<const std::uint8_t> data, std::size_t offset)
{
    return CellDecoder::ReadSingleLittleEndian(data, offset);
}

void DataStreamReader::DebugConsole(std::ostream& out)
{
    SkipHeadAndField();
    for (int row = GetRowCount(); row > 0; --row) {
        ParseDataRowHead();
        for (int column = 0; column < std::ssize(GetSchemeName()); ++column) {
            const std::optional<CellKind> kind = m_Decoder->PeekCellKind();
            if (!kind || *kind > CellKind::VECTOR3TYPE)
                return;
            switch (GetFieldType(static_cast<int>(*kind))) {
            case FieldType::Float: out << Base::Format("{0}", ReadFloat(true)); break;
            case FieldType::String: out << ReadString(); break;
            case FieldType::Vector2: {
                const glm::vec2 value = ReadVector2();
                out << Base::Format("({0}, {1})", value.x, value.y);
                break;
            }
            case FieldType::Vector3: {
                const glm::vec3 value = ReadVector3();
                out << Base::Format("({0}, {1}, {2})", value.x, value.y, value.z);
                break;
            }
            default: out << ReadInt(); break;
            }
            out << '\n';
        }
        SkipToNextDataRow();
    }
}

} // namespace Brell
