/*
 * Decodes a binary object stream into an AssetBundleList in two phases. First the records are read
 * in order up to the end record, and each object goes into a table under its id, with its members
 * kept as ids or integers. Then the root is looked up in that table and the list is built by
 * following ids from it, so an object may be referred to before it has been read. Both phases
 * share the table, and a failure in either one leaves by exception, without a partial list.
 */
#include "shell/res/BundleListFile.h"

#include "base/Format.h"

#include <memory>
#include <unordered_map>

namespace Brell::BundleListFile {

namespace {

// Record and type numbers of the object-stream format.
enum class RecordType : std::uint8_t {
    SerializedStreamHeader = 0,
    ClassWithId = 1,
    ClassWithMembersAndTypes = 5,
    BinaryObjectString = 6,
    BinaryArray = 7,
    MemberPrimitiveTyped = 8,
    MemberReference = 9,
    ObjectNull = 10,
    MessageEnd = 11,
    BinaryLibrary = 12,
    ObjectNullMultiple256 = 13,
    ObjectNullMultiple = 14,
    ArraySinglePrimitive = 15,
    ArraySingleObject = 16,
    ArraySingleString = 17,
};

// Must stay contiguous from 0 with PrimitiveArray last: the readers reject an unknown type by
// comparing against PrimitiveArray.
enum class BinaryType : std::uint8_t {
    Primitive = 0,
    String = 1,
    Object = 2,
    SystemClass = 3,
    Class = 4,
    ObjectArray = 5,
    StringArray = 6,
    PrimitiveArray = 7,
};

enum class PrimitiveType : std::uint8_t {
    Boolean = 1,
    Byte = 2,
    Char = 3,
    Decimal = 5,
    Double = 6,
    Int16 = 7,
    Int32 = 8,
    Int64 = 9,
    SByte = 10,
    Single = 11,
    TimeSpan = 12,
    DateTime = 13,
    UInt16 = 14,
    UInt32 = 15,
    UInt64 = 16,
    Null = 17,
    String = 18,
};

constexpr std::uint8_t SingleArray = 0;
constexpr int MaxNesting = 32;

// Being noreturn, it can end a switch default or a failed check in a function that returns a
// value.
[[noreturn]] void Fail(std::string_view why)
{
    throw BundleListError(std::string(why));
}

// A member or an element as the stream has it. Objects are kept by id, since they may come later in the stream.
struct Value {
    // Reference makes id valid and Integer makes number valid. Other stands for a value that was
    // read past and dropped, such as a Double. The field order matters, because values are built
    // with positional braces.
    enum class Kind { Null, Reference, Integer, Other };
    Kind kind = Kind::Null;
    std::int32_t id = 0;
    std::int64_t number = 0;
};

// The three vectors run in parallel: index i is the same member in each. One description is shared
// by every object of its class.
struct ClassInfo {
    std::string name;
    std::vector<std::string> members;
    std::vector<BinaryType> types;
    // For each Primitive member; unused otherwise.
    std::vector<PrimitiveType> primitives;
};

struct Object {
    enum class Kind { String, Class, Array };
    Kind kind;
    std::string text;
    std::shared_ptr<const ClassInfo> info;
    // Members in class order, or the array's non-null elements.
    std::vector<Value> values;
};

class Reader {
public:
    // The budget grows with the input: a stream of 1000 bytes may be expanded to 16000 bytes of
    // result.
    explicit Reader(std::span<const std::uint8_t> bytes) : m_Bytes(bytes), m_Budget(BudgetFactor * bytes.size()) {}

    AssetBundleList Read()
    {
        if (Type(Byte()) != RecordType::SerializedStreamHeader)
            Fail("the stream does not begin with a header");
        m_RootId = Int32();
        Int32(); // header id
        // The operands of || are evaluated left to right, so this reads the major number and then
        // the minor one; only 1 and 0 pass.
        if (Int32() != 1 || Int32() != 0)
            Fail("the stream has an unknown version");
        for (;;) {
            // The value of a top-level record is not needed here, because reading the record has
            // already registered its object. Anything after the end record is left unread.
            const Item item = ReadRecord();
            if (item.end)
                break;
        }
        return Build();
    }

private:
    struct Item {
        Value value;
        std::int64_t nulls = 0; // a run of nulls, in arrays
        bool end = false;
    };

