/*
 * Packs assets into one block of bytes and reads them back. The block holds a signature, a
 * checksum, the length of the index, the encoded index and then the contents end to end. The
 * writer gathers index rows and contents side by side and joins them in Finish. The reader checks
 * the whole before it decodes the index, then stores each asset's bytes so that they can be read
 * by entry and released one by one.
 */
#include "engine/assets/BundleFile.h"

#include <algorithm>
#include <bit>

#include "base/Format.h"
#include "engine/core/Reflection.h"

namespace Engine {
namespace {

static_assert(std::endian::native == std::endian::little, "Bundles hold numbers and arrays as they lie in memory.");

using ByteView = std::span<const std::uint8_t>;

constexpr std::string_view Signature = "TYB1";
// The signature takes 4 bytes, so the checksum lies at 4, the length at 12 and the index at 20.
constexpr std::size_t ChecksumOffset = Signature.size();
constexpr std::size_t LengthOffset = ChecksumOffset + sizeof(std::uint64_t);
constexpr std::size_t IndexOffset = LengthOffset + sizeof(std::uint64_t);

// FNV-1a, taking eight bytes at a time; the rotation lets a word's high bits reach the low ones.
std::uint64_t Checksum(ByteView bytes)
{
    // The size is part of the seed because the last word is padded with zeros: without it, 9 bytes
    // and the same 9 followed by a zero would give equal sums.
    std::uint64_t sum = 0xcbf29ce484222325 ^ bytes.size();
    for (std::size_t offset = 0; offset < bytes.size(); offset += sizeof sum) {
        std::uint64_t word = 0;
        // The last piece may be short: 13 bytes are read as 8 and then 5, never past the end.
        std::memcpy(&word, &bytes[offset], std::min(sizeof word, bytes.size() - offset));
        sum = std::rotl((sum ^ word) * 0x100000001b3, 29);
    }
    return sum;
}

std::uint64_t ReadNumber(ByteView bytes, std::size_t offset)
{
    std::uint64_t number = 0;
    // Copied rather than read through a pointer, as the offsets 4 and 12 are not multiples of
    // eight.
    std::memcpy(&number, &bytes[offset], sizeof number);
    return number;
}

void WriteNumber(Bytes& bytes, std::size_t offset, std::uint64_t number)
{
    std::memcpy(&bytes[offset], &number, sizeof number);
}

} // namespace

std::uint64_t BundleChecksum(std::span<const std::uint8_t> bytes)
{
    return Checksum(bytes);
}

void BundleWriter::AddDependency(std::string bundleName)
{
    m_Dependencies.emplace_back(std::move(bundleName));
}

void BundleWriter::Add(std::string name, std::string kind, const Data& data)
{
    const Bytes encoded = data.Encode();
    // The row holds a size but no offset. The reader adds the sizes up, so rows and contents must
    // be appended in the same order.
    m_Index.emplace_back(Data::Map{{"name", std::move(name)}, {"kind", std::move(kind)}, {"size", encoded.size()}});
    m_Contents.insert(m_Contents.end(), encoded.begin(), encoded.end());
}

void BundleWriter::Add(std::string name, const Asset& asset)
{
    Add(std::move(name), ClassName(typeid(asset)), asset.ToData());
}

Bytes BundleWriter::Finish() const
{
    const Bytes index =
        Data(Data::Map{{"name", m_Name}, {"dependencies", m_Dependencies}, {"assets", m_Index}}).Encode();
    Bytes file(IndexOffset + index.size() + m_Contents.size());
    std::ranges::copy(Signature, file.begin());
    WriteNumber(file, LengthOffset, index.size());
    // The inner copy returns the place just after the index, which is where the contents start.
    std::ranges::copy(m_Contents, std::ranges::copy(index, file.begin() + IndexOffset).out);
    // Comes last, as the sum covers all that follows it: the length, the index and the contents.
    WriteNumber(file, ChecksumOffset, Checksum(ByteView(file).subspan(LengthOffset)));
    return file;
}

BundleFile::BundleFile(Bytes bytes)
{
    const ByteView file = bytes;
    if (file.size() < IndexOffset || !std::ranges::equal(file.first(Signature.size()), Signature))
        throw DataError("it is not a bundle");
    const std::uint64_t length = ReadNumber(file, LengthOffset);
    // The size check above keeps this subtraction from wrapping. Adding to the length instead
    // could overflow when a damaged file gives a huge one.
    if (ReadNumber(file, ChecksumOffset) != Checksum(file.subspan(LengthOffset)) || length > file.size() - IndexOffset)
        throw DataError("it is damaged");
    ReadIndex(Data::Decode(file.subspan(IndexOffset, length)), IndexOffset + length, file);
    // The file may be moved only now, since ReadIndex still copies from a view of it.
    LendFileToLargest(std::move(bytes));
}

void BundleFile::ReadIndex(const Data& index, std::size_t firstOffset, ByteView file)
{
    m_Name = index["name"].text();
    for (const Data& dependency : index["dependencies"].list())
        m_Dependencies.push_back(dependency.text());

    for (std::size_t offset = firstOffset; const Data& asset : index["assets"].list()) {
        const auto size = asset["size"].As<std::size_t>();
        // The offset never passes the end of the file, so the subtraction cannot wrap. With an
        // index of 100 bytes and assets of 10 and 30, they start at 120 and 130.
        if (size > file.size() - offset)
            throw DataError("an asset lies beyond its end");
        m_Indices.emplace(Base::ToLower(asset["name"].text()), m_Entries.size());
        m_Entries.push_back({asset["name"].text(), asset["kind"].text(), offset, size});
        offset += size;
    }
    const auto largest = std::ranges::max_element(m_Entries, {}, &Entry::size);
    // An asset that fills about seven eighths of the file is not copied but keeps the file's own
    // buffer, which wastes little. For 8000 bytes the limit is 7000.
    if (largest != m_Entries.end() && largest->size >= file.size() / 8 * 7)
        m_Lender = static_cast<std::size_t>(largest - m_Entries.begin());
    m_Contents.resize(m_Entries.size());
    for (std::size_t i = 0; i < m_Entries.size(); ++i) {
        if (i != m_Lender) {
            const ByteView contents = file.subspan(m_Entries[i].offset, m_Entries[i].size);
            m_Contents[i].bytes.assign(contents.begin(), contents.end());
        }
    }
    m_Released.assign(m_Entries.size(), false);
    // Afterwards, so that a short name never hides a whole one.
    for (std::size_t i = 0; i < m_Entries.size(); ++i)
        m_Indices.emplace(Base::ToLower(m_Entries[i].shortName()), i);
}

std::optional<std::size_t> BundleFile::IndexOf(std::string_view name) const
{
    const auto found = m_Indices.find(Base::ToLower(name));
    return found == m_Indices.end() ? std::nullopt : std::optional(found->second);
}

std::size_t BundleFile::Position(const Entry& entry) const
{
    // An entry from m_Entries is known by its address, which also tells apart entries with the
    // same name; a copy held elsewhere is looked up by name.
    if (!m_Entries.empty() && &entry >= m_Entries.data() && &entry < m_Entries.data() + m_Entries.size())
        return static_cast<std::size_t>(&entry - m_Entries.data());
    const std::optional<std::size_t> index = IndexOf(entry.name);
    if (!index)
        throw DataError(Base::Format("it holds no asset '{0}'", entry.name));
    return *index;
}

Data BundleFile::Read(const Entry& entry) const
{
    const std::size_t index = Position(entry);
    if (m_Released[index])
        throw DataError(Base::Format("the bytes of '{0}' were already freed", entry.name));
    const Stored& stored = m_Contents[index];
    // The lender's bytes are the whole file, so its offset leads to the asset; the size cuts off
    // what follows.
    return Data::Decode(std::span(stored.bytes).subspan(stored.offset, m_Entries[index].size));
}

void BundleFile::Release(const Entry& entry)
{
    const std::size_t index = Position(entry);
    m_Contents[index] = {};
    // The mark makes a later Read throw instead of slicing the emptied bytes. The entry itself
    // stays, so indices and names remain valid.
    m_Released[index] = true;
}

void BundleFile::LendFileToLargest(Bytes file)
{
    // When m_Lender is no entry's index, nothing takes the buffer and it is freed on return, as
    // the assets have their own copies.
    if (m_Lender < m_Entries.size())
        m_Contents[m_Lender] = {std::move(file), m_Entries[m_Lender].offset};
}

} // namespace Engine
