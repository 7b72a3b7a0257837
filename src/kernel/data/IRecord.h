#pragma once

#include "kernel/values/VarList.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace DruneEngine {

// A small named table on a kernel object: typed columns, fixed when it is made, and any number of rows.
// Every change runs the record's hooks before the call returns, and makes its late hooks due.
class IRecord {
public:
    virtual ~IRecord() = default;

    virtual const std::string& name() const = 0;
    virtual std::span<const VarType> colTypes() const = 0;
    int colCount() const { return static_cast<int>(colTypes().size()); }
    virtual int rowCount() const = 0;

    // Refused, silently, unless every column gets a value of exactly its kind. Further values are ignored.
    bool AddRow(const IVarList& values) { return AddRow(rowCount(), values); }
    virtual bool AddRow(int row, const IVarList& values) = 0;
    virtual bool RemoveRow(int row) = 0;
    virtual void Clear() = 0;

    // False when the cell does not exist or its column is of another kind. A bool is written as the Int32 1 or 0.
    virtual bool SetVar(int row, int col, const Var& value) = 0;
    bool SetBool(int row, int col, bool value) { return SetVar(row, col, value); }
    bool SetInt(int row, int col, std::int32_t value) { return SetVar(row, col, value); }
    bool SetInt64(int row, int col, std::int64_t value) { return SetVar(row, col, value); }
    bool SetFloat(int row, int col, float value) { return SetVar(row, col, value); }
    bool SetDouble(int row, int col, double value) { return SetVar(row, col, value); }
    bool SetString(int row, int col, std::string_view value) { return SetVar(row, col, value); }
    bool SetObject(int row, int col, ObjectID value) { return SetVar(row, col, value); }
    // Writes (column, value) pairs, skipping those refused, then reports the row as changed. False without that row.
    virtual bool SetRowVars(int row, const IVarList& indexAndVars) = 0;

    // A cell that does not exist, or is of another kind, reads as the neutral value.
    Var GetVar(int row, int col) const { return Cell(row, col); }
    bool GetBool(int row, int col) const { return IsTrue(Cell(row, col)); }
    std::int32_t GetInt(int row, int col) const { return Cell(row, col).intValue(); }
    std::int64_t GetInt64(int row, int col) const { return Cell(row, col).longValue(); }
    float GetFloat(int row, int col) const { return Cell(row, col).floatValue(); }
    double GetDouble(int row, int col) const { return Cell(row, col).doubleValue(); }
    std::string GetString(int row, int col) const { return Cell(row, col).stringValue(); }
    ObjectID GetObject(int row, int col) const { return Cell(row, col).objectValue(); }
    // The row itself, valid until it is removed; writing into it runs no hook. Empty when there is no such row.
    virtual std::span<Var> GetRowVars(int row) = 0;

    // The first row from `startRow` on whose cell reads as the value, or -1.
    int FindBool(int col, bool value, int startRow = 0) const;
    int FindInt(int col, std::int32_t value, int startRow = 0) const;
    int FindInt64(int col, std::int64_t value, int startRow = 0) const;
    int FindFloat(int col, float value, int startRow = 0) const;
    int FindDouble(int col, double value, int startRow = 0) const;
    int FindString(int col, std::string_view value, int startRow = 0) const;
    int FindObject(int col, ObjectID value, int startRow = 0) const;

protected:
    // Var::zero when there is no such cell.
    virtual const Var& Cell(int row, int col) const = 0;

private:
    static bool IsTrue(const Var& cell) { return cell.boolValue() || cell.intValue() != 0; }

    template <class Matches>
    int FindRow(int col, int startRow, Matches matches) const;
};

// Holding a record keeps it safe to use across hooks that destroy its object, but it then belongs to nobody:
// look it up again in each call instead of storing it.
using RecordPtr = std::shared_ptr<IRecord>;

} // namespace DruneEngine
