/*
 * Resolves the entry points of a separately loaded verification library by name, and uses them to
 * fill the check fields of outgoing messages and to transform whole message buffers.
 * VerifyDllImport turns each operation into a lookup through Bind, which caches the address,
 * followed by the call itself. Verify owns one library handle for its lifetime; SendVerify picks
 * the message type, lays out the bytes that type is checked over and passes them to Check or
 * LoginEncode. The handle is created in the constructor and released in the destructor through the
 * same IVerify, so the shared pointer keeps the library loaded until then.
 */
#include "net/Verify.h"

#include "kernel/log/Debugger.h"
#include "net/Archive.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>
#include <string>

#include <dlfcn.h>

namespace DruneEngine {

namespace {

// Indexed by the numeric value of Entry, so the order here must match that enum:
// Entry::IncMsgSerial is 3 and picks "Verify_IncMsgSerial". A new entry needs a name at the same
// position.
constexpr std::array<const char*, 13> EntryNames{
    "Verify_New",          "Verify_Destory",       "Verify_GetMsgVersion",    "Verify_IncMsgSerial",
    "Verify_GetMsgSerial", "Verify_GetEncodeFunc", "Verify_GetEncodeId",      "Verify_GetDynamicKey",
    "Verify_EncodeMsgBuf", "Verify_DecodeMsgBuf",  "Verify_ChangeEncodeFunc", "Verify_LoginEncodeFunc",
    "Verify_EncodeFunc"};

constexpr std::size_t RetEncodeInfoBytes = 32;
constexpr std::size_t RoleTextBytes = 32;

// Covers the entry points that return a value: a null function, meaning the lookup failed, yields
// the neutral value instead of a call.
template <class Result, class Function, class... Args>
Result CallOr(Function* function, Result neutral, Args... args)
{
    return function ? function(args...) : neutral;
}

} // namespace

VerifyDllImport::VerifyDllImport() = default;

// Closing the library invalidates the addresses cached in m_Entries, so no call may be running or
// follow.
VerifyDllImport::~VerifyDllImport()
{
    if (m_Library)
        ::dlclose(m_Library);
}

std::string VerifyDllImport::FileName()
{
    return std::string("lib") + DllName + ".so";
}

// The lock covers opening and lookup only; the returned function is called after it is released,
// so library calls are not serialized here.
void* VerifyDllImport::Bind(Entry entry)
{
    const std::lock_guard lock(m_Mutex);
    const auto index = static_cast<std::size_t>(entry);
    if (m_Looked[index])
        return m_Entries[index];
    // Marked before the lookup, so a failed one is remembered as null and neither retried nor
    // logged again.
    m_Looked[index] = true;
    if (!m_Opened) {
        m_Opened = true;
        // RTLD_NOW resolves undefined symbols here, so a library with missing dependencies fails
        // at this point and not in the middle of a later call. m_Opened is already set, so other
        // entries do not try to open it again.
        m_Library = ::dlopen(FileName().c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!m_Library)
            Debugger::LogError(std::string("[VerifyDllImport]can't load the verification library: ") + ::dlerror());
    }
    if (m_Library) {
        m_Entries[index] = ::dlsym(m_Library, EntryNames[index]);
        if (!m_Entries[index])
            Debugger::LogError(std::string("[VerifyDllImport]the verification library has no ") + EntryNames[index]);
    }
    return m_Entries[index];
}

IVerify::Handle VerifyDllImport::Verify_New()
{
    return CallOr<Handle>(Get<Handle()>(Entry::New), nullptr);
}

void VerifyDllImport::Verify_Destory(Handle handle)
{
    // Without a return value there is no neutral answer to give, so CallOr is not used; a missing
    // entry makes this a no-op.
    if (auto* function = Get<void(Handle)>(Entry::Destory))
        function(handle);
}

int VerifyDllImport::Verify_GetMsgVersion()
{
    return CallOr<int>(Get<int()>(Entry::GetMsgVersion), 0);
}

int VerifyDllImport::Verify_IncMsgSerial(Handle handle)
{
    return CallOr<int>(Get<int(Handle)>(Entry::IncMsgSerial), 0, handle);
}

int VerifyDllImport::Verify_GetMsgSerial(Handle handle)
{
    return CallOr<int>(Get<int(Handle)>(Entry::GetMsgSerial), 0, handle);
}

int VerifyDllImport::Verify_GetEncodeFunc(Handle handle)
{
    return CallOr<int>(Get<int(Handle)>(Entry::GetEncodeFunc), 0, handle);
}

int VerifyDllImport::Verify_GetEncodeId(Handle handle)
{
    return CallOr<int>(Get<int(Handle)>(Entry::GetEncodeId), 0, handle);
}

int VerifyDllImport::Verify_GetDynamicKey(Handle handle)
{
    return CallOr<int>(Get<int(Handle)>(Entry::GetDynamicKey), 0, handle);
}

void VerifyDllImport::Verify_EncodeMsgBuf(std::uint8_t* buffer, int length)
{
    // When the entry is missing the buffer keeps its bytes unchanged, and the caller gets no sign
    // of it.
    if (auto* function = Get<void(std::uint8_t*, int)>(Entry::EncodeMsgBuf))
        function(buffer, length);
}

void VerifyDllImport::Verify_DecodeMsgBuf(std::uint8_t* buffer, int length)
{
    if (auto* function = Get<void(std::uint8_t*, int)>(Entry::DecodeMsgBuf))
        function(buffer, length);
}

bool VerifyDllImport::Verify_ChangeEncodeFunc(Handle handle, int key, int id, std::uint8_t* condition)
{
    return CallOr<bool>(Get<bool(Handle, int, int, std::uint8_t*)>(Entry::ChangeEncodeFunc), false, handle, key, id,
                        condition);
}

bool VerifyDllImport::Verify_LoginEncodeFunc(std::uint8_t* account, int accountLength, std::uint8_t* password,
                                             int passwordLength)
{
    return CallOr<bool>(Get<bool(std::uint8_t*, int, std::uint8_t*, int)>(Entry::LoginEncodeFunc), false, account,
                        accountLength, password, passwordLength);
}

bool VerifyDllImport::Verify_EncodeFunc(Handle handle, std::uint8_t* input, int inputLength, std::uint8_t* output,
                                        int outputLength)
{
    return CallOr<bool>(Get<bool(Handle, std::uint8_t*, int, std::uint8_t*, int)>(Entry::EncodeFunc), false, handle,
                        input, inputLength, output, outputLength);
}

// The pointer must not be null, since it is used at once. The handle itself may come back null and
// is then passed on as it is.
Verify::Verify(std::shared_ptr<IVerify> iVerify) : m_IVerify(std::move(iVerify))
{
    m_CSelfPtr = m_IVerify->Verify_New();
}

Verify::~Verify()
{
    if (m_CSelfPtr)
        m_IVerify->Verify_Destory(std::exchange(m_CSelfPtr, nullptr));
}

// The buffer is zeroed first, so a call that writes nothing yields sixteen zero bytes and not the
// previous message's check. The bytes are copied to the target even when the answer is false; a
// null target only skips the copy.
bool Verify::Check(std::span<std::uint8_t> input, VerifyPtr verify)
{
    m_OutputBuffer.fill(0);
    const bool result = m_IVerify->Verify_EncodeFunc(m_CSelfPtr, input.data(), static_cast<int>(input.size()),
                                                     m_OutputBuffer.data(), CheckBytes);
    if (verify)
        *verify = m_OutputBuffer;
    return result;
}

bool Verify::LoginEncode(ByteArray& first, ByteArray& second)
{
    // The library rewrites both in place; a scratch copy keeps an empty array addressable.
    ByteArray a = first, b = second;
    // Reserving changes the capacity and not the size, so an empty array is still passed with
    // length 0.
    a.reserve(1), b.reserve(1);
    const bool result =
        m_IVerify->Verify_LoginEncodeFunc(a.data(), static_cast<int>(a.size()), b.data(), static_cast<int>(b.size()));
    // Both arrays are written back whatever the answer, so a false result can still leave them
    // changed.
    first = std::move(a);
    second = std::move(b);
    return result;
}

bool Verify::SendVerify(IMessage& message)
{
    if (auto* reply = dynamic_cast<MessageClientRetEncode*>(&message)) {
        // Thrown before any field is touched, so the message is left as it was.
        if (reply->Info.size() < RetEncodeInfoBytes)
            throw std::length_error("[Verify:SendVerify]encode reply info shorter than 32 bytes");
        // The input is 36 bytes: Address from offset 0, then the first 32 bytes of Info at 4 to
        // 35. Longer Info is accepted, but its tail is not part of the input.
        std::array<std::uint8_t, 4 + RetEncodeInfoBytes> input{};
        LRBitConverter::GetBytes(reply->Address, input, 0);
        std::copy_n(reply->Info.begin(), RetEncodeInfoBytes, input.begin() + 4);
        return Check(input, reply->Verify);
    }
    if (auto* login = dynamic_cast<MessageClientLogin*>(&message)) {
        const bool result = LoginEncode(login->Account, login->Password);
        // The version is set even when the encoding answered false.
        login->Version = m_IVerify->Verify_GetMsgVersion();
        return result;
    }
    if (auto* auth = dynamic_cast<MessageClientCenterAuth*>(&message)) {
        const bool result = LoginEncode(auth->RoleUUID, auth->AuthKey);
        auth->Version = m_IVerify->Verify_GetMsgVersion();
        return result;
    }
    if (auto* choose = dynamic_cast<MessageClientChooseRole*>(&message)) {
        // The role id is written as decimal text without a terminator, and the zeroed array pads
        // it. All 32 bytes are checked: id 1234 gives four digits followed by 28 zeros.
        std::array<std::uint8_t, RoleTextBytes> input{};
        std::to_chars(reinterpret_cast<char*>(input.data()), reinterpret_cast<char*>(input.data()) + input.size(),
                      choose->RoleUUID);
        return Check(input, choose->Verify);
    }
    if (auto* select = dynamic_cast<MessageClientSelect*>(&message)) {
        // The serial must be stored before the check, because it heads the checked bytes. Passing
        // the same message through again requests another serial.
        select->Serial = m_IVerify->Verify_IncMsgSerial(m_CSelfPtr);
        // Serial, FuncID and the target's ident and serial start at offsets 0, 4, 8 and 12.
        std::array<std::uint8_t, 16> input{};
        LRBitConverter::GetBytes(select->Serial, input, 0);
        LRBitConverter::GetBytes(select->FuncID, input, 4);
        LRBitConverter::GetBytes(select->Target.ident(), input, 8);
        LRBitConverter::GetBytes(select->Target.serial(), input, 12);
        return Check(input, select->Verify);
    }
    if (auto* custom = dynamic_cast<MessageClientCustom*>(&message)) {
        custom->Serial = m_IVerify->Verify_IncMsgSerial(m_CSelfPtr);
        // The input is the serial at offset 0 and the number of arguments at offset 4.
        std::array<std::uint8_t, 8> input{};
        LRBitConverter::GetBytes(custom->Serial, input, 0);
        LRBitConverter::GetBytes(custom->Args.count(), input, 4);
        return Check(input, custom->Verify);
    }
    return true;
}

void Verify::EncodeMsg(std::span<std::uint8_t> bytes)
{
    m_IVerify->Verify_EncodeMsgBuf(bytes.data(), static_cast<int>(bytes.size()));
}

void Verify::DecodeMsg(std::span<std::uint8_t> bytes)
{
    m_IVerify->Verify_DecodeMsgBuf(bytes.data(), static_cast<int>(bytes.size()));
}

bool Verify::ChangeEncode(int dynamicKey, int encodeId, std::span<const std::uint8_t> cond)
{
    // The library takes a mutable pointer, so it gets a copy and the caller's bytes stay
    // untouched. Reserving keeps the pointer usable when cond is empty. The length is not passed
    // along, so cond must hold as many bytes as the library reads.
    ByteArray block(cond.begin(), cond.end());
    block.reserve(1);
    return m_IVerify->Verify_ChangeEncodeFunc(m_CSelfPtr, dynamicKey, encodeId, block.data());
}

} // namespace DruneEngine
