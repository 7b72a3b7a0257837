/*
 * Writes the bundle list as one run of records: header, library, root object, array of entries,
 * the entries, and last their string arrays. Objects refer to each other by id, often before the
 * object itself is written, so ids are given out ahead and the later loops must write the objects
 * under exactly those ids. `Stream` collects the bytes in writing order, and nothing is patched
 * afterwards.
 */
#include "pack/BundleList.h"

namespace Pack {
namespace {

// Record types of the format.
enum class Record : std::uint8_t {
    SerializedStreamHeader = 0,
    ClassWithId = 1,
    ClassWithMembersAndTypes = 5,
    BinaryObjectString = 6,
    BinaryArray = 7,
    MemberReference = 9,
    ObjectNull = 10,
    MessageEnd = 11,
    BinaryLibrary = 12,
    ArraySingleString = 17,
};

enum class BinaryType : std::uint8_t { Primitive = 0, String = 1, Class = 4, StringArray = 6 };
constexpr std::uint8_t PrimitiveInt32 = 8;
constexpr std::uint8_t SingleArray = 0;

constexpr std::string_view ListClass = "Brell.AssetBundleList";
constexpr std::string_view InfoClass = "Brell.AssetBundleInfo";
constexpr std::string_view InfoArrayClass = "Brell.AssetBundleInfo[]";

class Stream {
public:
    void Byte(std::uint8_t value) { m_Bytes.push_back(value); }
    // Records and member types are numbered separately: 1 is `ClassWithId` as a record but
    // `String` as a type.
    void Type(Record record) { Byte(static_cast<std::uint8_t>(record)); }
    void Type(BinaryType type) { Byte(static_cast<std::uint8_t>(type)); }

    void Int32(std::int32_t value)
    {
        // Low byte first: 258 becomes 02 01 00 00, and -1 becomes four FF bytes.
        const auto bits = static_cast<std::uint32_t>(value);
        for (int shift = 0; shift < 32; shift += 8)
            Byte(static_cast<std::uint8_t>(bits >> shift));
    }

    // A length of seven bits a byte, low bits first, then the UTF-8 bytes.
    void String(std::string_view text)
    {
        auto length = static_cast<std::uint32_t>(text.size());
        // The high bit says that more length bytes follow. A length of 300 has the low bits 0x2C
        // and 2 left over, so it is written as AC 02. An empty text still writes one 0 byte.
        do {
            const auto low = static_cast<std::uint8_t>(length & 0x7f);
            length >>= 7;
            Byte(length ? low | 0x80 : low);
        } while (length);
        m_Bytes.insert(m_Bytes.end(), text.begin(), text.end());
    }

    // Moves the bytes out, so it must be the last call on the stream.
    Engine::Bytes Take() { return std::move(m_Bytes); }

private:
    Engine::Bytes m_Bytes;
};

constexpr std::int32_t LibraryId = 2;
constexpr std::int32_t RootId = 1;
constexpr std::int32_t ArrayId = 3;

void Reference(Stream& stream, std::int32_t id)
{
    stream.Type(Record::MemberReference);
    stream.Int32(id);
}

} // namespace

Engine::Bytes WriteBundleList(const std::vector<BundleInfo>& bundles)
{
    Stream stream;
    stream.Type(Record::SerializedStreamHeader);
    stream.Int32(RootId);
    // The header id, followed by the format version, 1.0.
    stream.Int32(-1);
    stream.Int32(1);
    stream.Int32(0);

    stream.Type(Record::BinaryLibrary);
    stream.Int32(LibraryId);
    stream.String(BundleListLibrary);

    stream.Type(Record::ClassWithMembersAndTypes);
    stream.Int32(RootId);
    stream.String(ListClass);
    stream.Int32(1);
    stream.String("bundleList");
    stream.Type(BinaryType::Class);
    stream.String(InfoArrayClass);
    // The first library id completes the member's type, an array of a class from that library; the
    // second belongs to the root class itself.
    stream.Int32(LibraryId);
    stream.Int32(LibraryId);
    Reference(stream, ArrayId);

    // Ids: the entries follow the array, and their string arrays come after all entries, in the order referred to.
    std::int32_t nextId = ArrayId + 1;
    // With two bundles the entries get 4 and 5. The first one's name is then 6; an asset list of
    // two strings is 7 with strings 8 and 9; an empty depends list is 10; and the second name is
    // 11.
    std::vector<std::int32_t> entryIds;
    for (std::size_t i = 0; i < bundles.size(); ++i)
        entryIds.push_back(nextId++);

    stream.Type(Record::BinaryArray);
    stream.Int32(ArrayId);
    stream.Byte(SingleArray);
    stream.Int32(1);
    stream.Int32(static_cast<std::int32_t>(bundles.size()));
    stream.Type(BinaryType::Class);
    stream.String(InfoClass);
    stream.Int32(LibraryId);
    for (const std::int32_t id : entryIds)
        Reference(stream, id);

    std::vector<std::pair<std::int32_t, const std::vector<std::string>*>> arrays;
    for (std::size_t i = 0; i < bundles.size(); ++i) {
        const BundleInfo& bundle = bundles[i];
        // The first entry carries the class layout, and the later ones point to it by id. All must
        // therefore write their values in the same order: name, asset list, depends, size.
        if (i == 0) {
            stream.Type(Record::ClassWithMembersAndTypes);
            stream.Int32(entryIds[i]);
            stream.String(InfoClass);
            stream.Int32(4);
            for (const std::string_view member : {"name", "assetList", "depends", "size"})
                stream.String(member);
            // The types of all four members come first, then the extra detail, which of these just
            // the primitive needs.
            stream.Type(BinaryType::String);
            stream.Type(BinaryType::StringArray);
            stream.Type(BinaryType::StringArray);
            stream.Type(BinaryType::Primitive);
            stream.Byte(PrimitiveInt32);
            stream.Int32(LibraryId);
        } else {
            stream.Type(Record::ClassWithId);
            stream.Int32(entryIds[i]);
            stream.Int32(entryIds[0]);
        }
        stream.Type(Record::BinaryObjectString);
        stream.Int32(nextId++);
        stream.String(bundle.name);
        // Each array member refers to the id that it will have below.
        for (const auto* list : {&bundle.assetList, &bundle.depends}) {
            // Null uses up no id, since no array will follow for it below.
            if (!*list) {
                stream.Type(Record::ObjectNull);
                continue;
            }
            arrays.emplace_back(nextId, &**list);
            Reference(stream, nextId++);
            // Its strings take ids of their own.
            nextId += static_cast<std::int32_t>((*list)->size());
        }
        // A bare number with no record in front, because the layout already gives its type.
        stream.Int32(bundle.size);
    }

    for (const auto& [id, list] : arrays) {
        stream.Type(Record::ArraySingleString);
        stream.Int32(id);
        stream.Int32(static_cast<std::int32_t>(list->size()));
        // Counts through the ids reserved after the array's own, so this must match the step by
        // the list's size above. An empty list reserves and writes none.
        std::int32_t stringId = id + 1;
        for (const std::string& text : *list) {
            stream.Type(Record::BinaryObjectString);
            stream.Int32(stringId++);
            stream.String(text);
        }
    }
    stream.Type(Record::MessageEnd);
    return stream.Take();
}

} // namespace Pack
