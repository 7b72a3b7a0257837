/*
 * Writes bundles in memory, opens them again and checks what can be loaded, what is refused and
 * how long the bytes and assets last. Hinge is the component the test templates carry, and its
 * fields cover an enum, a number, a reference to another component and an asset from a different
 * bundle. The tests then damage fields or single bytes, free assets in different orders, and read
 * a bundle out of a zip package.
 */
#include "engine/assets/Bundle.h"

#include <zip.h>

#include <cstring>

#include "engine/assets/BundleFile.h"
#include "engine/assets/Resources.h"
#include "engine/core/Registry.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Paths.h"
#include "engine/scene/Template.h"
#include "engine/support/EngineTest.h"

namespace Engine {
namespace {

class Hinge : public Component {
public:
    enum class Side { Left, Right };

    static void Describe(Fields<Hinge>& fields)
    {
        fields.Add("side", &Hinge::side)
            .Add("speed", &Hinge::speed)
            .Add("twin", &Hinge::twin)
            .Add("creak", &Hinge::creak);
    }
    // Records whether the reference was already set at this moment, which could not be told
    // afterwards.
    void OnAwake() override { hadTwinOnWaking = static_cast<bool>(twin); }

    Side side = Side::Left;
    float speed = 3;
    Base::Handle<Hinge> twin;
    std::shared_ptr<BinaryAsset> creak;
    bool hadTwinOnWaking = false;
};

class BundleTest : public Testing::EngineTest {
protected:
    // Has to come before a load, since the templates name this class by its text.
    BundleTest() { Runtime::registry().components.Add<Hinge>(); }

    // Puts the given fields on the gate's own hinge. The hinge on the arm is left with its
    // defaults, so a fault in the fields has one place to come from.
    static Bytes GateBundle(Data fields)
    {
        Data root = Data::Map{{"name", "Gate"}};
        root.Set("components", {}).Append(Data::Map{{"class", "Hinge"}, {"fields", std::move(fields)}});
        Data arm = Data::Map{{"name", "Arm"}, {"parent", 0}};
        arm.Set("components", {}).Append(Data::Map{{"class", "Hinge"}});

        BundleWriter writer("gates");
        writer.Add("Gate", "Template", Data::Map{{"nodes", Data::List{root, arm}}});
        return writer.Finish();
    }

