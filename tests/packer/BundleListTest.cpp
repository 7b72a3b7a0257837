/*
 * Checks the bytes of WriteBundleList from two sides: a small record reader written here takes
 * them apart, and Brell::BundleListFile must turn them back into the same entries. NrbfReader does
 * all its parsing in its constructor, filling one map of class layouts and one of objects, both
 * keyed by id. The tests then walk from root() along the stored ids with At(). Bytes that break an
 * expectation throw std::runtime_error, which fails the test that built the reader.
 */
#include "pack/BundleList.h"

#include "shell/res/BundleListFile.h"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <variant>

namespace Pack {
namespace {

// A strict reader of the records that a bundle list may hold. It checks every length against the end of the stream,
// and resolves references once the whole stream is read.
class NrbfReader {
public:
    // Kept as a bare id while reading, because the object it names may come later in the stream.
    struct Ref {
        int id;
    };
    using Member = std::variant<std::monostate, std::int32_t, std::string, Ref>;

    // One shape for three kinds of record: a class fills memberNames and members, index for index;
    // an array of classes fills elements; an array of strings fills strings and leaves className
    // empty.
    struct Object {
        std::string className;
        std::vector<std::string> memberNames;
        std::vector<Member> members;
        // For arrays: the ids, or -1 for null.
        std::vector<int> elements;
        std::vector<std::string> strings;
    };

    explicit NrbfReader(const Engine::Bytes& bytes) : m_Bytes(bytes)
    {
        // The order of the reads is the order of the stream: every Byte() and Int32() moves m_At
        // on, and && evaluates from left to right.
        Expect(Byte() == 0, "a header first");
        m_Root = Int32();
        Expect(Int32() == -1 && Int32() == 1 && Int32() == 0, "version 1.0");
        while (true) {
            const std::uint8_t record = Byte();
            // Record 11 closes the stream. Without it the loop would go on until Byte() runs out
            // of bytes and throws.
            if (record == 11)
                break;
            Read(record);
        }
        Expect(m_At == m_Bytes.size(), "nothing after the end");
    }

    // at() throws for an id that was never read, so a dangling reference fails the test instead of
    // yielding an empty object.
    const Object& root() const { return m_Objects.at(m_Root); }
    const Object& At(int id) const { return m_Objects.at(id); }
    const std::string& library() const { return m_Library; }

private:
    // Kept apart from the objects, since a class is described once and later objects of it carry
    // values alone.
    struct Layout {
        std::string className;
        std::vector<std::string> names;
        std::vector<std::uint8_t> types;
    };

    void Read(std::uint8_t record)
    {
        switch (record) {
        case 12:
            Expect(Int32() == 2, "the library id");
            m_Library = String();
            break;
        case 5: {
            const int id = Int32();
            // The class name is read inside this initialiser, so the line must stay between the id
            // and the member count.
            Layout layout{String(), {}, {}};
            const int count = Int32();
            // All the names come first, then all the type bytes, then the details of those types
            // that have any, so the three loops cannot be merged.
            for (int i = 0; i < count; ++i)
                layout.names.push_back(String());
            for (int i = 0; i < count; ++i)
                layout.types.push_back(Byte());
            // Type 0 is followed by one byte for its primitive kind, type 4 by a class name and a
            // library id. The other types are taken to add nothing.
            for (const std::uint8_t type : layout.types) {
                if (type == 0)
                    Expect(Byte() == 8, "an Int32");
                else if (type == 4)
                    String(), Expect(Int32() == 2, "the library of a class member");
            }
            Expect(Int32() == 2, "the library of the class");
            // Stored under the id of this first object, which is how record 1 refers back to it.
            m_Layouts[id] = layout;
            ReadMembers(id, layout);
            break;
        }
        case 1: {
            // A further object of a known class: its own id, the id of the object that brought the
            // layout, then the bare values.
            const int id = Int32();
            const int metadata = Int32();
            Expect(m_Layouts.contains(metadata), "a known class layout");
            ReadMembers(id, m_Layouts[metadata]);
            break;
        }
        case 7: {
            const int id = Int32();
            Expect(Byte() == 0 && Int32() == 1, "a single array");
            const int length = Int32();
            Expect(Byte() == 4, "an array of a class");
            Object& array = m_Objects[id];
            array.className = String() + "[]";
            Expect(Int32() == 2, "the library of the array");
            for (int i = 0; i < length; ++i)
                array.elements.push_back(Reference());
            break;
        }
        case 17: {
            const int id = Int32();
            const int length = Int32();
            Object& array = m_Objects[id];
            for (int i = 0; i < length; ++i) {
                Expect(Byte() == 6, "a string");
                // The string's own id is skipped, so a later reference to that string could not be
                // resolved; ReadMembers accepts only strings written out in place.
                Int32();
                array.strings.push_back(String());
            }
            break;
        }
        default: throw std::runtime_error("an unknown record " + std::to_string(record));
        }
    }

    void ReadMembers(int id, const Layout& layout)
    {
        Object& object = m_Objects[id];
        object.className = layout.className;
        object.memberNames = layout.names;
        for (const std::uint8_t type : layout.types) {
            if (type == 0) {
                object.members.emplace_back(Int32());
            } else if (type == 1) {
                Expect(Byte() == 6, "a string member");
                Int32();
                object.members.emplace_back(String());
            } else {
                const int reference = Reference();
                // Null becomes monostate, which keeps a missing list distinct from a list that is
                // there but empty.
                object.members.push_back(reference < 0 ? Member() : Member(Ref{reference}));
            }
        }
    }

