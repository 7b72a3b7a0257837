/*
 * Checks that the bundle list written by the packer reads back whole or is refused with
 * BundleListError, and what the lookups answer in either case. Some tests hand bytes straight to
 * BundleListFile::Read; others put them in the list file and start the resources, so that
 * AssetBundleDBMgr loads them and reports trouble in the log. The file has to be written before
 * StartResources. Damaged input comes from editing a packed sample or from a small writer that
 * builds streams record by record.
 */
#include "pack/BundleList.h"
#include "foundation/Bytes.h"
#include "foundation/files/FileMgr.h"
#include "shell/res/AssetBundleDBMgr.h"
#include "shell/res/BundleListFile.h"
#include "shell/support/ResWorld.h"

using namespace Brell;

namespace {

class BundleListTest : public Testing::ResWorld {
protected:
    // Two of the bundles hold a file named Shared.mat in different folders, which gives the lookup
    // test its clash. The middle bundle has neither assets nor dependencies.
    static const std::vector<Pack::BundleInfo>& Sample()
    {
        static const std::vector<Pack::BundleInfo> sample{
            {"prefab/items", std::vector<std::string>{"Assets/Items/Pre_Wood.prefab", "Assets/Shared.mat"},
             std::vector<std::string>{"texture/wood"}, 1200},
            {"texture/wood", std::nullopt, std::nullopt, 300},
            {"ui/panels", std::vector<std::string>{"Assets/UI/Shared.mat"}, std::nullopt, 50}};
        return sample;
    }

    static Bytes SampleBytes() { return Pack::WriteBundleList(Sample()); }
};

TEST_F(BundleListTest, TheListThatThePackerWritesReads)
{
    const std::vector<Pack::BundleInfo> packed{
        {"prefab/items", std::vector<std::string>{"Assets/Pre_Wood.prefab"}, std::vector<std::string>{"texture/wood"},
         9},
        {"texture/wood", std::vector<std::string>{"Assets/Wood.png", "Assets/Bark.png"}, std::nullopt, 4},
        {"audio/clips", std::nullopt, std::vector<std::string>{}, 0}};

    const AssetBundleList read = BundleListFile::Read(Pack::WriteBundleList(packed));

    ASSERT_EQ(read.bundleList.size(), packed.size());
    for (std::size_t i = 0; i < packed.size(); ++i) {
        EXPECT_EQ(read.bundleList[i].name, packed[i].name);
        EXPECT_EQ(read.bundleList[i].assetList, packed[i].assetList);
        EXPECT_EQ(read.bundleList[i].depends, packed[i].depends);
        EXPECT_EQ(read.bundleList[i].size, packed[i].size);
    }
}

TEST_F(BundleListTest, LookupsGoByExactFileNameAndTheLaterBundleWins)
{
    WriteListBytes(SampleBytes());
    StartResources();
    const AssetBundleDBMgr& db = AssetBundleDBMgr::S();

    // The key is the file name without folder and extension: Assets/Items/Pre_Wood.prefab is found
    // as Pre_Wood, and case matters.
    EXPECT_EQ(db.GetAssetBundleName("Pre_Wood"), "prefab/items");
    EXPECT_EQ(db.GetAssetBundleName("Shared"), "ui/panels");
    EXPECT_EQ(db.GetAssetBundleName("pre_wood"), "");
    EXPECT_EQ(*db.GetAssetBundleDepends("prefab/items"), std::vector<std::string>{"texture/wood"});
    // A miss is an ordinary answer and logs no error: an empty name, a null dependency list or a
    // size of 0.
    EXPECT_EQ(db.GetAssetBundleDepends("texture/wood"), nullptr);
    EXPECT_EQ(db.GetAssetBundleSize("texture/wood"), 300);
    EXPECT_EQ(db.GetAssetBundleSize("audio/none"), 0);
    EXPECT_EQ(m_Log.errors(), std::vector<std::string>());
}

TEST_F(BundleListTest, EveryTruncationOfTheStreamIsRefusedCleanly)
{
    const Bytes whole = SampleBytes();
    // The loop stops one short of the full length, so even a stream that lacks just its last byte
    // must be refused.
    for (std::size_t length = 0; length < whole.size(); ++length) {
        const Bytes part(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length));
        EXPECT_THROW(BundleListFile::Read(part), BundleListError) << "at " << length;
    }
}

