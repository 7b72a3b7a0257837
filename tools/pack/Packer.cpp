/*
 * Turns the declarations, tables and files of the content into packed assets and files, checks
 * them, and lays out the finished package. Run takes a Pipeline, whose steps add to the shared
 * Build in order and whose checks then read the whole of it. Steps that work through declarations
 * handle each one in its own Guard call, and problems gather in the Build's Diagnostics.
 * PackageFiles comes last: it encodes the bundles, and with them the list that describes them.
 */
#include "pack/Packer.h"

#include <fstream>
#include <sstream>

#include "app/Registration.h"
#include "base/Format.h"
#include "engine/assets/Asset.h"
#include "engine/assets/BundleFile.h"
#include "engine/core/Registry.h"
#include "engine/render/Mesh.h"
#include "pack/BundleList.h"
#include "pack/Clips.h"
#include "pack/FieldReader.h"
#include "pack/Icons.h"
#include "pack/Nodes.h"
#include "pack/Preview.h"
#include "pack/SceneRules.h"
#include "pack/Shapes.h"
#include "pack/Sound.h"
#include "pack/TableAssets.h"
#include "pack/TreeWriter.h"
#include "pack/tables/TableExport.h"
#include "pack/tables/TableRules.h"
#include "pack/tables/TextGlyphs.h"

namespace Pack {
namespace {

using Engine::Bytes;
using Engine::Data;

// References of an asset given by its fields: other assets, but no nodes.
class AssetReferences final : public References {
public:
    AssetReferences(Build& build, std::string bundle) : m_Build(build), m_Bundle(std::move(bundle)) {}

    // There is no value to return here, so these two overrides depend on Fail not coming back.
    std::vector<int> Nodes(const Value& pattern) override { pattern.Fail("an asset cannot refer to a node"); }
    std::vector<Data> Components(const Value& pattern, const Engine::FieldType&) override
    {
        pattern.Fail("an asset cannot refer to a component");
    }
    Data Asset(const Value& name, const Engine::FieldType& type) override
    {
        return ReferToAsset(m_Build, m_Bundle, name, type);
    }

private:
    Build& m_Build;
    std::string m_Bundle;
};

// Turns the shapes of each node into one mesh, stored once for each bundle however often it is used, and drawn by a
// MeshRenderer on that node.
class MeshMaker {
public:
    explicit MeshMaker(Build& build) : m_Build(build) {}

