#pragma once

#include "net/ClientMessages.h"

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>

namespace DruneEngine {

class IMessage;

// The operations of the outside message-verification library, in its own terms. Buffers are rewritten in place;
// their lengths never change.
class IVerify {
public:
    using Handle = void*;

    virtual ~IVerify() = default;

    virtual Handle Verify_New() = 0;
    virtual void Verify_Destory(Handle handle) = 0;
    virtual int Verify_GetMsgVersion() = 0;
    virtual int Verify_IncMsgSerial(Handle handle) = 0;
    virtual int Verify_GetMsgSerial(Handle handle) = 0;
    virtual int Verify_GetEncodeFunc(Handle handle) = 0;
    virtual int Verify_GetEncodeId(Handle handle) = 0;
    virtual int Verify_GetDynamicKey(Handle handle) = 0;
    virtual void Verify_EncodeMsgBuf(std::uint8_t* buffer, int length) = 0;
    virtual void Verify_DecodeMsgBuf(std::uint8_t* buffer, int length) = 0;
    virtual bool Verify_ChangeEncodeFunc(Handle handle, int key, int id, std::uint8_t* condition) = 0;
    virtual bool Verify_LoginEncodeFunc(std::uint8_t* account, int accountLength, std::uint8_t* password,
                                        int passwordLength) = 0;
    // Fills exactly `outputLength` bytes of `output`.
    virtual bool Verify_EncodeFunc(Handle handle, std::uint8_t* input, int inputLength, std::uint8_t* output,
                                   int outputLength) = 0;
};

// The library "VerifyLib" itself, loaded from the system's library path the first time an operation is called; each
// entry point is looked up by name on its first call. When the library or an entry point is missing, the call logs an
// error once and answers with zero, null or false. No such library comes with the game.
class VerifyDllImport final : public IVerify {
public:
    static constexpr const char* DllName = "VerifyLib";

    VerifyDllImport();
    ~VerifyDllImport() override;
    VerifyDllImport(const VerifyDllImport&) = delete;
    VerifyDllImport& operator=(const VerifyDllImport&) = delete;

    Handle Verify_New() override;
    void Verify_Destory(Handle handle) override;
    int Verify_GetMsgVersion() override;
    int Verify_IncMsgSerial(Handle handle) override;
    int Verify_GetMsgSerial(Handle handle) override;
    int Verify_GetEncodeFunc(Handle handle) override;
    int Verify_GetEncodeId(Handle handle) override;
    int Verify_GetDynamicKey(Handle handle) override;
    void Verify_EncodeMsgBuf(std::uint8_t* buffer, int length) override;
    void Verify_DecodeMsgBuf(std::uint8_t* buffer, int length) override;
    bool Verify_ChangeEncodeFunc(Handle handle, int key, int id, std::uint8_t* condition) override;
    bool Verify_LoginEncodeFunc(std::uint8_t* account, int accountLength, std::uint8_t* password,
                                int passwordLength) override;
    bool Verify_EncodeFunc(Handle handle, std::uint8_t* input, int inputLength, std::uint8_t* output,
                           int outputLength) override;

    // The library's file name on this system.
    static std::string FileName();

private:
    enum class Entry {
        New,
        Destory,
        GetMsgVersion,
        IncMsgSerial,
        GetMsgSerial,
        GetEncodeFunc,
        GetEncodeId,
        GetDynamicKey,
        EncodeMsgBuf,
        DecodeMsgBuf,
        ChangeEncodeFunc,
        LoginEncodeFunc,
        EncodeFunc,
        Count
    };

    // The entry point, or null (logged once) when it cannot be found.
    void* Bind(Entry entry);
    template <class Function>
    Function* Get(Entry entry)
    {
        return reinterpret_cast<Function*>(Bind(entry));
    }

    std::mutex m_Mutex;
    void* m_Library = nullptr;
    bool m_Opened = false;
    std::array<void*, static_cast<std::size_t>(Entry::Count)> m_Entries{};
    std::array<bool, static_cast<std::size_t>(Entry::Count)> m_Looked{};
};

// The session's verification: fills the check fields of outgoing messages and encodes and decodes whole messages
// through the library. Main thread only.
class Verify {
public:
    explicit Verify(std::shared_ptr<IVerify> iVerify);
    ~Verify();
    Verify(const Verify&) = delete;
    Verify& operator=(const Verify&) = delete;

    // The library's answer; true for messages without checks. Throws std::length_error for an encode reply whose
    // Info is shorter than the 32 bytes its check reads: such a reply must not be sent.
    bool SendVerify(IMessage& message);
    void EncodeMsg(std::span<std::uint8_t> bytes);
    void DecodeMsg(std::span<std::uint8_t> bytes);
    bool ChangeEncode(int dynamicKey, int encodeId, std::span<const std::uint8_t> cond);

private:
    static constexpr int CheckBytes = 16;

    bool Check(std::span<std::uint8_t> input, VerifyPtr verify);
    bool LoginEncode(ByteArray& first, ByteArray& second);

    std::shared_ptr<IVerify> m_IVerify;
    IVerify::Handle m_CSelfPtr = nullptr;
    std::array<std::uint8_t, CheckBytes> m_OutputBuffer{};
};

} // namespace DruneEngine
