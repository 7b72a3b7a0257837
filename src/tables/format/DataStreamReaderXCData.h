#pragma once

#include "tables/format/CellDecoder.h"

namespace Brell {

// Decodes a table that is held in memory. A cell that runs past the end throws std::out_of_range.
class MemoryDecoder : public CellDecoder {
protected:
    MemoryDecoder(std::vector<std::uint8_t> data, Layout layout);

private:
    std::int64_t size() const override { return std::ssize(m_Data); }
    void Fetch(std::int64_t position, std::span<std::uint8_t> bytes) override;
    std::string FetchText(std::int64_t position, std::int64_t length) override;

    std::span<const std::uint8_t> Slice(std::int64_t position, std::int64_t length) const;

    std::vector<std::uint8_t> m_Data;
};

// Reads a table file that is held in memory; the reader that the game uses.
class DataStreamReaderXCData final : public MemoryDecoder {
public:
    explicit DataStreamReaderXCData(std::vector<std::uint8_t> data) : MemoryDecoder(std::move(data), Layout::Current) {}
};

} // namespace Brell
