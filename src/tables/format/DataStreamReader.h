#pragma once

#include "tables/format/DataStreamReaderXCData.h"

#include <iosfwd>
#include <memory>

namespace Brell {

// Reads the older binary tables, whose type block holds a kind byte and a sample cell for each column, and whose
// cells are integers of at most 4 bytes, floats, texts and vectors. Nothing in the game makes one.
class DataStreamReader final {
public:
    // Its own column types: those of the current format without Int64, and no kind gives Bool.
    enum class FieldType { Unkown, Int, Float, String, Vector2, Vector3, Bool };

    explicit DataStreamReader(std::vector<std::uint8_t> data);
    ~DataStreamReader();

    // The type of the column that a cell kind stands for: anything unknown is String.
    static FieldType GetFieldType(int typeVal);

    int GetRowCount() const;
    const std::vector<std::string>& GetSchemeName() const;
    const std::vector<FieldType>& fieldTypes() const { return m_FieldTypes; }
    std::vector<int> GetFieldIndex(const FieldSourceMap& fieldSourceMap) const;
    void CheckFieldMatch(const FieldSourceMap& fieldSourceMap, std::string_view tableName) const;

    int MoreFieldOnRow();
    FieldType NextFiledType() const;
    void SkipField();
    void ParseDataRowHead();
    void SkipToNextDataRow();
    int GetCurRowDataOffset() const;
    void BeginDataRow(int cursor);
    void SkipHeadAndField();

    int ReadInt();
    bool ReadBool();
    glm::vec3 ReadVector3();
    glm::vec2 ReadVector2();
    // The column counts only when asked to.
    float ReadFloat(bool isInsFieldIndex = false);
    std::string ReadString();

    int ReadCurRowInt(std::string_view schemeName);
    bool ReadCurRowBool(std::string_view schemeName);
    glm::vec3 ReadCurRowVector3(std::string_view schemeName);
    glm::vec2 ReadCurRowVector2(std::string_view schemeName);
    float ReadCurRowFloat(std::string_view schemeName);
    std::string ReadCurRowString(std::string_view schemeName);

    int GetSchemeNameCol(std::string_view name) const;
    bool SkipToCurRowSchemeNameCol(std::string_view name);
    void CacheState();
    void RestoreState();

    int ReadInt1();
    int ReadInt2();
    int ReadInt3();
    int ReadInt4();
    static float ReadSingle(std::span<const std::uint8_t> data, std::size_t offset, bool littleEndian);
    static float ReadSingleBigEndian(std::span<const std::uint8_t> data, std::size_t offset);
    static float ReadSingleLittleEndian(std::span<const std::uint8_t> data, std::size_t offset);

    // Writes every cell of the data rows, one to a line, up to the first of a kind that this format lacks.
    void DebugConsole(std::ostream& out);

private:
    class Decoder;

    std::unique_ptr<Decoder> m_Decoder;
    std::vector<FieldType> m_FieldTypes;
};

} // namespace Brell