    static RecordType Type(std::uint8_t byte) { return static_cast<RecordType>(byte); }

    // Cannot wrap below zero, since m_At is only advanced after Need has covered the step.
    std::size_t remaining() const { return m_Bytes.size() - m_At; }

    void Need(std::size_t count) const
    {
        // Compares with what is left instead of adding count to the position, so a huge count
        // cannot overflow the sum.
        if (remaining() < count)
            Fail("the stream ends early");
    }

    std::uint8_t Byte()
    {
        Need(1);
        return m_Bytes[m_At++];
    }

    // Assembles the number low byte first, whatever the byte order of the machine: 2C 01 00 00
    // gives 44 + (1 << 8) = 300. The size is at most 8.
    std::uint64_t Unsigned(int size)
    {
        Need(static_cast<std::size_t>(size));
        std::uint64_t value = 0;
        for (int i = 0; i < size; ++i)
            value |= std::uint64_t{m_Bytes[m_At++]} << (8 * i);
        return value;
    }

    std::int32_t Int32() { return static_cast<std::int32_t>(static_cast<std::uint32_t>(Unsigned(4))); }

    // A negative count has to stop here, because callers convert it to std::size_t, where -1 would
    // become an enormous length.
    std::int32_t Count()
    {
        const std::int32_t count = Int32();
        if (count < 0)
            Fail("a count is negative");
        return count;
    }

    // A length in 7-bit groups, then that many bytes of UTF-8.
    std::string Text()
    {
        // Each byte gives seven bits, lowest group first, and its top bit says that another
        // follows. C8 01 gives 72 + (1 << 7) = 200.
        std::uint32_t length = 0;
        for (int shift = 0;; shift += 7) {
            const std::uint8_t part = Byte();
            // The fifth byte may only fill bits 28 to 30, which caps the length at 2147483647. The
            // test also refuses a continuation bit, so the loop never reaches a sixth byte.
            if (shift == 28 && part > 0x07)
                Fail("a text length is too large");
            length |= std::uint32_t{part & 0x7Fu} << shift;
            if (!(part & 0x80))
                break;
        }
        Need(length);
        std::string text(reinterpret_cast<const char*>(m_Bytes.data() + m_At), length);
        m_At += length;
        return text;
    }

    // Reads one value without a record byte in front. Types the list has no use for are still read
    // at their full width, or everything after them would be misread.
    Value Primitive(PrimitiveType type)
    {
        Value value{Value::Kind::Integer};
        switch (type) {
        case PrimitiveType::Boolean:
        case PrimitiveType::Byte: value.number = Byte(); break;
        case PrimitiveType::SByte:
            value.number = static_cast<std::int8_t>(Byte()); // NOLINT(bugprone-signed-char-misuse): a signed byte
            break;
        case PrimitiveType::Int16: value.number = static_cast<std::int16_t>(Unsigned(2)); break;
        case PrimitiveType::UInt16: value.number = static_cast<std::int64_t>(Unsigned(2)); break;
        case PrimitiveType::Int32: value.number = Int32(); break;
        case PrimitiveType::UInt32: value.number = static_cast<std::int64_t>(Unsigned(4)); break;
        case PrimitiveType::Int64: value.number = static_cast<std::int64_t>(Unsigned(8)); break;
        case PrimitiveType::UInt64:
        case PrimitiveType::Double:
        case PrimitiveType::TimeSpan:
        case PrimitiveType::DateTime:
            Unsigned(8);
            value.kind = Value::Kind::Other;
            break;
        case PrimitiveType::Single:
            Unsigned(4);
            value.kind = Value::Kind::Other;
            break;
        case PrimitiveType::Char: {
            const std::uint8_t lead = Byte();
            // The lead byte tells how many bytes of the UTF-8 character follow: 0xE2 is at least
            // 0xE0 but below 0xF0, so two more are skipped.
            Need(lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0);
            m_At += lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
            value.kind = Value::Kind::Other;
            break;
        }
        case PrimitiveType::Decimal:
        case PrimitiveType::String:
            Text();
            value.kind = Value::Kind::Other;
            break;
        case PrimitiveType::Null: value.kind = Value::Kind::Null; break;
        default: Fail(Base::Format("unknown primitive type {0}", static_cast<int>(type)));
        }
        return value;
    }

