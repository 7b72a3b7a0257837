/*
 * The typed row searches of a record: each hands FindRow a test on how a cell reads, and FindRow
 * scans the column downwards until one passes.
 */
#include "kernel/data/IRecord.h"

#include <algorithm>

namespace DruneEngine {

template <class Matches>
int IRecord::FindRow(int col, int startRow, Matches matches) const
{
    if (col < 0 || col >= colCount())
        return -1;
    // A negative startRow means row 0, and one at or past rowCount() finds nothing.
    for (int row = std::max(startRow, 0), count = rowCount(); row < count; ++row) {
        if (matches(Cell(row, col)))
            return row;
    }
    return -1;
}

int IRecord::FindBool(int col, bool value, int startRow) const
{
    // An Int32 cell of 5 matches true here, as any non-zero one does.
    return FindRow(col, startRow, [=](const Var& cell) { return IsTrue(cell) == value; });
}

int IRecord::FindInt(int col, std::int32_t value, int startRow) const
{
    // A cell of another kind reads as neutral, so looking for 0 in a String column matches the
    // first row scanned instead of giving -1.
    return FindRow(col, startRow, [=](const Var& cell) { return cell.intValue() == value; });
}

int IRecord::FindInt64(int col, std::int64_t value, int startRow) const
{
    return FindRow(col, startRow, [=](const Var& cell) { return cell.longValue() == value; });
}

int IRecord::FindFloat(int col, float value, int startRow) const
{
    return FindRow(col, startRow, [=](const Var& cell) { return cell.floatValue() == value; });
}

int IRecord::FindDouble(int col, double value, int startRow) const
{
    return FindRow(col, startRow, [=](const Var& cell) { return cell.doubleValue() == value; });
}

int IRecord::FindString(int col, std::string_view value, int startRow) const
{
    return FindRow(col, startRow, [=](const Var& cell) { return cell.stringValue() == value; });
}

int IRecord::FindObject(int col, ObjectID value, int startRow) const
{
    return FindRow(col, startRow, [=](const Var& cell) { return cell.objectValue() == value; });
}

} // namespace DruneEngine
