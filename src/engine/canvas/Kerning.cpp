/*
 * Answers how far a pair of glyphs is to be moved together or apart, from a font's OpenType GPOS
 * table. The constructor walks the table once and keeps the offsets of the pair-adjustment
 * subtables that its kern features use, grouped by lookup. Adjustment then asks those subtables
 * for a pair, adds up one answer per lookup and caches the sum. Reads go through Reader, so a
 * missing or broken table ends in no kerning.
 */
#include "engine/canvas/Kerning.h"

#include <algorithm>
#include <bit>
#include <optional>

namespace Engine {

namespace {

// Lookup types of GPOS: the pair adjustment itself, and the wrapper that points to a subtable by a
// 32-bit offset.
constexpr std::uint16_t PairAdjustment = 2;
constexpr std::uint16_t Extension = 9;
constexpr std::uint16_t HorizontalAdvance = 0x4;
// The value record fields that come before the horizontal advance: the two placements.
constexpr std::uint16_t FieldsBeforeAdvance = 0x3;

// Big-endian reads that give 0 beyond the end, so that a damaged offset leads nowhere rather than out of the table.
class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> bytes) : m_Bytes(bytes) {}

    std::uint16_t U16(std::size_t at) const
    {
        // The second test catches an offset so large that adding 2 wraps round to a small number.
        if (at + 2 > m_Bytes.size() || at + 2 < at)
            return 0;
        return static_cast<std::uint16_t>(m_Bytes[at] << 8 | m_Bytes[at + 1]);
    }
    // The same 16 bits read as signed: 0xFFCE is -50.
    std::int16_t I16(std::size_t at) const { return static_cast<std::int16_t>(U16(at)); }
    std::uint32_t U32(std::size_t at) const { return std::uint32_t{U16(at)} << 16 | U16(at + 2); }
    // Subtracts only once `at` is known to be within the table, so neither step can wrap.
    bool Has(std::size_t at, std::size_t length) const { return at <= m_Bytes.size() && length <= m_Bytes.size() - at; }

private:
    // A view, not a copy: the table must outlive the reader.
    std::span<const std::uint8_t> m_Bytes;
};

int ValueRecordSize(std::uint16_t format)
{
    // Each set bit stands for one two-byte field, so 0x5 makes a record of 4 bytes.
    return 2 * std::popcount(static_cast<unsigned>(format & 0xFF));
}

// The horizontal advance in a value record, 0 when the record has none.
int AdvanceIn(const Reader& read, std::size_t record, std::uint16_t format)
{
    if (!(format & HorizontalAdvance))
        return 0;
    // Fields stand in the order of their bits, and absent ones take no room. With format 0x5 one
    // placement comes first, so the advance is at byte 2; with 0x4 it is at byte 0.
    return read.I16(record + std::size_t{2} * static_cast<std::size_t>(
                                                  std::popcount(static_cast<unsigned>(format & FieldsBeforeAdvance))));
}

// The glyph's place in a coverage table, or nothing when the table does not cover it.
std::optional<std::uint16_t> CoverageIndex(const Reader& read, std::size_t table, std::uint16_t glyph)
{
    const std::uint16_t format = read.U16(table);
    const std::uint16_t count = read.U16(table + 2);
    // Format 1 lists glyphs one by one, and the position in the list is the index.
    if (format == 1) {
        for (std::uint16_t i = 0; i < count; ++i) {
            if (read.U16(table + 4 + std::size_t{2} * i) == glyph)
                return i;
        }
    } else if (format == 2) {
        for (std::uint16_t i = 0; i < count; ++i) {
            const std::size_t range = table + 4 + 6 * std::size_t{i};
            const std::uint16_t first = read.U16(range);
            // Format 2 stores ranges with the index of their first glyph. A range 40 to 50
            // starting at index 7 gives glyph 43 the index 7 + 3 = 10.
            if (glyph >= first && glyph <= read.U16(range + 2))
                return static_cast<std::uint16_t>(read.U16(range + 4) + (glyph - first));
        }
    }
    return std::nullopt;
}

