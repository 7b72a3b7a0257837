#pragma once

#include "tables/format/IDataStreamReader.h"

#include <optional>
#include <span>

namespace Brell {

// Decodes the binary table format from bytes that a subclass fetches. A damaged file throws std::out_of_range, before
// anything is allocated for the counts that it claims.
class CellDecoder : public IDataStreamReader {
public:
    int GetRowCount() const override { return m_Row - SHEME_ROW_COUNT; }
    const std::vector<std::string>& GetSchemeName() const override { return m_SchemeNames; }
    const std::vector<FieldType>& GetFieldTypes() const override { return m_FieldTypes; }

    int MoreFieldOnRow() override;
    FieldType NextFiledType() const override;
    void SkipField() override;
    void ParseDataRowHead() override;
    void SkipToNextDataRow() override;
    int GetCurRowDataOffset() const override;
    void BeginDataRow(int cursor) override;
    // To the first data row.
    void SkipHeadAndField();
    void CacheState() override { m_Saved = m_Cursor; }
    void RestoreState() override { m_Cursor = m_Saved; }

    int ReadInt() override;
    std::int64_t ReadInt64() override;
    bool ReadBool() override;
    glm::vec3 ReadVector3() override;
    glm::vec2 ReadVector2() override;
    float ReadFloat() override;
    std::string ReadString() override;

    // A bare signed integer of that many bytes at the cursor.
    int ReadInt1() { return static_cast<int>(ReadSigned(1)); }
    int ReadInt2() { return static_cast<int>(ReadSigned(2)); }
    int ReadInt3() { return static_cast<int>(ReadSigned(3)); }
    int ReadInt4() { return static_cast<int>(ReadSigned(4)); }
    std::int64_t ReadInt5() { return ReadSigned(5); }
    std::int64_t ReadInt6() { return ReadSigned(6); }
    std::int64_t ReadInt7() { return ReadSigned(7); }
    std::int64_t ReadInt8() { return ReadSigned(8); }

    static float ReadSingle(std::span<const std::uint8_t> data, std::size_t offset, bool littleEndian);
    static float ReadSingleBigEndian(std::span<const std::uint8_t> data, std::size_t offset);
    static float ReadSingleLittleEndian(std::span<const std::uint8_t> data, std::size_t offset);

    // The kind of the cell at the cursor, without moving; nothing at the end of the data.
    std::optional<CellKind> PeekCellKind();

protected:
    // How a file describes its columns. The older layout knows integers of at most 4 bytes, and gives each column a
    // kind byte and a sample cell in place of a type name.
    enum class Layout { Current, Older };

    // Call it once the bytes can be fetched. Leaves the cursor at the first data row.
    void ReadScheme(Layout layout = Layout::Current);
    // Takes back the count of the last cell read.
    void UncountField() { --m_Cursor.column; }

    virtual std::int64_t size() const = 0;
    // Positions and lengths are never negative, but may lie past the end.
    virtual void Fetch(std::int64_t position, std::span<std::uint8_t> bytes) = 0;
    virtual std::string FetchText(std::int64_t position, std::int64_t length) = 0;

private:
    struct Cursor {
        std::int64_t position = 0;
        int column = 0;
        std::int64_t rowOffset = 0;
        int rowLength = 0;
    };

    struct CellHead {
        CellKind kind;
        int prefixWidth;
    };

    void MoveTo(std::int64_t position);
    std::vector<std::string> ReadBlock(std::int64_t position);
    std::vector<FieldType> ReadKindBlock(std::int64_t position);
    int PayloadOf(CellKind kind) const;
    // Counts the column; nothing at the end of the data.
    std::optional<CellHead> BeginCell();
    std::optional<CellHead> BeginCell(CellKind required, const char* mismatch);
    std::int64_t ReadSigned(int width);
    float ReadBareSingle();
    std::int64_t ReadTextLength(CellHead head);

    std::vector<std::string> m_Comments;
    std::vector<FieldType> m_FieldTypes;
    std::vector<std::string> m_SchemeNames;
    Layout m_Layout = Layout::Current;
    int m_Col = 0;
    int m_Row = SHEME_ROW_COUNT;
    int m_DataLen = 0;
    std::int64_t m_FirstRow = 0;
    Cursor m_Cursor;
    Cursor m_Saved;
};

} // namespace Brell