    int Reference()
    {
        const std::uint8_t record = Byte();
        if (record == 10)
            return -1;
        Expect(record == 9, "a reference or null");
        return Int32();
    }

    std::uint8_t Byte()
    {
        Expect(m_At < m_Bytes.size(), "more bytes");
        return m_Bytes[m_At++];
    }

    std::int32_t Int32()
    {
        std::uint32_t value = 0;
        // Put together byte by byte, lowest first, so the result does not depend on the host's
        // byte order.
        for (int shift = 0; shift < 32; shift += 8)
            value |= static_cast<std::uint32_t>(Byte()) << shift;
        return static_cast<std::int32_t>(value);
    }

    std::string String()
    {
        // The length comes in groups of seven bits, lowest first, and a set high bit announces
        // another byte. For 300 the bytes are 0xAC 0x02: 0x2C is 44, and 2 << 7 adds 256.
        std::uint32_t length = 0;
        for (int shift = 0;; shift += 7) {
            Expect(shift < 35, "a length of at most five bytes");
            const std::uint8_t part = Byte();
            length |= static_cast<std::uint32_t>(part & 0x7f) << shift;
            if (!(part & 0x80))
                break;
        }
        // Compared with what is left rather than by adding to m_At, so a huge length cannot wrap
        // around and pass.
        Expect(length <= m_Bytes.size() - m_At, "a string within the stream");
        std::string text(m_Bytes.begin() + static_cast<long>(m_At), m_Bytes.begin() + static_cast<long>(m_At + length));
        m_At += length;
        return text;
    }

    static void Expect(bool condition, const std::string& what)
    {
        if (!condition)
            throw std::runtime_error("expected " + what);
    }

    // Used only while the constructor runs. The last test passes a temporary, so a method that
    // read from here later would find the bytes gone.
    const Engine::Bytes& m_Bytes;
    std::size_t m_At = 0;
    int m_Root = 0;
    std::string m_Library;
    std::map<int, Layout> m_Layouts;
    std::map<int, Object> m_Objects;
};

TEST(BundleListTest, ReadsBackAsTheObjectGraphOfTheList)
{
    // Longer than 127 bytes, so its length prefix takes two bytes.
    const std::string longName(300, 'x');
    // Between them the entries hold filled, empty and missing lists, and a negative size.
    const std::vector<BundleInfo> bundles = {
        {"prefab/cart", std::vector<std::string>{"prefab/cart/Pre_Cart.template", "prefab/cart/Wheel.mesh"},
         std::vector<std::string>{"depend/wood"}, 1234},
        {"depend/wood", std::vector<std::string>{}, std::nullopt, 7},
        {longName, std::nullopt, std::vector<std::string>{"prefab/cart"}, -1},
    };
    const Engine::Bytes bytes = WriteBundleList(bundles);
    EXPECT_EQ(bytes, WriteBundleList(bundles));

    const NrbfReader reader(bytes);
    EXPECT_EQ(reader.library(), BundleListLibrary);
    const auto& root = reader.root();
    EXPECT_EQ(root.className, "Brell.AssetBundleList");
    ASSERT_EQ(root.memberNames, std::vector<std::string>{"bundleList"});
    const auto& array = reader.At(std::get<NrbfReader::Ref>(root.members[0]).id);
    EXPECT_EQ(array.className, "Brell.AssetBundleInfo[]");
    ASSERT_EQ(array.elements.size(), bundles.size());

    for (std::size_t i = 0; i < bundles.size(); ++i) {
        const auto& entry = reader.At(array.elements[i]);
        EXPECT_EQ(entry.className, "Brell.AssetBundleInfo");
        EXPECT_EQ(entry.memberNames, (std::vector<std::string>{"name", "assetList", "depends", "size"}));
        EXPECT_EQ(std::get<std::string>(entry.members[0]), bundles[i].name);
        const auto listAt = [&](std::size_t member) -> std::optional<std::vector<std::string>> {
            if (std::holds_alternative<std::monostate>(entry.members[member]))
                return std::nullopt;
            return reader.At(std::get<NrbfReader::Ref>(entry.members[member]).id).strings;
        };
        EXPECT_EQ(listAt(1), bundles[i].assetList);
        EXPECT_EQ(listAt(2), bundles[i].depends);
        EXPECT_EQ(std::get<std::int32_t>(entry.members[3]), bundles[i].size);
    }
}

TEST(BundleListTest, TheGamesReaderReadsWhatIsWritten)
{
    const std::vector<BundleInfo> bundles = {
        {"prefab/cart", std::vector<std::string>{"prefab/cart/Pre_Cart.template"}, std::vector<std::string>{}, 99},
        {"depend/wood", std::nullopt, std::vector<std::string>{"prefab/cart"}, 7},
    };
    const Brell::AssetBundleList list = Brell::BundleListFile::Read(WriteBundleList(bundles));
    ASSERT_EQ(list.bundleList.size(), bundles.size());
    for (std::size_t i = 0; i < bundles.size(); ++i) {
        EXPECT_EQ(list.bundleList[i].name, bundles[i].name);
        EXPECT_EQ(list.bundleList[i].assetList, bundles[i].assetList);
        EXPECT_EQ(list.bundleList[i].depends, bundles[i].depends);
        EXPECT_EQ(list.bundleList[i].size, bundles[i].size);
    }
}

TEST(BundleListTest, AnEmptyListIsStillAWholeGraph)
{
    // std::get throws on a null member, so this also demands that the array exists, with length
    // zero.
    const NrbfReader reader(WriteBundleList({}));
    EXPECT_TRUE(reader.At(std::get<NrbfReader::Ref>(reader.root().members[0]).id).elements.empty());
}

} // namespace
} // namespace Pack
