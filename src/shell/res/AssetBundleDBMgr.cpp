/*
 * Answers which bundle holds an asset, what a bundle depends on and how large it is, from lookup
 * tables filled out of one list file. The InSplash stage drives it: starting the stage reads the
 * list, and cleaning the stage drops the bundle table so that the list can be read again. A second
 * class keeps dependency lists per asset and empties them at a scene entry once there are too
 * many.
 */
#include "shell/res/AssetBundleDBMgr.h"

#include "foundation/files/FileMgr.h"
#include "kernel/IKernel.h"
#include "shell/KernelExtend.h"
#include "shell/res/ResPath.h"

#include <algorithm>

namespace Brell {

using DruneEngine::Debugger;

namespace {

// "ui/Panels/MainPanel.prefab" -> "MainPanel".
std::string_view FileStem(std::string_view path)
{
    // Without a slash, rfind gives npos and adding 1 wraps to 0, so nothing is cut. Without a dot,
    // substr takes the whole rest. Only the last extension goes: "a.b.prefab" gives "a.b".
    path.remove_prefix(path.rfind('/') + 1);
    return path.substr(0, path.rfind('.'));
}

// Lookups return a reference, so the empty answer needs a string that outlives the call.
const std::string NoBundle;

} // namespace

const std::string& AssetBundleDBMgr::GetAssetBundleName(std::string_view assetName) const
{
    const auto found = m_Asset2BundleDict.find(assetName);
    return found == m_Asset2BundleDict.end() ? NoBundle : found->second;
}

const std::vector<std::string>* AssetBundleDBMgr::GetAssetBundleDepends(std::string_view bundleName) const
{
    const auto found = m_ABInfoDict.find(bundleName);
    // Points into the table, so it must not be kept past a clean or a new read. A bundle with an
    // empty list gives a valid pointer to an empty vector, not null.
    return found == m_ABInfoDict.end() || !found->second.depends ? nullptr : &*found->second.depends;
}

std::int32_t AssetBundleDBMgr::GetAssetBundleSize(std::string_view bundleName) const
{
    const auto found = m_ABInfoDict.find(bundleName);
    return found == m_ABInfoDict.end() ? 0 : found->second.size;
}

void AssetBundleDBMgr::LoadAssetBundleDB()
{
    if (m_IsLoadFinished)
        return;
    m_ABInfoDict.clear();
    m_Asset2BundleDict.clear();
    const std::string path(bundListPath);
    try {
        const std::optional<Bytes> bytes = FileMgr::S().ReadSync(path);
        if (!bytes)
            Debugger::LogError("AssetBundleDBMgr can not load " + path);
        else
            Fill(BundleListFile::Read(*bytes));
    } catch (const BundleListFile::WrongRootType&) {
        Debugger::LogError("AssetBundleDBMgr " + path + " serialize type wrong.");
    } catch (const std::exception& error) {
        // The error may come halfway through Fill; clearing leaves no half-filled tables behind.
        m_ABInfoDict.clear();
        m_Asset2BundleDict.clear();
        Debugger::LogError("AssetBundleDBMgr Parse " + path + " error " + error.what());
    }
    // Set after a failure too, since IsLoaded would otherwise hold the InSplash stage up for good.
    m_IsLoadFinished = true;
}

void AssetBundleDBMgr::Fill(AssetBundleList list)
{
    m_ABInfoDict.clear();
    m_Asset2BundleDict.clear();
    for (AssetBundleInfo& info : list.bundleList) {
        if (info.assetList) {
            // Folder and extension are dropped, so two files can share a key, and the later one
            // wins: "a/Icon.png" in bundle x, then "b/Icon.prefab" in bundle y, leaves "Icon" in
            // y.
            for (const std::string& path : *info.assetList)
                m_Asset2BundleDict.insert_or_assign(std::string(FileStem(path)), info.name);
        }
        // The key is a copy of its own, as info is moved into the table in the same call.
        std::string name = info.name;
        m_ABInfoDict.insert_or_assign(std::move(name), std::move(info));
    }
}

void AssetBundleDBMgr::CleanAssetBundleDB()
{
    m_ABInfoDict.clear();
    m_IsLoadFinished = false;
}

void AssetBundleDBMgr::OnStartLoad(GlobalResLoadStage stage)
{
    if (stage != GlobalResLoadStage::InSplash)
        return;
    // The read is synchronous, so IsLoaded is already true when this returns.
    LoadAssetBundleDB();
    ResPath::ResetResPath();
}

bool AssetBundleDBMgr::IsLoaded(GlobalResLoadStage stage)
{
    return stage != GlobalResLoadStage::InSplash || m_IsLoadFinished;
}

void AssetBundleDBMgr::OnClean(GlobalResLoadStage stage)
{
    if (stage == GlobalResLoadStage::InSplash)
        CleanAssetBundleDB();
}

const std::vector<std::string>* AssetDBMgr::GetAssetDepends(std::string_view fullName) const
{
    const auto found = m_DBDict.find(fullName);
    return found == m_DBDict.end() ? nullptr : &found->second;
}

void AssetDBMgr::AddDepend(std::string_view fullName, std::string_view depend)
{
    auto& depends = m_DBDict[std::string(fullName)];
    depends.emplace_back(depend);
    CheckRecursion(fullName, depends);
}

void AssetDBMgr::AddDepend(std::string_view fullName, std::span<const std::string> depends)
{
    auto& list = m_DBDict[std::string(fullName)];
    list.insert(list.end(), depends.begin(), depends.end());
    CheckRecursion(fullName, list);
}

void AssetDBMgr::CheckRecursion(std::string_view fullName, std::vector<std::string>& depends)
{
    // Compares names within this one list. If A has {B, C} and A is added, the list becomes empty,
    // but its entry stays and HasDepends still says true.
    if (std::ranges::find(depends, fullName) == depends.end())
        return;
    depends.clear();
    Debugger::LogError("Recursive depend " + std::string(fullName));
}

void AssetDBMgr::OnInit()
{
    KernelExtend::AddDynamicCommand(*m_Kernel, CommandID::OnSceneEntry, {this, &AssetDBMgr::OnSceneEntry});
}

void AssetDBMgr::OnSceneEntry(DruneEngine::ObjectID, DruneEngine::ObjectID, const DruneEngine::IVarList&)
{
    // 300 assets are kept; with 301, all lists go at once.
    if (m_DBDict.size() > MaxKeptAssets)
        m_DBDict = {};
}

} // namespace Brell