// Glyphs that the table does not list belong to class 0, which is a real class with records of its
// own.
std::uint16_t ClassOf(const Reader& read, std::size_t table, std::uint16_t glyph)
{
    const std::uint16_t format = read.U16(table);
    if (format == 1) {
        const std::uint16_t first = read.U16(table + 2);
        const std::uint16_t count = read.U16(table + 4);
        // `glyph >= first` is tested first, so the difference is not negative when it is used as
        // an index.
        return glyph >= first && glyph - first < count ? read.U16(table + 6 + 2 * std::size_t(glyph - first)) : 0;
    }
    if (format == 2) {
        const std::uint16_t count = read.U16(table + 2);
        for (std::uint16_t i = 0; i < count; ++i) {
            const std::size_t range = table + 4 + 6 * std::size_t{i};
            if (glyph >= read.U16(range) && glyph <= read.U16(range + 2))
                return read.U16(range + 4);
        }
    }
    return 0;
}

// What one pair-adjustment subtable says of the pair; nothing when it does not apply, so that the next one is asked.
std::optional<int> PairIn(const Reader& read, std::size_t subtable, std::uint16_t left, std::uint16_t right)
{
    const std::uint16_t format = read.U16(subtable);
    // Coverage speaks of the left glyph alone; the right one is looked up further down. Offsets in
    // a subtable count from its own start.
    const std::optional<std::uint16_t> covered = CoverageIndex(read, subtable + read.U16(subtable + 2), left);
    if (!covered)
        return std::nullopt;
    const std::uint16_t format1 = read.U16(subtable + 4);
    const std::uint16_t format2 = read.U16(subtable + 6);
    // Both glyphs' records count towards the stride, though only the left one's advance is used.
    const std::size_t recordSize =
        static_cast<std::size_t>(ValueRecordSize(format1)) + static_cast<std::size_t>(ValueRecordSize(format2));
    // Format 1 names pairs glyph by glyph: the coverage index picks the left glyph's set of pairs.
    if (format == 1) {
        if (*covered >= read.U16(subtable + 8))
            return std::nullopt;
        const std::size_t set = subtable + read.U16(subtable + 10 + 2 * std::size_t{*covered});
        const std::uint16_t count = read.U16(set);
        const std::size_t records = set + 2;
        // The second glyph's number takes 2 bytes, then the two value records follow.
        const std::size_t pairSize = 2 + recordSize;
        // Sorted by the second glyph.
        std::size_t low = 0;
        // A list that would run past the table's end is searched as if empty.
        std::size_t high = read.Has(records, count * pairSize) ? count : 0;
        while (low < high) {
            const std::size_t middle = (low + high) / 2;
            const std::uint16_t second = read.U16(records + middle * pairSize);
            if (second == right)
                return AdvanceIn(read, records + middle * pairSize + 2, format1);
            if (second < right)
                low = middle + 1;
            else
                high = middle;
        }
        // The left glyph is covered but this pair is not listed, so a later subtable may still
        // answer.
        return std::nullopt;
    }
    // Format 2 sorts glyphs into classes and keeps a grid of records, one row for each left class.
    if (format == 2) {
        const std::uint16_t class1 = ClassOf(read, subtable + read.U16(subtable + 8), left);
        const std::uint16_t class2 = ClassOf(read, subtable + read.U16(subtable + 10), right);
        const std::uint16_t class1Count = read.U16(subtable + 12);
        const std::uint16_t class2Count = read.U16(subtable + 14);
        // This 0 counts as an answer, unlike nothing, and ends the search in this lookup.
        if (class1 >= class1Count || class2 >= class2Count)
            return 0;
        // Row by row after 16 bytes of header: classes 2 and 3, with 5 columns and 2-byte records,
        // lie (2 * 5 + 3) * 2 = 26 bytes further on.
        const std::size_t record = subtable + 16 + (std::size_t{class1} * class2Count + class2) * recordSize;
        return AdvanceIn(read, record, format1);
    }
    return std::nullopt;
}

} // namespace

