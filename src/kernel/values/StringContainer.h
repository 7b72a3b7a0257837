#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace DruneEngine {

enum class EncodingType : std::int32_t { Default = 0, UTF8 = 1, Unicode = 2 };

// Keeps strings received from the server as encoded bytes in one buffer, and decodes each when it is first read.
// A full store refuses new strings, and the caller keeps a plain string instead.
class StringContainer {
public:
    static constexpr int INVALID_ID = -1;

    // Holds at least 256 bytes.
    explicit StringContainer(int capacity);

    int capacity() const { return static_cast<int>(m_Buffer.size()); }
    // Both are off at first: the buffer does not grow, and released slots are not handed out again.
    void SetCanExpand(bool canExpand) { m_CanExpand = canExpand; }
    void SetCanReuse(bool canReuse) { m_CanReuse = canReuse; }

    // Copies `count` bytes into a slot and returns its id. INVALID_ID when the store is full, or the range is empty
    // or reaches the last byte of `data`. Unicode is UTF-16 little-endian; the other encodings are UTF-8.
    int Create(EncodingType encoding, std::span<const std::uint8_t> data, int startIndex, int count);
    int Create(std::span<const std::uint8_t> data, int startIndex, int count);
    // Reserves a slot without taking it into use.
    int AllocNew(int newCount);
    void Release(int id);
    void Clear();

    // Grows the buffer to TrimLength(newLength) when it is shorter.
    void Expand(int newLength);
    // Rounds up to a power of two; a length above one mebibyte stays as it is.
    static int TrimLength(int length);

    // The text as UTF-8, valid until its slot is released; empty for an id that is not in use.
    const std::string& operator[](int id) const;
    bool IsEmpty(int id) const;
    // Compares the bytes, whatever their encodings.
    bool StrEquals(int id1, int id2) const;

private:
    struct StringData {
        int pos = 0;
        int maxCount = 0;
        bool used = false;
        EncodingType encoding = EncodingType::Default;
        mutable std::optional<std::string> str{};
        int count = 0;
    };

    int slotCount() const { return static_cast<int>(m_DataList.size()); }
    const StringData* FindSlot(int id) const;
    int FindFreeSlot(int count) const;
    std::span<const std::uint8_t> BytesOf(const StringData& slot) const;
    std::string Decode(const StringData& slot) const;

    bool m_CanExpand = false;
    bool m_CanReuse = false;
    std::vector<std::uint8_t> m_Buffer;
    int m_Pos = 0;
    std::deque<StringData> m_DataList; // Never moves a slot, so references to decoded texts stay valid.
    int m_UsedCount = 0;
};

// UTF-16 little-endian bytes as UTF-8.
std::string DecodeUnicode(std::span<const std::uint8_t> bytes);

} // namespace DruneEngine
