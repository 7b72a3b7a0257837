/*
 * Holds the ciphers, digests and encodings to results from elsewhere: fixed ciphertext, published
 * vectors and the openssl command. The save cipher is tested in both directions, because text that
 * it can read back itself could still be unreadable to others. Bad input is reported in two ways:
 * AesStr, UnAesStr and UnBase64 throw CryptoError, while UnDes returns a message as its text.
 */
#include "foundation/files/EncryptUtil.h"
#include "foundation/net/Digests.h"
#include "support/Command.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <optional>

namespace Brell::EncryptUtil {
namespace {

using Testing::RunCommand;

constexpr std::string_view Key = "a key for tests";
constexpr std::string_view Iv = "an iv for tests";

// Made by: printf 'Timber 木材 yard!' | openssl enc -aes-128-cbc -a -K 595342525a584b475a4d39594948524c -iv
// 59573447415859475a4d39594948524c
TEST(EncryptUtilTest, SaveCipherAgreesWithTheOpensslCommand)
{
    const std::string encrypted = "9GIkECSqOJj3yn7DsvYmDswRZtx8Nj3hBl80ksL1Fmw=";
    // The text is 19 bytes in UTF-8, which padding brings to 32, and these make 44 characters of
    // Base64.
    EXPECT_EQ(AesStr("Timber 木材 yard!", Key, Iv), encrypted);
    EXPECT_EQ(UnAesStr(encrypted + "\n", Key, Iv), "Timber 木材 yard!");
    // CBC has no checksum, so a wrong key shows mainly through bad padding. Another wrong key
    // could happen to leave valid padding, so keep this one.
    EXPECT_THROW(UnAesStr(encrypted, "another long key", Iv), CryptoError);
    EXPECT_THROW(AesStr("text", "too short", Iv), CryptoError);
}

TEST(EncryptUtilTest, TheOpensslCommandReadsWhatTheSaveCipherWritesAndBack)
{
    if (!RunCommand("openssl version"))
        GTEST_SKIP() << "there is no openssl command";
    const Testing::TempFolder folder;
    // The command wants its key and iv in hex, so the bytes from FormatByte are passed, not the
    // text of Key and Iv. With -A it reads and writes Base64 as one line, however long: these 78
    // bytes are padded to 80 and make 108 characters.
    const std::string cipher = "openssl enc -aes-128-cbc -a -A -K " + Helper::ConvertMD5String(FormatByte(Key)) +
                               " -iv " + Helper::ConvertMD5String(FormatByte(Iv)) + " -in ";
    // Longer than one line of Base64, and not a whole number of blocks.
    const std::string text = "Sägewerk 木材: 3 logs, 2 blocks and 1 board are waiting at the yard's gate.";

    const auto ours = folder.Write("ours", AesStr(text, Key, Iv));
    EXPECT_EQ(RunCommand(cipher + ours.string() + " -d"), text);
    const auto theirs = folder.Write("theirs", text);
    const std::optional<std::string> encrypted = RunCommand(cipher + theirs.string());
    ASSERT_TRUE(encrypted);
    EXPECT_EQ(UnAesStr(*encrypted, Key, Iv), text);
}

TEST(EncryptUtilTest, DigestsMatchThePublishedVectors)
{
    EXPECT_EQ(Md532("abc"), "900150983CD24FB0D6963F7D28E17F72");
    EXPECT_EQ(Helper::ComputeMD5("abc"), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(Sha1("abc"), "A9993E364706816ABA3E25717850C26C9CD0D89D");
    EXPECT_TRUE(Sha256("abc").starts_with("BA7816BF8F01CFEA"));
    EXPECT_TRUE(Sha512("abc").starts_with("DDAF35A193617ABA"));

    const std::string_view text = "what do ya want for nothing?";
    // The message comes first and the key second. Swapped arguments would still compile but give
    // another digest.
    EXPECT_EQ(HmacMd5(text, "Jefe"), "750C783E6AB0B503EAA86E310A5DB738");
    EXPECT_EQ(Helper::HMACSHA1Text(text, "Jefe"), "7/zfauXrL6LSdBbV8YTfnCWafHk=");
    EXPECT_TRUE(HmacSha256(text, "Jefe").starts_with("5BDCC146BF60754E"));
    EXPECT_TRUE(HmacSha384(text, "Jefe").starts_with("AF45D2E376484031"));
    EXPECT_TRUE(HmacSha512(text, "Jefe").starts_with("164B7A7BFCF819E2"));
}

TEST(EncryptUtilTest, OtherCiphersMatchThePublishedVectors)
{
    // Turns hex into a string of raw bytes, the form in which the ciphers take keys and text.
    const auto raw = [](std::string_view hex) { return std::string(AsText(StrToHexByte(hex))); };

    const std::string des = Des("Now is t", raw("0123456789ABCDEF"), raw("1234567890ABCDEF"));
    // The text fills one 8-byte block exactly, so padding adds a second one. The dash at the end
    // shows that more follows.
    EXPECT_TRUE(des.starts_with("E5-C7-CD-DE-87-2B-F2-7C-")) << des;
    EXPECT_EQ(UnDes(des, raw("0123456789ABCDEF"), raw("1234567890ABCDEF")), "Now is t");
    EXPECT_EQ(UnDes("no hex", Key, Iv), "解密出错！");

    const std::string block = raw("00112233445566778899AABBCCDDEEFF");
    const std::string key = raw("000102030405060708090A0B0C0D0E0F101112131415161718191A1B1C1D1E1F");
    // Both calls get the same 32-byte key. The first result is the published AES-128 answer for
    // its first 16 bytes, the second the AES-256 answer for all 32.
    EXPECT_TRUE(AesStr_EPHU(block, key).starts_with("69C4E0D86A7B0430D8CDB78070B4C55A"));
    EXPECT_TRUE(ToHexString(AesByte(AsBytes(block), key, std::string(16, '\0'))).starts_with("8EA2B7CA516745BF"));
}

TEST(EncryptUtilTest, EncodingsRejectAndEscapeWhatTheyMust)
{
    // Lengths 0 to 3 cover both paddings, "==" and "=", and none at all.
    for (const std::string text : {"", "f", "fo", "foo"})
        EXPECT_EQ(UnBase64(Base64(text)), text);
    // In turn: a length that is no multiple of four, too much padding, padding in the middle, and
    // a character outside the alphabet.
    for (const char* bad : {"Zg=", "Z===", "Zg==Zg==", "Z!g="})
        EXPECT_THROW(UnBase64(bad), CryptoError) << bad;
    EXPECT_EQ(Helper::PHPUrlEncode("a b(é)"), "a%2Bb%28%C3%A9%29");
}

} // namespace
} // namespace Brell::EncryptUtil
