#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "base/Text.h"
#include "engine/core/Data.h"
#include "pack/Content.h"
#include "pack/Diagnostics.h"

namespace Engine {
class Asset;
struct Registry;
} // namespace Engine

namespace Pack {

// One asset ready to be packed: its class and stored form.
struct PackedAsset {
    // For a built-in resource, its path.
    std::string name;
    std::string kind;
    Engine::Data data;
    Location where;
};

struct PackedBundle {
    std::string name;
    std::vector<PackedAsset> assets;
    // The bundles that its assets refer to.
    std::set<std::string> dependencies;
};

// What an asset name stands for before or after it is packed.
struct AssetEntry {
    std::string kind;
    std::string bundle;
    Location where;
    // Known before it is made: the atlas that a bundle's sprites drawn from models will form.
    bool promised = false;
};

// The package as the steps fill it in: bundles of assets, and files that go into the package as they are.
class Build {
public:
    Build(const Content& content, const Engine::Registry& registry);

    const Content& content() const { return m_Content; }
    const Engine::Registry& registry() const { return m_Registry; }
    Diagnostics& diagnostics() { return m_Diagnostics; }
    const Diagnostics& diagnostics() const { return m_Diagnostics; }

    // Throws a ContentError when the name is taken anywhere in the game, ignoring case.
    void AddAsset(const std::string& bundle, PackedAsset asset);
    // A file of the package, by its path under "assets/". Throws a ContentError when the path is taken.
    void AddFile(const std::string& path, Engine::Bytes bytes, const Location& where);

    // An asset that a step has packed or that a declaration will give; null for none. Ignores case, and finds a
    // built-in resource by the last part of its path too.
    const AssetEntry* FindAsset(std::string_view name) const;
    // An asset that a step has packed already; null for none.
    const PackedAsset* FindPacked(std::string_view name) const;
    // Gives a packed asset a new stored form. Throws std::logic_error when there is no such asset.
    void ReplaceData(std::string_view name, Engine::Data data);
    // Another class that can stand for the kind, to ask a field whether it accepts such an asset.
    std::shared_ptr<Engine::Asset> Prototype(const std::string& kind) const;
    // Notes that an asset of `from` refers to one of `to`, at `where` in the sources; nothing within one bundle.
    void AddDependency(const std::string& from, const std::string& to, const Location& where);
    // Where the sources first made `from` depend on `to`.
    Location DependencyPlace(const std::string& from, const std::string& to) const;

    const std::map<std::string, PackedBundle>& bundles() const { return m_Bundles; }
    const std::map<std::string, Engine::Bytes>& files() const { return m_Files; }

private:
    const Content& m_Content;
    const Engine::Registry& m_Registry;
    Diagnostics m_Diagnostics;
    std::map<std::string, PackedBundle> m_Bundles;
    std::map<std::string, Engine::Bytes> m_Files;
    Base::StringMap<AssetEntry> m_Assets;
    // By NameKey, to keep names unique.
    Base::StringMap<AssetEntry> m_Names;
    std::map<std::pair<std::string, std::string>, Location> m_DependencyPlaces;
    mutable std::map<std::string, std::shared_ptr<Engine::Asset>, std::less<>> m_Prototypes;
};

// The class of asset that a declaration gives.
std::string AssetKindOf(const Declaration& declaration);

} // namespace Pack
