/*
 * Packs byte strings one after another into a shared buffer and hands out the index of each slot
 * as its id. Create reserves room through AllocNew, copies the bytes in and marks the slot used;
 * the first read through operator[] decodes them and keeps the text in the slot. Ids hold until
 * Clear, which voids them all at once, while Release frees one slot and leaves its place in the
 * list. m_UsedCount follows Create and Release and tells FindFreeSlot when a search is pointless.
 */
#include "kernel/values/StringContainer.h"

#include "base/Text.h"
#include "kernel/log/Debugger.h"

#include <algorithm>
#include <bit>
#include <limits>

namespace DruneEngine {
namespace {

constexpr int MinCapacity = 256;
constexpr int MaxRoundedLength = 1 << 20;

} // namespace

StringContainer::StringContainer(int capacity) : m_Buffer(static_cast<std::size_t>(std::max(capacity, MinCapacity))) {}

int StringContainer::Create(EncodingType encoding, std::span<const std::uint8_t> data, int startIndex, int count)
{
    // The sum is taken in 64 bits, since a start of 2147483647 with a count of 1 would overflow an
    // int.
    if (startIndex < 0 || count <= 0 || std::int64_t{startIndex} + count >= std::ssize(data))
        return INVALID_ID;
    const int id = AllocNew(count);
    if (id == INVALID_ID)
        return INVALID_ID;

    StringData& slot = m_DataList[static_cast<std::size_t>(id)];
    std::copy_n(data.begin() + startIndex, count, m_Buffer.begin() + slot.pos);
    slot.used = true;
    slot.encoding = encoding;
    // May be smaller than maxCount when a released slot is reused, so reads go by count.
    slot.count = count;
    ++m_UsedCount;
    return id;
}

int StringContainer::Create(std::span<const std::uint8_t> data, int startIndex, int count)
{
    return Create(EncodingType::Default, data, startIndex, count);
}

int StringContainer::AllocNew(int newCount)
{
    // Subtracting from the limit tests the sum without computing it, so the addition below cannot
    // overflow.
    if (newCount < 0 || newCount > std::numeric_limits<int>::max() - m_Pos)
        return INVALID_ID;
    if (const int id = FindFreeSlot(newCount); id != INVALID_ID)
        return id;

    const int end = m_Pos + newCount;
    if (end >= capacity()) {
        if (!m_CanExpand)
            return INVALID_ID;
        // Growing may move the bytes; slots hold offsets instead of pointers, so they stay
        // correct.
        Expand(end);
    }
    m_DataList.push_back({.pos = m_Pos, .maxCount = newCount});
    m_Pos = end;
    return slotCount() - 1;
}

void StringContainer::Release(int id)
{
    if (!FindSlot(id))
        return;
    StringData& slot = m_DataList[static_cast<std::size_t>(id)];
    // A second release of the same id must not lower m_UsedCount again.
    if (!slot.used)
        return;
    --m_UsedCount;
    slot.used = false;
    slot.encoding = EncodingType::Default;
    // Without this, a string later put in the same slot would read as the old text.
    slot.str.reset();
}

void StringContainer::Clear()
{
    // The buffer keeps its size; new strings overwrite it from the start and ids begin at 0 again.
    m_Pos = 0;
    m_DataList.clear();
    m_UsedCount = 0;
}

void StringContainer::Expand(int newLength)
{
    m_Buffer.resize(static_cast<std::size_t>(std::max(capacity(), TrimLength(newLength))));
}

int StringContainer::TrimLength(int length)
{
    if (length > MaxRoundedLength)
        return length;
    // 300 becomes 512, and 512 stays 512. Zero and negative lengths give 2.
    return static_cast<int>(std::bit_ceil(static_cast<unsigned>(std::max(length, 2))));
}

const std::string& StringContainer::operator[](int id) const
{
    static const std::string empty;
    const StringData* slot = FindSlot(id);
    if (!slot || !slot->used)
        return empty;
    // The cache is mutable, so even this const read can write to the slot.
    if (!slot->str)
        slot->str = Decode(*slot);
    return *slot->str;
}

bool StringContainer::IsEmpty(int id) const
{
    const StringData* slot = FindSlot(id);
    return !slot || !slot->used || slot->count == 0;
}

bool StringContainer::StrEquals(int id1, int id2) const
{
    const StringData* first = FindSlot(id1);
    const StringData* second = FindSlot(id2);
    if (!first || !second)
        return false;
    return (!first->used && !second->used) || std::ranges::equal(BytesOf(*first), BytesOf(*second));
}

const StringContainer::StringData* StringContainer::FindSlot(int id) const
{
    return id >= 0 && id < slotCount() ? &m_DataList[static_cast<std::size_t>(id)] : nullptr;
}

int StringContainer::FindFreeSlot(int count) const
{
    if (!m_CanReuse || m_UsedCount == slotCount())
        return INVALID_ID;
    // Takes the first slot that is large enough, not the tightest: 10 bytes may land in a slot of
    // 500, which keeps its maxCount of 500.
    const auto slot = std::ranges::find_if(
        m_DataList, [count](const StringData& candidate) { return !candidate.used && candidate.maxCount >= count; });
    return slot == m_DataList.end() ? INVALID_ID : static_cast<int>(slot - m_DataList.begin());
}

std::span<const std::uint8_t> StringContainer::BytesOf(const StringData& slot) const
{
    return std::span(m_Buffer).subspan(static_cast<std::size_t>(slot.pos), static_cast<std::size_t>(slot.count));
}

std::string StringContainer::Decode(const StringData& slot) const
{
    const std::span<const std::uint8_t> bytes = BytesOf(slot);
    switch (slot.encoding) {
    case EncodingType::Default:
    case EncodingType::UTF8: return {bytes.begin(), bytes.end()};
    case EncodingType::Unicode: return DecodeUnicode(bytes);
    }
    // Reached only by a number outside the enumeration. The empty result is cached like any other
    // text, so repeated reads do not log again.
    Debugger::LogErrorF("[StringContainer:this[]]invalid encoding type {0}", static_cast<int>(slot.encoding));
    return {};
}

std::string DecodeUnicode(std::span<const std::uint8_t> bytes)
{
    std::u16string units;
    // The low byte comes first: 0x41 0x00 gives 0x0041, "A". An odd last byte is dropped.
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
        units.push_back(static_cast<char16_t>(bytes[i] | bytes[i + 1] << 8));
    return Base::FromUtf16(units);
}

} // namespace DruneEngine
