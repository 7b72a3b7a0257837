#pragma once

#include "foundation/TSingleton.h"

#include <functional>
#include <future>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

namespace Brell {

// Mails a player's feedback in the background, through the account of MailConfig. Call it on the main thread.
class MailMgr final : public TSingleton<MailMgr> {
public:
    struct SmtpClient {
        std::string host;
    };

    struct SendResult {
        bool isCancelled = false;
        std::optional<std::string> error;
    };

    MailMgr();
    // Cancels the mails that are under way and waits for their threads.
    ~MailMgr() override;

    // Missing or blank.
    static bool IsInputInvalid(std::string_view input);
    // Logs an error when sender, password or receiver is missing.
    static bool IsMailConfValid();
    // Nothing without settings, or for an unknown kind of client.
    static std::optional<SmtpClient> GetSmtpClient();

    // The outcome is logged. With TLS on, a server that offers none or has no valid certificate gets nothing.
    void SendFeedbackMail(std::string_view name, std::string_view addr, std::string_view content,
                          std::string attachmentPath = {});
    // Called after each mail that was sent, on that mail's thread.
    void SetSentCallback(std::function<void()> callback);

private:
    void OnMailSendComplete(const SendResult& result);

    std::mutex m_CallbackMutex;
    std::function<void()> m_SentCallback;
    std::stop_source m_Cancellation;
    // Last, so that the threads end before the other members do.
    std::vector<std::future<void>> m_Sends;
};

} // namespace Brell
