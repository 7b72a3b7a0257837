#pragma once

#include "base/Text.h"
#include "kernel/hooks/CallBacks.h"
#include "kernel/modules/TLogicModule.h"
#include "shell/res/BundleListFile.h"
#include "shell/res/IGlobalResModule.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Brell {

// Which bundle holds which asset, what each bundle needs loaded first and how large it is, from the bundle list that
// the build ships. The list is read once, in the stage InSplash; a missing or damaged list is logged and leaves every
// lookup empty.
class AssetBundleDBMgr final : public DruneEngine::TLogicModule<AssetBundleDBMgr>, public IGlobalResModule {
public:
    static constexpr std::string_view bundListPath = "res/bundlelist.dat";

    // By the asset's file name without folder and extension, in exact case; empty when no bundle lists it.
    const std::string& GetAssetBundleName(std::string_view assetName) const;
    // Null for an unknown bundle, and for one whose list is null.
    const std::vector<std::string>* GetAssetBundleDepends(std::string_view bundleName) const;
    // 0 for an unknown bundle.
    std::int32_t GetAssetBundleSize(std::string_view bundleName) const;

    // Does nothing once the list has been read, whether or not that worked.
    void LoadAssetBundleDB();
    // Forgets the bundles, and that the list was read; the asset map stays until the next read.
    void CleanAssetBundleDB();
    bool isLoadFinished() const { return m_IsLoadFinished; }

    void OnStartLoad(GlobalResLoadStage stage) override;
    bool IsLoaded(GlobalResLoadStage stage) override;
    void OnClean(GlobalResLoadStage stage) override;
    std::vector<IGlobalResModule*> OnCollectDepends(GlobalResLoadStage) override { return {}; }

private:
    void Fill(AssetBundleList list);

    Base::StringMap<AssetBundleInfo> m_ABInfoDict;
    Base::StringMap<std::string> m_Asset2BundleDict;
    bool m_IsLoadFinished = false;
};

// Dependencies of one asset on others. Nothing in the game fills it, so every asset depends on its bundle alone; it
// is not in the module list, so it never initialises.
class AssetDBMgr final : public DruneEngine::TLogicModule<AssetDBMgr> {
public:
    // How many assets may have lists before a scene entry forgets them all.
    static constexpr std::size_t MaxKeptAssets = 300;

    // Null when the asset has no list.
    const std::vector<std::string>* GetAssetDepends(std::string_view fullName) const;
    bool HasDepends(std::string_view fullName) const { return GetAssetDepends(fullName) != nullptr; }
    // An asset that comes to depend on itself is logged and left with an empty list.
    void AddDepend(std::string_view fullName, std::string_view depend);
    void AddDepend(std::string_view fullName, std::span<const std::string> depends);

protected:
    void OnInit() override;
    void OnReset() override { m_DBDict.clear(); }

private:
    void OnSceneEntry(DruneEngine::ObjectID, DruneEngine::ObjectID, const DruneEngine::IVarList&);
    void CheckRecursion(std::string_view fullName, std::vector<std::string>& depends);

    Base::StringMap<std::vector<std::string>> m_DBDict;
};

} // namespace Brell
