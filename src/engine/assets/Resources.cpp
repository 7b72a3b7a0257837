/*
 * Looks up built-in assets in two places: first a table filled at run time through Provide, then
 * the bundle shipped with the package. The bundle is read when a lookup first gets past the table,
 * and without its file such lookups give null.
 */
#include "engine/assets/Resources.h"

#include "base/Log.h"
#include "base/Statics.h"
#include "engine/assets/Bundle.h"
#include "engine/platform/Files.h"
#include "engine/platform/Paths.h"

namespace Engine::Resources {
namespace {

struct Shipped {
    Shipped()
    {
        if (auto bytes = Files::Read(Paths::streamingFolder() + '/' + std::string(BundleName)))
            Base::Guard("Built-in resources", [&] { bundle.emplace(BundleFile(std::move(*bytes))); });
    }

    std::optional<Bundle> bundle;
};

constinit Base::Static<Shipped> s_Shipped;
constinit Base::Static<Base::StringMap<std::shared_ptr<Asset>>> s_Provided;

} // namespace

std::shared_ptr<Asset> Load(std::string_view path)
{
    if (const auto provided = s_Provided->find(Base::ToLower(path)); provided != s_Provided->end())
        return provided->second;
    return s_Shipped->bundle ? s_Shipped->bundle->Load(path) : nullptr;
}

void Provide(std::string_view path, std::shared_ptr<Asset> asset)
{
    // Without a slash, rfind gives npos and adding 1 wraps to 0, so the whole path is the short
    // name.
    const std::string_view shortName = path.substr(path.rfind('/') + 1);
    if (asset && asset->name().empty())
        asset->SetName(std::string(shortName));
    // A null asset is stored too, and then hides the packaged one.
    s_Provided->insert_or_assign(Base::ToLower(shortName), asset);
    s_Provided->insert_or_assign(Base::ToLower(path), std::move(asset));
}

} // namespace Engine::Resources