    static Bytes SoundBundle()
    {
        BundleWriter writer("sounds");
        writer.Add("Sounds/Creak", BinaryAsset({1, 2, 3}));
        return writer.Finish();
    }
};

TEST_F(BundleTest, TemplateResolvesForwardAndForeignReferencesAndOutlivesItsBundle)
{
    // Opened before the gate is loaded, because the gate's creak is an asset of this bundle. Its
    // twin, 1, leads to the hinge on the arm, which comes later in the list than the one that
    // refers to it.
    const auto sounds = Bundle::FromBytes(SoundBundle(), "sounds");
    const auto gates =
        Bundle::FromBytes(GateBundle(Data::Map{{"side", "Right"}, {"twin", 1}, {"creak", "creak"}}), "gates");
    const auto gate = gates->Load<Template>("gate");
    ASSERT_TRUE(gate);

    // Writes the loaded template out and reads it back, so that the round trip has to pass the
    // same checks.
    BundleWriter again("again");
    again.Add("Rewritten", *gate);
    const auto rewritten = Bundle::FromBytes(again.Finish(), "again")->Load<Template>("rewritten");
    ASSERT_TRUE(rewritten);
    // Both bundles are gone before the first copy is made, so the template has to keep what it
    // needs, including the sound.
    sounds->Unload();
    gates->Unload();

    for (Node* copy : {&gate->Instantiate(), &rewritten->Instantiate().Clone()}) {
        const Hinge& hinge = *copy->GetComponent<Hinge>();
        EXPECT_EQ(hinge.side, Hinge::Side::Right);
        EXPECT_EQ(hinge.speed, 3);
        // Each copy must point at its own arm. For the clone that means a new reference and not
        // the one of the node it was cloned from.
        EXPECT_EQ(&hinge.twin->node(), copy->Find("Arm"));
        EXPECT_TRUE(hinge.hadTwinOnWaking);
        EXPECT_EQ(hinge.creak->bytes(), (Bytes{1, 2, 3}));
    }
}

TEST_F(BundleTest, UnsoundFieldFailsTheLoadAndIsNamed)
{
    // One fault for each load: an unknown side, text for a number, a twin past the two hinges, an
    // asset that is nowhere, and a field the class does not have.
    const Data::Map faults{{"side", "Up"}, {"speed", "fast"}, {"twin", 2}, {"creak", "missing"}, {"colour", 1}};
    for (const auto& fault : faults) {
        m_Log.Clear();
        EXPECT_FALSE(Bundle::FromBytes(GateBundle(Data::Map{fault}), "gates")->Load("gate"));
        EXPECT_TRUE(m_Log.Contains(fault.first)) << fault.first;
    }
}

TEST_F(BundleTest, MadeAssetsAreSharedAfterTheirBytesAreFreedAndFailedOnesMayBeTriedAgain)
{
    const auto gates = Bundle::FromBytes(GateBundle(Data::Map{{"creak", "creak"}}), "gates");
    // The sound's bundle is not open yet, so this fails. The same call works once it is, so a
    // failed load may not be remembered.
    EXPECT_FALSE(gates->Load("gate"));
    const auto sounds = Bundle::FromBytes(SoundBundle(), "sounds");
    const auto gate = gates->Load<Template>("gate");
    ASSERT_TRUE(gate);
    // A second load gives the same object, whichever capitals the name is written in.
    EXPECT_EQ(gates->Load("Gate"), gate);
    EXPECT_EQ(gate->Instantiate().GetComponent<Hinge>()->creak, sounds->Load("creak"));

    BundleFile file(SoundBundle());
    const BundleFile::Entry& creak = file.entries().front();
    EXPECT_EQ(file.Read(creak).blob(), (Bytes{1, 2, 3}));
    // Releasing gives up the entry's bytes for good, so a later read must throw instead of
    // returning something stale.
    file.Release(creak);
    EXPECT_THROW(file.Read(creak), DataError);
}

// One asset that fills nearly all of its file keeps the file's bytes instead of a copy; each still reads as its own,
// in whichever order they are freed.
TEST_F(BundleTest, EveryAssetReadsItsOwnBytesWhenOneFillsNearlyAllOfTheFile)
{
    Bytes large(20'000);
    // Neighbouring bytes differ by 7, so a read from a slightly wrong place shows up.
    for (std::size_t i = 0; i < large.size(); ++i)
        large[i] = static_cast<std::uint8_t>(i * 7);
    const std::vector<Bytes> contents{{1, 2, 3}, large, {4, 5}};
    BundleWriter writer("mixed");
    for (std::size_t i = 0; i < contents.size(); ++i)
        writer.Add(Base::Format("Asset{0}", i), BinaryAsset(contents[i]));
    const Bytes bytes = writer.Finish();

    // Frees a small asset first, then in a new file the large one, and reads the remaining two
    // each time.
    for (const std::size_t firstFreed : {0, 1}) {
        BundleFile file(bytes);
        const std::vector<BundleFile::Entry>& entries = file.entries();
        file.Release(entries[firstFreed]);
        for (std::size_t i = 0; i < contents.size(); ++i) {
            if (i != firstFreed) {
                EXPECT_EQ(file.Read(entries[i]).blob(), contents[i]) << i;
            }
        }
        EXPECT_THROW(file.Read(entries[firstFreed]), DataError);
    }
}

TEST_F(BundleTest, AnyFlippedOrMissingByteFailsTheOpening)
{
    const Bytes sound = SoundBundle();
    for (std::size_t i = 0; i < sound.size(); ++i) {
        Bytes damaged = sound;
        damaged[i] ^= 0x80;
        EXPECT_FALSE(Bundle::FromBytes(damaged, "flipped"));
        // Cuts the copy just before the flipped byte, so what is left is correct but too short. At
        // 0 the file is empty.
        damaged.resize(i);
        EXPECT_FALSE(Bundle::FromBytes(damaged, "cut"));
    }
    // Each position is tried twice, and each failure must be logged exactly once.
    EXPECT_EQ(m_Log.errors().size(), 2 * sound.size());
}

// What the bundle fuzzer relies on to seal its inputs.
TEST_F(BundleTest, TheChecksumAfterTheSignatureIsThatOfTheRestOfTheFile)
{
    const Bytes sound = SoundBundle();
    // The sum follows four bytes of signature and takes eight itself, so it covers the file from
    // byte 12 on.
    constexpr std::size_t SumOffset = 4;
    std::uint64_t stored = 0;
    // Copied out because the sum need not lie at an address aligned for a 64-bit number.
    std::memcpy(&stored, &sound[SumOffset], sizeof stored);
    EXPECT_EQ(stored, BundleChecksum(std::span(sound).subspan(SumOffset + sizeof stored)));
}

TEST_F(BundleTest, PackageServesBundlesAndResourcesIgnoringCase)
{
    const Bytes sound = SoundBundle();
    zip_t* zip = zip_open(Paths::packageFile().c_str(), ZIP_CREATE, nullptr);
    // The zip source refers to these bytes without owning them, and they are read when the archive
    // is closed, so they must live until then.
    zip_file_add(zip, "assets/BuiltIn", zip_source_buffer(zip, sound.data(), sound.size(), 0), 0);
    ASSERT_EQ(zip_close(zip), 0);

    // The sound is found without opening its bundle here, and in other capitals than it was
    // written with.
    EXPECT_TRUE(Resources::Load<BinaryAsset>("sounds/CREAK"));
    const auto bundle = Bundle::OpenAsync(Paths::streamingFolder() + "/BUILTIN")->result();
    ASSERT_TRUE(bundle);
    EXPECT_TRUE(bundle->LoadAsync("creak")->result());
    EXPECT_FALSE(Bundle::Open(Paths::streamingFolder() + "/absent"));
}

} // namespace
} // namespace Engine
