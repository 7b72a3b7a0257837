#pragma once

#include "shell/res/ResType.h"

#include <memory>
#include <string>
#include <string_view>

namespace Brell {

class ResLoader;
class ResourceMgr;

// Full names: the one text key of every loadable resource. Its forms, tested in this order:
//
//     "Resources/Fonts/Default"     a built-in resource, by its path
//     "NetImage:https://..."        an image, or a bundle of one asset, downloaded from the address
//     "ui/panels MainPanel"         an asset of a bundle: the bundle's name, a blank, the asset's name (which may hold
//                                   blanks); the asset "*" is the bundle's only one
//     "ui/panels"                   a whole bundle
//
// A bundle's name begins with the lower-case word of its type, which its assets share. Main thread only.
namespace ResPath {

inline constexpr std::string_view ResourcesPrefix = "Resources/";
inline constexpr std::string_view NetImagePrefix = "NetImage:";

struct ParsedName {
    // Empty for the forms other than an asset of a bundle.
    std::string_view bundleName;
    std::string_view assetName;
};

// Splits an asset of a bundle into its parts; a bundle's or any other name gives two empty parts.
ParsedName Split(std::string_view fullName);

// Forgets what was worked out. The launcher calls it once at start-up.
void InitStatic();

// The bundle's name, a blank and the asset's name. An asset that no bundle lists gives a leading blank, which the
// resource manager refuses. Remembered until ResetResPath.
const std::string& GetPath(std::string_view assetName);
// Only the bundle's name; empty when no bundle lists the asset.
std::string GetBundlePath(std::string_view assetName);
// For when the bundle list has been read again.
void ResetResPath();

// By the first type name, in lower case, that begins the full name. Invalid for built-in and downloaded resources,
// and for anything else that begins otherwise.
ResType GetResType(std::string_view fullName);

// Adds the asset's full name to the handle; false without one.
bool AddResByName(ResLoader* resLoader, std::string_view assetName);

} // namespace ResPath

} // namespace Brell
