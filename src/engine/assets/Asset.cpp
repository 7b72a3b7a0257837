/*
 * Numbers assets from one shared counter and turns references between them into stored names, or
 * into an error for a name that finds nothing.
 */
#include "engine/assets/Asset.h"

#include <atomic>

#include "base/Format.h"
#include "base/Statics.h"
#include "engine/core/Reflection.h"

namespace Engine {

namespace {

constinit Base::Static<std::atomic<std::uint64_t>> s_Serials;

std::uint64_t NextSerial()
{
    // Atomic addition gives no two threads the same number; nothing else is ordered by it, so
    // relaxed order is enough.
    return s_Serials->fetch_add(1, std::memory_order_relaxed) + 1;
}

} // namespace

Asset::Asset() : m_Serial(NextSerial()) {}

Asset::Asset(const Asset& other) : m_Name(other.m_Name), m_Serial(NextSerial()) {}

Asset& Asset::operator=(const Asset& other)
{
    // The serial stays, as the target remains the asset it was.
    m_Name = other.m_Name;
    return *this;
}

Data AssetReference(const Asset* asset)
{
    return asset && !asset->name().empty() ? Data(asset->name()) : Data();
}

void AssetSource::ThrowUnresolved(std::string_view name, const std::type_info& kind)
{
    throw DataError(Base::Format("there is no {0} named '{1}'", ClassName(kind), name));
}

} // namespace Engine
