#pragma once

#include <algorithm>
#include <cstddef>
#include <string_view>

namespace DruneEngine {

class CStoreArchive;
class CLoadArchive;

// A type name given as a template argument.
template <std::size_t N>
struct FixedName {
    constexpr FixedName(const char (&text)[N]) { std::copy_n(text, N, chars); }
    constexpr operator std::string_view() const { return {chars, N - 1}; }
    char chars[N]{};
};

// A network message, client or server. Client messages store their fields, server messages load them; each class
// also names its id and its type as static constants `ID` and `TypeName`.
class IMessage {
public:
    virtual ~IMessage() = default;

    virtual int MsgID() const = 0;
    virtual std::string_view typeName() const = 0;
    // Both write or read the fields after the id byte. False at the first field that cannot be read.
    virtual bool Store(CStoreArchive& /*ar*/) { return true; }
    virtual bool Load(CLoadArchive& /*ar*/) { return true; }
    // Runs before the message goes back to its pool: empties the lists that the next Load appends to.
    virtual void Reset2Cache() {}
};

} // namespace DruneEngine
