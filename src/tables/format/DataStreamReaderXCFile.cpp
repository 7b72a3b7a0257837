/*
 * Feeds the cell decoder from an open file, seeking only when a read doesn't follow on from the
 * last one. It tracks the file's length and position itself, and range checks against that length
 * decide whether the file is touched at all.
 */
#include "tables/format/DataStreamReaderXCFile.h"

#include <algorithm>
#include <cerrno>

namespace Brell {

DataStreamReaderXCFile::DataStreamReaderXCFile(const std::filesystem::path& filePath)
    : m_FileLen(static_cast<std::int64_t>(std::filesystem::file_size(filePath)))
{
    if (!m_File.open(filePath, std::ios::in | std::ios::binary))
        throw std::filesystem::filesystem_error("cannot open table", filePath, {errno, std::generic_category()});
    ReadScheme();
}

void DataStreamReaderXCFile::Fetch(std::int64_t position, std::span<std::uint8_t> bytes)
{
    // Cleared first, so a short read leaves zeros: 4 bytes from position 8 of a 10-byte file give
    // two bytes and two zeros.
    std::ranges::fill(bytes, 0);
    if (position < 0 || position >= m_FileLen)
        return;
    if (position != m_FilePosition)
        m_File.pubseekpos(position, std::ios::in);
    m_FilePosition = position + m_File.sgetn(reinterpret_cast<char*>(bytes.data()), std::ssize(bytes));
}

std::string DataStreamReaderXCFile::GetString(std::int64_t position, std::int64_t length)
{
    // Comparing with what remains, rather than adding position and length, can't overflow on a
    // huge length.
    if (position < 0 || length < 0 || length > m_FileLen - position)
        return {};
    std::string text(static_cast<std::size_t>(length), '\0');
    Fetch(position, {reinterpret_cast<std::uint8_t*>(text.data()), text.size()});
    return text;
}

FieldType DataStreamReaderXCFile::GetFieldType(int typeVal)
{
    const bool known = typeVal >= 0 && typeVal <= static_cast<int>(CellKind::INT8TYPE);
    return known ? FieldTypeOf(static_cast<CellKind>(typeVal)) : FieldType::String;
}

void DataStreamReaderXCFile::Dispose()
{
    m_File.close();
    // With no length, every position is past the end, so Fetch returns before it reaches the
    // closed file.
    m_FileLen = 0;
}

} // namespace Brell
