/*
 * Supplies the cell decoder with bytes from a vector that it owns, passing both kinds of fetch
 * through one bounds check in Slice.
 */
#include "tables/format/DataStreamReaderXCData.h"

#include <algorithm>
#include <stdexcept>

namespace Brell {

MemoryDecoder::MemoryDecoder(std::vector<std::uint8_t> data, Layout layout) : m_Data(std::move(data))
{
    // Called here because m_Data and these overrides don't exist yet while the base constructor
    // runs.
    ReadScheme(layout);
}

void MemoryDecoder::Fetch(std::int64_t position, std::span<std::uint8_t> bytes)
{
    std::ranges::copy(Slice(position, std::ssize(bytes)), bytes.begin());
}

std::string MemoryDecoder::FetchText(std::int64_t position, std::int64_t length)
{
    const auto bytes = Slice(position, length);
    return {bytes.begin(), bytes.end()};
}

std::span<const std::uint8_t> MemoryDecoder::Slice(std::int64_t position, std::int64_t length) const
{
    // A cell may end exactly at the end: of 10 bytes, 4 from position 6 pass and 5 throw.
    if (position + length > size())
        throw std::out_of_range("Damaged table: a cell ends past the end of the file");
    return std::span(m_Data).subspan(static_cast<std::size_t>(position), static_cast<std::size_t>(length));
}

} // namespace Brell
