/*
 * Holds the package while it is put together: bundles of assets, plain files and the dependencies
 * between bundles. The constructor enters the names that declarations will give, so they can be
 * looked up before the assets exist; `AddAsset` then checks new assets against those names and
 * overwrites the entries. `m_Names` keeps full names unique, while `m_Assets` answers lookups by
 * full or short name in lower case.
 */
#include "pack/Build.h"

#include <stdexcept>

#include "base/Format.h"
#include "engine/assets/Asset.h"
#include "engine/core/Registry.h"

namespace Pack {

// A kind without a case of its own keeps the word it was declared with as its class.
std::string AssetKindOf(const Declaration& declaration)
{
    switch (declaration.kind) {
    case DeclarationKind::Template: return "Template";
    case DeclarationKind::Scene: return "Scene";
    case DeclarationKind::Clip: return "AnimationClip";
    case DeclarationKind::Font: return "Font";
    case DeclarationKind::Sprite: return "Sprite";
    case DeclarationKind::Sound:
    case DeclarationKind::Music: return "AudioClip";
    default: return declaration.kindWord;
    }
}

Build::Build(const Content& content, const Engine::Registry& registry) : m_Content(content), m_Registry(registry)
{
    for (const Declaration& declaration : content.declarations()) {
        if (!declaration.makesAsset() && declaration.kind != DeclarationKind::Sprite)
            continue;
        const AssetEntry entry{AssetKindOf(declaration), declaration.bundle, declaration.where};
        // `emplace` keeps what is there, so of two declarations with the same short name the first
        // one answers to it.
        m_Assets.emplace(Base::ToLower(declaration.shortName()), entry);
        m_Assets.emplace(Base::ToLower(declaration.name), entry);
        m_Names.emplace(NameKey(declaration.name), entry);
    }
    // Sprites drawn from models form their bundle's atlas late in the build; content may name it before then.
    for (const Declaration& declaration : content.declarations()) {
        if (declaration.kind != DeclarationKind::Sprite)
            continue;
        // "ui/menu" gives "atlas_menu". Without a slash `find` returns `npos`, and adding 1 wraps
        // to 0, so "menu" gives "atlas_menu" too.
        const std::string atlas = "atlas_" + declaration.bundle.substr(declaration.bundle.find('/') + 1);
        // A bundle's first sprite makes the entry and the others change nothing. The promise is
        // not in `m_Names`, so it does not block the real atlas when that is added.
        m_Assets.emplace(atlas, AssetEntry{"Atlas", declaration.bundle, declaration.where, true});
    }
}

void Build::AddAsset(const std::string& bundle, PackedAsset asset)
{
    const std::string shortName = Base::ToLower(std::string_view(asset.name).substr(asset.name.rfind('/') + 1));
    const Declaration* declared = m_Content.Find(asset.name);
    const bool fromItsDeclaration =
        declared && declared->where.file == asset.where.file && declared->where.line == asset.where.line;
    const std::string key = NameKey(asset.name);
    if (const auto present = m_Names.find(key); present != m_Names.end()) {
        // A name already present is accepted just for the asset of its own declaration, known by
        // file and line, and in the bundle noted for it.
        const bool same = fromItsDeclaration && present->second.bundle == bundle;
        if (!same)
            throw ContentError(asset.where, Base::Format("the asset name '{0}' is taken by {1}", asset.name,
                                                         present->second.where.ToString()));
    }
    const AssetEntry entry{asset.kind, bundle, asset.where};
    m_Names.insert_or_assign(key, entry);
    // Replaces the declared or promised entry, which also clears `promised`.
    m_Assets.insert_or_assign(shortName, entry);
    m_Assets.insert_or_assign(Base::ToLower(asset.name), entry);
    PackedBundle& packed = m_Bundles[bundle];
    packed.name = bundle;
    packed.assets.push_back(std::move(asset));
}

void Build::AddFile(const std::string& path, Engine::Bytes bytes, const Location& where)
{
    // Unlike asset names, paths are compared with case.
    if (!m_Files.emplace(path, std::move(bytes)).second)
        throw ContentError(where, Base::Format("the package already has a file '{0}'", path));
}

const AssetEntry* Build::FindAsset(std::string_view name) const
{
    const auto found = m_Assets.find(Base::ToLower(name));
    return found == m_Assets.end() ? nullptr : &found->second;
}

// The pointer leads into the bundle's vector, so a later `AddAsset` to that bundle can leave it
// dangling.
const PackedAsset* Build::FindPacked(std::string_view name) const
{
    const AssetEntry* entry = FindAsset(name);
    // A declared asset has an entry before it is packed. Its bundle may then be absent, or present
    // without it, and both cases end in null.
    const auto bundle = entry ? m_Bundles.find(entry->bundle) : m_Bundles.end();
    if (bundle == m_Bundles.end())
        return nullptr;
    for (const PackedAsset& asset : bundle->second.assets) {
        const std::string_view shortName = std::string_view(asset.name).substr(asset.name.rfind('/') + 1);
        if (Base::EqualsIgnoreCase(asset.name, name) || Base::EqualsIgnoreCase(shortName, name))
            return &asset;
    }
    return nullptr;
}

void Build::ReplaceData(std::string_view name, Engine::Data data)
{
    const PackedAsset* packed = FindPacked(name);
    if (!packed)
        throw std::logic_error("There is no packed asset " + std::string(name));
    // The cast is allowed because the bundles are this object's own and this method is not const.
    const_cast<PackedAsset*>(packed)->data = std::move(data);
}

std::shared_ptr<Engine::Asset> Build::Prototype(const std::string& kind) const
{
    if (const auto found = m_Prototypes.find(kind); found != m_Prototypes.end())
        return found->second;
    const Engine::AssetKind* assetKind = m_Registry.assets.Find(kind);
    auto prototype = assetKind ? assetKind->create() : nullptr;
    // An unknown kind is stored as null, so it is not looked up again. Callers asking for one kind
    // share one object.
    m_Prototypes.emplace(kind, prototype);
    return prototype;
}

void Build::AddDependency(const std::string& from, const std::string& to, const Location& where)
{
    if (from == to)
        return;
    // This can create a bundle that has no assets yet.
    PackedBundle& bundle = m_Bundles[from];
    bundle.name = from;
    bundle.dependencies.insert(to);
    // `try_emplace` keeps the first place when the same pair is noted again.
    m_DependencyPlaces.try_emplace({from, to}, where);
}

Location Build::DependencyPlace(const std::string& from, const std::string& to) const
{
    const auto found = m_DependencyPlaces.find({from, to});
    return found == m_DependencyPlaces.end() ? Location{from, 0} : found->second;
}

} // namespace Pack