    PrimitiveType PrimitiveTypeByte()
    {
        const auto type = static_cast<PrimitiveType>(Byte());
        if (type == PrimitiveType::Null || type == PrimitiveType::String)
            Fail("an array or member of primitives names a type that is not one");
        return type;
    }

    // Ids are unique over the whole stream. A second definition is refused rather than replacing
    // the first, which other objects may already refer to.
    void Register(std::int32_t id, Object object)
    {
        if (!m_Objects.emplace(id, std::move(object)).second)
            Fail(Base::Format("object {0} is defined twice", id));
    }

    // One record. Object records register their object and stand for a reference to it.
    Item ReadRecord()
    {
        // Members and elements come back through here, so the depth follows the recursion and
        // bounds the stack: 32 records may be open at once and the 33rd fails. An exception leaves
        // the count raised, which does no harm because the reader is then discarded.
        if (++m_Depth > MaxNesting)
            Fail("objects are nested too deeply");
        Item item = ReadRecordBody();
        --m_Depth;
        return item;
    }

    Item ReadRecordBody()
    {
        std::uint8_t type = Byte();
        // A library record may come before any record of a class of that library.
        while (Type(type) == RecordType::BinaryLibrary) {
            Int32();
            Text();
            type = Byte();
        }
        switch (Type(type)) {
        case RecordType::ClassWithMembersAndTypes: return Reference(ReadClass());
        case RecordType::ClassWithId: return Reference(ReadClassWithId());
        case RecordType::BinaryObjectString: {
            const std::int32_t id = Int32();
            Register(id, {Object::Kind::String, Text()});
            return Reference(id);
        }
        case RecordType::BinaryArray: return Reference(ReadBinaryArray());
        case RecordType::ArraySinglePrimitive: {
            // Id and length are read in statements of their own, since the order in which function
            // arguments are evaluated is not fixed and the stream has to be read in sequence.
            const std::int32_t id = Int32();
            const std::int32_t length = Count();
            const PrimitiveType element = PrimitiveTypeByte();
            return Reference(ReadPrimitiveElements(id, length, element));
        }
        // Both have the same layout. What the elements really are is checked later, when Resolve
        // asks for a particular kind.
        case RecordType::ArraySingleObject:
        case RecordType::ArraySingleString: {
            const std::int32_t id = Int32();
            const std::int32_t length = Count();
            return Reference(ReadRecordElements(id, length));
        }
        case RecordType::MemberPrimitiveTyped: return {Primitive(PrimitiveTypeByte())};
        case RecordType::MemberReference: return {{Value::Kind::Reference, Int32()}};
        case RecordType::ObjectNull: return {{}, 1};
        // The default Value is Null, so the three null records differ only in how many array slots
        // they fill.
        case RecordType::ObjectNullMultiple256: return {{}, Byte()};
        case RecordType::ObjectNullMultiple: return {{}, Count()};
        case RecordType::MessageEnd: return {{}, 0, true};
        default: Fail(Base::Format("record type {0} is not supported here", int{type}));
        }
    }

    static Item Reference(std::int32_t id) { return {{Value::Kind::Reference, id}}; }

    std::int32_t ReadClass()
    {
        const std::int32_t id = Int32();
        auto info = std::make_shared<ClassInfo>();
        info->name = Text();
        const std::int32_t memberCount = Count();
        // Each member takes at least a length byte for its name and a type byte, so 1000 members
        // need 2000 bytes. Checking first keeps a false count from growing the vectors.
        Need(static_cast<std::size_t>(memberCount) * 2);
        for (std::int32_t i = 0; i < memberCount; ++i)
            info->members.push_back(Text());
        for (std::int32_t i = 0; i < memberCount; ++i) {
            const auto type = static_cast<BinaryType>(Byte());
            if (type > BinaryType::PrimitiveArray)
                Fail("a member has an unknown type");
            info->types.push_back(type);
        }
        info->primitives.resize(info->types.size());
        // The stream holds all the types first and then the extra details of all members, so the
        // two cannot be read in one loop.
        for (std::size_t i = 0; i < info->types.size(); ++i)
            ReadAdditionalInfo(info->types[i], info->primitives[i]);
        Int32(); // library id
        // Stored before the members are read, because an object nested in them may already be a
        // ClassWithId record naming this class.
        m_Classes[id] = info;
        return ReadMembers(id, std::move(info));
    }