    // The callback copies the bundle name but holds a pointer to this MeshMaker, which therefore
    // has to outlive the TreeWriter that is given it.
    TreeWriter::ShapeBuilder For(const std::string& bundle)
    {
        return [this, bundle](FlatNode& node, std::vector<ComponentDesc>& extra) { Make(bundle, node, extra); };
    }

private:
    void Make(const std::string& bundle, FlatNode& node, std::vector<ComponentDesc>& extra)
    {
        // The node must have at least one shape, or front() has nothing to refer to. The place of
        // the first shape stands for the whole mesh, in errors and on the packed asset.
        const Location where = node.shapes.front().shape.where();
        const Engine::ComponentType* renderer = m_Build.registry().components.Find("MeshRenderer");

        Geometry geometry;
        // One renderer draws the whole node, so material and shadow belong to the node rather than
        // to a shape, while the colour is read afresh for each shape.
        std::optional<Value> material;
        bool shadow = true;
        for (const ShapeDesc& shape : node.shapes) {
            ShapeStyle style;
            if (const Value* color = shape.style.Find("color"))
                style.color = m_Build.content().palette().Read(*color);
            if (const Value* given = shape.style.Find("material")) {
                // Shapes that give no material agree with any other. Shapes with none, 'Wood' and
                // 'Wood' pass; 'Wood' followed by 'Glass' fails at the place where 'Glass' is
                // written.
                if (material && material->AsText() != given->AsText())
                    given->Fail(Base::Format("the shapes of '{0}' have one material; name a node for '{1}'", node.name,
                                             given->AsText()));
                material = *given;
            }
            // The last shape that states a shadow decides for the node; one that states none
            // leaves the earlier choice standing.
            if (const Value* casts = shape.style.Find("shadow"))
                shadow = casts->AsBool();
            AddShape(geometry, shape.shape, shape.transform, m_Build.content().palette(), style);
        }
        Data data;
        try {
            // The Mesh class knows nothing of where the shapes were written, so its DataError is
            // turned into a ContentError that carries their place.
            data = Engine::Mesh(std::move(geometry.vertices), std::move(geometry.indices)).ToData();
        } catch (const Engine::DataError& error) {
            throw ContentError(where,
                               Base::Format("the shapes of '{0}' make no sound mesh: {1}", node.name, error.what()));
        }
        // Equal encoded bytes give an equal hash, which is how repeated shapes are found. The view
        // points into a temporary that lives until the end of this statement, so it must not be
        // kept in a variable.
        const std::uint64_t hash =
            HashText(std::string_view(reinterpret_cast<const char*>(data.Encode().data()), data.Encode().size()));
        // A new key gets an empty name, which marks a mesh not yet met by this MeshMaker. The
        // bundle is part of the key, so two bundles that use the same shapes each store their own
        // mesh.
        std::string& name = m_Names[{bundle, hash}];
        if (name.empty()) {
            // The mask keeps the low 48 bits of the hash, at most twelve hex digits: bundle 'a/b'
            // with hash 0x1234ABCD gives 'mesh_a_b_1234ABCD'. The name depends on bundle and
            // content alone, so another MeshMaker arrives at the same one.
            name = Base::Format("mesh_{0}_{1:X}", Base::ReplaceAll(bundle, "/", "_"), hash & 0xffffffffffff);
            // The templates and the scenes of one bundle share their meshes too.
            if (!m_Build.FindPacked(name))
                m_Build.AddAsset(bundle, {name, "Mesh", std::move(data), where});
        }

        if (!renderer) {
            // Until the engine registers its renderer of meshes, models are packed without one.
            m_Build.diagnostics().Warn(
                "the engine registers no MeshRenderer: the meshes are packed, but nothing draws them");
            return;
        }
        Value fields = Value::MakeMap({}, where);
        // The renderer's fields are picked by what they accept, not by fixed names. The mesh is
        // tried first, so a field that takes both assets gets the mesh. A shadow field is a Bool
        // with 'shadow' anywhere in its name, in upper or lower case, and is written only to turn
        // it off; otherwise the default of the class holds.
        for (const Engine::Field& field : renderer->fields.all()) {
            const Engine::FieldType& type = *field.type;
            if (type.kind == Engine::FieldKind::Asset && type.acceptsAsset(*m_Build.Prototype("Mesh")))
                fields.Set(field.name, Value::Text(name, where));
            else if (material && type.kind == Engine::FieldKind::Asset &&
                     type.acceptsAsset(*m_Build.Prototype("Material")))
                fields.Set(field.name, *material);
            else if (!shadow && type.kind == Engine::FieldKind::Bool &&
                     Base::ToLower(field.name).find("shadow") != std::string::npos)
                fields.Set(field.name, Value::Boolean(false, where));
        }
        extra.push_back({renderer, std::move(fields), where});
    }

