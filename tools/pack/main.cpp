// pack: turns the content folder into the game's package.
//
//     pack [--content DIR] [--out FILE]     pack everything (defaults: content, assets.zip)
//     pack fields [CLASS]                   the fields of a class; without one, the classes

#include <chrono>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "base/Format.h"
#include "engine/core/Registry.h"
#include "pack/Archive.h"
#include "pack/FieldReader.h"
#include "pack/Packer.h"
#include "pack/Preview.h"

// The pictures of models are drawn through the graphics driver, which keeps memory that it reaches only through its
// own globals and is unloaded when its context closes; the leak checker would then report that memory. The packer
// runs for seconds, so it never unloads a library, as the test programs do not.
extern "C" int dlclose(void*)
{
    // Zero is what dlclose returns on success, so callers carry on as if the library had been
    // closed.
    return 0;
}

namespace {

void Print(const std::string& line)
{
    std::fputs((line + "\n").c_str(), stdout);
}

// Faults and warnings go to stderr, which leaves stdout to the results.
void PrintError(const std::string& line)
{
    std::fputs((line + "\n").c_str(), stderr);
}

// Without names, lists the classes of both registries; otherwise prints the fields of each name.
// An unknown name makes the status 1 but does not stop the names after it.
int ListFields(const Engine::Registry& registry, const std::vector<std::string_view>& names)
{
    if (names.empty()) {
        Print("Components:");
        for (const auto& [name, type] : registry.components.types())
            Print("  " + name);
        Print("Assets:");
        for (const auto& [name, kind] : registry.assets.kinds())
            Print("  " + name + (kind.fields ? "" : " (made by the packer)"));
        return 0;
    }
    int status = 0;
    for (const std::string_view name : names) {
        const Engine::FieldList* fields = nullptr;
        // Components are searched first, so a name found in both registries shows the component.
        // An asset kind without a field list leaves the pointer null and is reported like an
        // unknown name.
        if (const Engine::ComponentType* type = registry.components.Find(name))
            fields = &type->fields;
        else if (const Engine::AssetKind* kind = registry.assets.Find(name))
            fields = kind->fields;
        if (!fields) {
            PrintError(Base::Format("There is no class '{0}' with fields", name));
            status = 1;
            continue;
        }
        Print(std::string(name) + ":");
        for (const Engine::Field& field : fields->all())
            Print("  " + field.name + ": " + Pack::DescribeType(*field.type));
    }
    return status;
}

// Reads the content, and packs it when `out` is given; null, with the faults printed, when it has any.
std::unique_ptr<Pack::Build> Load(const Engine::Registry& registry, const std::filesystem::path& folder,
                                  Pack::Content& content)
{
    // The caller supplies the content, so it is still alive while the returned build is in use.
    Pack::Diagnostics loading;
    content.Load(folder, loading);
    auto build = std::make_unique<Pack::Build>(content, registry);
    // The pipeline runs even after faults in loading, so that one run reports the faults of both
    // stages.
    Pack::Run(Pack::StandardPipeline(), *build);
    std::vector<std::string> faults = loading.lines();
    faults.insert(faults.end(), build->diagnostics().lines().begin(), build->diagnostics().lines().end());
    // Warnings are printed but never join the faults, so they alone do not make the result null.
    for (const std::string& warning : build->diagnostics().warnings())
        PrintError("pack: warning: " + warning);
    if (faults.empty())
        return build;
    for (const std::string& line : faults)
        PrintError(line);
    PrintError(Base::Format("pack: {0} {1}", faults.size(), faults.size() == 1 ? "fault" : "faults"));
    return nullptr;
}

// Sorts the arguments into options and names, loads the content and draws the named models into
// one picture. Returns 2 for wrong usage, 1 for faults in the content or the drawing, and 0 on
// success.
int PreviewAll(const Engine::Registry& registry, const std::filesystem::path& folder,
               std::vector<std::string_view> arguments)
{
    Pack::PreviewOptions options;
    std::vector<std::string> names;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        // An option given last has no value and falls through to the names. As the last name it
        // does not end in .png, so the usage is shown.
        const bool hasValue = i + 1 < arguments.size();
        // sscanf needs text that ends in a null character, which a string_view does not promise,
        // hence the copy.
        const std::string value = hasValue ? std::string(arguments[i + 1]) : std::string();
        if (arguments[i] == "--size" && hasValue) {
            // sscanf fills only what it can match: "800x600" sets both sides, while "800" sets the
            // width and keeps the default height.
            std::sscanf(value.c_str(), "%dx%d", &options.width, &options.height);
            ++i;
        } else if (arguments[i] == "--view" && hasValue) {
            std::sscanf(value.c_str(), "%f,%f", &options.yaw, &options.pitch);
            ++i;
        } else if (arguments[i] == "--clip" && hasValue) {
            options.clip = value;
            ++i;
        } else if (arguments[i] == "--frames" && hasValue) {
            std::sscanf(value.c_str(), "%d", &options.frames);
            ++i;
        } else if (arguments[i] == "--zoom" && hasValue) {
            std::sscanf(value.c_str(), "%f", &options.zoom);
            ++i;
        } else {
            names.emplace_back(arguments[i]);
        }
    }
    // At least one model and the output are needed: "tree out.png" gives two names and passes,
    // "out.png" alone does not.
    if (names.size() < 2 || !names.back().ends_with(".png")) {
        PrintError("pack: usage: pack preview NAME... OUT.png [--size 1600x900] [--view YAW,PITCH] [--zoom 1] [--clip "
                   "NAME] [--frames 4]");
        return 2;
    }
    // The output is the last name, and must be copied before pop_back destroys it.
    const std::filesystem::path out = names.back();
    names.pop_back();
    // Declared before the build so that it is destroyed after it.
    Pack::Content content;
    const auto build = Load(registry, folder, content);
    if (!build)
        return 1;
    std::vector<Pack::ModelCost> costs;
    // An empty string means success; the costs are filled in through the pointer.
    if (const std::string fault = Pack::Preview(*build, names, out, options, &costs); !fault.empty()) {
        PrintError("pack: " + fault);
        return 1;
    }
    for (const Pack::ModelCost& cost : costs)
        Print(Base::Format("pack: {0}: {1} triangles in {2} meshes", cost.name, cost.triangles, cost.meshes));
    Print("pack: drew " + out.string());
    return 0;
}