    std::int32_t ReadClassWithId()
    {
        const std::int32_t id = Int32();
        // The second number is the id of the object that carried the class description, not an id
        // for the class alone.
        const auto found = m_Classes.find(Int32());
        if (found == m_Classes.end())
            Fail("an object refers to a class that was not described before it");
        return ReadMembers(id, found->second);
    }

    // Only the primitive type is kept. Class names and library ids are read just to get past them,
    // and the remaining types carry no details.
    void ReadAdditionalInfo(BinaryType type, PrimitiveType& primitive)
    {
        switch (type) {
        case BinaryType::Primitive:
        case BinaryType::PrimitiveArray: primitive = PrimitiveTypeByte(); break;
        case BinaryType::SystemClass: Text(); break;
        case BinaryType::Class:
            Text();
            Int32();
            break;
        default: break;
        }
    }

    std::int32_t ReadMembers(std::int32_t id, std::shared_ptr<const ClassInfo> info)
    {
        Object object{Object::Kind::Class};
        for (std::size_t i = 0; i < info->types.size(); ++i) {
            // A primitive member is stored bare, with its type known from the class, while any
            // other member is a full record.
            if (info->types[i] == BinaryType::Primitive) {
                object.values.push_back(Primitive(info->primitives[i]));
                continue;
            }
            const Item item = ReadRecord();
            // A run of two or more nulls would cover several members, and values must keep exactly
            // one entry per member for Member to find them by index.
            if (item.end || item.nulls > 1)
                Fail("a member holds something other than one value");
            object.values.push_back(item.value);
        }
        object.info = std::move(info);
        // Nested objects are registered before the one that holds them. That order is harmless, as
        // ids are only followed once the whole stream is read.
        Register(id, std::move(object));
        return id;
    }

    std::int32_t ReadBinaryArray()
    {
        const std::int32_t id = Int32();
        if (Byte() != SingleArray || Int32() != 1)
            Fail("only single arrays of one dimension are supported");
        const std::int32_t length = Count();
        const auto type = static_cast<BinaryType>(Byte());
        if (type > BinaryType::PrimitiveArray)
            Fail("an array has an unknown element type");
        PrimitiveType primitive{};
        ReadAdditionalInfo(type, primitive);
        if (type == BinaryType::Primitive)
            return ReadPrimitiveElements(id, length, primitive);
        return ReadRecordElements(id, length);
    }

    std::int32_t ReadPrimitiveElements(std::int32_t id, std::int32_t length, PrimitiveType type)
    {
        Need(static_cast<std::size_t>(length)); // every primitive takes at least a byte
        Object array{Object::Kind::Array};
        for (std::int32_t i = 0; i < length; ++i)
            array.values.push_back(Primitive(type));
        Register(id, std::move(array));
        return id;
    }

    // Nulls are left out: nothing that reads these arrays has a use for them.
    std::int32_t ReadRecordElements(std::int32_t id, std::int32_t length)
    {
        Object array{Object::Kind::Array};
        // Length counts slots, not stored values: with length 5, two references and a run of three
        // nulls fill it and leave two values. Length is not checked against the remaining bytes,
        // since a short record can stand for many nulls.
        for (std::int64_t filled = 0; filled < length;) {
            const Item item = ReadRecord();
            if (item.end)
                Fail("the stream ends inside an array");
            if (item.value.kind == Value::Kind::Null) {
                if (item.nulls < 1 || item.nulls > length - filled)
                    Fail("a run of nulls does not fit its array");
                filled += item.nulls;
                continue;
            }
            array.values.push_back(item.value);
            ++filled;
        }
        Register(id, std::move(array));
        return id;
    }

    // Building the two classes from what was read

    // Objects may be referred to many times; what they add up to is held to a multiple of the stream's size.
    void Spend(std::size_t bytes)
    {
        // Compared before subtracting, because the unsigned budget would wrap around to a huge
        // number.
        if (bytes > m_Budget)
            Fail("the list refers to the same objects too often");
        m_Budget -= bytes;
    }

