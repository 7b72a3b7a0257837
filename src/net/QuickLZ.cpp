/*
 * Expands one LZ block onto the end of a byte vector. ReadHeader yields the sizes, the level and
 * whether the block is stored or compressed; stored bytes are copied, compressed ones go through a
 * Decoder built for that one block. The decoder follows control words, whose bits choose between a
 * literal and a copy of earlier output, and at level 1 it rebuilds, while it writes, the hash
 * table that matches refer to. The message functions split off the id byte and use the same header
 * and block code.
 */
#include "net/QuickLZ.h"

#include <array>
#include <stdexcept>

namespace DruneEngine {

using namespace QuickLZForDrune;

namespace {

constexpr std::uint8_t CompressedFlag = 0x01;
constexpr std::uint8_t LongHeaderFlag = 0x02;
constexpr int LevelShift = 2;
constexpr int LevelMask = 3;
// Once a literal lies this close to the end, everything left is literals.
constexpr std::int64_t TailLength = 11;
// A control word holds 31 flags below a set top bit. After 31 shifts that bit alone is left, so
// the value 1 means that a new word is due.
constexpr std::uint32_t ControlSentinel = 1;
constexpr std::uint32_t TailControl = 1u << 31;

[[noreturn]] void Damaged(const char* what)
{
    throw std::out_of_range(std::string("[QuickLZ:Decompress]damaged block: ") + what);
}

struct Header {
    int length = 0;
    // Counts the header too, so the body is this less `length`.
    std::uint64_t compressedSize = 0;
    std::uint64_t size = 0;
    bool compressed = false;
    int level = 0;
};

// Does no bounds check: the caller makes sure that `at + count` lies within `bytes`. The bytes 34
// 12 give 0x1234.
std::uint32_t ReadLittleEndian(std::span<const std::uint8_t> bytes, std::size_t at, int count)
{
    std::uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i)
        value = value << 8 | bytes[at + static_cast<std::size_t>(i)];
    return value;
}

Header ReadHeader(std::span<const std::uint8_t> block)
{
    if (block.empty())
        Damaged("no header");
    Header header;
    const std::uint8_t flags = block[0];
    const bool isLong = (flags & LongHeaderFlag) != 0;
    header.length = isLong ? DEFAULT_HEADERLEN : QuickLZ::HeaderLengthShort;
    if (block.size() < static_cast<std::size_t>(header.length))
        Damaged("header runs past the data");
    // A long header is 1 + 4 + 4 = 9 bytes, a short one 1 + 1 + 1 = 3, with sizes up to 255.
    const int field = isLong ? 4 : 1;
    header.compressedSize = ReadLittleEndian(block, 1, field);
    header.size = ReadLittleEndian(block, 1 + static_cast<std::size_t>(field), field);
    if (isLong && static_cast<std::int32_t>(header.size) < 0)
        Damaged("negative size");
    header.compressed = (flags & CompressedFlag) != 0;
    // Flags of 0x07 mean compressed, long header and level 0x07 >> 2 & 3 = 1.
    header.level = flags >> LevelShift & LevelMask;
    return header;
}

// One block's decoding state. Positions count the block's own output from 0.
class Decoder {
public:
    Decoder(std::span<const std::uint8_t> body, std::vector<std::uint8_t>& out, std::uint64_t size, int level)
        : m_Body(body), m_Out(out), m_Base(out.size()), m_Size(static_cast<std::int64_t>(size)), m_Level(level)
    {
        // -1 marks a slot that no position has entered; Match refuses it as pointing outside the
        // output.
        m_Hash.fill(-1);
    }

    void Run()
    {
        std::uint32_t control = ControlSentinel;
        while (written() < m_Size) {
            if (control == ControlSentinel) {
                control = Fetch(CWORD_LEN);
                Consume(CWORD_LEN);
            }
            // The lowest bit comes first: 1 is a match, 0 a literal. With a size of 100, the first
            // literal flag met once 90 bytes are written leads to the tail; with a size under 11,
            // the first literal flag does.
            if ((control & 1u) != 0) {
                control >>= 1;
                Match();
            } else if (written() > m_Size - TailLength) {
                Tail(control);
                return;
            } else {
                control >>= 1;
                Literal();
                // A position needs three bytes to be hashed, so position 0 is entered after the
                // third literal.
                if (m_Level == 1)
                    EnterUpTo(written() - 3);
            }
        }
    }

private:
    std::int64_t written() const { return static_cast<std::int64_t>(m_Out.size() - m_Base); }

    // `count` bytes at the source, little-endian; those past the end read as 0 until consumed.
    std::uint32_t Fetch(int count) const
    {
        std::uint32_t value = 0;
        for (int i = count - 1; i >= 0; --i) {
            const std::size_t at = m_Source + static_cast<std::size_t>(i);
            value = value << 8 | (at < m_Body.size() ? m_Body[at] : 0u);
        }
        return value;
    }

    void Consume(std::size_t count)
    {
        // m_Source never passes the end of the body, so the subtraction cannot wrap.
        if (count > m_Body.size() - m_Source)
            Damaged("data runs out");
        m_Source += count;
    }

    void Literal()
    {
        if (m_Source >= m_Body.size())
            Damaged("literal runs past the data");
        m_Out.push_back(m_Body[m_Source++]);
    }

    // Control words still sit among these literals. Their flags are ignored; the shifts just count
    // when the next word has to be stepped over.
    void Tail(std::uint32_t control)
    {
        while (written() < m_Size) {
            if (control == ControlSentinel) {
                Consume(CWORD_LEN);
                control = TailControl;
            }
            Literal();
            control >>= 1;
        }
    }

