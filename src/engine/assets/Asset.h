#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>

#include "engine/core/Data.h"

namespace Engine {

class AssetSource;
struct Registry;

// Shared content with a name that is unique in the game, ignoring case: a mesh, a clip, a template. Assets are held by
// shared_ptr, so unloading a bundle never takes one from those who still use it.
class Asset {
public:
    Asset();
    // A copy is another asset, with a serial of its own.
    Asset(const Asset& other);
    Asset& operator=(const Asset& other);
    virtual ~Asset() = default;

    // Empty for an asset made at run time.
    const std::string& name() const { return m_Name; }
    void SetName(std::string name) { m_Name = std::move(name); }
    // Counts the assets made since launch. Orders that must come out the same in every run, such as the order in
    // which meshes are drawn, follow it rather than where the assets happen to lie in memory.
    std::uint64_t serial() const { return m_Serial; }

    // The stored form, without the name. Other assets appear in it as AssetReference(other).
    virtual Data ToData() const = 0;
    // Fills a newly made asset. Throws DataError when the data is unsound.
    virtual void FromData(const Data& data, AssetSource& source) = 0;
    // The same, from data that is the asset's to take apart: a kind that holds a large blob moves it out.
    virtual void TakeData(Data data, AssetSource& source) { FromData(data, source); }

private:
    std::string m_Name;
    std::uint64_t m_Serial;
};

// How one asset refers to another in stored data: by name, or null for none.
Data AssetReference(const Asset* asset);

template <class T>
Data AssetReference(const std::shared_ptr<T>& asset)
{
    return AssetReference(asset.get());
}

// Where a loading asset finds the assets it refers to: its bundle and that bundle's dependencies, or the packer's
// sources.
class AssetSource {
public:
    virtual ~AssetSource() = default;

    virtual const Registry& registry() const = 0;
    // Ignores case; null when there is no such asset.
    virtual std::shared_ptr<Asset> Find(std::string_view name) = 0;

    // Follows an AssetReference. Throws DataError when the asset is missing or not a T.
    template <class T>
    std::shared_ptr<T> Resolve(const Data& reference)
    {
        if (reference.isNull())
            return nullptr;
        auto asset = std::dynamic_pointer_cast<T>(Find(reference.text()));
        if (!asset)
            ThrowUnresolved(reference.text(), typeid(T));
        return asset;
    }

private:
    [[noreturn]] static void ThrowUnresolved(std::string_view name, const std::type_info& kind);
};

// A file shipped as it is.
class BinaryAsset final : public Asset {
public:
    explicit BinaryAsset(Bytes bytes = {}) : m_Bytes(std::move(bytes)) {}

    const Bytes& bytes() const { return m_Bytes; }

    Data ToData() const override { return m_Bytes; }
    void FromData(const Data& data, AssetSource&) override { m_Bytes = data.blob(); }

private:
    Bytes m_Bytes;
};

} // namespace Engine
