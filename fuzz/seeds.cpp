// Writes the seed inputs of every fuzzer, each to <folder>/<fuzzer>/<seed>: small sound files and messages made with
// the project's own writers, so that the fuzzers start from inputs that reach deep into each reader.
//
//     fuzz_seeds <folder>

#include "engine/assets/BundleFile.h"
#include "foundation/files/EncryptUtil.h"
#include "kernel/values/ObjectID.h"
#include "net/Wire.h"
#include "pack/BundleList.h"
#include "tables/format/TableWriter.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <initializer_list>

namespace {

using Testing::Bytes;
using Testing::Wire;
namespace fs = std::filesystem;

// Parts are joined in order with nothing between them. A braced number such as {41} is a part of
// one byte with that value, not a length.
Bytes Join(std::initializer_list<Bytes> parts)
{
    Bytes joined;
    for (const Bytes& part : parts)
        joined.insert(joined.end(), part.begin(), part.end());
    return joined;
}

// The fuzzers that read their input in several ways take the way from the first byte.
Bytes Way(std::uint8_t way, const Bytes& rest)
{
    // The fuzzers take this byte modulo their number of ways, so a way below that number selects
    // itself: with the three ways of save_text, 2 stays 2 but 3 would come out as 0.
    return Join({{way}, rest});
}

// Copies the characters alone, without a terminating zero, which matters where a zero byte
// separates two texts.
Bytes Text(std::string_view text)
{
    return {text.begin(), text.end()};
}

class Corpus {
public:
    explicit Corpus(fs::path folder) : m_Folder(std::move(folder)) {}

