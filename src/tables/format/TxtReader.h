#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Brell {

// A grid of tab-separated fields, without quoting. Only lines that end in a line feed count.
class TxtReader {
public:
    struct LineData {
        std::vector<std::string> col;
    };

    // Lines before `startLine` are not stored; `colNameLine` counts from the start of the text. False without a text.
    bool ParseData(std::optional<std::string_view> fileData, int startLine, int colNameLine);

    int GetRows() const { return static_cast<int>(m_Lines.size()); }
    // The fields of the first line.
    int GetCols() const { return m_Lines.empty() ? 0 : static_cast<int>(m_Lines.front().col.size()); }
    const std::vector<std::string>& GetColName() const { return m_ColName; }
    // The first column of that name, or -1.
    int GetColIndex(std::string_view colName) const;

    // Null or nothing outside the grid.
    const LineData* GetARow(int row) const;
    std::optional<std::string_view> GetField(int row, int col) const;
    std::optional<std::string_view> GetData(int row, std::string_view colName) const;

    // A missing or unreadable field gives zero, false or nothing.
    int ReadInt(int row, std::string_view colName) const;
    std::int64_t ReadInt64(int row, std::string_view colName) const;
    float ReadFloat(int row, std::string_view colName) const;
    bool ReadBool(int row, std::string_view colName) const;
    std::string ReadString(int row, std::string_view colName) const;
    std::vector<int> ReadIntArray(int row, std::string_view colName, char split) const;
    std::vector<std::int64_t> ReadInt64Array(int row, std::string_view colName, char split) const;
    std::vector<std::string> ReadStringArray(int row, std::string_view colName, char split) const;

    static bool IsConfigStringValid(std::string_view str) { return !str.empty(); }

private:
    std::string_view TextOf(int row, std::string_view colName) const { return GetData(row, colName).value_or(""); }

    std::vector<LineData> m_Lines;
    std::vector<std::string> m_ColName;
};

} // namespace Brell
