/*
 * Turns the content folder into indexed declarations, a palette, global values and two lists of
 * files kept as they are. Load walks the folder, has BundleOfFile derive a bundle from a path, and
 * hands the entries of a YAML file to AddDeclaration; AddYaml does the same for a text in memory.
 * Colours and values go to their own stores, while other declarations join one vector that two
 * maps index by position. Faults travel as ContentError to the nearest Guard, so a bad entry costs
 * itself and not its file.
 */
#include "pack/Content.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "base/Format.h"

namespace Pack {
namespace {

namespace fs = std::filesystem;

// The type words that begin a bundle name, by which the game knows what the bundle holds.
constexpr std::array BundleTypes = {"scene",   "ui",   "character", "animation", "prefab",
                                    "texture", "font", "particle",  "depend"};

struct KindWord {
    std::string_view word;
    DeclarationKind kind;
};

// Asset has no row: AddDeclaration falls back to it for a word that is not found here.
constexpr std::array KindWords = {
    KindWord{"template", DeclarationKind::Template}, KindWord{"scene", DeclarationKind::Scene},
    KindWord{"part", DeclarationKind::Part},         KindWord{"colors", DeclarationKind::Colors},
    KindWord{"values", DeclarationKind::Values},     KindWord{"style", DeclarationKind::Style},
    KindWord{"clip", DeclarationKind::Clip},         KindWord{"sprite", DeclarationKind::Sprite},
    KindWord{"font", DeclarationKind::Font},         KindWord{"sound", DeclarationKind::Sound},
    KindWord{"music", DeclarationKind::Music},
};

bool IsBlank(char c)
{
    // The cast is needed because isspace is undefined for a negative char, which bytes of UTF-8
    // text can be.
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

} // namespace

bool Declaration::makesAsset() const
{
    // Part, Style and Sprite end in the default. So would Colors and Values, but AddDeclaration
    // never stores those as a Declaration.
    switch (kind) {
    case DeclarationKind::Template:
    case DeclarationKind::Scene:
    case DeclarationKind::Clip:
    case DeclarationKind::Font:
    case DeclarationKind::Sound:
    case DeclarationKind::Music:
    case DeclarationKind::Asset: return true;
    default: return false;
    }
}

std::string NameKey(std::string_view name)
{
    // Without a slash rfind gives npos, and npos + 1 is 0, so the whole name stays.
    // "Brell/UI/Log.png" becomes "log"; a dot in first place begins no extension, so ".png" stays
    // ".png".
    name = name.substr(name.rfind('/') + 1);
    if (const std::size_t dot = name.rfind('.'); dot != std::string_view::npos && dot > 0)
        name = name.substr(0, dot);
    return Base::ToLower(name);
}

std::string BundleOfFile(std::string_view path)
{
    const Location where{std::string(path), 0};
    if (std::ranges::any_of(path, IsBlank))
        throw ContentError(where, "a content path has no blanks");
    const std::vector<std::string_view> parts = Base::Split(path, '/');
    const std::string_view top = parts.front();
    if (parts.size() == 1) {
        if (path == "palette.yaml")
            return {};
        throw ContentError(where, "belongs in a folder: see docs/content.md");
    }
    if (top == "parts")
        return {};
    if (top == "resources")
        return std::string(BuiltinBundle);
    if (top == "audio")
        return std::string(AudioBundle);
    if (std::ranges::find(BundleTypes, top) == BundleTypes.end())
        throw ContentError(where, Base::Format("'{0}' is no kind of bundle", top));
    // "ui/menu.yaml" and "ui/menu/main.yaml" both give "ui/menu": directly under the type the
    // file's stem is the name, deeper down the folder is, and the files in it share one bundle.
    std::string_view name = parts[1];
    if (parts.size() == 2)
        name = name.substr(0, name.rfind('.'));
    if (name.empty())
        throw ContentError(where, "the bundle has no name");
    return Base::Format("{0}/{1}", top, name);
}

void Content::Load(const fs::path& folder, Diagnostics& diagnostics)
{
    if (!fs::is_directory(folder)) {
        diagnostics.Report({folder.filename().string(), 0}, "there is no content folder");
        return;
    }
    m_Folder = folder;
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file())
            files.push_back(entry.path());
    }
    // Sorted, so that every build meets the files, and reports their faults, in the same order.
    std::ranges::sort(files);
    for (const fs::path& file : files) {
        // Forward slashes on every platform, as the prefix tests below and BundleOfFile expect.
        const std::string path = fs::relative(file, folder).generic_string();
        if (path.starts_with("tables/") || file.filename().string().starts_with('.'))
            continue;
        // This outer Guard covers a whole file, such as one that is not valid YAML; the inner one
        // covers a single entry, so its neighbours are still added.
        diagnostics.Guard([&] {
            if (path.starts_with("struct/")) {
                m_Shipped.push_back({path, file, {}});
                return;
            }
            const std::string bundle = BundleOfFile(path);
            if (file.extension() == ".svg") {
                m_Other.push_back({path, file, bundle});
                return;
            }
            if (file.extension() != ".yaml")
                throw ContentError({path, 0}, "the packer reads only .yaml and .svg files here");
            const Value document = ReadYamlFile(file, path);
            if (document.isNull())
                return;
            for (const auto& [key, body] : document.AsMap())
                diagnostics.Guard([&, &key = key, &body = body] { AddDeclaration(key, body, bundle); });
        });
    }
}

