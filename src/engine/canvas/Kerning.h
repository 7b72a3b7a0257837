#pragma once

#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

namespace Engine {

// The pair adjustments of an OpenType font's glyph positioning table, as its "kern" feature names them: how much closer
// or further apart two glyphs stand than their advances say. Only horizontal advances are read. A damaged table gives
// no adjustments where it is damaged, never a fault.
class KerningTable {
public:
    KerningTable() = default;
    // The table's bytes, as the font holds them.
    explicit KerningTable(std::vector<std::uint8_t> table);

    bool empty() const { return m_Lookups.empty(); }
    // In font units; 0 for a pair the table does not name.
    int Adjustment(std::uint16_t left, std::uint16_t right) const;

private:
    std::vector<std::uint8_t> m_Table;
    // For each pair-adjustment lookup, where its subtables begin; the first subtable that covers a pair decides it.
    std::vector<std::vector<std::uint32_t>> m_Lookups;
    mutable std::unordered_map<std::uint32_t, int> m_Cache;
};

} // namespace Engine
