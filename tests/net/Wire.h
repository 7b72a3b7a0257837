#pragma once

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string_view>
#include <vector>

// Bytes written out by hand for the tests: little-endian numbers and raw pieces, appended in order. Deliberately
// separate from the client's own writer, so that a fault in it cannot hide in both sides.
namespace Testing {

using Bytes = std::vector<std::uint8_t>;

class Wire {
public:
    Wire() = default;
    Wire(std::initializer_list<std::uint8_t> bytes) : m_Bytes(bytes) {}

    Wire& u8(std::uint8_t value) { return raw({value}); }
    Wire& i16(std::int16_t value) { return number(value); }
    Wire& i32(std::int32_t value) { return number(value); }
    Wire& i64(std::int64_t value) { return number(value); }
    Wire& f32(float value) { return number(value); }
    Wire& f64(double value) { return number(value); }
    Wire& id(std::uint32_t ident, std::uint32_t serial) { return number(ident).number(serial); }
    Wire& raw(std::initializer_list<std::uint8_t> bytes)
    {
        m_Bytes.insert(m_Bytes.end(), bytes);
        return *this;
    }
    Wire& raw(std::string_view text)
    {
        m_Bytes.insert(m_Bytes.end(), text.begin(), text.end());
        return *this;
    }
    Wire& raw(const Bytes& bytes)
    {
        m_Bytes.insert(m_Bytes.end(), bytes.begin(), bytes.end());
        return *this;
    }
    // A zero-terminated text without a length.
    Wire& cstr(std::string_view text) { return raw(text).u8(0); }
    // A 32-bit length (bytes + 1), the bytes, a zero byte.
    Wire& str(std::string_view text) { return i32(static_cast<std::int32_t>(text.size() + 1)).cstr(text); }
    // ASCII as UTF-16LE, closed by a zero unit; with its 32-bit byte length in front when `withLength`.
    Wire& wide(std::string_view ascii, bool withLength)
    {
        if (withLength)
            i32(static_cast<std::int32_t>(ascii.size() * 2 + 2));
        for (const char c : ascii)
            raw({static_cast<std::uint8_t>(c), 0});
        return raw({0, 0});
    }
    // A half position: x and z in tenths, y as a float, the orientation in hundredths.
    Wire& pos(std::int16_t x10, float y, std::int16_t z10, std::int16_t o100)
    {
        return i16(x10).f32(y).i16(z10).i16(o100);
    }

    const Bytes& bytes() const { return m_Bytes; }
    operator const Bytes&() const { return m_Bytes; }

    // The frame of a payload: each 0xEE followed by 0x00, then 0xEE 0xEE.
    Bytes frame() const
    {
        Bytes framed;
        for (const std::uint8_t byte : m_Bytes) {
            framed.push_back(byte);
            if (byte == 0xEE)
                framed.push_back(0);
        }
        framed.push_back(0xEE);
        framed.push_back(0xEE);
        return framed;
    }

private:
    template <class T>
    Wire& number(T value)
    {
        std::uint8_t bytes[sizeof(T)];
        std::memcpy(bytes, &value, sizeof(T));
        m_Bytes.insert(m_Bytes.end(), bytes, bytes + sizeof(T));
        return *this;
    }

    Bytes m_Bytes;
};

} // namespace Testing
