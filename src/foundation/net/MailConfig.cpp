#include "foundation/net/MailConfig.h"

#include "base/Statics.h"
#include "engine/assets/Resources.h"
#include "kernel/log/Debugger.h"

namespace Brell {
namespace {

constinit Base::Static<std::shared_ptr<const MailConfig>> s_Instance;

} // namespace

void MailConfig::Describe(Engine::Fields<MailConfig>& fields)
{
    fields.Add("m_MailSender", &MailConfig::mailSender)
        .Add("m_MailPWD", &MailConfig::mailPWD)
        .Add("m_MailReceiver", &MailConfig::mailReceiver)
        .Add("m_EnableSSL", &MailConfig::enableSSL)
        .Add("m_SmtpPort", &MailConfig::smtpPort)
        .Add("m_MailClient", &MailConfig::mailClient)
        .Add("m_CustomSmtp", &MailConfig::customSmtp);
}

std::shared_ptr<const MailConfig> MailConfig::S()
{
    if (!*s_Instance)
        *s_Instance = LoadInstance();
    return *s_Instance;
}

std::shared_ptr<const MailConfig> MailConfig::LoadInstance()
{
    const std::shared_ptr<Engine::Asset> asset = Engine::Resources::Load(ResourcesPath2Path(MAIL_CONFIG_PATH));
    if (!asset)
        DruneEngine::Debugger::LogError("Not Find Mail Config File.");
    return std::dynamic_pointer_cast<const MailConfig>(asset);
}

std::string_view MailConfig::ResourcesPath2Path(std::string_view path)
{
    return path.substr(std::min(path.size(), std::string_view("Resources/").size()));
}

} // namespace Brell
