/*
 * Checks the integer encodings, the growing byte buffer and the struct reader against exact bytes
 * and sizes. The edge cases matter most here: values at a size threshold, buffers too small for
 * the result, and reads past the end, which these helpers answer with zero or no change instead of
 * an exception.
 */
#include "net/Codecs.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using namespace DruneEngine;
using Bytes = std::vector<std::uint8_t>;

TEST(CompressIntTest, WritesTheFewestBigEndianBytesBelowEachStrictThreshold)
{
    struct Case {
        std::int32_t value;
        Bytes bytes;
    };
    // Zig-zag maps 63 to 126 and -64 to 127. One byte is used only below 0x7F, so 126 fits and 127
    // already takes two.
    const Case cases[] = {
        {0, {0x00}},         {63, {0x7E}},
        {-64, {0x00, 0x7F}}, // zig-zag 0x7F is not below the one-byte threshold
        {-1, {0x01}},        {std::numeric_limits<std::int32_t>::min(), {0xFF, 0xFF, 0xFF, 0xFF}},
    };
    for (const Case& c : cases) {
        Bytes buf(8, 0xAA);
        const int used = CompressInt::WriteInt32(buf, 0, c.value);
        ASSERT_EQ(used, static_cast<int>(c.bytes.size())) << c.value;
        EXPECT_EQ(Bytes(buf.begin(), buf.begin() + used), c.bytes) << c.value;
        EXPECT_EQ(CompressInt::ReadInt32(buf, 0, used), c.value);
    }
}

TEST(CompressIntTest, SixtyFourBitValuesComeBackWithTheLengthTheWriterGave)
{
    for (const std::int64_t value :
         {std::int64_t{0}, std::int64_t{-1}, std::int64_t{1} << 40, -(std::int64_t{1} << 55),
          std::numeric_limits<std::int64_t>::max(), std::numeric_limits<std::int64_t>::min()}) {
        Bytes buf(8);
        const int used = CompressInt::WriteInt64(buf, 0, value);
        ASSERT_GT(used, 0);
        // The bytes do not carry their own length, so the reader must be given the count that the
        // writer returned.
        EXPECT_EQ(CompressInt::ReadInt64(buf, 0, used), value) << value;
    }
    Bytes buf(8);
    EXPECT_EQ(CompressInt::WriteInt64(buf, 0, std::numeric_limits<std::int64_t>::min()), 8);
    EXPECT_EQ(buf, Bytes(8, 0xFF));
}

TEST(CompressIntTest, NothingWrittenReportsNoBytes)
{
    // The smallest int needs four bytes and there are two; 1000 becomes 2000 and needs two where
    // one is left; offset 2 is already the end. The filler shows that no partial bytes were
    // written.
    Bytes buf(2, 0xAA);
    EXPECT_EQ(CompressInt::WriteInt32(buf, 0, std::numeric_limits<std::int32_t>::min()), 0);
    EXPECT_EQ(CompressInt::WriteInt64(buf, 1, 1000), 0);
    EXPECT_EQ(CompressInt::WriteInt32(buf, 2, 0), 0);
    EXPECT_EQ(buf, Bytes(2, 0xAA));
}

TEST(CompressIntTest, OddLengthsReadTheFullWidthAndShortBuffersReadZero)
{
    const Bytes buf{0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 0x06};
    // Seven is no valid size for a 32-bit value, so the full four bytes are read: 4, which decodes
    // to 2. In the last read, four bytes from offset 6 would pass the end, giving 0.
    EXPECT_EQ(CompressInt::ReadInt32(buf, 0, 7), 2);
    EXPECT_EQ(CompressInt::ReadInt64(buf, 0, 0), 0x0000000400000006 >> 1);
    EXPECT_EQ(CompressInt::ReadInt32(buf, 6, 4), 0);

    EXPECT_EQ(CompressInt::ReadUInt4(buf, 0), 4u);
    EXPECT_EQ(CompressInt::ReadUInt5(buf, 3), 0x0400000006u);
    EXPECT_EQ(CompressInt::ReadUInt1(buf, 8), 0u);
    Bytes out(6);
    CompressInt::WriteUInt3(out, 0, 0x12345678);
    CompressInt::WriteUInt4(out, 3, 0xFFFFFFFF); // does not fit: nothing written
    EXPECT_EQ(out, (Bytes{0x34, 0x56, 0x78, 0, 0, 0}));
}

