/*
 * Turns chosen properties and records into one text and applies such a text again. Write takes the
 * names in list order and joins their entries with separator2; Read splits at the same separator
 * and handles the entries one by one. An entry has three fields joined by separator1: name, kind
 * and value for a property, or marked name, column kinds and cells for a record. The kind numbers
 * in the text decide how Read parses each value, so both directions depend on the numeric values
 * of VarType.
 */
#include "kernel/data/PropListText.h"

#include "base/Parse.h"
#include "base/Text.h"
#include "kernel/log/Debugger.h"

#include <fmt/format.h>

#include <algorithm>
#include <iterator>
#include <limits>
#include <type_traits>
#include <vector>

namespace DruneEngine::PropListText {
namespace {

constexpr char RecordMark = '@';
constexpr char CellSeparator = '^';

bool IsPropertyKind(VarType kind)
{
    // Relies on the order of the enumerators: whatever lies from Bool to Object counts.
    return kind >= VarType::Bool && kind <= VarType::Object;
}

bool IsCellKind(VarType kind)
{
    return IsPropertyKind(kind) && kind != VarType::Bool;
}

std::string ValueText(const Var& value)
{
    // An object goes out as its bare number because ParseValue reads it back as an Int64.
    return value.type() == VarType::Object ? std::to_string(value.objectValue().value()) : value.ToString();
}

bool IsWholeNumber(std::string_view text)
{
    if (text.starts_with('-') || text.starts_with('+'))
        text.remove_prefix(1);
    return !text.empty() && std::ranges::all_of(text, [](char c) { return c >= '0' && c <= '9'; });
}

// A whole number beyond what its kind holds is taken as the nearest that it holds, with an error line: a count that
// no play can give must not read as 0, nor a balance of more than the kind holds.
template <class T>
T ParseNumber(std::string_view text)
{
    // For a 32-bit T, 3000000000 becomes 2147483647 and -3000000000 becomes -2147483648, while
    // text that is no number at all ends as 0.
    if (const std::optional<T> value = Base::Parse<T>(text))
        return *value;
    if constexpr (std::is_integral_v<T>) {
        const std::string_view number = Base::Trim(text);
        if (IsWholeNumber(number)) {
            const T nearest = number.starts_with('-') ? std::numeric_limits<T>::min() : std::numeric_limits<T>::max();
            Debugger::LogErrorF("[Kernel:SetPropListSerialized]{0} is beyond what a {1}-bit value holds; {2} is "
                                "taken.",
                                number, sizeof(T) * 8, nearest);
            return nearest;
        }
    }
    return 0;
}

VarType ParseKind(std::string_view text)
{
    // The number is cut to one byte before the cast, so callers test the kind before they parse a
    // value with it.
    return static_cast<VarType>(static_cast<std::uint8_t>(ParseNumber<std::int32_t>(text)));
}

Var ParseValue(VarType kind, std::string_view text)
{
    switch (kind) {
    case VarType::Bool: return Base::Parse<bool>(text).value_or(false);
    case VarType::Int32: return ParseNumber<std::int32_t>(text);
    case VarType::Int64: return ParseNumber<std::int64_t>(text);
    case VarType::Float: return ParseNumber<float>(text);
    case VarType::Double: return ParseNumber<double>(text);
    case VarType::Object: return ObjectID(ParseNumber<std::int64_t>(text));
    default: return text;
    }
}

bool SerializeProp(std::string& text, const PropertyTable& properties, std::string_view name, char separator)
{
    const Var& value = properties.GetProp(name);
    // Zero values are left out, so reading the text back leaves such a property as it then stands.
    if (value.isZero())
        return false;
    // Only a warning: the entry is still written, and SetPropSerialized passes over it because its
    // kind fails the same test.
    if (!IsPropertyKind(value.type()))
        Debugger::LogWarningF("[Kernel:SerializeProp]can't serialize prop {0} type {1}", name, value.type());
    fmt::format_to(std::back_inserter(text), "{1}{0}{2}{0}{3}", separator, name, static_cast<int>(value.type()),
                   ValueText(value));
    return true;
}

void SerializeCells(std::string& text, const IRecord& record)
{
    for (int row = 0; row < record.rowCount(); ++row) {
        for (int col = 0; col < record.colCount(); ++col) {
            if (row > 0 || col > 0)
                text += CellSeparator;
            const VarType kind = record.colTypes()[static_cast<std::size_t>(col)];
            // A column that can't be written still gets its separators, so the cells after it keep
            // their positions.
            if (IsCellKind(kind))
                text += ValueText(record.GetVar(row, col));
            else
                Debugger::LogErrorF("[Kernel:GetPropListSerialized]invalid rec var type {0}", kind);
        }
    }
}

// With ',' as separator, a two-column record Bag holding rows (1, 2) and (3, 4) becomes "@Bag,",
// the two kinds joined by '^', then ",1^2^3^4". Nothing marks the end of a row; the reader finds
// it from the column count.
bool SerializeRecord(std::string& text, const RecordSet& records, std::string_view name, char separator)
{
    const RecordPtr record = records.FindRecord(name);
    if (!record || record->rowCount() == 0)
        return false;
    text.append(1, RecordMark).append(name).push_back(separator);
    for (int col = 0; const VarType kind : record->colTypes()) {
        if (col++ > 0)
            text += CellSeparator;
        text += std::to_string(static_cast<int>(kind));
    }
    text += separator;
    SerializeCells(text, *record);
    return true;
}

void SetPropSerialized(PropertyTable& properties, std::string_view name, std::string_view type, std::string_view value)
{
    if (const VarType kind = ParseKind(type); IsPropertyKind(kind))
        properties.SetProp(name, ParseValue(kind, value));
}

void SetRecordSerialized(RecordSet& records, std::string_view name, std::string_view types, std::string_view cellText)
{
    std::vector<VarType> kinds;
    for (const std::string_view type : Base::Split(types, CellSeparator))
        kinds.push_back(ParseKind(type));
    const auto record = records.AddRecord(name, kinds);
    const std::size_t colCount = record->colTypes().size();
    // Without columns the row loop below would never advance.
    if (colCount == 0)
        return;
    // Rows are cut by the record's own column count, not by how many kinds the text lists, so this
    // keeps kinds[col] in range.
    kinds.resize(colCount, VarType::None);

    // The old rows go before any kind is checked, so a refused kind leaves the record empty.
    record->Clear();
    const auto cells = Base::Split(cellText, CellSeparator);
    VarList row;
    // Only whole rows are taken: with 3 columns and 7 cells, two rows are added and the last cell
    // is dropped.
    for (std::size_t first = 0; first + colCount <= cells.size(); first += colCount) {
        row.Clear();
        for (std::size_t col = 0; col < colCount; ++col) {
            if (!IsCellKind(kinds[col])) {
                Debugger::LogErrorF("[Kernel:SetRecordSerialized]invalid var type {0} in {1}", kinds[col], name);
                return;
            }
            row.AddVar(ParseValue(kinds[col], cells[first + col]));
        }
        record->AddRow(row);
    }
}

} // namespace

std::string Write(const PropertyTable& properties, const RecordSet& records, const IVarList& propList, char separator1,
                  char separator2)
{
    std::string text;
    for (int i = 0; i < propList.count(); ++i) {
        const std::string_view name = propList.GetString(i);
        const bool written = name.starts_with(RecordMark) ? SerializeRecord(text, records, name.substr(1), separator1)
                                                          : SerializeProp(text, properties, name, separator1);
        // When the last name writes nothing, the text ends in separator2; Read skips an empty
        // entry for having fewer than three fields.
        if (written && i + 1 < propList.count())
            text += separator2;
    }
    return text;
}

void Read(PropertyTable& properties, RecordSet& records, std::string_view text, char separator1, char separator2)
{
    const std::string kept(text); // A hook may overwrite the caller's text.
    const std::uint32_t startedIn = properties.generation();
    for (const std::string_view entry : Base::Split(kept, separator2)) {
        // Applying an entry can run hooks. Once the generation has moved, the remaining entries
        // are dropped, while those already applied stay.
        if (properties.generation() != startedIn)
            return;
        const auto fields = Base::Split(entry, separator1);
        if (fields.size() < 3)
            continue;
        if (fields[0].starts_with(RecordMark))
            SetRecordSerialized(records, fields[0].substr(1), fields[1], fields[2]);
        else
            SetPropSerialized(properties, fields[0], fields[1], fields[2]);
    }
}

} // namespace DruneEngine::PropListText
