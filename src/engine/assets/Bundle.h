#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/Handle.h"
#include "engine/assets/Asset.h"
#include "engine/assets/BundleFile.h"
#include "engine/core/Operation.h"

namespace Engine {

// A load that is carried out the first time it is polled.
template <class T>
class Request final : public Operation {
public:
    explicit Request(std::function<std::shared_ptr<T>()> load) : m_Load(std::move(load)) {}

    bool isDone() override
    {
        if (m_Load)
            m_Result = std::exchange(m_Load, nullptr)();
        return true;
    }
    // Null when the load failed.
    const std::shared_ptr<T>& result()
    {
        isDone();
        return m_Result;
    }

private:
    std::function<std::shared_ptr<T>()> m_Load;
    std::shared_ptr<T> m_Result;
};

// An open file of assets. Each asset is made on first request and then shared. Its references lead into the same
// bundle, the other open bundles or the built-in resources, so open the dependencies first. A bundle is open until it
// is unloaded or dropped. Every failure gives null and a log line.
class Bundle final : public Base::Tracked, private AssetSource {
public:
    // `path` is a file, or lies under Paths::streamingFolder() and so inside the package.
    [[nodiscard]] static std::shared_ptr<Bundle> Open(const std::string& path);
    [[nodiscard]] static std::shared_ptr<Request<Bundle>> OpenAsync(std::string path);
    // `origin` names the source in log lines.
    [[nodiscard]] static std::shared_ptr<Bundle> FromBytes(Bytes bytes, std::string_view origin);

    // From whichever open bundle has it; silently null when none does.
    static std::shared_ptr<Asset> LoadFromAny(std::string_view name);

    explicit Bundle(BundleFile file);

    const std::string& name() const { return m_File.name(); }
    const std::vector<std::string>& dependencies() const { return m_File.dependencies(); }
    // In lower case, in the order they were packed.
    std::vector<std::string> assetNames() const;
    bool Contains(std::string_view name) const { return m_File.IndexOf(name).has_value(); }

    // By name, ignoring case. An asset that the bundle does not have is null without a log line.
    std::shared_ptr<Asset> Load(std::string_view name);
    template <class T>
    std::shared_ptr<T> Load(std::string_view name)
    {
        return std::dynamic_pointer_cast<T>(Load(name));
    }
    std::shared_ptr<Request<Asset>> LoadAsync(std::string name);

    // Leaves the bundle empty. Assets that are still in use live on with their users.
    void Unload();

private:
    struct Slot {
        std::shared_ptr<Asset> asset;
        bool loading = false;
    };

    const Registry& registry() const override;
    std::shared_ptr<Asset> Find(std::string_view name) override;
    std::shared_ptr<Asset> Make(const BundleFile::Entry& entry);

    BundleFile m_File;
    std::vector<Slot> m_Slots;
};

} // namespace Engine
