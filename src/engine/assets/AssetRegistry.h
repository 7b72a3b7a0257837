#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/assets/Asset.h"
#include "engine/core/Reflection.h"
#include "engine/scene/Fields.h"

namespace Engine {

// An asset kind whose stored form is simply its declared fields, such as settings or a set of clips:
//
//     class ClipSet : public FieldAsset<ClipSet> {
//     public:
//         static void Describe(Fields<ClipSet>& fields);
//     };
//
// Its fields may refer to assets, but not to nodes or components.
template <class T>
class FieldAsset : public Asset {
public:
    Data ToData() const override { return FieldsOf<T>().Write(static_cast<const T*>(this), {}); }
    void FromData(const Data& data, AssetSource& source) override
    {
        FieldsOf<T>().Read(static_cast<T*>(this), data, {source, {}});
    }
};

struct AssetKind {
    // The class name without its namespace.
    std::string name;
    std::shared_ptr<Asset> (*create)();
    // Only for a FieldAsset; otherwise null.
    const FieldList* fields;
};

// The asset classes that bundles may hold, by class name.
class AssetRegistry {
public:
    template <std::derived_from<Asset>... Kinds>
    void Add()
    {
        (Add(Describe<Kinds>()), ...);
    }

    // Null for an unknown kind.
    const AssetKind* Find(std::string_view name) const;
    const std::map<std::string, AssetKind, std::less<>>& kinds() const { return m_Kinds; }

private:
    template <class T>
    static AssetKind Describe()
    {
        AssetKind kind{ClassName(typeid(T)), []() -> std::shared_ptr<Asset> { return std::make_shared<T>(); }, nullptr};
        if constexpr (std::derived_from<T, FieldAsset<T>>)
            kind.fields = &FieldsOf<T>();
        return kind;
    }
    void Add(AssetKind kind);

    std::map<std::string, AssetKind, std::less<>> m_Kinds;
};

} // namespace Engine
