#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Data.h"
#include "pack/Build.h"

namespace Engine {
struct Registry;
}

namespace Pack {

struct NodeDesc;

// The packer is a list of steps and then a list of checks. A step reads its sources and adds assets or files to the
// Build; a check reads the finished Build and reports what is wrong. Both report faults to the build's diagnostics
// and go on, so that one run shows every fault.
struct Pipeline {
    struct Step {
        std::string name;
        std::function<void(Build&)> run;
    };
    struct Check {
        std::string name;
        std::function<void(const Build&, Diagnostics&)> run;
    };

    std::vector<Step> steps;
    std::vector<Check> checks;
};

// Every step and check of the game's content.
Pipeline StandardPipeline();

// The stored form of a template's tree, whose shapes become meshes of `bundle`, each added to the build once. Throws a
// ContentError.
Engine::Data WriteModel(Build& build, const std::string& bundle, NodeDesc& root);

// Fills the registry with every class that content may name.
void RegisterContentClasses(Engine::Registry& registry);

// Runs the steps and then the checks. Returns whether no fault was found.
bool Run(const Pipeline& pipeline, Build& build);

// The files of the package, by their names in the zip: every bundle, the built-in resources, the bundle list and the
// files shipped as they are, all under "assets/".
std::map<std::string, Engine::Bytes> PackageFiles(const Build& build);

// The path under which the bundle list names an asset: its bundle, its name and its kind as an extension.
std::string ListedPath(const std::string& bundle, const PackedAsset& asset);

inline constexpr std::string_view PackageFolder = "assets/";
inline constexpr std::string_view BundleListPath = "res/bundlelist.dat";

} // namespace Pack
