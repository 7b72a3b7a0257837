/*
 * Keeps the preferences as one map in memory, read from disk when the store is made and written
 * back by Save. The setters and Remove touch only the map and raise `changed`; Save hands the
 * encoded map to PlayerFiles::Replace and lowers the flag when that succeeds. Without a data
 * folder the map still works, but its changes last no longer than the store.
 */
#include "engine/platform/Preferences.h"

#include "base/Log.h"
#include "base/Numbers.h"
#include "base/Statics.h"
#include "engine/platform/Files.h"
#include "engine/platform/Paths.h"
#include "engine/platform/PlayerFiles.h"

namespace Engine::Preferences {
namespace {

struct Store {
    Store()
    {
        if (path.empty())
            return;
        // A process that ended while it wrote may have left the start of a file beside the preferences.
        PlayerFiles::RemoveLeftovers(path);
        try {
            if (const auto bytes = Files::ReadFromDisk(path))
                values = Data::Decode(*bytes).map();
        } catch (const DataError&) {
            Base::Log::Warning("The preferences in '{0}' are damaged; starting without them", path);
        }
    }

    // Empty when there is no data folder: then nothing is read or written.
    std::string path = Paths::dataFolder().empty() ? std::string() : Paths::dataFolder() + "/preferences";
    Data values = Data::Map();
    bool changed = false;
};

constinit Base::Static<Store> s_Store;

void Set(std::string_view key, Data value)
{
    // An equal value leaves `changed` alone, so setting the same thing again causes no write.
    if (s_Store->values[key] == value)
        return;
    s_Store->values.Set(key, std::move(value));
    s_Store->changed = true;
}

} // namespace

int GetInt(std::string_view key, int fallback)
{
    const Data& value = s_Store->values[key];
    // A stored 3000000000 comes back as 2147483647 rather than wrapped around.
    return value.kind() == Data::Kind::Integer ? Base::SaturateCast<int>(value.As<std::int64_t>()) : fallback;
}

std::string GetString(std::string_view key, std::string_view fallback)
{
    const Data& value = s_Store->values[key];
    return value.kind() == Data::Kind::Text ? value.text() : std::string(fallback);
}

bool Has(std::string_view key)
{
    return s_Store->values.Has(key);
}

void SetInt(std::string_view key, int value)
{
    Set(key, value);
}

void SetString(std::string_view key, std::string_view value)
{
    Set(key, value);
}

void Remove(std::string_view key)
{
    Data::Map entries = s_Store->values.map();
    // Adds to the flag instead of replacing it: removing an absent key must not hide an earlier
    // change that still waits for Save.
    s_Store->changed |= std::erase_if(entries, [key](const auto& entry) { return entry.first == key; }) > 0;
    s_Store->values = std::move(entries);
}

bool Save()
{
    Store* store = s_Store.peek();
    if (!store || !store->changed)
        return true;
    if (store->path.empty())
        return false;
    std::string whyNot;
    // After a failure the flag stays up, so the next Save tries again.
    store->changed = !PlayerFiles::Replace(store->path, store->values.Encode(), whyNot);
    if (store->changed)
        Base::Log::Error("The preferences are not saved: {0}", whyNot);
    return !store->changed;
}

} // namespace Engine::Preferences
