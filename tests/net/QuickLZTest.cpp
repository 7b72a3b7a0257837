/*
 * Feeds QuickLZ::Decompress hand-built blocks, damaged blocks, random bytes and reference files,
 * and checks both the output and the kind of exception. Block puts a 9-byte header before a body
 * and Expand returns the output as text, so most hand-built cases read as body in, string out. A
 * body starts with a 32-bit control word read from its lowest bit: 0 stands for a literal, 1 for a
 * match, and the highest set bit marks the end of the word. QuickLZForDrune is tested on the same
 * blocks with a message id byte in front, which it keeps in the output.
 */
#include "net/QuickLZ.h"
#include "net/Wire.h"
#include "support/Paths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

namespace {

using namespace DruneEngine;
using Testing::Bytes;
using Testing::Wire;

// Bit 0 marks a compressed block, bit 1 the 9-byte header, and the next two bits hold the level:
// 0x47 gives 1 and 0x4F gives 3.
constexpr std::uint8_t Level1 = 0x47; // compressed, 9-byte header, level 1
constexpr std::uint8_t Level3 = 0x4F; // compressed, 9-byte header, level 3

Bytes Text(std::string_view text)
{
    return {text.begin(), text.end()};
}

// A block with a 9-byte header around `body`.
Bytes Block(std::uint8_t flags, const Bytes& body, std::uint32_t size)
{
    // The first size counts the header too, the second is the expanded size. Tests pass the second
    // by hand so that it can also be wrong.
    return Wire()
        .u8(flags)
        .i32(static_cast<std::int32_t>(body.size() + 9))
        .i32(static_cast<std::int32_t>(size))
        .raw(body);
}

std::string Expand(const Bytes& block)
{
    Bytes out;
    QuickLZ::Decompress(block, out);
    return {out.begin(), out.end()};
}

// Control word 0x80000008 has bits 0 to 2 clear and bit 3 set: three literals, then a match. In
// 0xF2 the low bits 10 pick the two-byte form, the next four hold 12 for a length of 12 + 3 = 15,
// and the rest is distance 3. Together 3 + 15 + 11 = 29 bytes.
TEST(QuickLZTest, LevelThreeCopiesEarlierOutputThenEndsInLiterals)
{
    // Three literals, a match of 15 bytes from 3 back (two-byte form), then the 11 literals of the tail.
    const Bytes body =
        Wire().i32(static_cast<std::int32_t>(0x80000008)).raw(Text("abc")).raw({0xF2, 0x00}).raw(Text("0123456789!"));
    EXPECT_EQ(Expand(Block(Level3, body, 29)), "abcabcabcabcabcabc0123456789!");
}

// The source starts one byte back but the match is 10 long, so nearly all of it is read from bytes
// this same match has just written. The copy must go forward byte by byte; a block copy of the old
// contents would give garbage after the first byte.
TEST(QuickLZTest, AMatchMayOverlapWhatItWrites)
{
    // One literal, then a match of 10 from 1 back (three-byte form).
    const Bytes body = Wire()
                           .i32(static_cast<std::int32_t>(0x80000002))
                           .raw(Text("a"))
                           .raw({0xA3, 0x00, 0x00})
                           .raw(Text("0123456789!"));
    EXPECT_EQ(Expand(Block(Level3, body, 22)), "aaaaaaaaaaa0123456789!");
}

TEST(QuickLZTest, LevelThreeReadsEachMatchForm)
{
    struct Case {
        Bytes match;
        std::string expected;
    };
    // All matches start at output position 6 with distance 4, so they copy from position 2, the
    // "cde" of "abcdeb". Lengths above 4 run into the bytes just written: length 7 gives "cdeb"
    // and then "cde" again. The low bits of the first byte select the form.
    const Case cases[] = {
        {{0x10},
         "abcdeb"
         "cde"}, // one byte: distance 4, length 3
        {{0x11, 0x00},
         "abcdeb"
         "cde"}, // two bytes: distance 4, length 3
        {{0x12, 0x01},
         "abcdeb"
         "cdebcde"}, // two bytes: distance 4, length 3 + 4
        {{0x0F, 0x02, 0x00},
         "abcdeb"
         "cdebc"}, // three bytes: distance 4, length 2 + 3
        {{0x83, 0x01, 0x02, 0x00},
         "abcdeb"
         "cdebcd"}, // four bytes: distance 4, length 3 + 3
    };
    for (const Case& c : cases) {
        const std::string tail = "0123456789!";
        const Bytes body =
            Wire().i32(static_cast<std::int32_t>(0x80000040)).raw(Text("abcdeb")).raw(c.match).raw(Text(tail));
        const std::string expected = c.expected + tail;
        EXPECT_EQ(Expand(Block(Level3, body, static_cast<std::uint32_t>(expected.size()))), expected);
    }
}

// A level 1 match names a hash instead of a distance. For "abc", read as 0x636261, the hash is
// (0x636 ^ 0x261) = 0x457. The match bytes 0x72 0x45 read as 0x4572: the upper 12 bits are that
// hash, and the low 4 bits give 2 + 2 = 4 bytes to copy.
TEST(QuickLZTest, LevelOneFindsItsSourceThroughTheHashOfWrittenBytes)
{
    // Four literals, then a match of 4 whose hash is that of "abc" at position 0, then the tail.
    const Bytes body =
        Wire().i32(static_cast<std::int32_t>(0x80000010)).raw(Text("abcd")).raw({0x72, 0x45}).raw(Text("hello world"));
    EXPECT_EQ(Expand(Block(Level1, body, 19)), "abcdabcdhello world");
    // The same match before anything was hashed under it points nowhere.
    const Bytes early = Wire().i32(static_cast<std::int32_t>(0x80000001)).raw({0x72, 0x45}).raw(Text("hello world"));
    EXPECT_THROW(Expand(Block(Level1, early, 15)), std::out_of_range);
}

// A control word covers 31 literals before its end mark is reached. The tail holds only literals,
// yet a new control word still sits after the 31st; its four 0xFF bytes must be stepped over, or
// they would show up between the x and y runs.
TEST(QuickLZTest, TheTailSkipsSpentControlWords)
{
    const Bytes body = Wire()
                           .i32(static_cast<std::int32_t>(0x80000000))
                           .raw(Bytes(31, 'x'))
                           .raw({0xFF, 0xFF, 0xFF, 0xFF})
                           .raw(Bytes(9, 'y'));
    EXPECT_EQ(Expand(Block(Level3, body, 40)), std::string(31, 'x').append(9, 'y'));
}

TEST(QuickLZTest, MessagesKeepTheirIdByteInFront)
{
    const Bytes message = Wire().u8(0x2A).raw({0x44, 6, 3}).raw({7, 8, 9});
    // The old contents of out are longer than the result, which shows that they are replaced
    // rather than appended to or left behind.
    Bytes out{1, 2, 3, 4, 5, 6};
    QuickLZForDrune::decompress(message, out);
    EXPECT_EQ(out, (Bytes{0x2A, 7, 8, 9}));
    EXPECT_EQ(QuickLZForDrune::headerLen(message), 3);
    EXPECT_EQ(QuickLZForDrune::sizeDecompressed(message), 3);

    // Flag 0x46 has bit 1 set, so the header is 9 bytes with 4-byte sizes; 0x44 above has it clear
    // and uses 3 bytes with 1-byte sizes. Neither length counts the id byte.
    const Bytes longForm = Wire().u8(0x2A).u8(0x46).i32(9 + 4).i32(4).raw({1, 2, 3, 4});
    EXPECT_EQ(QuickLZForDrune::headerLen(longForm), 9);
    EXPECT_EQ(QuickLZForDrune::sizeDecompressed(longForm), 4);
}

TEST(QuickLZTest, DamagedBlocksThrowWithoutReadingOrWritingOutside)
{
    const Bytes tail = Text("0123456789!");
    struct Case {
        const char* what;
        Bytes block;
    };
    const Case cases[] = {
        {"header cut", {Level3, 9, 0, 0}},
        {"compressed size past the data", Wire().u8(Level3).i32(400).i32(20).raw(Bytes(12, 0))},
        {"stored bytes past the data", {0x44, 6, 50, 1, 2, 3}},
        {"negative size", Wire().u8(Level3).i32(13).i32(-5).i32(0)},
        {"match before any output",
         Block(Level3, Wire().i32(1 | static_cast<std::int32_t>(0x80000000)).raw({0x04}).raw(tail), 14)},
        {"match from too far back",
         Block(Level3, Wire().i32(static_cast<std::int32_t>(0x80000002)).raw({'a', 0x08}).raw(tail), 15)},
        {"match longer than the size",
         Block(Level3, Wire().i32(static_cast<std::int32_t>(0x80000002)).raw({'a', 0xA3, 0, 0}), 5)},
        {"literals past the data",
         Block(Level3, Wire().i32(static_cast<std::int32_t>(0x80000000)).raw(Text("abc")), 100)},
        {"a huge size backed by nothing", Block(Level3, Wire().i32(0).raw(Text("abc")), 0x7FFFFFFF)},
    };
    for (const Case& c : cases) {
        Bytes out;
        EXPECT_THROW(QuickLZ::Decompress(c.block, out), std::out_of_range) << c.what;
        // After a failure out stays this small even when the header claims 0x7FFFFFFF bytes, so a
        // claimed size alone must not decide how much output is produced.
        EXPECT_LE(out.size(), 16u) << c.what;
    }
    Bytes out;
    // An unsupported level is reported with a different exception type than damaged data, and
    // callers that catch only out_of_range would miss it.
    EXPECT_THROW(QuickLZ::Decompress(Block(0x4B, tail, 11), out), std::invalid_argument) << "level 2";
}

TEST(QuickLZTest, RandomBlocksEitherExpandOrThrow)
{
    // The fixed seed makes a failing round repeatable.
    std::mt19937 random(14);
    for (int round = 0; round < 3000; ++round) {
        Bytes block(9 + random() % 200);
        for (std::uint8_t& byte : block)
            byte = static_cast<std::uint8_t>(random());
        block[0] = static_cast<std::uint8_t>((random() % 2 ? Level1 : Level3) | (random() % 4 == 0 ? 0 : 1));
        // Half of the blocks get a believable header, with the true block length and an expanded
        // size below 5000. Purely random sizes would mostly be turned away at the header and
        // seldom reach the match decoding.
        if (random() % 2) {
            const auto size = static_cast<std::uint32_t>(random() % 5000);
            std::memcpy(block.data() + 5, &size, 4);
            const auto compressed = static_cast<std::uint32_t>(block.size());
            std::memcpy(block.data() + 1, &compressed, 4);
        }
        Bytes out;
        try {
            const std::size_t size = QuickLZ::Decompress(block, out);
            EXPECT_EQ(out.size(), size);
        } catch (const std::exception&) {
            EXPECT_LE(out.size(), 64u * block.size());
        }
    }
}

// Blocks made by another compressor of the format, at levels 1 and 3, beside what each expands to: five kinds of input
// (random bytes, which are stored as they are; a repeated sentence; one byte repeated; four letters; runs mixed with
// noise) in sizes from 1 to 20,000 bytes.
struct ReferenceBlock {
    std::string name;
    Bytes block;
    Bytes expanded;
};

Bytes ReadFile(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::vector<ReferenceBlock> ReferenceBlocks()
{
    const std::filesystem::path folder = Testing::SourcePath("tests/net/data/lz-blocks");
    std::vector<ReferenceBlock> blocks;
    for (const char* level : {"level1", "level3"}) {
        for (const auto& entry : std::filesystem::directory_iterator(folder / level)) {
            const std::string stem = entry.path().stem().string();
            // The stem links the pair: level1/sentence-20000.block belongs to
            // expanded/sentence-20000.bin.
            blocks.push_back({std::string(level) + "/" + stem, ReadFile(entry.path()),
                              ReadFile(folder / "expanded" / (stem + ".bin"))});
        }
    }
    // A directory is listed in no fixed order; sorting keeps the order of failures the same
    // between runs.
    std::sort(blocks.begin(), blocks.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    return blocks;
}

TEST(QuickLZTest, BlocksOfAnotherCompressorExpandToTheirInput)
{
    const std::vector<ReferenceBlock> blocks = ReferenceBlocks();
    ASSERT_EQ(blocks.size(), 160u);
    int stored = 0;
    for (const ReferenceBlock& reference : blocks) {
        ASSERT_FALSE(reference.block.empty()) << reference.name;
        // A clear bit 0 means stored. The two checks after the loop use this count to prove that
        // the set holds both stored and compressed blocks.
        stored += (reference.block[0] & 1) == 0 ? 1 : 0;
        Bytes out;
        EXPECT_NO_THROW(QuickLZ::Decompress(reference.block, out)) << reference.name;
        EXPECT_TRUE(out == reference.expanded) << reference.name << ": " << out.size() << " bytes";

        // As a compressed server message: the id byte in front.
        Bytes message{41};
        message.insert(message.end(), reference.block.begin(), reference.block.end());
        EXPECT_EQ(QuickLZForDrune::sizeDecompressed(message), static_cast<std::int64_t>(reference.expanded.size()));
        Bytes expected{41};
        expected.insert(expected.end(), reference.expanded.begin(), reference.expanded.end());
        // out still holds the expansion from above, so this also covers a buffer that is reused.
        EXPECT_NO_THROW(QuickLZForDrune::decompress(message, out)) << reference.name;
        EXPECT_TRUE(out == expected) << reference.name;
    }
    EXPECT_GT(stored, 0) << "random input is stored as it is";
    EXPECT_LT(stored, 160);
}

// Cut short and with single bits flipped, a block either expands to the size its header claims or throws; it never
// reads or writes outside its data (the sanitized builds see to that).
TEST(QuickLZTest, DamagedBlocksOfAnotherCompressorNeverBreakTheDecoder)
{
    std::size_t tried = 0;
    for (const ReferenceBlock& reference : ReferenceBlocks()) {
        if (reference.block.size() > 1200 || reference.expanded.size() > 5000)
            continue;
        // Every cut and every bit of the small blocks; of the larger ones, a spread of them.
        const std::size_t step = reference.block.size() > 128 ? 11 : 1;
        const auto attempt = [&](const Bytes& damaged) {
            ++tried;
            Bytes message{41};
            message.insert(message.end(), damaged.begin(), damaged.end());
            // Stays 0 when the header cannot be read, and then the check at the end demands that
            // nothing was written. Exceptions of other types leave the lambda and fail the test.
            std::int64_t claimed = 0;
            try {
                claimed = QuickLZForDrune::sizeDecompressed(message);
            } catch (const std::out_of_range&) {
            }
            Bytes out;
            try {
                const std::size_t size = QuickLZ::Decompress(damaged, out);
                EXPECT_EQ(out.size(), size) << reference.name;
            } catch (const std::out_of_range&) {
            } catch (const std::invalid_argument&) {
            }
            EXPECT_LE(static_cast<std::int64_t>(out.size()), claimed) << reference.name;
        };
        for (std::size_t length = 0; length < reference.block.size(); length += step)
            attempt(Bytes(reference.block.begin(), reference.block.begin() + static_cast<std::ptrdiff_t>(length)));
        Bytes damaged = reference.block;
        for (std::size_t bit = 0; bit < damaged.size() * 8; bit += step) {
            damaged[bit / 8] ^= static_cast<std::uint8_t>(1u << (bit % 8));
            attempt(damaged);
            // Flipping the bit back keeps each attempt exactly one bit away from the good block.
            damaged[bit / 8] ^= static_cast<std::uint8_t>(1u << (bit % 8));
        }
    }
    // Guards against a run that passes because the data is missing or the size filter skips too
    // much.
    EXPECT_GT(tried, 10000u);
}

} // namespace
