#pragma once

#include "engine/assets/AssetRegistry.h"

#include <memory>
#include <string>

namespace Brell {

// The account through which feedback is mailed. None is shipped: whoever wants the feature adds the built-in resource.
class MailConfig final : public Engine::FieldAsset<MailConfig> {
public:
    enum class MailClientType { HOTMAIL = 0, GMAIL = 1, CUSTOM = 2 };

    static constexpr std::string_view MAIL_CONFIG_PATH = "Resources/Config/MailConfig";

    static void Describe(Engine::Fields<MailConfig>& fields);

    // Loaded on first use; null, with an error, while the resource is missing.
    static std::shared_ptr<const MailConfig> S();
    static std::shared_ptr<const MailConfig> LoadInstance();
    // Drops the leading "Resources/".
    static std::string_view ResourcesPath2Path(std::string_view path);

    // The fields of S, or those of settings left unset while it is missing. The password is for the mail server
    // alone: never log or show it.
    static std::string mailSender();
    static std::string mailPWD();
    static std::string mailReceiver();
    static int smtpPort();
    static bool enableSSL();
    static MailClientType mailClient();
    static std::string customSmtp();

    // Also the user name.
    std::string m_MailSender;
    std::string m_MailPWD;
    std::string m_MailReceiver;
    bool m_EnableSSL = true;
    int m_SmtpPort = 587;
    MailClientType m_MailClient = MailClientType::HOTMAIL;
    // The host for CUSTOM.
    std::string m_CustomSmtp;
};

} // namespace Brell
