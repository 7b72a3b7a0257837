/*
 * Writes the bodies of client requests into a CStoreArchive, one field after another in a fixed
 * order. No Store here writes the message ID, and none passes on a writer's result: they all
 * return true. The fields carry no names or tags, so a changed order, width or string form shifts
 * everything behind it. Two helpers keep the verify block and the role UUID in one form across the
 * messages that use them.
 */
#include "net/ClientMessages.h"

#include "net/Archive.h"
#include "net/NetUtil.h"

namespace DruneEngine {

namespace {

// The states go above the low byte, which holds the mode: mode 2 with states 3 gives 3 << 8 | 2 =
// 770. A mode outside 0 to 255 would run into the states.
constexpr int StatesShift = 8;

void WriteVerify(CStoreArchive& ar, const VerifyPtr verify)
{
    // Sent for a null pointer. It has the size of a real block, so the fields behind it keep their
    // offsets.
    static constexpr ServerData::VerifyData Zeros{};
    ar.WriteUserDataNoLen(verify ? *verify : Zeros);
}

void WriteRoleUUID(CStoreArchive& ar, std::int64_t uuid)
{
    ar.WriteUserDataNoLen(NetUtil::RoleUUID2Byte33(uuid));
}

} // namespace

ByteArray AsciiBytes(std::string_view text)
{
    // Copies each char as it is, without checking that it is ASCII. No zero byte is added, since
    // WriteStringData writes one.
    return {text.begin(), text.end()};
}

bool MessageClientRetEncode::Store(CStoreArchive& ar)
{
    ar.WriteUserDataNoLen(Info);
    ar.WriteUInt32(static_cast<std::uint32_t>(Address));
    WriteVerify(ar, Verify);
    return true;
}

bool MessageClientLogin::Store(CStoreArchive& ar)
{
    ar.WriteUInt32(static_cast<std::uint32_t>(Version));
    WriteVerify(ar, Verify);
    // An account "abc" takes 8 bytes: a 32-bit length of 4, the three characters and a zero byte.
    ar.WriteStringData(Account);
    ar.WriteStringData(Password);
    for (const int number : {ServerId, ConnectType, ConnectFlag, ClientVersion, ClientDataVersion})
        ar.WriteUInt32(static_cast<std::uint32_t>(number));
    ar.WriteString(ClientInfo);
    ar.WriteUInt32(static_cast<std::uint32_t>(ClientLocalLanguage));
    return true;
}

bool MessageClientWorldInfo::Store(CStoreArchive& ar)
{
    ar.WriteUInt32(static_cast<std::uint32_t>(InfoType));
    return true;
}

bool MessageClientChooseRole::Store(CStoreArchive& ar)
{
    WriteRoleUUID(ar, RoleUUID);
    WriteVerify(ar, Verify);
    // Only the low byte goes out, so an ExtraData of 256 is sent as 0.
    ar.WriteUInt8(static_cast<std::uint32_t>(ExtraData));
    return true;
}

bool MessageClientCreateRole::Store(CStoreArchive& ar)
{
    ar.WriteUInt32(static_cast<std::uint32_t>(Index));
    ar.WriteUnicodeLen(RoleName, NameFieldBytes);
    // Strings in these arguments go out as UTF-16, while MessageClientCustom sends its own as
    // UTF-8.
    ar.WriteVarList(Args, false);
    return true;
}

bool MessageClientDeleteRole::Store(CStoreArchive& ar)
{
    WriteRoleUUID(ar, RoleUUID);
    ar.WriteStringData(Account);
    ar.WriteStringData(Password);
    return true;
}

bool MessageClientSelect::Store(CStoreArchive& ar)
{
    WriteVerify(ar, Verify);
    ar.WriteUInt32(static_cast<std::uint32_t>(Serial));
    ar.WriteObject(Target);
    ar.WriteUInt32(static_cast<std::uint32_t>(FuncID));
    return true;
}

bool MessageClientCustom::Store(CStoreArchive& ar)
{
    WriteVerify(ar, Verify);
    ar.WriteUInt32(static_cast<std::uint32_t>(Serial));
    ar.WriteVarList(Args, true);
    return true;
}

bool MessageClientRequestMove::Store(CStoreArchive& ar)
{
    ar.WriteUInt32(static_cast<std::uint32_t>(static_cast<int>(Mode) | static_cast<int>(States) << StatesShift));
    if (Mode == MotionMode::Stop) {
        // The number of floats that follow, so it must change together with the list below. A stop
        // takes 4 + 2 + 16 = 22 bytes.
        ar.WriteUInt16(4);
        for (const float value : {SrcX, SrcY, SrcZ, Orient})
            ar.WriteFloat(value);
    } else {
        // With eight floats the body takes 4 + 2 + 32 = 38 bytes.
        ar.WriteUInt16(8);
        for (const float value : {SrcX, SrcY, SrcZ, Orient, DestX, DestZ, Speed, IsFixOrient})
            ar.WriteFloat(value);
    }
    return true;
}

bool MessageClientReName::Store(CStoreArchive& ar)
{
    WriteVerify(ar, Verify);
    ar.WriteUInt32(static_cast<std::uint32_t>(Serial));
    WriteRoleUUID(ar, UUID);
    ar.WriteString(NewName);
    return true;
}

bool MessageClientNameList::Store(CStoreArchive& ar)
{
    ar.WriteVarList(UUIDList, true);
    return true;
}

bool MessageClientCenterAuth::Store(CStoreArchive& ar)
{
    ar.WriteUInt32(static_cast<std::uint32_t>(Version));
    WriteVerify(ar, Verify);
    ar.WriteStringData(RoleUUID);
    ar.WriteStringData(AuthKey);
    return true;
}

bool MessageClientRandomName::Store(CStoreArchive& ar)
{
    ar.WriteUInt32(static_cast<std::uint32_t>(Channel));
    ar.WriteUInt32(static_cast<std::uint32_t>(Sex));
    return true;
}

bool MessageClientHeartbeat::Store(CStoreArchive& ar)
{
    ar.WriteUInt64(static_cast<std::uint64_t>(Time));
    return true;
}

bool MessageClientStatistics::Store(CStoreArchive& ar)
{
    ar.WriteUInt32(static_cast<std::uint32_t>(OptId));
    ar.WriteUInt32(static_cast<std::uint32_t>(Serial));
    ar.WriteString(Param);
    return true;
}

bool MessageClientIdle::Store(CStoreArchive& ar)
{
    ar.WriteUInt64(static_cast<std::uint64_t>(ServerTimeStamp));
    return true;
}

} // namespace DruneEngine
