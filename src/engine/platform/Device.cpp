/*
 * Reports facts about the host, gathered from SDL, uname, the network interface list and a Linux
 * system file. The language, reachability, operating system and URL opener can each be overridden
 * through one shared static, which the getters consult before asking the system. Nothing is
 * cached, so each call asks anew. The device type and the Android check are derived from
 * operatingSystem(), so they follow its override too.
 */
#include "engine/platform/Device.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <memory>
#include <optional>

#include <SDL.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <sys/utsname.h>

#include "base/Log.h"
#include "base/Statics.h"
#include "base/Text.h"

namespace Engine::Device {
namespace {

// An unset member means that the real system is asked.
struct Overrides {
    std::optional<SystemLanguage> language;
    std::optional<Reachability> reachability;
    std::optional<std::string> operatingSystem;
    std::function<bool(const std::string&)> urlOpener;
};

constinit Base::Static<Overrides> s_Overrides;

// In the order of SystemLanguage; the two written forms of Chinese have no code of their own.
constexpr std::array LanguageCodes{"af", "ar", "eu", "be", "bg", "ca", "zh", "cs", "da", "nl", "en",
                                   "et", "fo", "fi", "fr", "de", "el", "he", "hu", "is", "id", "it",
                                   "ja", "ko", "lv", "lt", "no", "pl", "pt", "ro", "ru", "sr", "sk",
                                   "sl", "es", "sv", "th", "tr", "uk", "vi", "zh", "zh", "hi"};
// LanguageOf turns a position in the table into the enum's number, and a failed search ends one
// past the last code, which must be Unknown. A language added to the enum needs its code at the
// same position.
static_assert(LanguageCodes.size() == static_cast<std::size_t>(SystemLanguage::Unknown));

utsname SystemNames()
{
    // Zeroed first, so that the names are empty strings if uname fails.
    utsname names{};
    uname(&names);
    return names;
}

bool IsConnected(const ifaddrs& link)
{
    // An interface may be listed without an address, hence the null test. Loopback is left out
    // because it runs even on a machine with no network.
    const bool hasAddress =
        link.ifa_addr && (link.ifa_addr->sa_family == AF_INET || link.ifa_addr->sa_family == AF_INET6);
    return hasAddress && (link.ifa_flags & IFF_RUNNING) && !(link.ifa_flags & IFF_LOOPBACK);
}

} // namespace

SystemLanguage language()
{
    if (s_Overrides->language)
        return *s_Overrides->language;
    const std::unique_ptr<SDL_Locale, void (*)(void*)> locales(SDL_GetPreferredLocales(), SDL_free);
    // SDL ends the list with an entry whose language is null; the list itself is null when nothing
    // is known. The country may be null as well.
    for (const SDL_Locale* locale = locales.get(); locale && locale->language; ++locale) {
        const SystemLanguage known = LanguageOf(locale->language, locale->country ? locale->country : "");
        if (known != SystemLanguage::Unknown)
            return known;
    }
    return SystemLanguage::Unknown;
}

SystemLanguage LanguageOf(std::string_view language, std::string_view country)
{
    const std::string code = Base::ToLower(language);
    // Chinese is settled before the table search, which would stop at the plain "zh" entry and
    // give Chinese. "zh" with "hk" is Traditional; "zh" with no country is Simplified.
    if (code == "zh") {
        const std::string region = Base::ToUpper(country);
        const bool traditional = region == "TW" || region == "HK" || region == "MO";
        return traditional ? SystemLanguage::ChineseTraditional : SystemLanguage::ChineseSimplified;
    }
    // The table holds only "no" for Norwegian and "sr" for SerboCroatian, so the related codes are
    // mapped by hand.
    if (code == "nb" || code == "nn")
        return SystemLanguage::Norwegian;
    if (code == "hr" || code == "bs")
        return SystemLanguage::SerboCroatian;
    // "en" is found at position 10, the number of English.
    return static_cast<SystemLanguage>(std::find(LanguageCodes.begin(), LanguageCodes.end(), code) -
                                       LanguageCodes.begin());
}

DeviceType type()
{
    return TypeOf(operatingSystem());
}

DeviceType TypeOf(std::string_view platform)
{
    return platform == "Android" || platform == "iOS" ? DeviceType::Handheld : DeviceType::Desktop;
}

std::string name()
{
    return SystemNames().nodename;
}

std::string model()
{
    std::string product;
    std::ifstream file("/sys/class/dmi/id/product_name");
    std::getline(file, product);
    const utsname names = SystemNames();
    // Where the product file is missing or empty, the system and machine names stand in, such as
    // "Linux x86_64".
    return product.empty() ? std::string(names.sysname) + ' ' + names.machine : product;
}

std::string operatingSystem()
{
    if (s_Overrides->operatingSystem)
        return *s_Overrides->operatingSystem;
    return SDL_GetPlatform();
}

bool isAndroid()
{
    return operatingSystem() == "Android";
}

std::string_view applicationVersion()
{
    return APPLICATION_VERSION;
}

Reachability reachability()
{
    if (s_Overrides->reachability)
        return *s_Overrides->reachability;
    ifaddrs* first = nullptr;
    if (getifaddrs(&first) != 0)
        return Reachability::None;
    // Frees the whole list on return; the loop below only borrows its entries.
    const std::unique_ptr<ifaddrs, void (*)(ifaddrs*)> links(first, freeifaddrs);

    Reachability best = Reachability::None;
    for (const ifaddrs* link = first; link; link = link->ifa_next) {
        const std::string_view linkName = link->ifa_name;
        const bool mobile = linkName.starts_with("ww") || linkName.starts_with("rmnet");
        if (IsConnected(*link))
            best = std::max(best, mobile ? Reachability::CarrierNetwork : Reachability::LocalNetwork);
    }
    return best;
}

bool OpenUrl(const std::string& url)
{
    // Only the test ignores case; the address is passed on as it was given. It runs before the
    // override, so a replaced opener never sees a refused address.
    const std::string lower = Base::ToLower(url);
    if (!lower.starts_with("http://") && !lower.starts_with("https://")) {
        Base::Log::Error("'{0}' is not a web address", url);
        return false;
    }
    if (s_Overrides->urlOpener)
        return s_Overrides->urlOpener(url);
    if (SDL_OpenURL(url.c_str()) == 0)
        return true;
    Base::Log::Error("'{0}' cannot be opened: {1}", url, SDL_GetError());
    return false;
}

void SetLanguage(SystemLanguage language)
{
    s_Overrides->language = language;
}

void SetReachability(Reachability reachability)
{
    s_Overrides->reachability = reachability;
}

void SetOperatingSystem(std::string name)
{
    // Changes the answers of type() and isAndroid() too.
    s_Overrides->operatingSystem = std::move(name);
}

void SetUrlOpener(std::function<bool(const std::string& url)> opener)
{
    // An empty function brings back SDL's opener; the other setters have no such way to undo them.
    s_Overrides->urlOpener = std::move(opener);
}

} // namespace Engine::Device