    // The reference returned stays valid throughout the build, as the table no longer changes by
    // then.
    const Object& Resolve(const Value& value, Object::Kind kind, std::string_view what) const
    {
        if (value.kind != Value::Kind::Reference)
            Fail(Base::Format("{0} is not an object", what));
        const auto found = m_Objects.find(value.id);
        if (found == m_Objects.end())
            Fail(Base::Format("{0} refers to object {1}, which the stream does not hold", what, value.id));
        if (found->second.kind != kind)
            Fail(Base::Format("{0} is of the wrong kind", what));
        return found->second;
    }

    // Only for objects of kind Class, since the others have no info. Null means that the class has
    // no such member, which differs from a member holding null.
    static const Value* Member(const Object& object, std::string_view name)
    {
        for (std::size_t i = 0; i < object.info->members.size(); ++i) {
            if (object.info->members[i] == name)
                return &object.values[i];
        }
        return nullptr;
    }

    std::optional<std::vector<std::string>> Strings(const Value* value, std::string_view what)
    {
        // A missing member and a null one both give an absent list, while an empty array gives a
        // present but empty one.
        if (!value || value->kind == Value::Kind::Null)
            return std::nullopt;
        std::vector<std::string> texts;
        for (const Value& element : Resolve(*value, Object::Kind::Array, what).values) {
            const std::string& text = Resolve(element, Object::Kind::String, what).text;
            // The extra 1 makes empty strings cost something too, so an array of them cannot be
            // repeated for nothing.
            Spend(text.size() + 1);
            texts.push_back(text);
        }
        return texts;
    }

    AssetBundleInfo BuildInfo(const Object& object)
    {
        Spend(sizeof(AssetBundleInfo));
        if (object.info->name != InfoClassName)
            Fail(Base::Format("a bundle entry is a {0}", object.info->name));
        AssetBundleInfo info;
        const Value* name = Member(object, "name");
        if (!name)
            Fail("a bundle entry has no name");
        // A null name fails here, because only a reference can be resolved.
        info.name = Resolve(*name, Object::Kind::String, "a bundle name").text;
        Spend(info.name.size());
        info.assetList = Strings(Member(object, "assetList"), "an asset list");
        info.depends = Strings(Member(object, "depends"), "a dependency list");
        if (const Value* size = Member(object, "size")) {
            // Any integer type up to Int64 is accepted if the value fits, so 3000000000 is refused
            // before the cast could change it. Without the member, size stays 0.
            if (size->kind != Value::Kind::Integer || size->number < INT32_MIN || size->number > INT32_MAX)
                Fail("a bundle size is not a 32-bit number");
            info.size = static_cast<std::int32_t>(size->number);
        }
        return info;
    }

    AssetBundleList Build()
    {
        const Object& root = Resolve({Value::Kind::Reference, m_RootId}, Object::Kind::Class, "the root");
        // Reached only after the stream has been read to its end, so a damaged stream is reported
        // as such before its root class is judged.
        if (root.info->name != ListClassName)
            throw WrongRootType(Base::Format("the root is a {0}", root.info->name));
        const Value* bundles = Member(root, "bundleList");
        if (!bundles || bundles->kind == Value::Kind::Null)
            Fail("the list has no bundleList");
        AssetBundleList list;
        for (const Value& entry : Resolve(*bundles, Object::Kind::Array, "bundleList").values)
            list.bundleList.push_back(BuildInfo(Resolve(entry, Object::Kind::Class, "a bundle entry")));
        return list;
    }

    static constexpr std::size_t BudgetFactor = 16;

    std::span<const std::uint8_t> m_Bytes;
    std::size_t m_Budget;
    std::size_t m_At = 0;
    int m_Depth = 0;
    std::int32_t m_RootId = 0;
    std::unordered_map<std::int32_t, Object> m_Objects;
    std::unordered_map<std::int32_t, std::shared_ptr<const ClassInfo>> m_Classes;
};

} // namespace

AssetBundleList Read(std::span<const std::uint8_t> bytes)
{
    // Every call gets a fresh reader, and the list owns copies of its strings, so the bytes need
    // not outlive the call.
    return Reader(bytes).Read();
}

} // namespace Brell::BundleListFile