TEST_F(BundleListTest, DamagedStreamsAreRefused)
{
    const Bytes whole = SampleBytes();
    // The header is one type byte and four ints of four bytes, 17 in all. Offset 1 is thus the low
    // byte of the first int, and offset 17 is the type of the first record after the header.
    const auto with = [&](std::size_t at, std::uint8_t value) {
        Bytes changed = whole;
        changed.at(at) = value;
        return changed;
    };
    // The header's root id, the first record type, and the array's length in the middle of the stream.
    for (const Bytes& damaged : {with(1, 99), with(17, 0x2A), with(0, 7)})
        EXPECT_THROW(BundleListFile::Read(damaged), BundleListError);

    // Any one byte turned over either reads or is refused; nothing else may happen.
    for (std::size_t at = 0; at < whole.size(); ++at) {
        Bytes one = whole;
        // Flipping all eight bits turns a small count or length into a large or negative one.
        // Another exception type would pass the catch below and fail the test.
        one[at] ^= 0xFF;
        try {
            BundleListFile::Read(one);
        } catch (const BundleListError&) {
        }
    }
}

TEST_F(BundleListTest, AListOfAnotherClassIsTheWrongType)
{
    Bytes bytes = SampleBytes();
    // Replacing one letter keeps the length of the name, so the stream still reads to its end and
    // only the class is wrong. That separates this message from the parse error in the next test.
    const std::string listName(BundleListFile::ListClassName);
    const auto at = std::search(bytes.begin(), bytes.end(), listName.begin(), listName.end());
    ASSERT_NE(at, bytes.end());
    *(at + 6) = 'X'; // "Brell.XssetBundleList"

    WriteListBytes(bytes);
    StartResources();

    EXPECT_TRUE(m_Log.Contains("AssetBundleDBMgr res/bundlelist.dat serialize type wrong."));
    EXPECT_TRUE(AssetBundleDBMgr::S().IsLoaded(GlobalResLoadStage::InSplash));
}

TEST_F(BundleListTest, ABrokenListLeavesEveryLookupEmpty)
{
    Bytes bytes = SampleBytes();
    // Pre_Wood belongs to the first bundle, yet it must not be found afterwards: a list that fails
    // part-way is not taken over in part. The stage completes all the same, so a bad list does not
    // hold up loading.
    bytes.resize(bytes.size() - 20);
    WriteListBytes(bytes);
    StartResources();

    EXPECT_TRUE(m_Log.Contains("AssetBundleDBMgr Parse res/bundlelist.dat error "));
    EXPECT_EQ(AssetBundleDBMgr::S().GetAssetBundleName("Pre_Wood"), "");
    EXPECT_TRUE(AssetBundleDBMgr::S().IsLoaded(GlobalResLoadStage::InSplash));
}

TEST_F(BundleListTest, AMissingListIsLoggedAndTheStageStillCompletes)
{
    StartResources();
    EXPECT_TRUE(m_Log.Contains("AssetBundleDBMgr can not load res/bundlelist.dat"));
    EXPECT_TRUE(AssetBundleDBMgr::S().IsLoaded(GlobalResLoadStage::InSplash));
}

TEST_F(BundleListTest, AnAssetThatComesToDependOnItselfKeepsNoDependencies)
{
    AssetDBMgr& db = AssetDBMgr::S();
    db.AddDepend("prefab/a A", "prefab/b B");
    // The self-reference also drops the dependency on B added just before. The entry itself stays,
    // so the lookup gives an empty list and not null.
    db.AddDepend("prefab/a A", "prefab/a A");
    EXPECT_TRUE(m_Log.Contains("Recursive depend prefab/a A"));
    ASSERT_NE(db.GetAssetDepends("prefab/a A"), nullptr);
    EXPECT_TRUE(db.GetAssetDepends("prefab/a A")->empty());
}

