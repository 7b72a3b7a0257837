#include "tables/core/TableStringDB.h"

#include "base/Statics.h"
#include "kernel/log/Debugger.h"

#include <algorithm>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace Brell::TableStringDB {
namespace {

using DruneEngine::Debugger;

struct Database {
    std::mutex mutex;
    // The first text seen in each bucket.
    std::unordered_map<std::uint32_t, std::string> tempCache;
    // The texts of each bucket that was met more than once.
    std::unordered_map<std::uint32_t, std::vector<std::string>> cache;
};

constinit Base::Static<Database> s_Database;

// FNV-1a. Bucket 0 would give the code of no text, so its texts go to bucket 1.
std::uint32_t BucketOf(std::string_view text)
{
    std::uint32_t hash = 2166136261u;
    for (const char letter : text)
        hash = (hash ^ static_cast<std::uint8_t>(letter)) * 16777619u;
    return std::max(hash & SUB_HASH_MASK, 1u);
}

std::uint32_t CodeOf(std::uint32_t bucket, std::ptrdiff_t position)
{
    return static_cast<std::uint32_t>(position) << SUB_INDEX_SHFIT_COUNT | bucket;
}

} // namespace

std::uint32_t GenHashCode(std::string_view str)
{
    const std::uint32_t bucket = BucketOf(str);
    Database& database = *s_Database;
    const std::scoped_lock lock(database.mutex);
    if (!database.cache.contains(bucket)) {
        const auto [first, isNew] = database.tempCache.try_emplace(bucket, str);
        if (isNew)
            return bucket;
        database.cache[bucket].push_back(first->second);
    }

    std::vector<std::string>& texts = database.cache[bucket];
    if (texts.size() >= SUB_INDEX_COUNT) {
        Debugger::LogErrorF("TableStringDB GenHashCode error {0}", str);
        return bucket;
    }
    const std::ptrdiff_t position = std::ranges::find(texts, str) - texts.begin();
    if (position == std::ssize(texts))
        texts.emplace_back(str);
    return CodeOf(bucket, position);
}

std::uint32_t GetHashCode(std::string_view str)
{
    const std::uint32_t bucket = BucketOf(str);
    Database& database = *s_Database;
    const std::scoped_lock lock(database.mutex);
    const auto list = database.cache.find(bucket);
    if (list == database.cache.end())
        return bucket;
    const auto found = std::ranges::find(list->second, str);
    return found == list->second.end() ? 0 : CodeOf(bucket, found - list->second.begin());
}

std::string GetStr(std::uint32_t code)
{
    const std::uint32_t bucket = code & SUB_HASH_MASK;
    const std::size_t position = code >> SUB_INDEX_SHFIT_COUNT;
    Database& database = *s_Database;
    const std::scoped_lock lock(database.mutex);
    if (const auto list = database.cache.find(bucket); list != database.cache.end()) {
        if (position < list->second.size())
            return list->second[position];
    } else if (const auto first = database.tempCache.find(bucket); first != database.tempCache.end()) {
        return first->second;
    }
    Debugger::LogErrorF("TableStringDB GetStr error {0}", static_cast<std::int32_t>(code));
    return {};
}

void CleanTemp()
{
    const std::scoped_lock lock(s_Database->mutex);
    s_Database->tempCache = {};
}

void CleanAll()
{
    const std::scoped_lock lock(s_Database->mutex);
    s_Database->tempCache = {};
    s_Database->cache = {};
}

} // namespace Brell::TableStringDB
