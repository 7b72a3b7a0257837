#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace Engine {

// The numbers are stored in the preferences: never reorder them.
enum class SystemLanguage {
    Afrikaans,
    Arabic,
    Basque,
    Belarusian,
    Bulgarian,
    Catalan,
    Chinese,
    Czech,
    Danish,
    Dutch,
    English,
    Estonian,
    Faroese,
    Finnish,
    French,
    German,
    Greek,
    Hebrew,
    Hungarian,
    Icelandic,
    Indonesian,
    Italian,
    Japanese,
    Korean,
    Latvian,
    Lithuanian,
    Norwegian,
    Polish,
    Portuguese,
    Romanian,
    Russian,
    SerboCroatian,
    Slovak,
    Slovenian,
    Spanish,
    Swedish,
    Thai,
    Turkish,
    Ukrainian,
    Vietnamese,
    ChineseSimplified,
    ChineseTraditional,
    Hindi,
    Unknown
};

enum class Reachability { None, CarrierNetwork, LocalNetwork };

enum class DeviceType { Handheld, Desktop };

// The machine the game runs on.
namespace Device {

// The first of the user's preferred languages that has a number here.
SystemLanguage language();
// From ISO 639 and ISO 3166 codes such as "zh" and "TW".
SystemLanguage LanguageOf(std::string_view language, std::string_view country = {});

// Handheld on phones and tablets.
DeviceType type();
// From the operating system's name as SDL gives it ("Android", "Linux").
DeviceType TypeOf(std::string_view platform);
std::string name();
std::string model();
// The operating system's name, such as "Linux", "Windows" or "Android".
std::string operatingSystem();
bool isAndroid();
// The game's own version, such as "1.0.0".
std::string_view applicationVersion();
// Judged by the network interfaces that are up; nothing is sent.
Reachability reachability();

// Shows an http or https address in the browser; anything else is refused with an error.
bool OpenUrl(const std::string& url);

// For tests; each lasts until the statics are reset.
void SetLanguage(SystemLanguage language);
void SetReachability(Reachability reachability);
void SetOperatingSystem(std::string name);
void SetUrlOpener(std::function<bool(const std::string& url)> opener);

} // namespace Device

} // namespace Engine