// Writes a stream by hand, record by record.
class Stream {
public:
    Stream& Byte(std::uint8_t value)
    {
        bytes.push_back(value);
        return *this;
    }
    // Writes the low byte first: 1000 becomes E8 03 00 00. The cast to unsigned makes -1 come out
    // as four FF bytes.
    Stream& Int(std::int32_t value)
    {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) >> (8 * i)));
        return *this;
    }
    // The length goes into a single byte, so texts must stay short; the longest written here has
    // 21 characters.
    Stream& Text(std::string_view text)
    {
        bytes.push_back(static_cast<std::uint8_t>(text.size()));
        bytes.insert(bytes.end(), text.begin(), text.end());
        return *this;
    }

    Bytes bytes;
};

// Each entry refers to id 100 for its assets, and that list is written once, after the entries. An
// entry takes 24 bytes, so about half a megabyte would expand to 20000 times 1000, or 20 million,
// strings if each entry got its own copy. The reader has to refuse before it does that.
TEST_F(BundleListTest, OneListReferredToByEveryEntryIsRefusedBeforeItFillsMemory)
{
    constexpr int Entries = 20000;
    constexpr int Paths = 1000;
    Stream stream;
    stream.Byte(0).Int(1).Int(-1).Int(1).Int(0);
    stream.Byte(12).Int(2).Text("Timberyard");
    stream.Byte(5).Int(1).Text("Brell.AssetBundleList").Int(1).Text("bundleList").Byte(5).Int(2);
    stream.Byte(9).Int(3);
    stream.Byte(16).Int(3).Int(Entries);
    stream.Byte(5).Int(4).Text("Brell.AssetBundleInfo").Int(4);
    stream.Text("name").Text("assetList").Text("depends").Text("size").Byte(1).Byte(6).Byte(6).Byte(0).Byte(8).Int(2);
    stream.Byte(6).Int(5).Text("b").Byte(9).Int(100).Byte(10).Int(0);
    // Entry ids run from 1001 to 20999 and path ids start at 200000, so they collide neither with
    // each other nor with the small fixed ids. These entries reuse the class described under id 4
    // and the name under id 5.
    for (int entry = 1; entry < Entries; ++entry)
        stream.Byte(1).Int(1000 + entry).Int(4).Byte(9).Int(5).Byte(9).Int(100).Byte(10).Int(0);
    stream.Byte(17).Int(100).Int(Paths);
    for (int path = 0; path < Paths; ++path)
        stream.Byte(6).Int(200000 + path).Text("Assets/" + std::to_string(path));
    stream.Byte(11);

    EXPECT_THROW(BundleListFile::Read(stream.bytes), BundleListError);

    // The same shape with a few entries is a sound list.
    Stream small;
    small.Byte(0).Int(1).Int(-1).Int(1).Int(0);
    small.Byte(5).Int(1).Text("Brell.AssetBundleList").Int(1).Text("bundleList").Byte(5).Int(2);
    small.Byte(9).Int(3);
    // Three elements are announced: one real entry and the two nulls below. The nulls are left out
    // of the result, so its size is 1.
    small.Byte(16).Int(3).Int(3);
    small.Byte(5).Int(4).Text("Brell.AssetBundleInfo").Int(4);
    small.Text("name").Text("assetList").Text("depends").Text("size").Byte(1).Byte(6).Byte(6).Byte(0).Byte(8).Int(2);
    small.Byte(6).Int(5).Text("b").Byte(9).Int(100).Byte(10).Int(7);
    small.Byte(13).Byte(2); // two null entries
    // The shared list announces two paths, of which the second is null and is dropped as well.
    small.Byte(17).Int(100).Int(2).Byte(6).Int(6).Text("x/A.png").Byte(10);
    small.Byte(11);
    const AssetBundleList list = BundleListFile::Read(small.bytes);
    ASSERT_EQ(list.bundleList.size(), 1u);
    EXPECT_EQ(list.bundleList[0].assetList, std::vector<std::string>{"x/A.png"});
    EXPECT_EQ(list.bundleList[0].size, 7);
}

} // namespace