    Build& m_Build;
    // The names given so far by this MeshMaker. WriteModel makes a new one for each call, so
    // between two templates it is the FindPacked test in Make, not this map, that stops a mesh
    // from being added twice.
    std::map<std::pair<std::string, std::uint64_t>, std::string> m_Names;
};

void PackTemplates(Build& build)
{
    Expander expander(build.content(), build.registry());
    for (const Declaration& declaration : build.content().declarations()) {
        if (declaration.kind != DeclarationKind::Template)
            continue;
        build.diagnostics().Guard([&] {
            std::unique_ptr<NodeDesc> root = expander.ExpandDeclaration(declaration);
            Data data = WriteModel(build, declaration.bundle, *root);
            build.AddAsset(declaration.bundle, {declaration.name, "Template", std::move(data), declaration.where});
        });
    }
}

void PackScenes(Build& build)
{
    Expander expander(build.content(), build.registry());
    // One MeshMaker serves all scenes, so a mesh that several scenes of a bundle share is added
    // once.
    MeshMaker meshes(build);
    for (const Declaration& declaration : build.content().declarations()) {
        if (declaration.kind != DeclarationKind::Scene)
            continue;
        build.diagnostics().Guard([&] {
            std::vector<std::unique_ptr<NodeDesc>> roots = expander.ExpandScene(declaration);
            // The writer works on plain pointers; `roots` keeps the ownership and has to stay
            // alive until Write is done.
            std::vector<NodeDesc*> pointers;
            pointers.reserve(roots.size());
            for (const auto& root : roots)
                pointers.push_back(root.get());
            TreeWriter writer(build, declaration.bundle, meshes.For(declaration.bundle));
            Data data = writer.Write(pointers);
            build.AddAsset(declaration.bundle, {declaration.name, "Scene", std::move(data), declaration.where});
        });
    }
}

// Assets such as materials and settings, given by their declared fields.
void PackFieldAssets(Build& build)
{
    for (const Declaration& declaration : build.content().declarations()) {
        if (declaration.kind != DeclarationKind::Asset)
            continue;
        build.diagnostics().Guard([&] {
            // The word that opens the declaration names the asset class. It must be registered and
            // must have declared fields; a class without them has its assets made by another step.
            const Engine::AssetKind* kind = build.registry().assets.Find(declaration.kindWord);
            if (!kind)
                throw ContentError(declaration.where,
                                   Base::Format("there is no asset class '{0}'", declaration.kindWord));
            if (!kind->fields)
                throw ContentError(declaration.where,
                                   Base::Format("a {0} is made by the packer, not given by fields", kind->name));
            AssetReferences references(build, declaration.bundle);
            FieldReader reader(build.content().palette(), references);
            // Only the globals are in scope here: unlike a template, such an asset has no
            // parameters of its own.
            const Value fields = Evaluate(declaration.body, build.content().globals());
            Data data = reader.ReadAll(*kind->fields, fields, kind->name);
            build.AddAsset(declaration.bundle, {declaration.name, kind->name, std::move(data), declaration.where});
        });
    }
}

void PackClips(Build& build)
{
    for (const Declaration& declaration : build.content().declarations()) {
        if (declaration.kind != DeclarationKind::Clip)
            continue;
        build.diagnostics().Guard([&] {
            Data data = ReadClip(declaration, build.content());
            build.AddAsset(declaration.bundle, {declaration.name, "AnimationClip", std::move(data), declaration.where});
        });
    }
}

// Sounds peak 2 dB below full scale and the music 15 dB below, so that the effects sit clearly above the music; the
// sound device keeps the headroom when several play together.
constexpr float SoundPeak = 0.8f;
// A level in decibels is an amplitude of 10^(dB/20): -2 dB gives 0.794 and -15 dB gives 0.178,
// rounded here to 0.8 and 0.18.
constexpr float MusicPeak = 0.18f;

void PackSounds(Build& build)
{
    for (const Declaration& declaration : build.content().declarations()) {
        if (declaration.kind != DeclarationKind::Sound && declaration.kind != DeclarationKind::Music)
            continue;
        build.diagnostics().Guard([&] {
            const Value recipe = Evaluate(declaration.body, build.content().globals());
            const bool music = declaration.kind == DeclarationKind::Music;
            const Samples samples = music ? SynthesizeMusic(recipe) : SynthesizeSound(recipe);
            // The recipe's volume scales the peak and counts as 1 when left out. A sound at volume
            // 1.5 would reach 1.2 and is held at 0.95; music at volume 2 gets 0.36. A negative
            // volume ends at 0.
            const float peak = static_cast<float>(recipe.Find("volume") ? recipe.Find("volume")->AsNumber() : 1) *
                               (music ? MusicPeak : SoundPeak);
            build.AddAsset(declaration.bundle, {declaration.name, "AudioClip",
                                                ClipData(samples, std::clamp(peak, 0.0f, 0.95f)), declaration.where});
        });
    }
}

// Where Debian installs the files of its font packages.
constexpr std::string_view SystemFonts = "/usr/share/fonts";

// Fonts come from the system's font packages, copied as they are: `font Quicksand: {package: fonts-quicksand, file:
// Quicksand-Bold.ttf, fallbacks: [Cjk]}`; `face` picks one font of a collection.
void PackFonts(Build& build)
{
    // The installed files by bare file name, gathered once for all fonts. Where two folders hold
    // the same name, the one met first stays, since emplace does not replace.
    std::map<std::string, std::filesystem::path> installed;
    std::error_code ignored;
    // With the error code passed in, a missing folder gives the end iterator instead of an
    // exception. The map is then empty, and only a declared font leads to an error.
    for (auto entry = std::filesystem::recursive_directory_iterator(SystemFonts, ignored);
         entry != std::filesystem::recursive_directory_iterator(); entry.increment(ignored)) {
        if (entry->is_regular_file(ignored))
            installed.emplace(entry->path().filename().string(), entry->path());
    }
    for (const Declaration& declaration : build.content().declarations()) {
        if (declaration.kind != DeclarationKind::Font)
            continue;
        build.diagnostics().Guard([&] {
            const Value* file = declaration.body.Find("file");
            const Value* package = declaration.body.Find("package");
            if (!file || !package)
                throw ContentError(declaration.where, "a font names its 'package' and its 'file'");
            // An unknown key is an error, so that a misspelt 'fallbacks' is not silently dropped.
            // A new key has to be added to this test and to its message.
            for (const auto& [key, value] : declaration.body.AsMap()) {
                if (key != "file" && key != "package" && key != "face" && key != "fallbacks")
                    value.Fail(Base::Format("'{0}' is no key of a font: package, file, face, fallbacks", key));
            }
            Data::List fallbacks;
            if (const Value* list = declaration.body.Find("fallbacks")) {
                for (const Value& name : list->AsList()) {
                    const AssetEntry* entry = build.FindAsset(name.AsText());
                    if (!entry || entry->kind != "Font")
                        name.Fail(Base::Format("there is no font named '{0}'", name.AsText()));
                    // A fallback may live in another bundle, so the font's bundle records that it
                    // depends on it, with the place of the name for later messages.
                    build.AddDependency(declaration.bundle, entry->bundle, name.where());
                    fallbacks.emplace_back(name.AsText());
                }
            }
            const int face = declaration.body.Find("face") ? declaration.body.Find("face")->AsInt() : 0;
            const auto found = installed.find(file->AsText());
            // The file name alone finds the font; the package serves only to tell the reader what
            // to install.
            if (found == installed.end())
                file->Fail(Base::Format("there is no font file '{0}': install the package {1}", file->AsText(),
                                        package->AsText()));
            std::ifstream stream(found->second, std::ios::binary);
            // The extra parentheses around the first iterator keep this from being parsed as the
            // declaration of a function. A stream that failed to open yields no bytes, so the test
            // for empty below covers that case too.
            const Bytes bytes((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
            if (bytes.empty())
                file->Fail(Base::Format("the font file '{0}' cannot be read", file->AsText()));
            build.AddAsset(declaration.bundle,
                           {declaration.name, "Font",
                            Data::Map{{"bytes", bytes}, {"face", face}, {"fallbacks", std::move(fallbacks)}},
                            declaration.where});
        });
    }
}

// content/tables/*.csv become the table files "config/*.xc".
void PackTables(Build& build)
{
    const std::filesystem::path folder = build.content().folder() / "tables";
    // A build may have no content folder. The path would then be just 'tables', relative to the
    // working directory, so the empty folder is tested as well.
    if (build.content().folder().empty() || !std::filesystem::is_directory(folder))
        return;
    TableExport exported = ExportTables(folder);
    // The rules across tables are checked only once every table has been exported without an
    // error.
    if (exported.errors.empty())
        exported.errors = CheckTableRules(folder);
    for (const TableError& error : exported.errors) {
        // Columns count from 1, and an error without one is about the row or file as a whole:
        // column 3 puts 'column 3: ' before the cause.
        const std::string column = error.column > 0 ? Base::Format("column {0}: ", error.column) : std::string();
        build.diagnostics().Report({error.file, error.row}, column + error.cause);
    }
    for (PackedFile& file : exported.files)
        build.diagnostics().Guard([&] { build.AddFile(file.path, std::move(file.bytes), {"tables", 0}); });
}

void ShipFiles(Build& build)
{
    for (const SourceFile& file : build.content().shippedFiles()) {
        build.diagnostics().Guard([&] {
            std::ifstream stream(file.file, std::ios::binary);
            // Only the opening is tested, so an empty file ships as it is, unlike an empty font.
            if (!stream)
                throw ContentError({file.path, 0}, "cannot be read");
            const Bytes bytes((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
            build.AddFile(file.path, bytes, {file.path, 0});
        });
    }
}

// Walks the dependencies depth first. A bundle met again while it is still being visited closes a
// circle; one that is done is passed over, so shared dependencies are walked once.
void CheckCycles(const Build& build, Diagnostics& diagnostics)
{
    enum class Mark { None, Visiting, Done };
    std::map<std::string, Mark> marks;
    std::vector<std::string> path;
    // The lambda has to be a std::function with a name of its own, because it calls itself.
    std::function<void(const std::string&)> visit = [&](const std::string& name) {
        Mark& mark = marks[name];
        if (mark == Mark::Done)
            return;
        if (mark == Mark::Visiting) {
            // The circle starts where the name first stands on the path, and what led there is
            // left out: with the path x, a, b and a dependency of b on a, the text is 'a > b > a'.
            std::string cycle;
            for (auto it = std::ranges::find(path, name); it != path.end(); ++it)
                cycle += *it + " > ";
            // Reported where the reference that closes the circle is written.
            diagnostics.Report(build.DependencyPlace(path.back(), name),
                               "the bundles depend on each other: " + cycle + name);
            return;
        }
        mark = Mark::Visiting;
        path.push_back(name);
        // A dependency with no bundle in this build has nothing to follow and counts as done.
        if (const auto bundle = build.bundles().find(name); bundle != build.bundles().end()) {
            for (const std::string& dependency : bundle->second.dependencies)
                visit(dependency);
        }
        path.pop_back();
        marks[name] = Mark::Done;
    };
    // No single bundle need reach all the others, so the walk starts from each in turn.
    for (const auto& [name, bundle] : build.bundles())
        visit(name);
}

// The engine's own classes read every packed asset back, as the game will.
class PackedSource final : public Engine::AssetSource {
public:
    PackedSource(const Build& build) : m_Build(build)
    {
        // Assets can be found by full name or by the part after the last slash, in any case:
        // 'fonts/Title' answers to 'fonts/title' and 'title'. Without a slash, rfind gives npos
        // and npos + 1 wraps to 0, which takes the whole name. The map points into the bundles, so
        // the Build must not gain or lose assets while this source is in use.
        for (const auto& [name, bundle] : build.bundles()) {
            for (const PackedAsset& asset : bundle.assets) {
                m_Assets.emplace(Base::ToLower(asset.name), &asset);
                m_Assets.emplace(Base::ToLower(std::string_view(asset.name).substr(asset.name.rfind('/') + 1)), &asset);
            }
        }
    }

    const Engine::Registry& registry() const override { return m_Build.registry(); }

    // Assets ask for the ones they refer to through here while they load, so a reference loads its
    // target on demand. An unknown name gives null.
    std::shared_ptr<Engine::Asset> Find(std::string_view name) override
    {
        const auto found = m_Assets.find(Base::ToLower(name));
        return found == m_Assets.end() ? nullptr : Load(*found->second);
    }

    // Throws what the asset's class throws.
    std::shared_ptr<Engine::Asset> Load(const PackedAsset& asset)
    {
        if (const auto made = m_Made.find(&asset); made != m_Made.end()) {
            if (!made->second)
                throw Engine::DataError(Base::Format("'{0}' refers to itself", asset.name));
            return made->second;
        }
        const Engine::AssetKind* kind = m_Build.registry().assets.Find(asset.kind);
        if (!kind)
            throw Engine::DataError(Base::Format("there is no asset class '{0}'", asset.kind));
        // The entry goes in before FromData, which can come back to Load through Find. Without it,
        // assets that refer to each other in a circle would recurse without end.
        m_Made[&asset] = nullptr;
        std::shared_ptr<Engine::Asset> made = kind->create();
        made->SetName(std::string(std::string_view(asset.name).substr(asset.name.rfind('/') + 1)));
        // The data goes through its encoded bytes and back, so the check covers the stored form
        // and not just the values in memory.
        made->FromData(Data::Decode(asset.data.Encode()), *this);
        m_Made[&asset] = made;
        return made;
    }

private:
    const Build& m_Build;
    Base::StringMap<const PackedAsset*> m_Assets;
    std::map<const PackedAsset*, std::shared_ptr<Engine::Asset>> m_Made;
};

void CheckAssetsLoad(const Build& build, Diagnostics& diagnostics)
{
    // One source serves all bundles, so an asset already loaded as the target of a reference is
    // not made again.
    PackedSource source(build);
    for (const auto& [name, bundle] : build.bundles()) {
        for (const PackedAsset& asset : bundle.assets) {
            try {
                source.Load(asset);
            } catch (const std::exception& error) {
                diagnostics.Report(asset.where,
                                   Base::Format("the game cannot load '{0}': {1}", asset.name, error.what()));
            }
        }
    }
}

// Tables packed without any model, as by themselves, name nothing that could be checked.
void CheckNamedAssets(const Build& build, Diagnostics& diagnostics)
{
    const bool models = std::ranges::any_of(build.bundles(), [](const auto& bundle) {
        return std::ranges::any_of(bundle.second.assets,
                                   [](const PackedAsset& asset) { return asset.kind == "Template"; });
    });
    if (models && !build.content().folder().empty())
        CheckTableAssets(build, build.content().folder() / "tables", diagnostics);
}

// The yard's scene against what its code expects, and against the building table.
void CheckScenes(const Build& build, Diagnostics& diagnostics)
{
    // The rules need the tables beside the scenes, so a build without a content folder skips them.
    if (!build.content().folder().empty())
        CheckSceneRules(build, build.content().folder() / "tables", diagnostics);
}

std::string InPackage(std::string_view path)
{
    // No separator is put in between; one that is needed has to be part of PackageFolder.
    std::string whole(PackageFolder);
    whole.append(path);
    return whole;
}

} // namespace

Data WriteModel(Build& build, const std::string& bundle, NodeDesc& root)
{
    // Declared before the writer, whose callback points to it, so that it is destroyed after the
    // writer.
    MeshMaker meshes(build);
    TreeWriter writer(build, bundle, meshes.For(bundle));
    return writer.Write({&root});
}

void RegisterContentClasses(Engine::Registry& registry)
{
    // The game's own registry, so that content is checked against the very classes that will load it.
    Brell::RegisterGame(registry);
}

Pipeline StandardPipeline()
{
    Pipeline pipeline;
    // Run follows this order. Templates come before scenes, so a mesh that both use in one bundle
    // is added with the place of the template, and the scene finds it by name.
    pipeline.steps = {
        // clang-format off
        {"files", ShipFiles},
        {"tables", PackTables},
        {"icons", PackIcons},
        {"assets", PackFieldAssets},
        {"clips", PackClips},
        {"sounds", PackSounds},
        {"fonts", PackFonts},
        {"templates", PackTemplates},
        {"scenes", PackScenes},
        {"model icons", PackModelIcons},
        // clang-format on
    };
    // These need the finished build: a circle of bundles or a reference to a missing asset can
    // only be judged when every step has added its part.
    pipeline.checks = {
        {"dependency cycles", CheckCycles}, {"loading", CheckAssetsLoad}, {"text glyphs", CheckTextGlyphs},
        {"table assets", CheckNamedAssets}, {"scene rules", CheckScenes},
    };
    return pipeline;
}

bool Run(const Pipeline& pipeline, Build& build)
{
    // Reported problems do not stop the run: later steps and the checks still follow, so one run
    // can show the errors of several steps.
    for (const Pipeline::Step& step : pipeline.steps)
        step.run(build);
    for (const Pipeline::Check& check : pipeline.checks)
        check.run(build, build.diagnostics());
    return build.diagnostics().empty();
}

std::string ListedPath(const std::string& bundle, const PackedAsset& asset)
{
    // The asset's own folders are dropped and the kind becomes the extension: 'icons/Coin' of kind
    // 'Texture' in bundle 'ui' is listed as 'ui/Coin.texture'.
    const std::string_view name = std::string_view(asset.name).substr(asset.name.rfind('/') + 1);
    return Base::Format("{0}/{1}.{2}", bundle, name, Base::ToLower(asset.kind));
}

std::map<std::string, Bytes> PackageFiles(const Build& build)
{
    std::map<std::string, Bytes> files;
    std::vector<BundleInfo> list;
    for (const auto& [name, bundle] : build.bundles()) {
        Engine::BundleWriter writer(name);
        for (const std::string& dependency : bundle.dependencies)
            writer.AddDependency(dependency);
        for (const PackedAsset& asset : bundle.assets)
            writer.Add(asset.name, asset.kind, asset.data);
        Bytes bytes = writer.Finish();
        // The builtin bundle is written like the others but does not appear in the list.
        if (name != BuiltinBundle) {
            // Both lists start as empty vectors rather than unset, because the lines below write
            // through them.
            BundleInfo info{name, std::vector<std::string>(), std::vector<std::string>(), 0};
            for (const PackedAsset& asset : bundle.assets)
                info.assetList->push_back(ListedPath(name, asset));
            info.depends->assign(bundle.dependencies.begin(), bundle.dependencies.end());
            // The size field is a signed 32-bit number, so a bundle of 3,000,000,000 bytes is
            // listed as 2,147,483,647. It is read here because the bytes are moved away below.
            info.size = static_cast<std::int32_t>(std::min<std::size_t>(bytes.size(), INT32_MAX));
            list.push_back(std::move(info));
        }
        files.emplace(InPackage(name), std::move(bytes));
    }
    // The list holds the size of each bundle, so it can only be written after all of them are
    // encoded.
    files.emplace(InPackage(BundleListPath), WriteBundleList(list));
    // Since emplace keeps an entry that exists, a bundle or the list holds its path against a file
    // of the same name.
    for (const auto& [path, bytes] : build.files())
        files.emplace(InPackage(path), bytes);
    return files;
}

} // namespace Pack
