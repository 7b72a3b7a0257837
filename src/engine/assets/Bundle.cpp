/*
 * Opens bundles, lists the open ones in one shared place and makes their assets on demand. Load
 * finds an asset's slot, and Make creates the asset by its kind and lets it take its data.
 * References met there come back through Find, which may call Load again, so loading is recursive.
 */
#include "engine/assets/Bundle.h"

#include "base/Log.h"
#include "base/Statics.h"
#include "engine/assets/Resources.h"
#include "engine/core/Registry.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Files.h"

namespace Engine {
namespace {

constinit Base::Static<std::vector<Base::Handle<Bundle>>> s_OpenBundles;

} // namespace

std::shared_ptr<Bundle> Bundle::Open(const std::string& path)
{
    std::optional<Bytes> bytes = Files::Read(path);
    if (bytes)
        return FromBytes(std::move(*bytes), path);
    Base::Log::Error("The bundle '{0}' cannot be read", path);
    return nullptr;
}

std::shared_ptr<Request<Bundle>> Bundle::OpenAsync(std::string path)
{
    return std::make_shared<Request<Bundle>>([path = std::move(path)] { return Open(path); });
}

std::shared_ptr<Bundle> Bundle::FromBytes(Bytes bytes, std::string_view origin)
{
    try {
        auto bundle = std::make_shared<Bundle>(BundleFile(std::move(bytes)));
        // Handles of dropped bundles have become null; they are swept out here, and until then
        // lookups step over them.
        std::erase(*s_OpenBundles, nullptr);
        s_OpenBundles->emplace_back(*bundle);
        return bundle;
    } catch (const DataError& error) {
        Base::Log::Error("The bundle '{0}' cannot be opened: {1}", origin, error.what());
        return nullptr;
    }
}

std::shared_ptr<Asset> Bundle::LoadFromAny(std::string_view name)
{
    for (const Base::Handle<Bundle>& bundle : *s_OpenBundles) {
        // The first bundle in opening order that has the name decides: if its load fails, later
        // bundles are not tried.
        if (bundle && bundle->Contains(name))
            return bundle->Load(name);
    }
    return nullptr;
}

// Slots share their indices with the file's entries. m_File is declared first, so it is filled
// before its entries are counted.
Bundle::Bundle(BundleFile file) : m_File(std::move(file)), m_Slots(m_File.entries().size()) {}

std::vector<std::string> Bundle::assetNames() const
{
    std::vector<std::string> names;
    for (const BundleFile::Entry& entry : m_File.entries())
        names.push_back(Base::ToLower(entry.name));
    return names;
}

std::shared_ptr<Asset> Bundle::Load(std::string_view name)
{
    const auto index = m_File.IndexOf(name);
    if (!index)
        return nullptr;
    Slot& slot = m_Slots[*index];
    // Catches circles: when A refers to B and B to A, the inner load of A ends here with the slot
    // still null, Resolve throws for it, and B and then A fail.
    if (slot.loading) {
        Base::Log::Error("The asset '{0}' of the bundle '{1}' refers to itself", name, m_File.name());
    } else if (!slot.asset) {
        slot.loading = true;
        const BundleFile::Entry& entry = m_File.entries()[*index];
        slot.asset = Make(entry);
        slot.loading = false;
        // Made once and then shared, so its bytes are not needed again; a failed one may be tried again.
        if (slot.asset)
            m_File.Release(entry);
    }
    return slot.asset;
}

std::shared_ptr<Request<Asset>> Bundle::LoadAsync(std::string name)
{
    // The handle does not keep the bundle alive, so one dropped before the first poll gives null.
    return std::make_shared<Request<Asset>>([bundle = Base::Handle<Bundle>(this), name = std::move(name)] {
        return bundle ? bundle->Load(name) : nullptr;
    });
}

void Bundle::Unload()
{
    // With the file emptied too, IndexOf finds no name, so Load never indexes the cleared slots.
    m_Slots.clear();
    m_File = {};
}

const Registry& Bundle::registry() const
{
    return Runtime::registry();
}

std::shared_ptr<Asset> Bundle::Find(std::string_view name)
{
    if (Contains(name))
        return Load(name);
    std::shared_ptr<Asset> asset = LoadFromAny(name);
    return asset ? asset : Resources::Load(name);
}

std::shared_ptr<Asset> Bundle::Make(const BundleFile::Entry& entry)
{
    // Failures must end here as null, or Load would leave its slot marked as loading.
    try {
        const AssetKind* kind = registry().assets.Find(entry.kind);
        if (!kind)
            throw DataError(Base::Format("its kind '{0}' is unknown", entry.kind));
        std::shared_ptr<Asset> asset = kind->create();
        asset->SetName(std::string(entry.shortName()));
        asset->TakeData(m_File.Read(entry), *this);
        return asset;
    } catch (const std::exception& error) {
        Base::Log::Error("The asset '{0}' of the bundle '{1}' cannot be loaded: {2}", entry.name, name(), error.what());
        return nullptr;
    }
}

} // namespace Engine