    void Add(std::string_view fuzzer, std::string_view seed, const Bytes& bytes)
    {
        const fs::path folder = m_Folder / fuzzer;
        // Does nothing when the folder is already there, so one fuzzer can be given many seeds.
        fs::create_directories(folder);
        // Binary mode keeps newline bytes as they are. An existing seed of the same name is
        // replaced, and the temporary stream closes the file at the end of the statement.
        std::ofstream(folder / seed, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

private:
    fs::path m_Folder;
};

// A level-3 block with a 9-byte header, and a stored one.
Bytes Level3Block()
{
    // The body takes 4 + 3 + 2 + 11 = 20 bytes. It expands to 29: three literals, 15 bytes copied
    // by the two-byte match, and eleven more literals.
    const Bytes body =
        Wire().i32(static_cast<std::int32_t>(0x80000008)).raw("abc").raw(Bytes{0xF2, 0x00}).raw("0123456789!").bytes();
    // The first size includes the 9-byte header, 20 + 9 = 29, and only happens to equal the
    // expanded size after it. The second is written by hand, so it must be worked out again
    // whenever the body changes.
    return Wire().u8(0x4F).i32(static_cast<std::int32_t>(body.size() + 9)).i32(29).raw(body).bytes();
}

Bytes StoredBlock(const Bytes& body)
{
    // The second size is the body's own, since nothing is packed: 15 bytes of text give the sizes
    // 24 and 15.
    return Wire()
        .u8(0x4E)
        .i32(static_cast<std::int32_t>(body.size() + 9))
        .i32(static_cast<std::int32_t>(body.size()))
        .raw(body)
        .bytes();
}

void Decompression(Corpus& corpus)
{
    corpus.Add("decompress", "level3", Way(0, Level3Block()));
    corpus.Add("decompress", "stored", Way(0, StoredBlock(Text("stored as it is"))));
    // Way 1 expects the message id in front of the block and checks that it is still the first
    // byte of the output.
    corpus.Add("decompress", "message", Way(1, Join({{41}, Level3Block()})));
}

// A session's start: the property and record tables, a scene, the main player and one object, then changes.
void NetworkFrames(Corpus& corpus)
{
    // Appends the zero fields that the player and the object messages share before their property
    // lists.
    const auto noDest = [](Wire wire) { return wire.pos(0, 0, 0, 0).i16(0).i16(0).i16(0).i16(0).i16(0); };
    // Later messages name a property by its index in this table: 0 is Script and 1 is Hp. A change
    // of order here has to be followed in every message below.
    const Bytes tables = Join({Wire().u8(10).i16(2).cstr("Script").u8(7).cstr("Hp").u8(3).frame(),
                               Wire().u8(11).i16(1).cstr("Bag").i16(1).u8(3).frame()});
    // In the last message 2 properties follow: index 0 with "Thing", then index 1 with 10, which
    // is its Hp.
    const Bytes world =
        Join({tables, Wire().u8(12).i32(0).id(7, 1).i16(1).i16(0).str("scene").i16(0).frame(),
              noDest(Wire().u8(14).id(7, 1).pos(0, 0, 0, 0)).i16(1).i16(0).str("player").i16(0).frame(),
              noDest(Wire().u8(14).id(8, 1).pos(0, 0, 0, 0)).i16(2).i16(0).str("Thing").i16(1).i32(10).i16(0).frame()});
    corpus.Add("net_frames", "enter", world);
    // The fuzzer builds a new world for each input, so the seed repeats the whole start before it
    // sets the Hp of object (8, 1) to 55.
    corpus.Add(
        "net_frames", "property",
        Join({world, Wire().u8(17).u8(0).id(8, 1).i16(1).i16(1).i32(55).frame(), Wire().u8(15).id(8, 1).frame()}));
    corpus.Add("net_frames", "custom", Wire().u8(32).i16(2).u8(2).i32(7).u8(2).i32(1).frame());
    corpus.Add("net_frames", "compressed",
               Join({world, Wire().u8(41).raw(StoredBlock(Wire().i16(1).u8(2).i32(7).bytes())).frame()}));
    corpus.Add("net_frames", "info", Wire().u8(4).i32(77).i16(0).frame());
}

Bytes BuildingTable()
{
    Brell::TableWriter writer({{"UID", "int", "id"},
                               {"Script", "string", ""},
                               {"IconOffset", "vector3", ""},
                               {"StarPrefabNames", "string", ""},
                               {"UnlockCost", "string", ""},
                               {"WorkerMoveSpd", "int", ""}});
    using Brell::FieldData;
    // The cells of a row follow the order and types of the columns above. The last one runs 70000,
    // 140000, 210000, all too large for 16 bits.
    for (int uid = 1; uid <= 3; ++uid) {
        const std::array<FieldData, 6> row{FieldData(uid),
                                           FieldData(std::string("Building")),
                                           FieldData(glm::vec3(0, 2.5f, -1)),
                                           FieldData(std::string("Mill;Mill2")),
                                           FieldData(std::string("ItemCoins;100")),
                                           FieldData(uid * 70000)};
        writer.AddRow(row);
    }
    return writer.bytes();
}

Bytes MixedTable()
{
    Brell::TableWriter writer({{"ID", "string", ""},
                               {"Count", "int64", ""},
                               {"Rate", "float", ""},
                               {"Open", "bool", ""},
                               {"At", "vector2", ""}});
    using Brell::FieldData;
    // The cast comes before the shift because 1 << 40 does not fit an int; the value needs more
    // than 32 bits in the file too.
    const std::array<FieldData, 5> row{FieldData(std::string("ItemCash")), FieldData(std::int64_t(1) << 40),
                                       FieldData(0.25f), FieldData(true), FieldData(glm::vec2(1, -1))};
    writer.AddRow(row);
    return writer.bytes();
}

void Tables(Corpus& corpus)
{
    corpus.Add("tables", "binary", Way(0, BuildingTable()));
    corpus.Add("tables", "binary-mixed", Way(0, MixedTable()));
    // Three heading lines, for comments, types and names, come before the rows; tabs part the
    // cells.
    corpus.Add("tables", "text", Way(1, Text("comment\tnote\nint\tstring\nUID\tName\n1\tMill\n2\tSaw\n")));
    corpus.Add("tables", "building", Way(2, BuildingTable()));
    corpus.Add("tables", "task", Way(3, BuildingTable()));
    corpus.Add("tables", "item", Way(4, MixedTable()));
}

void BundleList(Corpus& corpus)
{
    // Here a list may be empty but is present, while the "nulls" seed has no lists at all, so both
    // forms are covered.
    corpus.Add(
        "bundle_list", "two",
        Pack::WriteBundleList({{"ui", std::vector<std::string>{"panel", "icon"}, std::vector<std::string>{}, 812},
                               {"yard", std::vector<std::string>{"mill"}, std::vector<std::string>{"ui"}, 96}}));
    corpus.Add("bundle_list", "nulls", Pack::WriteBundleList({{"empty", std::nullopt, std::nullopt, 0}}));
}

// The fuzzer makes the signature and checksum itself.
void Bundle(Corpus& corpus)
{
    using Engine::Data;
    Engine::BundleWriter writer("gates");
    writer.AddDependency("ui");
    writer.Add("sound/creak", "BinaryAsset", Data(Engine::Bytes{1, 2, 3, 4}));
    Data root = Data::Map{{"name", "Gate"}};
    root.Set("components", {});
    // Parent 0 is the place of root in the node list below, so root stays first there.
    Data arm = Data::Map{{"name", "Arm"}, {"parent", 0}};
    writer.Add("Gate", "Template", Data::Map{{"nodes", Data::List{root, arm}}});
    writer.Add("Layers", "LayerNames", Data::List{"Default", "Ground"});
    const Engine::Bytes file = writer.Finish();
    // Drops the 4 bytes of signature and the 8 of checksum that the fuzzer puts in front again. A
    // change to that header has to change this number too.
    corpus.Add("bundle", "gates", Bytes(file.begin() + 12, file.end()));
}

void SaveText(Corpus& corpus)
{
    // A property is name, type and value. A record starts with @ and gives its column types, then
    // its cells row by row: 6^3 makes two columns, so the six cells are three rows.
    const std::string main = "SaveTimeStamp,3,1748865600000|TaskID,2,7|MainPlayerPosX,4,2.5|"
                             "@Currency_Rec,6^3,ItemCash^1000000^ItemCoins^100000^ItemGems^1000|";
    corpus.Add("save_text", "main", Way(0, Text(main)));
    // Three columns split the six cells into the rows A, 10, -1 and an empty text, 20, 0.
    corpus.Add("save_text", "kinds",
               Way(0, Text("Open,1,True|Name,6,Mill a|Boss,8,4294967296|@bag,6^3^8,A^10^-1^^20^0")));
    corpus.Add("save_text", "base64", Way(1, Text(Brell::EncryptUtil::Base64(main))));
    // Key and initialization vector have to equal those the fuzzer decrypts with, or the seed
    // would not open there.
    corpus.Add("save_text", "cipher",
               Way(2, Text(Brell::EncryptUtil::AesStr(main, "fuzzing the key", "fuzzing the iv"))));
}

// The world's text, a zero byte, then the objects' text: the time of writing, and an id and a text for each.
void SaveLoad(Corpus& corpus)
{
    // The same id as the factory that the save_load fuzzer creates, which looks up its saved text
    // by it.
    const std::string factory = std::to_string(DruneEngine::ObjectID(3, 12).value());
    const std::string world = "SaveTimeStamp,3,1748865600000|CurCoinOutput,3,40|"
                              "@Currency_Rec,6^3,ItemCash^1000000^ItemCoins^100000^ItemGems^1000|";
    const std::string objects = "1748865600000\n" + factory +
                                "\nStarLevel,2,1|CurCoinOutput,3,12|CoinOutNumberTimes,2,3|"
                                "@Upgrade_Info_Rec,2^2,1^0\n";
    // The time in both texts, 1748865600000, is noon on 2 June 2025 in milliseconds, exactly where
    // the fuzzer sets its clock, so no time has passed since the save.
    corpus.Add("save_load", "resumed", Join({Text(world), {0}, Text(objects)}));
    corpus.Add("save_load", "offline",
               Join({Text("SaveTimeStamp,3,1748800000000|" + world), {0}, Text("1748800000000\n" + factory + "\n\n")}));
    // Without a zero byte the fuzzer takes the whole input as the world's text and writes no file
    // for the objects.
    corpus.Add("save_load", "no-objects", Text(world));
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_seeds <folder>\n");
        return 2;
    }
    Corpus corpus(argv[1]);
    // The calls share nothing but the corpus, so their order is free.
    Decompression(corpus);
    NetworkFrames(corpus);
    Tables(corpus);
    BundleList(corpus);
    Bundle(corpus);
    SaveText(corpus);
    SaveLoad(corpus);
    return 0;
}
