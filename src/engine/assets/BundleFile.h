#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/Text.h"
#include "engine/assets/Asset.h"

// The container format of bundles. Numbers are little-endian.
//
//     "TYB1"     4 bytes
//     checksum   8 bytes, of everything after it
//     length     8 bytes, of the index
//     index      Data: {"name", "dependencies": [name...], "assets": [{"name", "kind", "size"}...]}
//     contents   the encoded Data of each asset, one after another in the order of the index
namespace Engine {

// The checksum that a bundle file holds of everything after it.
std::uint64_t BundleChecksum(std::span<const std::uint8_t> bytes);

// Builds a bundle file. The same calls give the same bytes.
class BundleWriter {
public:
    explicit BundleWriter(std::string name) : m_Name(std::move(name)) {}

    void AddDependency(std::string bundleName);
    // `kind` is the asset's class name. `name` may be a path, as for built-in resources: the asset is then found by the
    // whole path, and by its last part, which is also the asset's own name.
    void Add(std::string name, std::string kind, const Data& data);
    void Add(std::string name, const Asset& asset);

    Bytes Finish() const;

private:
    std::string m_Name;
    Data::List m_Dependencies;
    Data::List m_Index;
    Bytes m_Contents;
};

// A bundle file in memory, checked and indexed. Each asset's encoded bytes are kept apart, so that they can be freed
// once the asset is made; an asset that fills nearly all of the file keeps the file's own bytes instead of a copy.
class BundleFile {
public:
    struct Entry {
        std::string name;
        std::string kind;
        std::size_t offset;
        std::size_t size;

        // The last part of the name.
        std::string_view shortName() const { return std::string_view(name).substr(name.rfind('/') + 1); }
    };

    BundleFile() = default;
    // Throws DataError for a damaged file.
    explicit BundleFile(Bytes bytes);

    const std::string& name() const { return m_Name; }
    const std::vector<std::string>& dependencies() const { return m_Dependencies; }
    const std::vector<Entry>& entries() const { return m_Entries; }
    // Ignores case.
    std::optional<std::size_t> IndexOf(std::string_view name) const;
    // Throws DataError once the entry is released.
    Data Read(const Entry& entry) const;
    // Frees the entry's bytes; it cannot be read again.
    void Release(const Entry& entry);

private:
    // An entry's bytes: a copy of its own, or the whole file with the entry at `offset`.
    struct Stored {
        Bytes bytes;
        std::size_t offset = 0;
    };

    void ReadIndex(const Data& index, std::size_t firstOffset, std::span<const std::uint8_t> file);
    void LendFileToLargest(Bytes file);
    std::size_t Position(const Entry& entry) const;

    std::vector<Stored> m_Contents;
    // The entry that keeps the file, when one fills at least seven eighths of it; otherwise past the last entry.
    std::size_t m_Lender = SIZE_MAX;
    std::vector<bool> m_Released;
    std::string m_Name;
    std::vector<std::string> m_Dependencies;
    std::vector<Entry> m_Entries;
    Base::StringMap<std::size_t> m_Indices;
};

} // namespace Engine
