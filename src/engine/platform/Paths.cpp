/*
 * Finds the data folder and the package file, asking SDL at the first read and keeping the answers
 * in one shared store. The setters write to the same store, so a path set before the first read
 * takes the place of the question to SDL. The streaming folder is built from the package path at
 * each call and follows SetPackageFile.
 */
#include "engine/platform/Paths.h"

#include <filesystem>
#include <memory>

#include <SDL_error.h>
#include <SDL_filesystem.h>

#include "base/Log.h"
#include "base/Statics.h"

namespace Engine::Paths {
namespace {

struct Locations {
    std::string dataFolder;
    // Tells an empty answer from no answer yet, so that a failed question is asked and logged only
    // once.
    bool dataFolderAsked = false;
    std::string packageFile;
};

constinit Base::Static<Locations> s_Locations;

std::string WithoutEndSlash(std::string path)
{
    // A path of "/" alone keeps its slash, as nothing else would name the root; "/a//" becomes
    // "/a".
    while (path.size() > 1 && path.ends_with('/'))
        path.pop_back();
    return path;
}

// Takes over a path from SDL; empty when there is none.
std::string AdoptFolder(char* path, std::string_view purpose)
{
    const std::unique_ptr<char, void (*)(void*)> owner(path, SDL_free);
    if (!path)
        Base::Log::Error("The {0} folder is not available: {1}", purpose, SDL_GetError());
    return path ? WithoutEndSlash(path) : std::string();
}

} // namespace

const std::string& dataFolder()
{
    Locations& locations = *s_Locations;
    if (!locations.dataFolderAsked) {
        locations.dataFolder = AdoptFolder(SDL_GetPrefPath("", "Timberyard"), "data");
        locations.dataFolderAsked = true;
    }
    return locations.dataFolder;
}

const std::string& packageFile()
{
    std::string& file = s_Locations->packageFile;
    if (file.empty()) {
        const std::string program = AdoptFolder(SDL_GetBasePath(), "program");
        file = (program.empty() ? std::string(".") : program) + "/assets.zip";
    }
    return file;
}

std::string streamingFolder()
{
    return packageFile() + "!/assets";
}

void SetDataFolder(std::string folder)
{
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error)
        Base::Log::Error("The data folder '{0}' cannot be made: {1}", folder, error.message());
    s_Locations->dataFolder = WithoutEndSlash(std::move(folder));
    s_Locations->dataFolderAsked = true;
}

void SetPackageFile(std::string file)
{
    s_Locations->packageFile = std::move(file);
}

} // namespace Engine::Paths
