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

    // Also the user name.
    std::string mailSender;
    std::string mailPWD;
    std::string mailReceiver;
    bool enableSSL = true;
    int smtpPort = 587;
    MailClientType mailClient = MailClientType::HOTMAIL;
    // The host for CUSTOM.
    std::string customSmtp;
};

} // namespace Brell
