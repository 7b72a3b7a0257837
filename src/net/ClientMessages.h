/*
 * Defines the requests that a client sends to the game server, as plain field holders that know
 * their ID, type name and body layout. A sender fills the public fields and then calls Store,
 * which writes the body as the fields stand at that moment. MessageClientOf supplies the ID and
 * the name from its template arguments, so a concrete class adds just its fields and the Store
 * that writes them. A new field reaches the server only when Store writes it too.
 */
#pragma once

#include "kernel/data/ServerData.h"
#include "kernel/motion/MotionTypes.h"
#include "kernel/values/VarList.h"
#include "net/IMessage.h"

#include <cstdint>
#include <string>
#include <vector>

namespace DruneEngine {

// The first byte of every client frame.
enum class MessageClientID : std::uint8_t {
    // The numbers are written out because they go over the wire: a new message needs an unused
    // number, and the existing ones must keep theirs.
    GetVerify = 0,
    RetEncode = 1,
    Login = 2,
    WorldInfo = 3,
    ChooseRole = 4,
    CreateRole = 5,
    DeleteRole = 6,
    Select = 7,
    Speech = 8,
    Ready = 9,
    Custom = 10,
    RequestMove = 11,
    ReviveRole = 12,
    Rename = 13,
    NameList = 14,
    CenterAuth = 15,
    RandomName = 16,
    Heartbeat = 17,
    Statistics = 18,
    Idle = 19,
};

// A request to the game server. `Verify` fields point at the session's one verify array, so that the verification
// writes its checks where every later message reads them; a null one goes out as zeros.
class MessageClientBase : public IMessage {
public:
    virtual MessageClientID ID() const = 0;
    // Final, so the number can't differ from what ID() reports.
    int MsgID() const final { return static_cast<int>(ID()); }
};

// Binds a message class to its ID and name at compile time. The static members serve code that has
// only the type, the virtual ones code that holds a base pointer, and both come from the same
// arguments. The name is a template argument and so lives as long as the program, which keeps the
// view in TypeName valid.
template <MessageClientID Id, FixedName Name>
class MessageClientOf : public MessageClientBase {
public:
    static constexpr int MessageID = static_cast<int>(Id);
    static constexpr std::string_view TypeName = Name;
    MessageClientID ID() const final { return Id; }
    std::string_view typeName() const final { return TypeName; }
};

using VerifyPtr = ServerData::VerifyData*;
using ByteArray = std::vector<std::uint8_t>;

// Has no fields and no Store of its own; it uses the inherited one.
class MessageClientGetVerify final : public MessageClientOf<MessageClientID::GetVerify, "MessageClientGetVerify"> {
public:
};

class MessageClientRetEncode final : public MessageClientOf<MessageClientID::RetEncode, "MessageClientRetEncode"> {
public:
    bool Store(CStoreArchive& ar) override;

    // Store writes these bytes through the writer without a length, so their number is part of the
    // message format.
    ByteArray Info;
    int Address = 0;
    // Not owned: the array must stay alive until Store has run. Store reads it through the
    // pointer, so the bytes sent are those present then, not those present when the pointer was
    // set.
    VerifyPtr Verify = nullptr;
};

class MessageClientLogin final : public MessageClientOf<MessageClientID::Login, "MessageClientLogin"> {
public:
    bool Store(CStoreArchive& ar) override;

    int Version = 0;
    VerifyPtr Verify = nullptr;
    // Raw bytes rather than text; AsciiBytes makes them from a string. Store puts a length in
    // front and a zero byte behind.
    ByteArray Account;
    ByteArray Password; // never logged
    int ServerId = 0;
    int ConnectType = 0;
    int ConnectFlag = 0;
    int ClientVersion = 0;
    int ClientDataVersion = 0;
    std::string ClientInfo;
    int ClientLocalLanguage = 0;
};

class MessageClientWorldInfo final : public MessageClientOf<MessageClientID::WorldInfo, "MessageClientWorldInfo"> {
public:
    bool Store(CStoreArchive& ar) override;

    int InfoType = 0;
};

class MessageClientChooseRole final : public MessageClientOf<MessageClientID::ChooseRole, "MessageClientChooseRole"> {
public:
    bool Store(CStoreArchive& ar) override;

