/*
 * Checks the core helpers against worked values: Euler rotations, hex colours, seeded random
 * numbers, the CBOR form of Data and the clock that Runtime::Step drives. The Data tests encode
 * and decode back, and expect DataError for bytes or conversions that do not fit. The time test
 * needs the EngineTest fixture because it steps the runtime.
 */
#include <climits>
#include <cmath>
#include <set>

#include "engine/core/Data.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/support/EngineTest.h"

namespace Engine {
namespace {

using Testing::IsNear;

TEST(MathTest, EulerAnglesTurnAboutZThenXThenY)
{
    EXPECT_TRUE(IsNear(FromEuler({0, 90, 0}) * Axis::Forward, Axis::Right));
    // Z takes right to up, X takes up to forward and Y takes forward to right; any other order
    // ends elsewhere.
    EXPECT_TRUE(IsNear(FromEuler({90, 90, 90}) * Axis::Right, Axis::Right));
    EXPECT_TRUE(IsNear(ToEuler(FromEuler({-20, 400, 75})), {340, 40, 75}));
    // At a pitch of 90 the Y and Z turns share an axis, so many angle pairs give one rotation; the
    // whole turn is expected in Y. Precision is poor there, hence the wider tolerance.
    EXPECT_TRUE(IsNear(ToEuler(FromEuler({90, 30, 0})), {90, 30, 0}, 0.05f));
    EXPECT_TRUE(IsNear(ToEuler(LookRotation({-1, 0, 0})), {0, 270, 0}));
    EXPECT_TRUE(IsNear(LookRotation(Axis::Up) * Axis::Forward, Axis::Up));
    // Adding 360 to so small a negative rounds to exactly 360 in a float, which must still come
    // out as 0.
    EXPECT_EQ(WrapAngle(-1e-9f), 0);
}

TEST(ColorTest, ReadsShortAndLongHexAndRefusesTheRest)
{
    // Short digits are doubled, so f80 is ff 88 00 with full alpha; red is the lowest byte of the
    // packed value.
    EXPECT_EQ(Color::FromHex("#f80")->ToPacked(), 0xff0088ffu);
    EXPECT_EQ(Color::FromHex("#10203040")->ToPacked(), 0x40302010u);
    // The last text has six characters after the hash, so its length alone does not rule it out;
    // its signs must.
    for (const char* text : {"", "f80", "#12345", "#1g2", "#-1-1-1"})
        EXPECT_FALSE(Color::FromHex(text)) << text;
}

TEST(RandomTest, RepeatsWithItsSeedAndKeepsToItsRange)
{
    const auto draw = [] {
        Random::Seed(7);
        std::vector<int> numbers(200);
        std::ranges::generate(numbers, [] { return Random::Range(-1, 2); });
        return numbers;
    };
    const std::vector<int> numbers = draw();
    EXPECT_EQ(draw(), numbers);
    // The upper bound is exclusive, and 200 draws are enough to meet all three values.
    EXPECT_EQ(std::set(numbers.begin(), numbers.end()), (std::set{-1, 0, 1}));
    EXPECT_EQ(Random::Range(4, 4), 4);
}

TEST(DataTest, SurvivesEncodingAndRefusesDamage)
{
    const Data data = Data::Map{{"z", -3}, {"a", Vec3(0.1f, 2, 3)}, {"blob", Bytes{1, 2}}, {"on", true}, {"text", "é"}};
    const Bytes bytes = data.Encode();
    EXPECT_TRUE(Data::Decode(bytes) == data);

    for (std::size_t size = 0; size < bytes.size(); ++size)
        EXPECT_THROW(Data::Decode(std::span(bytes).first(size)), DataError) << size;
    // Lists nested 100,000 deep must end in a DataError, not in an exhausted stack.
    constexpr std::uint8_t ListOfOne = 0x81;
    EXPECT_THROW(Data::Decode(Bytes(100'000, ListOfOne)), DataError);
    EXPECT_THROW(data["z"].As<unsigned>(), DataError);
    EXPECT_THROW(data["a"].As<Vec2>(), DataError);
}

TEST(DataTest, ABlobTakenOutLeavesAnEmptyOneAndOtherKindsAreRefused)
{
    Data data = Data::Map{{"pixels", Bytes{1, 2, 3}}, {"name", "atlas"}};
    EXPECT_EQ(data.TakeBlob("pixels"), (Bytes{1, 2, 3}));
    EXPECT_TRUE(data["pixels"].blob().empty());
    EXPECT_TRUE(data.TakeBlob("missing").empty());
    // A refused take leaves the value as it was, which the next line reads back.
    EXPECT_THROW(data.TakeBlob("name"), DataError);
    EXPECT_EQ(data["name"].text(), "atlas");
    EXPECT_THROW(Data(Data::List{1}).TakeBlob("pixels"), DataError);
}

// Well-formed CBOR that the encoder does not write itself, and damage that a reader must refuse.
TEST(DataTest, ReadsOtherFormsOfCborAndRefusesWhatItCannotHold)
{
    struct Case {
        Bytes bytes;
        Data expected;
    };
    // A negative integer is stored as -1 - n, so 0x38 0x63 is -1 - 99 = -100. The half float
    // 0x0001 is the smallest subnormal, 2^-24. An empty chunk adds nothing, and of two equal keys
    // the later value wins.
    const Case read[] = {
        {{0x1b, 0x7f, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff}, INT64_MAX},
        {{0x3b, 0x7f, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff}, INT64_MIN},
        {{0x38, 0x63}, -100},
        {{0xf9, 0x3e, 0x00}, 1.5},
        {{0xf9, 0x00, 0x01}, std::ldexp(1.0, -24)},
        {{0xfa, 0x3f, 0xc0, 0x00, 0x00}, 1.5},
        {{0xfb, 0x3f, 0xf8, 0, 0, 0, 0, 0, 0}, 1.5},
        {{0x7f, 0x61, 'a', 0x62, 'b', 'c', 0xff}, "abc"},
        {{0x5f, 0x41, 1, 0x40, 0x42, 2, 3, 0xff}, Bytes{1, 2, 3}},
        {{0x9f, 0x01, 0x9f, 0xff, 0xff}, Data::List{1, Data::List{}}},
        {{0xbf, 0x61, 'k', 0xf5, 0x61, 'k', 0xf6, 0xff}, Data::Map{{"k", Data()}}},
        {{0xa0}, Data::Map{}},
    };
    for (const Case& item : read) {
        EXPECT_TRUE(Data::Decode(item.bytes) == item.expected) << testing::PrintToString(item.bytes);
        EXPECT_TRUE(Data::Decode(item.expected.Encode()) == item.expected) << testing::PrintToString(item.bytes);
    }

    // The first two integers are one step out of range: 2^63 and -1 - 2^63.
    const Bytes refused[] = {
        {},
        {0x1b, 0x80, 0, 0, 0, 0, 0, 0, 0}, // beyond the integers a Data holds
        {0x3b, 0x80, 0, 0, 0, 0, 0, 0, 0},
        {0x1c},                                                 // a reserved length
        {0x1f},                                                 // an indefinite number
        {0xc1, 0x01},                                           // a tag
        {0xf7},                                                 // undefined
        {0xf0},                                                 // a simple value
        {0xff},                                                 // a break outside anything indefinite
        {0x01, 0x01},                                           // bytes after the value
        {0xa1, 0x01, 0x01},                                     // a key that is not a text
        {0x7f, 0x41, 'a', 0xff},                                // a text in byte chunks
        {0x7f, 0x7f, 0xff, 0xff},                               // a chunk that is itself indefinite
        {0x9f, 0x01},                                           // no break
        {0x5b, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff}, // a length far beyond the bytes
        {0x9b, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff},
    };
    for (const Bytes& bytes : refused)
        EXPECT_THROW(Data::Decode(bytes), DataError) << testing::PrintToString(bytes);
}

using TimeTest = Testing::EngineTest;

TEST_F(TimeTest, LongFrameIsClampedScaledAndCutIntoFixedSteps)
{
    std::vector<float> fixedDeltas;
    // During the physics phase deltaTime is the fixed step; after the frame it is the frame's own
    // scaled time.
    Runtime::AddSystem(Phase::Physics, [&] { fixedDeltas.push_back(Time::deltaTime()); });
    const auto before = Time::now();

    Time::SetTimeScale(0.5f);
    Runtime::Step(10);

    EXPECT_FLOAT_EQ(Time::deltaTime(), Time::MaxFrameSeconds / 2);
    // Eight steps cover 0.16 s of the clamped, halved frame, not the 5 s that scaling alone would
    // leave.
    EXPECT_EQ(fixedDeltas, std::vector(8, 0.02f));
    // The unscaled time and now are neither clamped nor scaled.
    EXPECT_EQ(Time::unscaledTime(), 10);
    EXPECT_EQ(Time::now() - before, std::chrono::seconds(10));
}

} // namespace
} // namespace Engine