KerningTable::KerningTable(std::vector<std::uint8_t> table) : m_Table(std::move(table))
{
    const Reader read(m_Table);
    // An empty table reads as 0 and stops here too; m_Lookups stays empty and Adjustment gives 0.
    if (read.U16(0) != 1)
        return;
    const std::size_t features = read.U16(6);
    const std::size_t lookups = read.U16(8);
    if (features == 0 || lookups == 0)
        return;

    std::vector<std::uint16_t> kernLookups;
    const std::uint16_t featureCount = read.U16(features);
    for (std::uint16_t i = 0; i < featureCount; ++i) {
        const std::size_t record = features + 2 + 6 * std::size_t{i};
        // Takes the kern features straight from the feature list, whatever script or language they
        // serve.
        if (read.U32(record) != ('k' << 24 | 'e' << 16 | 'r' << 8 | 'n'))
            continue;
        const std::size_t feature = features + read.U16(record + 4);
        const std::uint16_t indexCount = read.U16(feature + 2);
        for (std::uint16_t j = 0; j < indexCount; ++j)
            kernLookups.push_back(read.U16(feature + 4 + 2 * std::size_t{j}));
    }
    // Features often share lookups. Without removing duplicates a shared one would be added twice
    // in Adjustment.
    std::sort(kernLookups.begin(), kernLookups.end());
    kernLookups.erase(std::unique(kernLookups.begin(), kernLookups.end()), kernLookups.end());

    const std::uint16_t lookupCount = read.U16(lookups);
    for (const std::uint16_t index : kernLookups) {
        if (index >= lookupCount)
            continue;
        const std::size_t lookup = lookups + read.U16(lookups + 2 + 2 * std::size_t{index});
        const std::uint16_t type = read.U16(lookup);
        const std::uint16_t subtableCount = read.U16(lookup + 4);
        std::vector<std::uint32_t> subtables;
        for (std::uint16_t j = 0; j < subtableCount; ++j) {
            std::size_t subtable = lookup + read.U16(lookup + 6 + 2 * std::size_t{j});
            // An extension is followed to its pair subtable, whose offset counts from the
            // extension's own start. Extensions of other kinds fall to the next test and are
            // skipped.
            if (type == Extension && read.U16(subtable) == 1 && read.U16(subtable + 2) == PairAdjustment)
                subtable += read.U32(subtable + 4);
            else if (type != PairAdjustment)
                continue;
            // Sixteen bytes are the fixed header that PairIn reads for format 2.
            if (read.Has(subtable, 16))
                subtables.push_back(static_cast<std::uint32_t>(subtable));
        }
        // Kept as a group, since the first subtable to answer speaks for its whole lookup.
        if (!subtables.empty())
            m_Lookups.push_back(std::move(subtables));
    }
}

int KerningTable::Adjustment(std::uint16_t left, std::uint16_t right) const
{
    if (m_Lookups.empty())
        return 0;
    // Left in the high half, right in the low, so (3, 5) and (5, 3) are separate entries.
    const std::uint32_t key = std::uint32_t{left} << 16 | right;
    if (const auto found = m_Cache.find(key); found != m_Cache.end())
        return found->second;
    const Reader read(m_Table);
    int total = 0;
    for (const std::vector<std::uint32_t>& subtables : m_Lookups) {
        for (const std::uint32_t subtable : subtables) {
            // An answer of 0 stops this lookup as well, which lets an early subtable exempt a pair
            // from a broader one after it.
            if (const std::optional<int> adjustment = PairIn(read, subtable, left, right)) {
                total += *adjustment;
                break;
            }
        }
    }
    // Sums of 0 are stored too, so pairs without kerning are searched for just once.
    m_Cache.emplace(key, total);
    return total;
}

} // namespace Engine
