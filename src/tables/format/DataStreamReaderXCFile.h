#pragma once

#include "tables/format/CellDecoder.h"

#include <array>
#include <filesystem>
#include <fstream>

namespace Brell {

// Reads a table from a file that it keeps open, fetching cells on demand. Bytes past the end read as zero.
class DataStreamReaderXCFile final : public CellDecoder {
public:
    // Throws when the file can't be read.
    explicit DataStreamReaderXCFile(const std::filesystem::path& filePath);

    std::uint8_t GetByte(std::int64_t position) { return GetBytes<1>(position)[0]; }
    std::array<std::uint8_t, 2> GetByte2(std::int64_t position) { return GetBytes<2>(position); }
    std::array<std::uint8_t, 3> GetByte3(std::int64_t position) { return GetBytes<3>(position); }
    std::array<std::uint8_t, 4> GetByte4(std::int64_t position) { return GetBytes<4>(position); }
    std::array<std::uint8_t, 5> GetByte5(std::int64_t position) { return GetBytes<5>(position); }
    std::array<std::uint8_t, 6> GetByte6(std::int64_t position) { return GetBytes<6>(position); }
    std::array<std::uint8_t, 7> GetByte7(std::int64_t position) { return GetBytes<7>(position); }
    std::array<std::uint8_t, 8> GetByte8(std::int64_t position) { return GetBytes<8>(position); }
    // Empty unless all of it lies in the file.
    std::string GetString(std::int64_t position, std::int64_t length);

    // The column type that a cell kind implies.
    static FieldType GetFieldType(int typeVal);

    // From then on every read gives its default.
    void Dispose() override;

private:
    std::int64_t size() const override { return m_FileLen; }
    void Fetch(std::int64_t position, std::span<std::uint8_t> bytes) override;
    std::string FetchText(std::int64_t position, std::int64_t length) override { return GetString(position, length); }

    template <std::size_t Width>
    std::array<std::uint8_t, Width> GetBytes(std::int64_t position)
    {
        std::array<std::uint8_t, Width> bytes{};
        Fetch(position, bytes);
        return bytes;
    }

    std::filebuf m_File;
    std::int64_t m_FileLen = 0;
    std::int64_t m_FilePosition = 0;
};

} // namespace Brell
