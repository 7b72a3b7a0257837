/*
 * Pins the byte layout that the store archive writes and the load archive reads, along with how
 * both treat their limits. Expected data is either spelled out byte by byte or built with the Wire
 * helper, so reader and writer are checked against fixed bytes and not against each other. Many
 * cases also check the cursor, because a read that consumes the wrong number of bytes would shift
 * each field after it.
 */
#include "net/Archive.h"
#include "kernel/values/StringContainer.h"
#include "net/Wire.h"

#include <gtest/gtest.h>

namespace {

using namespace DruneEngine;
using Testing::Bytes;
using Testing::Wire;

Bytes Written(const CStoreArchive& ar)
{
    return {ar.written().begin(), ar.written().end()};
}

TEST(StoreArchiveTest, StringsHaveTheirStatedBytes)
{
    CStoreArchive ar(4);
    ar.WriteString("abc");
    ar.WriteString("");
    // The little-endian length counts the closing zero, so "abc" states 4 and the empty string
    // states 1. The 13 bytes also exceed the initial capacity of 4, so the archive has to grow on
    // the way.
    EXPECT_EQ(Written(ar), (Bytes{4, 0, 0, 0, 'a', 'b', 'c', 0, 1, 0, 0, 0, 0}));
}

TEST(StoreArchiveTest, FixedWideFieldsAreCutToLeaveAZeroUnit)
{
    CStoreArchive ar(0);
    // A field of 66 bytes holds 33 UTF-16 units. Of the 40 characters 32 fit, the last at byte 62,
    // and the unit at bytes 64 and 65 stays zero.
    ar.WriteUnicodeLen(std::string(40, 'x'), 66);
    ASSERT_EQ(ar.GetOffset(), 66);
    EXPECT_EQ(ar.written()[62], 'x');
    EXPECT_EQ(ar.written()[64], 0);
    EXPECT_EQ(ar.written()[65], 0);

    CStoreArchive shortName(0);
    shortName.WriteUnicodeLen(std::string(10, 'y'), 66);
    EXPECT_EQ(shortName.GetOffset(), 66);
    EXPECT_EQ(shortName.written()[18], 'y');
    EXPECT_EQ(shortName.written()[20], 0);
}

TEST(StoreArchiveTest, ValueListsWriteTextAsUtf8OrUtf16)
{
    const VarList list{std::int32_t{5}, "\xC3\xA9"};
    CStoreArchive utf8(0);
    utf8.WriteVarList(list, true);
    // The list starts with a 16-bit count, and each value follows its kind byte: kind 2 with four
    // bytes for the number, then kind 6 with a length of 3, which is two UTF-8 bytes plus the
    // zero.
    EXPECT_EQ(Written(utf8), (Bytes{2, 0, 2, 5, 0, 0, 0, 6, 3, 0, 0, 0, 0xC3, 0xA9, 0}));
    CStoreArchive utf16(0);
    utf16.WriteVarList(list, false);
    // Wide text has kind 7, and its length counts bytes, not units: one unit for the character and
    // one zero unit make 4.
    EXPECT_EQ(Written(utf16), (Bytes{2, 0, 2, 5, 0, 0, 0, 7, 4, 0, 0, 0, 0xE9, 0, 0, 0}));
}

TEST(StoreArchiveTest, GrowsToTwiceOrToWhatIsNeeded)
{
    CStoreArchive ar(16);
    // Doubling 16 gives 32, which is less than 40, so the exact need wins. For 20 the doubled size
    // is enough and is used.
    ar.RequireLength(40);
    EXPECT_EQ(ar.GetLength(), 40);
    CStoreArchive other(16);
    other.RequireLength(20);
    EXPECT_EQ(other.GetLength(), 32);
    // The position just past the last byte is valid. Refused seeks leave the cursor where it was.
    EXPECT_TRUE(other.Seek(32));
    EXPECT_FALSE(other.Seek(33));
    EXPECT_FALSE(other.Seek(-1));
    EXPECT_EQ(other.GetOffset(), 32);
}

TEST(StoreArchiveTest, WritesIntoAGivenBufferClearedOrWhereTheCallerSays)
{
    CStoreArchive ar(Bytes{7, 7, 7, 7, 7, 7}, 4);
    EXPECT_EQ(ar.GetLength(), 4);
    EXPECT_EQ(Bytes(ar.GetData().begin(), ar.GetData().end()), (Bytes{0, 0, 0, 0}));
    ar.WriteUInt16(0x0201);
    // Load replaces the buffer and the cursor, so the two bytes written before are gone. The next
    // byte lands at index 1 and the 32-bit value needs indexes 2 to 5, past the length of 4.
    ar.Load(Bytes{9, 9, 9, 9}, 1, 4);
    ar.WriteUInt8(5);
    ar.WriteUInt32(0x0A0B0C0D); // grows past the given capacity
    EXPECT_EQ(ar.GetOffset(), 6);
    const Bytes released = ar.Release();
    EXPECT_EQ(Bytes(released.begin(), released.begin() + 6), (Bytes{9, 5, 0x0D, 0x0C, 0x0B, 0x0A}));
    EXPECT_EQ(ar.GetLength(), 0);
}

TEST(LoadArchiveTest, StringReadsConsumeWhatTheyStateAndNoMore)
{
    // A stated length of 0 has no room for the closing zero and is refused after its four bytes
    // are consumed, leaving the text alone. A length of 1 is the valid empty string, and 4 + 4 + 1
    // puts the cursor at 9.
    const Bytes bytes = Wire().i32(0).i32(1).u8(0);
    CLoadArchive ar(bytes, static_cast<int>(bytes.size()));
    std::string text = "kept";
    EXPECT_FALSE(ar.ReadString(text));
    EXPECT_EQ(ar.GetOffset(), 4);
    EXPECT_EQ(text, "kept");
    EXPECT_TRUE(ar.ReadString(text));
    EXPECT_EQ(text, "");
    EXPECT_EQ(ar.GetOffset(), 9);

    const Bytes overlong = Wire().i32(100).cstr("ab");
    CLoadArchive cut(overlong, static_cast<int>(overlong.size()));
    EXPECT_FALSE(cut.ReadString(text));
}

TEST(LoadArchiveTest, WideStrings)
{
    // Text ends at the first zero unit, so the 'c' behind it is ignored, yet the cursor passes the
    // whole field of 66 bytes.
    const Bytes field = Wire().raw({'a', 0, 'b', 0, 0, 0, 'c', 0}).raw(Bytes(58, 0));
    CLoadArchive fixed(field, 66);
    std::string text;
    EXPECT_TRUE(fixed.ReadUnicodeLen(text, 66));
    EXPECT_EQ(text, "ab");
    EXPECT_EQ(fixed.GetOffset(), 66);

    // The length is in bytes, and the closing unit alone takes two, so 0 and 1 are refused and 2
    // is the empty string.
    for (const int badLength : {0, 1}) {
        const Bytes bytes = Wire().i32(badLength).raw({0, 0});
        CLoadArchive ar(bytes, static_cast<int>(bytes.size()));
        EXPECT_FALSE(ar.ReadWideStr(text)) << badLength;
    }
    const Bytes empty = Wire().i32(2).raw({0, 0});
    CLoadArchive ar(empty, static_cast<int>(empty.size()));
    EXPECT_TRUE(ar.ReadWideStr(text));
    EXPECT_EQ(ar.GetOffset(), 6);

    const Bytes noLen = Wire().wide("ab", false);
    CLoadArchive terminated(noLen, static_cast<int>(noLen.size()));
    EXPECT_TRUE(terminated.ReadWideStrNoLen(text));
    EXPECT_EQ(text, "ab");
    EXPECT_EQ(terminated.GetOffset(), 6);
    // With 5 of the 6 bytes the closing unit is cut in half, so no terminator is found.
    CLoadArchive unterminated(noLen, 5);
    EXPECT_FALSE(unterminated.ReadWideStrNoLen(text));

    // A high surrogate without its partner does not fail the read; it becomes U+FFFD, which is EF
    // BF BD in UTF-8.
    const Bytes lone = Wire().raw({0x00, 0xD8, 0, 0});
    CLoadArchive surrogate(lone, 4);
    EXPECT_TRUE(surrogate.ReadWideStrNoLen(text));
    EXPECT_EQ(text, "\xEF\xBF\xBD");
}

TEST(LoadArchiveTest, ReadVarByWireTypeAndEncoding)
{
    struct Case {
        OuterVarType type;
        NetworkDataType encoding;
        Bytes bytes;
        Var expected;
        int consumed;
    };
    // Compressed integers are big-endian zig-zag: 00 03 is 3 and decodes to -2. Plain ones are
    // little-endian. Empty yields 0 without reading. A 32-bit value with a seven-byte encoding
    // takes its number from the first four bytes but still consumes seven, and a float reads its
    // four raw bytes whatever the encoding says.
    const Case cases[] = {
        {OuterVarType::Word, NetworkDataType::Empty, {0x11}, std::int32_t{0}, 0},
        {OuterVarType::DWord, NetworkDataType::VarInt2, {0x00, 0x03}, std::int32_t{-2}, 2},
        {OuterVarType::Byte, NetworkDataType::UnKnow, {0xFF}, std::int32_t{-1}, 1},
        {OuterVarType::Word, NetworkDataType::Valid, {0x00, 0x80}, std::int32_t{-32768}, 2},
        {OuterVarType::QWard, NetworkDataType::VarInt1, {0x04}, std::int64_t{2}, 1},
        {OuterVarType::DWord, NetworkDataType::VarInt7, {0, 0, 0, 2, 9, 9, 9}, std::int32_t{1}, 7},
        {OuterVarType::Float, NetworkDataType::VarInt3, {0, 0, 0x80, 0x3F}, 1.0f, 4},
        {OuterVarType::Object, NetworkDataType::UnKnow, {1, 0, 0, 0, 2, 0, 0, 0}, ObjectID(1, 2), 8},
    };
    for (const Case& c : cases) {
        CLoadArchive ar(c.bytes, static_cast<int>(c.bytes.size()));
        Var value;
        ASSERT_TRUE(ar.ReadVar(c.type, nullptr, value, c.encoding)) << static_cast<int>(c.type);
        EXPECT_TRUE(value.ReadsAs(c.expected)) << value.ToString();
        // Byte and word kinds must come out widened to 32 bits, so the type is checked as well as
        // the value.
        EXPECT_EQ(value.type(), c.expected.type());
        EXPECT_EQ(ar.GetOffset(), c.consumed);
    }
    const Bytes any{1, 2, 3, 4};
    for (const auto encoding : {NetworkDataType::UnKnow, NetworkDataType::Empty, NetworkDataType::VarInt1}) {
        CLoadArchive ar(any, 4);
        // The preset 7 shows that a refused read leaves the caller's value alone. Kind None is
        // refused even with Empty, which succeeds for a word.
        Var value = std::int32_t{7};
        EXPECT_FALSE(ar.ReadVar(OuterVarType::None, nullptr, value, encoding));
        EXPECT_EQ(value.intValue(), 7);
    }
    CLoadArchive shortVarInt(any, 2);
    Var value;
    EXPECT_FALSE(shortVarInt.ReadVar(OuterVarType::DWord, nullptr, value, NetworkDataType::VarInt3));
    EXPECT_EQ(shortVarInt.GetOffset(), 0);
}

TEST(LoadArchiveTest, StringsGoIntoTheContainerUnlessEmpty)
{
    const auto strings = std::make_shared<StringContainer>(256);
    const Bytes bytes = Wire().str("oak").str("");
    CLoadArchive ar(bytes, static_cast<int>(bytes.size()));
    Var stored;
    ASSERT_TRUE(ar.ReadVar(OuterVarType::String, strings, stored, NetworkDataType::UnKnow));
    EXPECT_EQ(stored.flag(), VarFlag::StringInContainer);
    EXPECT_EQ(stored.stringValue(), "oak");
    Var empty;
    ASSERT_TRUE(ar.ReadVar(OuterVarType::String, strings, empty, NetworkDataType::UnKnow));
    // An empty string is still a successful read but takes no place in the container, so its flag
    // stays None.
    EXPECT_EQ(empty.flag(), VarFlag::None);
    EXPECT_EQ(empty.stringValue(), "");
}

TEST(LoadArchiveTest, ValueListsStopAtAnUnreadableKindAndKeepWhatCameBefore)
{
    // Three values are announced. The first is a bool stored as a 32-bit 2, which reads as true;
    // kind 9 then stops the read, so the valid number behind it is not reached.
    const Bytes bytes = Wire().i16(3).u8(1).i32(2).u8(9).u8(2).i32(1);
    CLoadArchive ar(bytes, static_cast<int>(bytes.size()));
    VarList list;
    EXPECT_FALSE(ar.ReadVarList(list));
    ASSERT_EQ(list.count(), 1);
    EXPECT_TRUE(list.GetBool(0));

    const Bytes cut = Wire().i16(2).u8(2).i32(1).u8(3).raw({1, 2});
    CLoadArchive shortList(cut, static_cast<int>(cut.size()));
    VarList partial;
    EXPECT_FALSE(shortList.ReadVarList(partial));
    EXPECT_EQ(partial.count(), 1);
}

TEST(LoadArchiveTest, NoReadPassesTheEndOrTheCursorLeavesTheData)
{
    const Bytes bytes{1, 2, 3, 4, 5, 6, 7, 8};
    // The stated length of 3 is the limit, not the eight bytes that lie behind it, so a four-byte
    // read fails.
    CLoadArchive ar(bytes, 3);
    std::int32_t value = 0;
    EXPECT_FALSE(ar.ReadInt32(value));
    Bytes data;
    EXPECT_FALSE(ar.ReadUserDataNoLen(data, 4));
    EXPECT_TRUE(ar.Seek(3));
    EXPECT_FALSE(ar.Seek(4));
    // From position 3, these steps would lead to 4 and -1, both outside 0 to 3. IncPosi throws
    // where Seek returns false.
    EXPECT_THROW(ar.IncPosi(1), std::out_of_range);
    EXPECT_THROW(ar.IncPosi(-4), std::out_of_range);
    std::string text;
    CLoadArchive noZero(bytes, 8);
    EXPECT_FALSE(noZero.ReadStringNoLen(text));

    const auto clone = ar.Clone();
    EXPECT_EQ(clone->GetOffset(), 3);
    EXPECT_EQ(clone->GetLength(), 3);
    EXPECT_NE(clone->GetData().data(), bytes.data());

    // FromNative copies the bytes, hence the different address. A null source gives an empty
    // archive even though 4 bytes are stated.
    CLoadArchive native = CLoadArchive::FromNative(bytes.data() + 4, 4);
    EXPECT_NE(native.GetData().data(), bytes.data() + 4);
    EXPECT_TRUE(native.ReadInt32(value));
    EXPECT_EQ(value, 0x08070605);
    EXPECT_EQ(CLoadArchive::FromNative(nullptr, 4).GetLength(), 0);
}

} // namespace
