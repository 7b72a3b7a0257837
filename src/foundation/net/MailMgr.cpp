/*
 * Sends feedback by SMTP in the background. SendFeedbackMail checks the settings, packs what the
 * transfer needs into a Mail and starts a thread, where Send runs the transfer through libcurl and
 * OnMailSendComplete logs the outcome and calls the callback. The futures in m_Sends tie those
 * threads to the manager, whose destructor asks them to stop. The callback is shared between
 * threads and guarded by m_CallbackMutex.
 */
#include "foundation/net/MailMgr.h"

#include "base/Log.h"
#include "base/Text.h"
#include "foundation/files/FileHelper.h"
#include "foundation/net/MailConfig.h"
#include "foundation/net/Transfer.h"
#include "kernel/log/Debugger.h"

#include <curl/curl.h>

#include <filesystem>

namespace Brell {
namespace {

using DruneEngine::Debugger;

constexpr std::string_view ProductName = "Timberyard";

// Owns or shares everything the sending thread reads, so the caller's views may end once
// SendFeedbackMail returns. The limits are read when the Mail is made, on the calling thread.
struct Mail {
    std::shared_ptr<const MailConfig> config;
    std::string host;
    std::string body;
    std::string attachmentPath;
    Transfer::Limits limits = Transfer::limits();
};

// Base64 keeps whatever the player wrote apart from the protocol.
curl_mimepart* AddContent(Transfer& transfer, std::string_view content, const char* type)
{
    curl_mimepart* const part = transfer.AddPart();
    // libcurl takes a null pointer as no data at all, so an empty view passes an empty string. It
    // copies the bytes, which lets the caller drop its buffer before the transfer runs.
    curl_mime_data(part, content.empty() ? "" : content.data(), content.size());
    curl_mime_type(part, type);
    curl_mime_encoder(part, "base64");
    return part;
}

void Compose(Transfer& transfer, const Mail& mail)
{
    const MailConfig& config = *mail.config;
    const std::string title = Base::Format("Feedback from {0}", ProductName);
    // The sender and recipient options form the envelope that the server delivers by; the header
    // lines below are what the reader sees. Both have to be set.
    transfer.Set(CURLOPT_MAIL_FROM, config.m_MailSender.c_str());
    transfer.SetList(CURLOPT_MAIL_RCPT, {config.m_MailReceiver});
    transfer.SetList(CURLOPT_HTTPHEADER, {Base::Format("From: \"{0}\" <{1}>", title, config.m_MailSender),
                                          "To: " + config.m_MailReceiver, "Subject: " + title});
    AddContent(transfer, mail.body, "text/plain; charset=utf-8");
    if (!mail.attachmentPath.empty()) {
        const Bytes file = Helper::ReadFile(mail.attachmentPath);
        // Only the last part of the path goes out as the file name, not the player's folders.
        curl_mime_filename(AddContent(transfer, AsText(file), "application/octet-stream"),
                           std::filesystem::path(mail.attachmentPath).filename().c_str());
    }
}

MailMgr::SendResult Send(const Mail& mail, std::stop_token cancellation)
{
    try {
        const MailConfig& config = *mail.config;
        Transfer transfer(Base::Format("smtp://{0}:{1}", mail.host, config.m_SmtpPort), "smtp", mail.limits);
        transfer.Set(CURLOPT_USERNAME, config.m_MailSender.c_str());
        transfer.Set(CURLOPT_PASSWORD, config.m_MailPWD.c_str());
        // CURLUSESSL_ALL makes the transfer fail when the connection cannot be switched to TLS,
        // rather than log in over plain text. libcurl reads this option as a long, hence the cast.
        transfer.Set(CURLOPT_USE_SSL, static_cast<long>(config.m_EnableSSL ? CURLUSESSL_ALL : CURLUSESSL_NONE));
        transfer.CancelOn(cancellation);
        Compose(transfer, mail);
        transfer.Perform();
        return {};
    } catch (const std::exception& error) {
        // The token, not the error text, tells a cancelled transfer from a failed one.
        return {cancellation.stop_requested(), error.what()};
    }
}

} // namespace

MailMgr::MailMgr()
{
    // The threads log. Statics go in the reverse order of their making, so the logger's settings are made before this
    // and outlive the threads that the destructor waits for.
    Debugger::logLevel();
}

MailMgr::~MailMgr()
{
    // Comes before the members are destroyed: a future from std::async waits for its thread, and
    // the request keeps that wait short.
    m_Cancellation.request_stop();
}

bool MailMgr::IsInputInvalid(std::string_view input)
{
    return Base::Trim(input).empty();
}

bool MailMgr::IsMailConfValid()
{
    const auto config = MailConfig::S();
    const bool isValid = config && !IsInputInvalid(config->m_MailSender) && !IsInputInvalid(config->m_MailPWD) &&
                         !IsInputInvalid(config->m_MailReceiver);
    if (!isValid)
        Debugger::LogError("MailConfig info missing.");
    return isValid;
}

std::optional<MailMgr::SmtpClient> MailMgr::GetSmtpClient()
{
    if (const auto config = MailConfig::S()) {
        switch (config->m_MailClient) {
        case MailConfig::MailClientType::HOTMAIL: return SmtpClient{"smtp-mail.outlook.com"};
        case MailConfig::MailClientType::GMAIL: return SmtpClient{"smtp.gmail.com"};
        case MailConfig::MailClientType::CUSTOM: return SmtpClient{config->m_CustomSmtp};
        }
    }
    // Reached without settings, and also when the stored client matches none of the cases.
    return std::nullopt;
}

void MailMgr::SendFeedbackMail(std::string_view name, std::string_view addr, std::string_view content,
                               std::string attachmentPath)
{
    const std::optional<SmtpClient> client = IsMailConfValid() ? GetSmtpClient() : std::nullopt;
    if (!client)
        return;
    Mail mail{MailConfig::S(), client->host,
              Base::Format("Name: {0}\nEmail: {1}\n\nFeedback\n\n{2}", name, addr, content), std::move(attachmentPath)};

    // Drops finished sends, so the list does not grow with every mail. A wait of zero only asks
    // for the state and does not block.
    std::erase_if(m_Sends,
                  [](const auto& send) { return send.wait_for(std::chrono::seconds(0)) == std::future_status::ready; });
    // The future has to be kept: a discarded one would wait for the thread at once and block the
    // caller for the whole transfer.
    m_Sends.push_back(std::async(std::launch::async, [this, mail = std::move(mail)] {
        Base::Guard("MailMgr", [&] { OnMailSendComplete(Send(mail, m_Cancellation.get_token())); });
    }));
}

void MailMgr::SetSentCallback(std::function<void()> callback)
{
    const std::scoped_lock lock(m_CallbackMutex);
    m_SentCallback = std::move(callback);
}

void MailMgr::OnMailSendComplete(const SendResult& result)
{
    if (result.isCancelled) {
        Debugger::LogInfo("Mail sending was cancelled");
        return;
    }
    if (result.error) {
        Debugger::LogErrorF("Mail Error: {0}", *result.error);
        return;
    }
    Debugger::LogInfo("Mail sent!");
    std::unique_lock lock(m_CallbackMutex);
    // Copied under the lock but called after it is released, so the callback may itself call
    // SetSentCallback. It runs on the sending thread.
    const std::function<void()> callback = m_SentCallback;
    lock.unlock();
    if (callback)
        callback();
}

} // namespace Brell
