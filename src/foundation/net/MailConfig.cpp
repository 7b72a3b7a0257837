/*
 * Loads the mail settings through the resource system and keeps them in one shared instance. The
 * static getters read a single field each by way of FieldOfS, which goes through S and so may
 * trigger the load.
 */
#include "foundation/net/MailConfig.h"

#include "base/Statics.h"
#include "engine/assets/Resources.h"
#include "kernel/log/Debugger.h"

namespace Brell {
namespace {

constinit Base::Static<std::shared_ptr<const MailConfig>> s_Instance;

// Returns a copy, so the value outlives the settings it came from. Without settings a temporary
// MailConfig supplies the defaults, such as port 587.
template <typename Field>
Field FieldOfS(Field MailConfig::*field)
{
    const std::shared_ptr<const MailConfig> settings = MailConfig::S();
    return settings ? (*settings).*field : MailConfig().*field;
}

} // namespace

void MailConfig::Describe(Engine::Fields<MailConfig>& fields)
{
    fields.Add("m_MailSender", &MailConfig::m_MailSender)
        .Add("m_MailPWD", &MailConfig::m_MailPWD)
        .Add("m_MailReceiver", &MailConfig::m_MailReceiver)
        .Add("m_EnableSSL", &MailConfig::m_EnableSSL)
        .Add("m_SmtpPort", &MailConfig::m_SmtpPort)
        .Add("m_MailClient", &MailConfig::m_MailClient)
        .Add("m_CustomSmtp", &MailConfig::m_CustomSmtp);
}

std::shared_ptr<const MailConfig> MailConfig::S()
{
    // A failed load leaves the pointer null, so the next call tries again and logs again.
    if (!*s_Instance)
        *s_Instance = LoadInstance();
    return *s_Instance;
}

std::shared_ptr<const MailConfig> MailConfig::LoadInstance()
{
    const std::shared_ptr<Engine::Asset> asset = Engine::Resources::Load(ResourcesPath2Path(MAIL_CONFIG_PATH));
    if (!asset)
        DruneEngine::Debugger::LogError("Not Find Mail Config File.");
    // An asset of another type gives null as well, though without the log entry above.
    return std::dynamic_pointer_cast<const MailConfig>(asset);
}

std::string MailConfig::mailSender()
{
    return FieldOfS(&MailConfig::m_MailSender);
}

std::string MailConfig::mailPWD()
{
    return FieldOfS(&MailConfig::m_MailPWD);
}

std::string MailConfig::mailReceiver()
{
    return FieldOfS(&MailConfig::m_MailReceiver);
}

int MailConfig::smtpPort()
{
    return FieldOfS(&MailConfig::m_SmtpPort);
}

bool MailConfig::enableSSL()
{
    return FieldOfS(&MailConfig::m_EnableSSL);
}

MailConfig::MailClientType MailConfig::mailClient()
{
    return FieldOfS(&MailConfig::m_MailClient);
}

std::string MailConfig::customSmtp()
{
    return FieldOfS(&MailConfig::m_CustomSmtp);
}

std::string_view MailConfig::ResourcesPath2Path(std::string_view path)
{
    // Cuts ten characters without comparing them: "Resources/Config/MailConfig" becomes
    // "Config/MailConfig". The minimum keeps substr from throwing on a shorter path. The result
    // points into the caller's text and must not outlive it.
    return path.substr(std::min(path.size(), std::string_view("Resources/").size()));
}

} // namespace Brell
