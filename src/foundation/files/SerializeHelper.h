#pragma once

#include "engine/core/Data.h"

#include <functional>
#include <iosfwd>
#include <memory>
#include <string>

// Whole files of text or of one object, encrypted on request. Main thread only.
//
// Every writer replaces its file in one step, so a failed write throws and leaves the previous file whole. An empty
// path or nothing to write gives a warning and false; a failure to encrypt is logged and gives false.
namespace Brell::SerializeHelper {

// The shipped settings file that holds the key and the IV, as FileMgr knows it. Saves are readable only with the
// values they were written with.
inline constexpr std::string_view CipherSettingsPath = "struct/save_cipher.json";

// Text

// The save's encryption, for callers that write and read the files themselves. Both throw when the text cannot be
// encrypted or decrypted, or the cipher settings cannot be read.
std::string EncryptText(std::string_view text);
std::string DecryptText(std::string_view contents);
// Whether the cipher settings can be read; when not, why.
bool HasCipher(std::string& whyNot);

bool SerializeString(const std::string& absPath, std::string_view dataStr, bool encry);
// A missing or empty file reads as the empty text. One that cannot be read or decrypted is logged and throws.
std::string DeserializeString(const std::string& absPath, bool encry);

// Objects. A writer takes the object's data. A reader that fails logs why and gives null.

// FromData throws when the data is unsound.
template <typename T>
concept Loadable = std::default_initializable<T> && requires(T& object, const Engine::Data& data)
{
    object.FromData(data);
};

bool SerializeJson(const std::string& absPath, const Engine::Data& obj, bool encry);
bool SerializeXML(const std::string& absPath, const Engine::Data& obj);
// As CBOR.
bool SerializeBinary(const std::string& absPath, const Engine::Data& obj);

Engine::Data DeserializeBinary(const std::string& absPath);
Engine::Data DeserializeBinary(std::istream* stream);

namespace Detail {

// Gets the data that was read, unless that is null.
using Receiver = std::function<void(const Engine::Data&)>;

void ReadJson(const std::string& absPath, bool encry, const Receiver& receive);
void ReadJson(std::istream* stream, bool encry, const Receiver& receive);
void ReadShippedJson(std::string_view path, bool encry, const Receiver& receive);
void ReadXml(const std::string& absPath, const Receiver& receive);

template <Loadable T>
Receiver Into(std::unique_ptr<T>& result)
{
    return [&result](const Engine::Data& data) {
        auto object = std::make_unique<T>();
        object->FromData(data);
        result = std::move(object);
    };
}

} // namespace Detail

// A missing or empty file gives null without a message.
template <Loadable T>
std::unique_ptr<T> DeserializeJson(const std::string& absPath, bool encry)
{
    std::unique_ptr<T> result;
    Detail::ReadJson(absPath, encry, Detail::Into(result));
    return result;
}

template <Loadable T>
std::unique_ptr<T> DeserializeJson(std::istream* stream, bool encry)
{
    std::unique_ptr<T> result;
    Detail::ReadJson(stream, encry, Detail::Into(result));
    return result;
}

// Reads through FileMgr.
template <Loadable T>
std::unique_ptr<T> DeserializeJsonRelativePath(std::string_view path, bool encry)
{
    std::unique_ptr<T> result;
    Detail::ReadShippedJson(path, encry, Detail::Into(result));
    return result;
}

// A missing file throws.
template <Loadable T>
std::unique_ptr<T> DeserializeXML(const std::string& absPath)
{
    std::unique_ptr<T> result;
    Detail::ReadXml(absPath, Detail::Into(result));
    return result;
}

} // namespace Brell::SerializeHelper
