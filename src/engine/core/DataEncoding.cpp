#include "engine/core/Data.h"

#include <bit>
#include <cmath>
#include <limits>
#include <utility>

#include <nlohmann/json.hpp>

namespace Engine {
namespace {

using Json = nlohmann::ordered_json;

Json ToJson(const Data& data)
{
    switch (data.kind()) {
    case Data::Kind::Null: break;
    case Data::Kind::Bool: return data.As<bool>();
    case Data::Kind::Integer: return data.As<std::int64_t>();
    case Data::Kind::Real: return data.As<double>();
    case Data::Kind::Text: return data.text();
    case Data::Kind::Blob: return Json::binary(data.blob());
    case Data::Kind::List: {
        Json items = Json::array();
        for (const Data& item : data.list())
            items.push_back(ToJson(item));
        return items;
    }
    case Data::Kind::Map: {
        Json entries = Json::object();
        for (const auto& [key, value] : data.map())
            entries[key] = ToJson(value);
        return entries;
    }
    }
    return nullptr;
}

// Reads CBOR as Encode writes it, and any other well-formed CBOR of the same kinds: definite and indefinite lengths,
// half, single and double floats; tags, simple values other than false, true and null, map keys that are not texts,
// nesting deeper than MaxDepth and bytes after the value are damage. No size that the bytes claim is trusted before
// that many bytes are there, so a damaged file cannot make it reserve much.
class CborReader {
public:
    explicit CborReader(std::span<const std::uint8_t> bytes) : m_Bytes(bytes) {}

    Data ReadWhole()
    {
        Data value = ReadValue(0);
        if (m_Position != m_Bytes.size())
            Fail();
        return value;
    }

private:
    static constexpr std::size_t MaxDepth = 128;
    static constexpr std::uint8_t Break = 0xff;
    static constexpr std::uint8_t Indefinite = 31;

    enum Major : std::uint8_t { Unsigned, Negative, ByteString, TextString, Array, MapOf, Tag, Simple };

    [[noreturn]] static void Fail() { throw DataError("the stored data is damaged"); }

    std::uint8_t Next()
    {
        if (m_Position >= m_Bytes.size())
            Fail();
        return m_Bytes[m_Position++];
    }

    std::span<const std::uint8_t> Take(std::uint64_t count)
    {
        if (count > m_Bytes.size() - m_Position)
            Fail();
        const auto taken = m_Bytes.subspan(m_Position, static_cast<std::size_t>(count));
        m_Position += taken.size();
        return taken;
    }

    std::uint64_t ReadBigEndian(std::size_t size)
    {
        std::uint64_t value = 0;
        for (const std::uint8_t byte : Take(size))
            value = value << 8 | byte;
        return value;
    }

    // The number that follows an initial byte's major type; indefinite lengths are handled by the callers.
    std::uint64_t ReadArgument(std::uint8_t info)
    {
        if (info < 24)
            return info;
        if (info > 27)
            Fail();
        return ReadBigEndian(std::size_t{1} << (info - 24));
    }

    // A text or byte string, whole or in definite chunks of its own major type up to a break.
    template <class Chars>
    Chars ReadString(Major major, std::uint8_t info)
    {
        Chars chars;
        const auto append = [&chars](std::span<const std::uint8_t> piece) {
            chars.insert(chars.end(), piece.begin(), piece.end());
        };
        if (info != Indefinite) {
            append(Take(ReadArgument(info)));
            return chars;
        }
        for (std::uint8_t initial = Next(); initial != Break; initial = Next()) {
            if (initial >> 5 != major || (initial & 0x1f) == Indefinite)
                Fail();
            append(Take(ReadArgument(initial & 0x1f)));
        }
        return chars;
    }

    // Calls `readItem` for each item of an array or map, whose count is `info`'s argument or runs to a break.
    template <class ReadItem>
    void ReadItems(std::uint8_t info, ReadItem readItem)
    {
        if (info == Indefinite) {
            while (m_Position < m_Bytes.size() && m_Bytes[m_Position] != Break)
                readItem();
            Next();
            return;
        }
        for (std::uint64_t count = ReadArgument(info); count > 0; --count)
            readItem();
    }

    static double HalfToDouble(std::uint16_t half)
    {
        const int exponent = half >> 10 & 0x1f;
        const int mantissa = half & 0x3ff;
        double value = 0;
        if (exponent == 0)
            value = std::ldexp(mantissa, -24);
        else if (exponent != 31)
            value = std::ldexp(mantissa + 1024, exponent - 25);
        else
            value = mantissa == 0 ? std::numeric_limits<double>::infinity() : std::numeric_limits<double>::quiet_NaN();
        return half & 0x8000 ? -value : value;
    }

    Data ReadValue(std::size_t depth)
    {
        const std::uint8_t initial = Next();
        const auto major = static_cast<Major>(initial >> 5);
        const std::uint8_t info = initial & 0x1f;
        switch (major) {
        case Unsigned: {
            const std::uint64_t value = ReadArgument(info);
            if (!std::in_range<std::int64_t>(value))
                Fail();
            return static_cast<std::int64_t>(value);
        }
        case Negative: {
            const std::uint64_t value = ReadArgument(info);
            if (!std::in_range<std::int64_t>(value))
                Fail();
            return -1 - static_cast<std::int64_t>(value);
        }
        case ByteString: return ReadString<Bytes>(major, info);
        case TextString: return ReadString<std::string>(major, info);
        case Array: {
            if (depth >= MaxDepth)
                Fail();
            Data::List items;
            ReadItems(info, [&] { items.push_back(ReadValue(depth + 1)); });
            return items;
        }
        case MapOf: {
            if (depth >= MaxDepth)
                Fail();
            Data map = Data::Map();
            ReadItems(info, [&] {
                const std::uint8_t keyInitial = Next();
                if (keyInitial >> 5 != TextString)
                    Fail();
                const std::string key = ReadString<std::string>(TextString, keyInitial & 0x1f);
                map.Set(key, ReadValue(depth + 1));
            });
            return map;
        }
        case Tag: break;
        case Simple:
            switch (initial) {
            case 0xf4: return false;
            case 0xf5: return true;
            case 0xf6: return {};
            case 0xf9: return HalfToDouble(static_cast<std::uint16_t>(ReadBigEndian(2)));
            case 0xfa: return static_cast<double>(std::bit_cast<float>(static_cast<std::uint32_t>(ReadBigEndian(4))));
            case 0xfb: return std::bit_cast<double>(ReadBigEndian(8));
            default: break;
            }
            break;
        }
        Fail();
    }

    std::span<const std::uint8_t> m_Bytes;
    std::size_t m_Position = 0;
};

} // namespace

Bytes Data::Encode() const
{
    return Json::to_cbor(ToJson(*this));
}

Data Data::Decode(std::span<const std::uint8_t> bytes)
{
    return CborReader(bytes).ReadWhole();
}

} // namespace Engine
