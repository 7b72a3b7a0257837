#pragma once

#include <chrono>
#include <memory>
#include <stop_token>
#include <string>
#include <vector>

struct curl_mime;
struct curl_mimepart;
struct curl_slist;

namespace Brell {

// One blocking libcurl exchange that always ends, for the sources of this folder.
class Transfer {
public:
    // How long an exchange may wait for its connection, and take in all.
    struct Limits {
        std::chrono::milliseconds connect{15'000};
        std::chrono::milliseconds total{100'000};
    };

    // For the exchanges that begin later, so that a test need not wait out the real limits. Resetting the statics
    // brings back the defaults.
    static void SetLimits(Limits limits);
    static Limits limits();

    // `protocols` lists the schemes that the address and any redirect may have, such as "http,https".
    Transfer(const std::string& url, const char* protocols, Limits limits = Transfer::limits());
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;
    ~Transfer();

    // `option` is one of the library's CURLOPT constants.
    void Set(int option, long value);
    void Set(int option, const void* value);
    void SetList(int option, std::initializer_list<std::string> lines);
    // Perform gives up soon after a stop is requested.
    void CancelOn(std::stop_token cancellation) { m_Cancellation = std::move(cancellation); }
    // A new part of the multipart message that is sent.
    curl_mimepart* AddPart();

    // The body of the answer. Throws std::runtime_error with the reason of a failure.
    std::string Perform();

private:
    std::unique_ptr<void, void (*)(void*)> m_Handle;
    std::vector<curl_slist*> m_Lists;
    curl_mime* m_Message = nullptr;
    std::string m_Error;
    std::stop_token m_Cancellation;
};

} // namespace Brell
