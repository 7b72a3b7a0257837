#pragma once

#include "tables/format/IDataStreamReader.h"
#include "tables/format/TxtReader.h"

#include <span>

namespace Brell {

// Reads a tab-separated table: a line each of comments, type names and column names, then the rows. A row's offset is
// its line number, and no read throws.
class DataStreamReaderTxt final : public IDataStreamReader {
public:
    static constexpr int FILETYPE_ROW = 1;
    static constexpr int FIELDNAME_ROW = 2;
    static constexpr int SCHEME_ROW_LEN = 3;

    explicit DataStreamReaderTxt(std::span<const std::uint8_t> bytes);

    int GetRowCount() const override { return m_TxtReader.GetRows() - SCHEME_ROW_LEN; }
    const std::vector<std::string>& GetSchemeName() const override { return m_SchemeNames; }
    const std::vector<FieldType>& GetFieldTypes() const override { return m_FieldTypes; }

    // At the end of a row it also moves to the next.
    int MoreFieldOnRow() override;
    FieldType NextFiledType() const override { return m_FieldTypes.at(m_Cursor.column); }
    void SkipField() override { TakeField(); }
    void ParseDataRowHead() override { m_Cursor.column = 0; }
    void SkipToNextDataRow() override { BeginDataRow(m_Cursor.row + 1); }
    int GetCurRowDataOffset() const override { return m_Cursor.row; }
    void BeginDataRow(int curRow) override { m_Cursor = {curRow, 0}; }
    void CacheState() override { m_Saved = m_Cursor; }
    void RestoreState() override { m_Cursor = m_Saved; }

    int ReadInt() override;
    std::int64_t ReadInt64() override;
    bool ReadBool() override;
    glm::vec3 ReadVector3() override;
    glm::vec2 ReadVector2() override;
    float ReadFloat() override;
    std::string ReadString() override { return std::string(TakeField()); }

private:
    struct Cursor {
        int row = SCHEME_ROW_LEN;
        std::size_t column = 0;
    };

    std::string_view TakeField();

    TxtReader m_TxtReader;
    std::vector<std::string> m_SchemeNames;
    std::vector<FieldType> m_FieldTypes;
    Cursor m_Cursor;
    Cursor m_Saved;
};

} // namespace Brell