TEST(VarIntTest, EncodesAndDecodesWithItsRefusals)
{
    Bytes dest(10);
    // The encoder wants room for its longest output, five bytes, even when the value needs one.
    EXPECT_EQ(VarInt::EncodeVarInt32(dest, 4, 1), 0);
    EXPECT_EQ(VarInt::EncodeVarInt32(dest, 5, -1), 1);
    EXPECT_EQ(dest[0], 0x01);

    std::int32_t value = 0;
    // 0xAC gives 44 and 0x02 adds 2 * 128, making 300, which zig-zag turns into 150. In the second
    // input the last byte still has its continuation bit set, so the number never ends.
    EXPECT_EQ(VarInt::DecodeVarInt32(Bytes{0xAC, 0x02}, 2, value), 2);
    EXPECT_EQ(value, 150);
    EXPECT_EQ(VarInt::DecodeVarInt32(Bytes{0xAC, 0x82}, 2, value), 0) << "incomplete";

    std::int64_t big = 0;
    ASSERT_EQ(VarInt::EncodeVarInt64(dest, 10, std::numeric_limits<std::int64_t>::min()), 10);
    EXPECT_EQ(VarInt::DecodeVarInt64(dest, 10, big), 10);
    EXPECT_EQ(big, std::numeric_limits<std::int64_t>::min());
    // This size is for the form without zig-zag, where a negative number is sign-extended to 64
    // bits and takes ten bytes, unlike the single byte that EncodeVarInt32 wrote for -1.
    EXPECT_EQ(VarInt::VarintSizeS32(-1), 10);
    EXPECT_EQ(VarInt::VarintSizeU32(0x3FFF), 2);
    EXPECT_EQ(VarInt::VarintSizeU32(0x4000), 3);
}

TEST(ByteBufferTest, GrowsByDoublingAndPopsFromTheFront)
{
    ByteBuffer exact(0);
    EXPECT_EQ(exact.maxLength(), 32);
    exact.Add(Bytes(32, 1));
    EXPECT_EQ(exact.maxLength(), 32);
    ByteBuffer grown(0);
    grown.Add(Bytes(33, 1));
    EXPECT_EQ(grown.maxLength(), 64);
    EXPECT_EQ(grown.length(), 33);

    ByteBuffer buffer(16);
    buffer.Add(Bytes{1, 2, 3, 4, 5, 6, 7, 8});
    buffer.PopHead(5);
    EXPECT_EQ(buffer.ToArray(), (Bytes{6, 7, 8}));
    // Three bytes are left, so popping five empties the buffer and does not take the length below
    // zero.
    buffer.PopHead(5);
    EXPECT_EQ(buffer.length(), 0);

    buffer.Add(Bytes{1, 2, 3}, 2, 2);
    EXPECT_EQ(buffer.length(), 0) << "a range past the end of the input is ignored";
}

TEST(StructStreamTest, ShortReadsGiveZeroAndStay)
{
    StructStream stream(Bytes{0x01, 0x02, 0x03});
    EXPECT_EQ(stream.ReadInt16(), 0x0201);
    // One byte remains, too few for 16 bits, so the result is 0 and the offset stays at 2. That
    // byte is still there for ReadByte.
    EXPECT_EQ(stream.ReadInt16(), 0);
    EXPECT_EQ(stream.offset(), 2);
    EXPECT_EQ(stream.ReadDouble(), 0.0);
    EXPECT_EQ(stream.ReadByte(), 3);
}

} // namespace
