#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

// The bundle list: which bundle holds which asset, which bundles each one needs first, and how large it is. It is
// stored as one object graph in the binary object-stream format published as [MS-NRBF]: a root "Brell.AssetBundleList"
// whose member "bundleList" is an array of "Brell.AssetBundleInfo" {name, assetList, depends, size}.
//
// The file may come from the writable folder, so the reader trusts nothing: it knows only these two classes, strings,
// string arrays, object arrays and primitives, checks every length and reference against the stream, and throws
// BundleListError for anything else. The packer writes the list.
namespace Brell {

struct AssetBundleInfo {
    std::string name;
    // Each absent when the stream holds null.
    std::optional<std::vector<std::string>> assetList;
    std::optional<std::vector<std::string>> depends;
    std::int32_t size = 0;
};

struct AssetBundleList {
    std::vector<AssetBundleInfo> bundleList;
};

class BundleListError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace BundleListFile {

inline constexpr std::string_view ListClassName = "Brell.AssetBundleList";
inline constexpr std::string_view InfoClassName = "Brell.AssetBundleInfo";

// Throws BundleListError when the stream is damaged, and WrongRootType when it is sound but its root is another class.
AssetBundleList Read(std::span<const std::uint8_t> bytes);

class WrongRootType : public BundleListError {
public:
    using BundleListError::BundleListError;
};

} // namespace BundleListFile

} // namespace Brell