    void Match()
    {
        std::int64_t source = 0;
        std::int64_t length = 0;
        if (m_Level == 1) {
            // Bytes 35 12 give 0x1235: slot 0x123 and length 5 + 2 = 7. A low digit of 0 means
            // that a third byte holds the length.
            const std::uint32_t v = Fetch(2);
            source = m_Hash[v >> 4 & (HASH_VALUES - 1)];
            if ((v & 15u) != 0) {
                length = (v & 15u) + 2;
                Consume(2);
            } else {
                length = Fetch(3) >> 16;
                Consume(3);
            }
        } else {
            std::int64_t distance = 0;
            // The low bits choose one of five forms, one to four bytes long. Bytes 4E 01 give
            // 0x014E: low bits 2, length 3 + 3 = 6, distance 0x014E >> 6 = 5.
            const std::uint32_t v = Fetch(4);
            if ((v & 3u) == 0) {
                distance = (v & 0xFFu) >> 2, length = 3;
                Consume(1);
            } else if ((v & 3u) == 1) {
                distance = (v & 0xFFFFu) >> 2, length = 3;
                Consume(2);
            } else if ((v & 3u) == 2) {
                length = ((v >> 2) & 15u) + 3, distance = (v & 0xFFFFu) >> 6;
                Consume(2);
            } else if ((v & 127u) != 3) {
                length = ((v >> 2) & 31u) + 2, distance = (v & 0xFFFFFFu) >> 7;
                Consume(3);
            } else {
                length = ((v >> 7) & 255u) + 3, distance = v >> 15;
                Consume(4);
            }
            source = distance > 0 ? written() - distance : -1;
        }
        const std::int64_t start = written();
        if (source < 0 || source >= start)
            Damaged("match points outside the output");
        if (length > m_Size - start)
            Damaged("match runs past the size");
        // One byte at a time: a match may overlap the bytes it writes.
        for (std::int64_t i = 0; i < length; ++i)
            m_Out.push_back(m_Out[m_Base + static_cast<std::size_t>(source + i)]);
        if (m_Level == 1) {
            // Enters the positions still waiting for their three bytes and the match's start, then
            // passes over the rest. A match of 5 bytes at 10 enters up to 10; the next position
            // entered is 15. Matches name slots, so other entry points would make them copy other
            // bytes.
            EnterUpTo(start);
            m_LastHashed = written() - 1;
        }
    }

    // Enters every position after the last one entered or passed, up to and including `last`.
    void EnterUpTo(std::int64_t last)
    {
        while (m_LastHashed < last) {
            const std::int64_t at = ++m_LastHashed;
            // This also refuses a level 1 match shorter than 3, whose start lacks three bytes.
            if (at + 3 > written())
                Damaged("match too short");
            const auto byteAt = [&](std::int64_t i) {
                return std::uint32_t{m_Out[m_Base + static_cast<std::size_t>(i)]};
            };
            const std::uint32_t v = byteAt(at) | byteAt(at + 1) << 8 | byteAt(at + 2) << 16;
            // A later position takes over the slot. Bytes 61 62 63 give v = 0x636261 and slot
            // 0x636 ^ 0x261 = 0x457.
            m_Hash[((v >> 12) ^ v) & (HASH_VALUES - 1)] = at;
        }
    }

    std::span<const std::uint8_t> m_Body;
    std::vector<std::uint8_t>& m_Out;
    // Output size before this block. The id byte that decompress puts in front is thus no position
    // a match can reach.
    std::size_t m_Base;
    std::int64_t m_Size;
    int m_Level;
    std::size_t m_Source = 0;
    std::array<std::int64_t, HASH_VALUES> m_Hash{};
    std::int64_t m_LastHashed = -1;
};

} // namespace

std::size_t QuickLZ::Decompress(std::span<const std::uint8_t> block, std::vector<std::uint8_t>& out)
{
    const Header header = ReadHeader(block);
    if (header.level != 1 && header.level != 3)
        throw std::invalid_argument("[QuickLZ:Decompress]only levels 1 and 3 are supported");
    const std::span<const std::uint8_t> body = block.subspan(static_cast<std::size_t>(header.length));
    // Stored bytes are bounded by `size`; the compressed size is not looked at.
    if (!header.compressed) {
        if (header.size > body.size())
            Damaged("stored bytes run past the data");
        out.insert(out.end(), body.begin(), body.begin() + static_cast<std::ptrdiff_t>(header.size));
        return header.size;
    }
    if (header.compressedSize > block.size() || header.compressedSize < static_cast<std::uint64_t>(header.length))
        Damaged("compressed size runs past the data");
    // The check above keeps the subtraction from wrapping. Bytes behind the compressed size are
    // ignored.
    Decoder(body.first(header.compressedSize - static_cast<std::uint64_t>(header.length)), out, header.size,
            header.level)
        .Run();
    return header.size;
}

int QuickLZForDrune::headerLen(std::span<const std::uint8_t> source)
{
    if (source.size() < 2)
        Damaged("no header");
    return (source[1] & LongHeaderFlag) != 0 ? DEFAULT_HEADERLEN : QuickLZ::HeaderLengthShort;
}

std::int64_t QuickLZForDrune::sizeDecompressed(std::span<const std::uint8_t> source)
{
    // subspan(1) needs one byte to skip; a message of just the id then fails in ReadHeader.
    if (source.empty())
        Damaged("empty message");
    return static_cast<std::int64_t>(ReadHeader(source.subspan(1)).size);
}

// `message` must not view `out`, which is cleared first and may reallocate while the block is
// being read.
void QuickLZForDrune::decompress(std::span<const std::uint8_t> message, std::vector<std::uint8_t>& out)
{
    out.clear();
    if (message.empty())
        Damaged("empty message");
    out.push_back(message[0]);
    QuickLZ::Decompress(message.subspan(1), out);
}

} // namespace DruneEngine