int PackAll(const Engine::Registry& registry, const std::filesystem::path& folder, const std::filesystem::path& out)
{
    // A steady clock, so a change of the system time cannot distort the duration printed at the
    // end.
    const auto start = std::chrono::steady_clock::now();
    Pack::Diagnostics loading;
    Pack::Content content;
    content.Load(folder, loading);
    Pack::Build build(content, registry);
    Pack::Run(Pack::StandardPipeline(), build);
    std::vector<std::string> faults = loading.lines();
    faults.insert(faults.end(), build.diagnostics().lines().begin(), build.diagnostics().lines().end());
    // This check comes before the archive is written, so content with faults leaves an earlier
    // package as it was.
    if (!faults.empty()) {
        for (const std::string& line : faults)
            PrintError(line);
        PrintError(
            Base::Format("pack: {0} {1}; nothing was written", faults.size(), faults.size() == 1 ? "fault" : "faults"));
        return 1;
    }
    // Printed only once the content has no faults, unlike in Load, where warnings come out in
    // either case.
    for (const std::string& warning : build.diagnostics().warnings())
        PrintError("pack: warning: " + warning);
    const std::map<std::string, Engine::Bytes> files = Pack::PackageFiles(build);
    if (const std::string fault = Pack::WriteArchive(out, files); !fault.empty()) {
        PrintError("pack: " + fault);
        return 1;
    }
    // The time covers loading, the pipeline and writing the archive.
    const auto elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    Print(Base::Format("pack: {0} files, {1} bundles in {2} ({3:F2} s)", files.size(), build.bundles().size(),
                       out.filename().string(), elapsed));
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string_view> arguments(argv + 1, argv + argc);
    Engine::Registry registry;
    // Must run before the commands below, since they list or build from what is registered here.
    Pack::RegisterContentClasses(registry);

    if (!arguments.empty() && arguments.front() == "fields")
        return ListFields(registry, {arguments.begin() + 1, arguments.end()});
    if (!arguments.empty() && arguments.front() == "preview") {
        std::vector<std::string_view> rest(arguments.begin() + 1, arguments.end());
        std::filesystem::path folder = "content";
        // The folder is recognised only directly after "preview"; further on, PreviewAll would
        // take "--content" for a name.
        if (rest.size() >= 2 && rest[0] == "--content") {
            folder = rest[1];
            rest.erase(rest.begin(), rest.begin() + 2);
        }
        return PreviewAll(registry, folder, rest);
    }

    std::filesystem::path folder = "content";
    std::filesystem::path out = "assets.zip";
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const bool hasValue = i + 1 < arguments.size();
        if (arguments[i] == "--content" && hasValue) {
            // The increment also steps over the value, so the loop does not read it as an option.
            folder = arguments[++i];
        } else if (arguments[i] == "--out" && hasValue) {
            out = arguments[++i];
        } else {
            PrintError(Base::Format("pack: '{0}' is not understood. Usage: pack [--content DIR] [--out FILE] | "
                                    "pack fields [CLASS...]",
                                    arguments[i]));
            // Status 2 marks a wrong command line, 1 a failed run. An option without its value
            // ends here too.
            return 2;
        }
    }
    return PackAll(registry, folder, out);
}