void Content::AddYaml(std::string_view text, const std::string& path, Diagnostics& diagnostics)
{
    diagnostics.Guard([&] {
        const std::string bundle = BundleOfFile(path);
        const Value document = ReadYaml(text, path);
        if (document.isNull())
            return;
        for (const auto& [key, body] : document.AsMap())
            diagnostics.Guard([&, &key = key, &body = body] { AddDeclaration(key, body, bundle); });
    });
}

void Content::AddDeclaration(const std::string& key, const Value& body, const std::string& bundle)
{
    const Location& where = body.where();
    const std::size_t blank = key.find(' ');
    if (blank == std::string::npos)
        throw ContentError(where, Base::Format("'{0}' should read 'KIND NAME', such as 'template {0}'", key));
    const std::string word = key.substr(0, blank);
    const std::string name(Base::Trim(std::string_view(key).substr(blank + 1)));
    if (name.empty() || std::ranges::any_of(name, IsBlank))
        throw ContentError(where, Base::Format("'{0}' is no name", name));

    const auto known = std::ranges::find(KindWords, word, &KindWord::word);
    // An unknown word counts as an asset class if it starts with a capital, so "Texture Log"
    // passes here and "textur Log" is refused.
    DeclarationKind kind = known != KindWords.end() ? known->kind : DeclarationKind::Asset;
    if (kind == DeclarationKind::Asset && !std::isupper(static_cast<unsigned char>(word.front())))
        throw ContentError(where, Base::Format("'{0}' is no kind of declaration", word));
    if (name.find('/') != std::string::npos && bundle != BuiltinBundle)
        throw ContentError(where, "only a built-in resource has a path for a name");

    // Colours and values are taken before the bundle check and may thus stand in any file. The
    // NAME of such a block must be valid but is not kept.
    if (kind == DeclarationKind::Colors) {
        for (const auto& [colorName, color] : body.AsMap())
            m_Palette.Add(colorName, color);
        return;
    }
    if (kind == DeclarationKind::Values) {
        for (const auto& [valueName, value] : body.AsMap()) {
            if (m_Globals.Find(valueName))
                value.Fail(Base::Format("the value '{0}' is named twice", valueName));
            m_Globals.Define(valueName, value);
        }
        return;
    }
    if (bundle.empty() && kind != DeclarationKind::Part && kind != DeclarationKind::Style)
        throw ContentError(where, "the shared files hold only colours, values, parts and styles");

    Declaration declaration{kind, word, name, body, where, bundle};
    const std::string shortKey = Base::ToLower(declaration.shortName());
    if (const auto present = m_Taken.find(NameKey(name)); present != m_Taken.end()) {
        const Declaration& other = m_Declarations[present->second];
        throw ContentError(where, Base::Format("the name '{0}' is taken by {1}", name, other.where.ToString()));
    }
    // These entries hold the index that push_back is about to fill, so they must come before it.
    // An index survives growth of the vector, where a pointer would not. Equal short keys imply
    // equal NameKeys, so the check above also keeps m_Index free of clashes.
    m_Taken.emplace(NameKey(name), m_Declarations.size());
    m_Index.emplace(shortKey, m_Declarations.size());
    if (declaration.name != declaration.shortName())
        m_Index.emplace(Base::ToLower(declaration.name), m_Declarations.size());
    m_Declarations.push_back(std::move(declaration));
}

// Matches the short name or the full path, with its extension if it was declared with one. The
// pointer goes into the vector and is good only until another declaration is added.
const Declaration* Content::Find(std::string_view name) const
{
    const auto found = m_Index.find(Base::ToLower(name));
    return found == m_Index.end() ? nullptr : &m_Declarations[found->second];
}

} // namespace Pack
