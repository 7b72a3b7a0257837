#pragma once

#include "engine/assets/Bundle.h"
#include "foundation/timing/ScheduleModule.h"
#include "shell/res/BaseRes.h"

#include <memory>
#include <span>
#include <string>
#include <vector>

namespace Engine {
class Download;
}

// The kinds of resource, one for each form of full name (see ResPath).
namespace Brell {

// A whole bundle file. Its memory cost is its size in the bundle list.
class AssetBundleRes final : public BaseRes {
public:
    enum class ResState { Downloading, Start, Loading, Finish };

    // `bundlePath` is the bundle's name, which is also its file's path below the resource folders.
    AssetBundleRes(DruneEngine::IKernel* kernel, std::string fullName, std::string bundlePath,
                   std::optional<DependList> depends);

    // Null unless it loaded.
    const std::shared_ptr<Engine::Bundle>& assetBundle() const { return m_AssetBundle; }
    // Empty while no bundle is loaded; read from the bundle once.
    const std::vector<std::string>& assetNames();
    const std::string& abPath() const { return m_ABPath; }
    bool isNetRes() const override { return m_IsNetRes; }

    // Finishes without loading, as the bundle that closes a cycle of dependencies does.
    void MarkBroken() { m_IsBroken = true; }

    // The game never downloads bundles; this is where a download would come back.
    void OnDownloadFinish(bool success);

    std::string ToString() const override { return Describe("AssetBundleRes"); }

protected:
    void OnStart(bool tryLoadSync) override;
    void OnUpdate() override;
    void OnDestroy() override;
    std::int32_t OnCollectMemoryCost() override;

private:
    void Opened(std::shared_ptr<Engine::Bundle> bundle);

    ResState m_State = ResState::Start;
    std::shared_ptr<Engine::Bundle> m_AssetBundle;
    std::string m_ABPath;
    std::string m_ABFileName;
    std::optional<std::vector<std::string>> m_AssetNames;
    std::shared_ptr<Engine::Request<Engine::Bundle>> m_AssetBundleRequest;
    bool m_IsNetRes = false;
    bool m_IsBroken = false;
};

// One asset of a bundle, looked up in lower case. At most one completes a frame, outside the work budget's hard-work
// mode and besides those that have waited 120 frames.
class ABAssetRes final : public BaseRes {
public:
    enum class ResState { Start, Loading, Finish };

    ABAssetRes(DruneEngine::IKernel* kernel, std::string fullName, std::string assetName,
               std::shared_ptr<AssetBundleRes> bundle);
    // The bundle is the last bundle resource of the list.
    ABAssetRes(DruneEngine::IKernel* kernel, std::string fullName, std::string assetName, DependList depends);

    static std::string GetAssetRealName(std::string_view assetName);
    // Where a bundle's asset names would be listed while looking into a load; the game lists nothing.
    static void DumpAssetBundleAssetNames(std::span<const std::string> /*names*/) {}
    const std::shared_ptr<Engine::Asset>& asset() const { return m_Asset; }

    std::string ToString() const override { return Describe("ABAssetRes"); }

protected:
    void OnStart(bool tryLoadSync) override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    // Null after a warning and a finish.
    Engine::Bundle* BundleOrFinish();
    void Publish(std::shared_ptr<Engine::Asset> asset, std::string_view warning);

    ResState m_State = ResState::Start;
    std::shared_ptr<AssetBundleRes> m_ABRes;
    std::string m_AssetName;
    std::string m_AssetRealName;
    std::shared_ptr<Engine::Request<Engine::Asset>> m_AssetRequest;
    std::shared_ptr<Engine::Asset> m_Asset;
    ScheduleTask m_Task{ScheduleType::Global, 1.0f, 120};
};

// A built-in resource, "Resources/" and its path; always loads at once.
class ResourceRes final : public BaseRes {
public:
    ResourceRes(DruneEngine::IKernel* kernel, std::string fullName) : BaseRes(kernel, std::move(fullName), std::nullopt)
    {}

    std::string ToString() const override { return Describe("ResourceRes"); }

protected:
    void OnStart(bool tryLoadSync) override;
    void OnDestroy() override;

private:
    std::shared_ptr<Engine::Asset> m_Asset;
};

// An image, or the first asset of a bundle when the address ends in ".assetbundle", downloaded from "NetImage:" and an
// address.
class NetImageRes final : public BaseRes {
public:
    enum class ResState { Start, Loading, Finish };

    NetImageRes(DruneEngine::IKernel* kernel, std::string fullName);
    ~NetImageRes() override;

    bool isNetRes() const override { return true; }
    std::string ToString() const override { return Describe("NetImageRes"); }

protected:
    void OnUpdate() override;
    void OnDestroy() override;

private:
    void Received();

    ResState m_State = ResState::Start;
    std::unique_ptr<Engine::Download> m_Download;
    std::shared_ptr<Engine::Bundle> m_AssetBundle;
    std::shared_ptr<Engine::Asset> m_Asset;
};

// Stands for editor-only resources, which the shipped game does not have: it always fails.
class EditorRes final : public BaseRes {
public:
    EditorRes(DruneEngine::IKernel* kernel, std::string fullName) : BaseRes(kernel, std::move(fullName), std::nullopt)
    {}

    std::string ToString() const override { return Describe("EditorRes"); }

protected:
    void OnStart(bool tryLoadSync) override;
};

} // namespace Brell
