/*
 * Loads each resource as a small state machine: OnStart either finishes the load or leaves the
 * state at Start, and OnUpdate then issues an asynchronous request and polls it until done. A
 * failed load also ends in SetFinish, just with no asset or bundle kept, so users must test the
 * result for null. A bundled asset reads from the AssetBundleRes it holds, which therefore has to
 * finish first. Loaded assets are published in ResourceMgr under their full name and withdrawn in
 * OnDestroy.
 */
#include "shell/res/ResKinds.h"

#include "base/Text.h"
#include "engine/assets/Resources.h"
#include "engine/platform/Download.h"
#include "engine/render/ImageFile.h"
#include "engine/scene/Template.h"
#include "foundation/files/FileMgr.h"
#include "kernel/log/Debugger.h"
#include "shell/res/AssetBundleDBMgr.h"
#include "shell/res/ResPath.h"
#include "shell/res/ResourceMgr.h"

namespace Brell {

using DruneEngine::Debugger;

namespace {

// assetNames returns a reference, so its empty answer needs an object that outlives the call.
const std::vector<std::string> m_EmptyStrArray;

// Cuts by length alone, so the caller must know that the name carries the prefix.
// "Resources/UI/Icon" gives "UI/Icon"; a name shorter than the prefix gives an empty view, because
// the clamp keeps substr from throwing.
std::string_view WithoutPrefix(std::string_view fullName, std::string_view prefix)
{
    return fullName.substr(std::min(prefix.size(), fullName.size()));
}

// With a null asset there is nothing to withdraw, so the cache entry is left alone and a second
// call does nothing.
void Unpublish(const std::string& fullName, std::shared_ptr<Engine::Asset>& asset)
{
    if (!asset)
        return;
    ResourceMgr::S().SetResource(fullName, nullptr);
    asset.reset();
}

} // namespace

// ---- AssetBundleRes

AssetBundleRes::AssetBundleRes(DruneEngine::IKernel* kernel, std::string fullName, std::string bundlePath,
                               std::optional<DependList> depends)
    : BaseRes(kernel, std::move(fullName), std::move(depends)), m_ABFileName(std::move(bundlePath))
{
    m_ABPath = FileMgr::S().GetResPathInPersistentOrStream(m_ABFileName);
}

const std::vector<std::string>& AssetBundleRes::assetNames()
{
    // Returns before the names are cached, so an early call does not fix an empty list for good.
    if (!m_AssetBundle)
        return m_EmptyStrArray;
    if (!m_AssetNames)
        m_AssetNames = m_AssetBundle->assetNames();
    return *m_AssetNames;
}

void AssetBundleRes::OnStart(bool tryLoadSync)
{
    // A broken bundle finishes even on an asynchronous start, before OnUpdate could open the file.
    if (m_IsBroken) {
        m_State = ResState::Finish;
        Opened(nullptr);
        return;
    }
    if (!tryLoadSync)
        return;
    m_State = ResState::Finish;
    Opened(Engine::Bundle::Open(m_ABPath));
}

void AssetBundleRes::OnUpdate()
{
    switch (m_State) {
    case ResState::Start:
        m_AssetBundleRequest = Engine::Bundle::OpenAsync(m_ABPath);
        m_State = ResState::Loading;
        break;
    case ResState::Loading:
        if (m_AssetBundleRequest->isDone()) {
            m_State = ResState::Finish;
            // The exchange clears the member before Opened runs, while the temporary keeps the
            // request alive until its result is handed over.
            Opened(std::exchange(m_AssetBundleRequest, nullptr)->result());
        }
        break;
    default: break;
    }
}

void AssetBundleRes::Opened(std::shared_ptr<Engine::Bundle> bundle)
{
    m_AssetBundle = std::move(bundle);
    if (!m_AssetBundle)
        Debugger::LogWarningF("AssetBundleRes can not load assetbundle: {0}", m_ABPath);
    SetFinish();
}

void AssetBundleRes::OnDownloadFinish(bool success)
{
    if (success) {
        m_State = ResState::Start;
        // The file may now lie in another folder, so the path is looked up again before the next
        // OnUpdate opens it.
        m_ABPath = FileMgr::S().GetResPathInPersistentOrStream(m_ABFileName);
        return;
    }
    m_State = ResState::Finish;
    Debugger::LogWarningF("AssetBundleRes downlod faild, {0}", m_ABPath);
    SetFinish();
}

void AssetBundleRes::OnDestroy()
{
    if (m_AssetBundle)
        m_AssetBundle->Unload();
    m_AssetBundle.reset();
    m_AssetNames.reset();
    m_AssetBundleRequest.reset();
}

std::int32_t AssetBundleRes::OnCollectMemoryCost()
{
    return AssetBundleDBMgr::S().GetAssetBundleSize(fullName());
}

// ---- ABAssetRes

ABAssetRes::ABAssetRes(DruneEngine::IKernel* kernel, std::string fullName, std::string assetName,
                       std::shared_ptr<AssetBundleRes> bundle)
    : BaseRes(kernel, std::move(fullName), Ptr(bundle)), m_ABRes(std::move(bundle)), m_AssetName(std::move(assetName))
{}

ABAssetRes::ABAssetRes(DruneEngine::IKernel* kernel, std::string fullName, std::string assetName, DependList depends)
    : BaseRes(kernel, std::move(fullName), std::optional<DependList>(depends)), m_AssetName(std::move(assetName))
{
    // The base took a copy, so the list is still intact here. The search runs from the back, where
    // ResLoadMgr::Create puts the asset's own bundle; entries of other kinds fail the cast and are
    // passed over.
    for (auto it = depends.rbegin(); it != depends.rend() && !m_ABRes; ++it)
        m_ABRes = std::dynamic_pointer_cast<AssetBundleRes>(*it);
}

std::string ABAssetRes::GetAssetRealName(std::string_view assetName)
{
    return Base::ToLower(assetName);
}

// The pointer is borrowed and valid while m_ABRes keeps its bundle. On null the resource has
// already finished, so callers must return without finishing it again.
Engine::Bundle* ABAssetRes::BundleOrFinish()
{
    if (!m_ABRes) {
        Debugger::LogWarningF("ABAssetRes {0}'s Depend AssetBundleRes is null", fullName());
    } else if (!m_ABRes->assetBundle()) {
        Debugger::LogWarningF("ABAssetRes {0}'s Depend assetbundle {1} is null", fullName(), m_ABRes->fullName());
    } else {
        return m_ABRes->assetBundle().get();
    }
    m_State = ResState::Finish;
    SetFinish();
    return nullptr;
}

void ABAssetRes::OnStart(bool tryLoadSync)
{
    Engine::Bundle* bundle = BundleOrFinish();
    if (!bundle)
        return;
    // "*" stands for the sole asset of a bundle and needs exactly one listed name, which is used
    // as listed, without lowering its case.
    if (m_AssetName == "*") {
        const std::vector<std::string>& names = m_ABRes->assetNames();
        if (names.size() != 1) {
            Debugger::LogWarningF("ABAssetRes {0} has more than one main asset '*'", fullName());
            m_State = ResState::Finish;
            SetFinish();
            return;
        }
        m_AssetRealName = names.front();
    } else {
        m_AssetRealName = GetAssetRealName(m_AssetName);
    }
    if (m_AssetRealName.empty()) {
        m_State = ResState::Finish;
        SetFinish();
        return;
    }
    if (!tryLoadSync)
        return;
    m_State = ResState::Finish;
    Publish(bundle->Load(m_AssetRealName), "ABAssetRes can not load assetbundle asset res {0} {1}");
}

void ABAssetRes::OnUpdate()
{
    switch (m_State) {
    case ResState::Start:
        // Fetched again rather than kept from OnStart, so a bundle gone in the meantime ends in a
        // finish, not in a stale pointer.
        if (Engine::Bundle* bundle = BundleOrFinish()) {
            m_AssetRequest = bundle->LoadAsync(m_AssetRealName);
            m_State = ResState::Loading;
        }
        break;
    case ResState::Loading:
        // The order matters: work is requested only once the load is done, so an unfinished load
        // takes nothing from the budget. When refused, it asks again on the next update.
        if (m_AssetRequest->isDone() && m_Task.RequestWork()) {
            m_State = ResState::Finish;
            Publish(std::exchange(m_AssetRequest, nullptr)->result(),
                    "[ABAssetRes:OnUpdate]ABAssetRes can not load assetbundle asset res {0} {1}");
        }
        break;
    default: break;
    }
}

// The asset enters ResourceMgr before SetFinish, so code that reacts to the finish can find it
// there.
void ABAssetRes::Publish(std::shared_ptr<Engine::Asset> asset, std::string_view warning)
{
    m_Asset = std::move(asset);
    if (!m_Asset)
        Debugger::LogWarningF(warning, fullName(), m_AssetRealName);
    else
        ResourceMgr::S().SetResource(fullName(), m_Asset);
    SetFinish();
}

void ABAssetRes::OnDestroy()
{
    // Those who still use the asset keep it; the cache lets it go.
    Unpublish(fullName(), m_Asset);
    m_AssetRequest.reset();
    m_ABRes.reset();
}

// ---- ResourceRes

void ResourceRes::OnStart(bool)
{
    m_Asset = Engine::Resources::Load(WithoutPrefix(fullName(), ResPath::ResourcesPrefix));
    ResourceMgr::S().SetResource(fullName(), m_Asset);
    if (!m_Asset)
        Debugger::LogWarningF("ResourceRes can not load: {0}", fullName());
    SetFinish();
}

void ResourceRes::OnDestroy()
{
    Unpublish(fullName(), m_Asset);
}

// ---- NetImageRes

NetImageRes::NetImageRes(DruneEngine::IKernel* kernel, std::string fullName)
    : BaseRes(kernel, std::move(fullName), std::nullopt)
{}

// Defined here because the header only forward-declares Engine::Download, and unique_ptr needs the
// complete type to delete it.
NetImageRes::~NetImageRes() = default;

void NetImageRes::OnUpdate()
{
    switch (m_State) {
    case ResState::Start:
        m_Download =
            std::make_unique<Engine::Download>(std::string(WithoutPrefix(fullName(), ResPath::NetImagePrefix)));
        m_State = ResState::Loading;
        break;
    case ResState::Loading:
        if (m_Download->isDone()) {
            m_State = ResState::Finish;
            // Received reads m_Download, so the download is dropped afterwards, and the finish
            // comes last, with the asset in place.
            Received();
            m_Download.reset();
            SetFinish();
        }
        break;
    default: break;
    }
}

void NetImageRes::Received()
{
    if (!m_Download->error().empty()) {
        Debugger::LogWarningF("NetImageRes Res:{0}, WWW Errors:{1}", fullName(), m_Download->error());
        return;
    }
    if (fullName().ends_with(".assetbundle")) {
        m_AssetBundle = Engine::Bundle::FromBytes(m_Download->bytes(), fullName());
        // A bundle that does not open or lists no names leaves m_Asset null, and nothing is
        // published.
        const std::vector<std::string> names = m_AssetBundle ? m_AssetBundle->assetNames() : std::vector<std::string>();
        if (!names.empty())
            m_Asset = m_AssetBundle->Load(names.front());
    } else {
        m_Asset = Engine::DecodeImage(m_Download->bytes());
    }
    if (m_Asset)
        ResourceMgr::S().SetResource(fullName(), m_Asset);
}

void NetImageRes::OnDestroy()
{
    if (m_AssetBundle)
        m_AssetBundle->Unload();
    m_AssetBundle.reset();
    Unpublish(fullName(), m_Asset);
    m_Download.reset();
}

// ---- EditorRes

void EditorRes::OnStart(bool)
{
    Debugger::LogWarningF("EditorRes can not load: {0}", fullName());
    SetFinish();
}

} // namespace Brell
