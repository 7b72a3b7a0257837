/*
 * Builds, splits and classifies full names, keeping the answers of GetPath and GetResType in one
 * shared set of memos. The two memos are cleared separately: InitStatic drops the types,
 * ResetResPath the paths.
 */
#include "shell/res/ResPath.h"

#include "base/Statics.h"
#include "base/Text.h"
#include "shell/res/AssetBundleDBMgr.h"
#include "shell/res/ResLoader.h"

#include <array>

namespace Brell::ResPath {

namespace {

struct Memos {
    std::array<std::string, ResTypeCount> typeNames;
    Base::StringMap<ResType> nameTypes;
    Base::StringMap<std::string> paths;

    // GetResType depends on these words being filled in: every name starts with an empty one, so
    // the first type would always match.
    Memos() { FillTypeNames(); }

    void FillTypeNames()
    {
        for (std::size_t i = 0; i < ResTypeCount; ++i)
            typeNames[i] = Base::ToLower(ResTypeNames[i]);
    }
};

constinit Base::Static<Memos> s_Memos;

} // namespace

ParsedName Split(std::string_view fullName)
{
    // Tested first, because a path or an address may itself contain a blank.
    if (fullName.starts_with(ResourcesPrefix) || fullName.starts_with(NetImagePrefix))
        return {};
    // Only the first blank separates: "ui/panels Main Panel" gives "ui/panels" and "Main Panel".
    // The parts are views into the caller's text and last no longer than it does.
    const std::size_t blank = fullName.find(' ');
    if (blank == std::string_view::npos || blank == 0 || blank + 1 == fullName.size())
        return {};
    return {fullName.substr(0, blank), fullName.substr(blank + 1)};
}

void InitStatic()
{
    s_Memos->FillTypeNames();
    s_Memos->nameTypes.clear();
}

const std::string& GetPath(std::string_view assetName)
{
    auto& paths = s_Memos->paths;
    if (const auto found = paths.find(assetName); found != paths.end())
        return found->second;
    std::string fullName = AssetBundleDBMgr::S().GetAssetBundleName(assetName) + " " + std::string(assetName);
    // An asset without a bundle is remembered as well, so it stays unlisted until ResetResPath.
    // That call also ends the life of every reference returned here.
    return paths.emplace(std::string(assetName), std::move(fullName)).first->second;
}

std::string GetBundlePath(std::string_view assetName)
{
    return AssetBundleDBMgr::S().GetAssetBundleName(assetName);
}

void ResetResPath()
{
    s_Memos->paths.clear();
}

ResType GetResType(std::string_view fullName)
{
    if (fullName.empty())
        return ResType::Invalid;
    Memos& memos = *s_Memos;
    if (const auto found = memos.nameTypes.find(fullName); found != memos.nameTypes.end())
        return found->second;
    // The order of the types decides when one word begins another: "uiatlas/icons" matches "ui" at
    // 13 before "uiatlas" at 14 is tried. Names that match nothing are not remembered and are
    // scanned again each time.
    for (std::size_t i = 0; i < ResTypeCount; ++i) {
        if (fullName.starts_with(memos.typeNames[i])) {
            const auto type = static_cast<ResType>(i);
            memos.nameTypes.emplace(std::string(fullName), type);
            return type;
        }
    }
    return ResType::Invalid;
}

bool AddResByName(ResLoader* resLoader, std::string_view assetName)
{
    if (!resLoader)
        return false;
    resLoader->AddRes(GetPath(assetName));
    return true;
}

} // namespace Brell::ResPath