    std::int64_t RoleUUID = 0;
    VerifyPtr Verify = nullptr;
    // Sent as a single byte, so only values from 0 to 255 arrive unchanged.
    int ExtraData = 0;
};

class MessageClientCreateRole final : public MessageClientOf<MessageClientID::CreateRole, "MessageClientCreateRole"> {
public:
    // Room for 33 UTF-16 units, the last of which must be zero: a name of 40 units is cut to 32,
    // and a shorter one is padded to the same width.
    static constexpr int NameFieldBytes = 66;
    bool Store(CStoreArchive& ar) override;

    int Index = 0;
    std::string RoleName;
    VarList Args;
};

class MessageClientDeleteRole final : public MessageClientOf<MessageClientID::DeleteRole, "MessageClientDeleteRole"> {
public:
    bool Store(CStoreArchive& ar) override;

    std::int64_t RoleUUID = 0;
    ByteArray Account;
    ByteArray Password; // never logged
};

class MessageClientSelect final : public MessageClientOf<MessageClientID::Select, "MessageClientSelect"> {
public:
    bool Store(CStoreArchive& ar) override;

    VerifyPtr Verify = nullptr;
    int Serial = 0;
    ObjectID Target;
    int FuncID = 0;
};

class MessageClientReady final : public MessageClientOf<MessageClientID::Ready, "MessageClientReady"> {
public:
};

class MessageClientCustom final : public MessageClientOf<MessageClientID::Custom, "MessageClientCustom"> {
public:
    bool Store(CStoreArchive& ar) override;

    VerifyPtr Verify = nullptr;
    int Serial = 0;
    VarList Args;
};

class MessageClientRequestMove final
    : public MessageClientOf<MessageClientID::RequestMove, "MessageClientRequestMove"> {
public:
    bool Store(CStoreArchive& ar) override;

    MotionMode Mode = MotionMode::Stop;
    MotionState States = MotionState::None;
    // A stop sends only these four; the destination, the speed and IsFixOrient go out in the other
    // modes.
    float SrcX = 0, SrcY = 0, SrcZ = 0, Orient = 0;
    float DestX = 0, DestY = 0, DestZ = 0; // DestY is not sent
    float Speed = 0;
    // A float because it travels in the same list of floats as the coordinates.
    float IsFixOrient = 0;
};

class MessageClientReName final : public MessageClientOf<MessageClientID::Rename, "MessageClientReName"> {
public:
    bool Store(CStoreArchive& ar) override;

    VerifyPtr Verify = nullptr;
    int Serial = 0;
    std::int64_t UUID = 0;
    std::string NewName;
};

class MessageClientNameList final : public MessageClientOf<MessageClientID::NameList, "MessageClientNameList"> {
public:
    bool Store(CStoreArchive& ar) override;

    VarList UUIDList;
};

class MessageClientCenterAuth final : public MessageClientOf<MessageClientID::CenterAuth, "MessageClientCenterAuth"> {
public:
    bool Store(CStoreArchive& ar) override;

    int Version = 0;
    VerifyPtr Verify = nullptr;
    // Already in byte form and sent with a length, unlike the 64-bit RoleUUID of the choose and
    // delete messages, which Store converts.
    ByteArray RoleUUID;
    ByteArray AuthKey; // never logged
};

class MessageClientRandomName final : public MessageClientOf<MessageClientID::RandomName, "MessageClientRandomName"> {
public:
    bool Store(CStoreArchive& ar) override;

    int Channel = 0;
    int Sex = 0;
};

class MessageClientHeartbeat final : public MessageClientOf<MessageClientID::Heartbeat, "MessageClientHeartbeat"> {
public:
    bool Store(CStoreArchive& ar) override;

    std::int64_t Time = 0;
};

class MessageClientStatistics final : public MessageClientOf<MessageClientID::Statistics, "MessageClientStatistics"> {
public:
    bool Store(CStoreArchive& ar) override;

    int OptId = 0;
    int Serial = 0;
    std::string Param;
};

class MessageClientIdle final : public MessageClientOf<MessageClientID::Idle, "MessageClientIdle"> {
public:
    bool Store(CStoreArchive& ar) override;

    std::int64_t ServerTimeStamp = 0;
};

// The ASCII bytes of a text, as logins and authentications send them.
ByteArray AsciiBytes(std::string_view text);

} // namespace DruneEngine
