/*
 * Moves text and data objects between memory and whole files, with optional encryption. A public
 * call first sets up an Operation, which checks the arguments and words the warnings. Writers turn
 * the object into text or bytes and pass them to Write; readers fetch bytes from a path, a stream
 * or FileMgr, decode and parse them, and the JSON and XML readers hand the result to a receiver.
 * Encrypted calls share s_Cipher, which is built from the shipped settings on first use.
 */
#include "foundation/files/SerializeHelper.h"

#include "engine/platform/Files.h"
#include "foundation/files/DataText.h"
#include "foundation/files/EncryptUtil.h"
#include "foundation/files/FileHelper.h"
#include "foundation/files/FileMgr.h"
#include "kernel/log/Debugger.h"

#include <filesystem>
#include <istream>

namespace Brell::SerializeHelper {
namespace {

using DruneEngine::Debugger;
using Engine::Data;

// Throws for a missing file, where ReadIfPresent gives empty bytes: a shipped file has to be
// there.
Bytes ReadShipped(std::string_view path)
{
    std::optional<Bytes> bytes = FileMgr::S().ReadSync(path);
    if (!bytes)
        throw std::runtime_error(Base::Format("{0} is missing", path));
    return std::move(*bytes);
}

Bytes ReadStream(std::istream& stream)
{
    // Copies raw characters from the stream's current position to its end, whitespace included.
    return Bytes(std::istreambuf_iterator<char>(stream), {});
}

// The settings are parsed as plain JSON without Decode, which would need this very object. A
// failure leaves the constructor as an exception and reaches whoever touched s_Cipher first.
struct SaveCipher {
    SaveCipher()
    {
        const Data settings = DataText::FromJson(AsText(ReadShipped(CipherSettingsPath)));
        key = settings["key"].text();
        iv = settings["iv"].text();
    }

    std::string key;
    std::string iv;
};

// Built at the first access rather than at program start, so an unreadable settings file surfaces
// inside the operation that needs the cipher.
constinit Base::Static<SaveCipher> s_Cipher;

std::string Decode(ByteSpan contents, bool encry)
{
    // Empty contents skip the cipher even with `encry`, so a missing or empty file reads as empty
    // text and needs no cipher settings.
    if (!encry || contents.empty())
        return std::string(AsText(contents));
    return EncryptUtil::UnAesStr(AsText(contents), s_Cipher->key, s_Cipher->iv);
}

// Only a file that is known not to be there counts as missing: being unable to look is an error.
Bytes ReadIfPresent(const std::string& path)
{
    return std::filesystem::exists(path) ? Helper::ReadFile(path) : Bytes();
}

// Call only from inside a catch block; elsewhere there is no current exception to log.
void LogCurrentException()
{
    Debugger::LogException(std::current_exception());
}

// The checks and the warnings of one public operation.
struct Operation {
    std::string_view name;
    // What the warnings call it.
    std::string_view label = name;

    void Warn(std::string_view problem) const
    {
        Debugger::LogWarningF("[SerializeHelper:{0}]{1} {2}", name, label, problem);
    }

    bool Check(bool condition, std::string_view problem) const
    {
        if (!condition)
            Warn(problem);
        return condition;
    }

    bool HasPath(std::string_view path) const { return Check(!path.empty(), "Without Valid Path."); }
    bool CanWrite(std::string_view path, bool isEmpty) const
    {
        // The path comes first, so a call with neither path nor contents gives one warning, not
        // two.
        return HasPath(path) && Check(!isEmpty, "obj is Null.");
    }

