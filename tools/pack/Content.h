#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "base/Text.h"
#include "pack/Diagnostics.h"
#include "pack/Palette.h"
#include "pack/Scope.h"
#include "pack/Value.h"

namespace Pack {

// What a declaration `KIND NAME:` declares.
enum class DeclarationKind { Template, Scene, Part, Colors, Values, Style, Clip, Sprite, Font, Sound, Music, Asset };

struct Declaration {
    DeclarationKind kind;
    // The kind as written: "template", or the asset class for DeclarationKind::Asset.
    std::string kindWord;
    // For a built-in resource, its whole path ("Brell/UI/UIRoot").
    std::string name;
    Value body;
    Location where;
    // Where its asset goes: a bundle name, BuiltinBundle, or empty for what is shared by every file.
    std::string bundle;

    // The last part of the name, which is the asset's own.
    std::string_view shortName() const { return std::string_view(name).substr(name.rfind('/') + 1); }
    bool makesAsset() const;
};

// What two asset names are compared by: the last part of a path, in lower case, without an extension. The game lists
// an asset as "bundle/name.kind", so "Log" and "log.png" would be one name there.
std::string NameKey(std::string_view name);

inline constexpr std::string_view BuiltinBundle = "builtin";
// The one bundle that holds every sound.
inline constexpr std::string_view AudioBundle = "audio/clips";

// Where a file of the content folder belongs: the bundle its assets go to, BuiltinBundle, or empty for the shared
// files. Throws a ContentError for a file that belongs nowhere.
std::string BundleOfFile(std::string_view relativePath);

// A file of the content folder that is not YAML: an SVG sheet, a sound recipe, a file to ship as it is.
struct SourceFile {
    std::string path;
    std::filesystem::path file;
    std::string bundle;
};

// Everything in the content folder, read and indexed; nothing is built yet.
class Content {
public:
    // Reads every file below `folder`, reporting faults and going on without the faulty declarations.
    void Load(const std::filesystem::path& folder, Diagnostics& diagnostics);
    // Adds one YAML text as if it were the file `path`; for tests and for Load.
    void AddYaml(std::string_view text, const std::string& path, Diagnostics& diagnostics);

    // The folder that Load read; empty for content added as text.
    const std::filesystem::path& folder() const { return m_Folder; }
    const std::vector<Declaration>& declarations() const { return m_Declarations; }
    // Ignores case; null when nothing has the name. Colours and values are not declarations in this sense.
    const Declaration* Find(std::string_view name) const;

    const Palette& palette() const { return m_Palette; }
    // The game-wide `values`.
    const Scope& globals() const { return m_Globals; }

    // The files to ship as they are ("struct/save_cipher.json"), by their path under the content folder.
    const std::vector<SourceFile>& shippedFiles() const { return m_Shipped; }
    // The SVG files, for the step that draws them.
    const std::vector<SourceFile>& otherFiles() const { return m_Other; }

private:
    void AddDeclaration(const std::string& key, const Value& body, const std::string& bundle);

    std::filesystem::path m_Folder;
    std::vector<Declaration> m_Declarations;
    Base::StringMap<std::size_t> m_Index;
    // By NameKey.
    Base::StringMap<std::size_t> m_Taken;
    Palette m_Palette;
    Scope m_Globals;
    std::vector<SourceFile> m_Shipped;
    std::vector<SourceFile> m_Other;
};

} // namespace Pack
