#pragma once

#include <string>
#include <string_view>

// Small settings by key, kept in the data folder. They are written on Save, on going to the background and on quit.
// A damaged file reads as empty.
namespace Engine::Preferences {

// A key that is absent, or holds the other type, gives `fallback`.
int GetInt(std::string_view key, int fallback = 0);
std::string GetString(std::string_view key, std::string_view fallback = {});
bool Has(std::string_view key);

void SetInt(std::string_view key, int value);
void SetString(std::string_view key, std::string_view value);
void Remove(std::string_view key);

// Writes only when something has changed; false when that fails.
bool Save();

} // namespace Engine::Preferences