    // Also catches what the receiver throws. An object whose FromData fails is therefore logged
    // and warned about, and the caller's result stays null.
    void Attempt(const std::function<void()>& read, std::string_view failure = "Failed!") const
    {
        try {
            read();
        } catch (const std::exception&) {
            LogCurrentException();
            Warn(failure);
        }
    }
};

bool Write(const std::string& path, std::string_view contents, bool encry)
{
    // Declared outside the try because `contents` becomes a view of it and is still read by
    // Replace below.
    std::string encrypted;
    try {
        if (encry)
            contents = encrypted = EncryptUtil::AesStr(contents, s_Cipher->key, s_Cipher->iv);
    } catch (const std::exception&) {
        // Returns before the file is touched, so the previous save stays as it was.
        LogCurrentException();
        return false;
    }
    if (!Engine::Files::Replace(path, contents))
        throw std::system_error(std::make_error_code(std::errc::io_error), "cannot write " + path);
    return true;
}

// Empty contents and a JSON null both return without calling `receive` and without a message.
void ReceiveJson(ByteSpan contents, bool encry, const Detail::Receiver& receive)
{
    if (contents.empty())
        return;
    if (const Data data = DataText::FromJson(Decode(contents, encry)); !data.isNull())
        receive(data);
}

// `read` runs inside the try, so a failed read and a failed decode end alike: logged, then a
// warning with `failure`, then null. Data that decodes to null gets the same warning.
Data DecodeBinary(const std::function<Bytes()>& read, std::string_view failure)
{
    Data data;
    try {
        data = Data::Decode(read());
    } catch (const std::exception&) {
        LogCurrentException();
    }
    Operation{"DeserializeBinary"}.Check(!data.isNull(), failure);
    return data;
}

} // namespace

std::string EncryptText(std::string_view text)
{
    return EncryptUtil::AesStr(text, s_Cipher->key, s_Cipher->iv);
}

std::string DecryptText(std::string_view contents)
{
    return Decode(AsBytes(contents), true);
}

bool HasCipher(std::string& whyNot)
{
    try {
        // Reading the key forces the cipher to be built, which throws when the settings cannot be
        // read. `whyNot` is left untouched on success.
        static_cast<void>(s_Cipher->key);
        return true;
    } catch (const std::exception& error) {
        whyNot = error.what();
        return false;
    }
}

bool SerializeString(const std::string& absPath, std::string_view dataStr, bool encry)
{
    return Operation{"SerializeString"}.CanWrite(absPath, dataStr.empty()) && Write(absPath, dataStr, encry);
}

std::string DeserializeString(const std::string& absPath, bool encry)
{
    const Operation operation{"DeserializeString"};
    if (!operation.HasPath(absPath))
        return {};
    try {
        return Decode(ReadIfPresent(absPath), encry);
    } catch (const std::exception&) {
        LogCurrentException();
        operation.Warn("Failed!");
        // Passed on so that the caller can tell an unreadable file from an empty one, which
        // returns normally.
        throw;
    }
}

bool SerializeJson(const std::string& absPath, const Data& obj, bool encry)
{
    return Operation{"SerializeJson"}.CanWrite(absPath, obj.isNull()) && Write(absPath, DataText::ToJson(obj), encry);
}

bool SerializeXML(const std::string& absPath, const Data& obj)
{
    return Operation{"SerializeXML"}.CanWrite(absPath, obj.isNull()) && Write(absPath, DataText::ToXml(obj), false);
}

bool SerializeBinary(const std::string& absPath, const Data& obj)
{
    // The encoded bytes are a temporary that lives to the end of the full expression, so the view
    // of them is valid throughout Write.
    return Operation{"SerializeBinary"}.CanWrite(absPath, obj.isNull()) && Write(absPath, AsText(obj.Encode()), false);
}

Data DeserializeBinary(const std::string& absPath)
{
    const Operation operation{"DeserializeBinary"};
    if (!operation.HasPath(absPath) || !operation.Check(Helper::FileExists(absPath), "File Not Exit."))
        return {};
    return DecodeBinary([&] { return Helper::ReadFile(absPath); }, "Failed:" + absPath);
}

Data DeserializeBinary(std::istream* stream)
{
    if (!Operation{"DeserializeBinary"}.Check(stream, "Failed!"))
        return {};
    return DecodeBinary([&] { return ReadStream(*stream); }, "Failed!");
}

void Detail::ReadJson(const std::string& absPath, bool encry, const Receiver& receive)
{
    const Operation operation{"DeserializeJson"};
    if (operation.HasPath(absPath))
        operation.Attempt([&] { ReceiveJson(ReadIfPresent(absPath), encry, receive); });
}

void Detail::ReadJson(std::istream* stream, bool encry, const Receiver& receive)
{
    const Operation operation{"DeserializeJson"};
    if (operation.Check(stream, "Failed!"))
        operation.Attempt([&] { ReceiveJson(ReadStream(*stream), encry, receive); });
}

void Detail::ReadShippedJson(std::string_view path, bool encry, const Receiver& receive)
{
    // The tag and the label differ here: a failure reads
    // "[SerializeHelper:DeserializeJsonRelativePath]DeserializeJson Failed!".
    const Operation operation{"DeserializeJsonRelativePath", "DeserializeJson"};
    if (operation.HasPath(path))
        operation.Attempt([&] { ReceiveJson(ReadShipped(path), encry, receive); });
}

void Detail::ReadXml(const std::string& absPath, const Receiver& receive)
{
    const Operation operation{"DeserializeXML"};
    if (!operation.HasPath(absPath))
        return;
    // Read outside Attempt so that a missing file throws to the caller; only errors from parsing
    // and from the receiver are caught below.
    const Bytes contents = Helper::ReadFile(absPath);
    operation.Attempt([&] {
        if (const Data data = DataText::FromXml(AsText(contents)); operation.Check(!data.isNull(), "Failed!"))
            receive(data);
    });
}

} // namespace Brell::SerializeHelper
