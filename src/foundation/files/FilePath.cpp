/*
 * Works out the game's folders on first use and hands out references to the kept texts. The
 * writable sub-folders share Subfolder, which builds each path under a lock and creates the
 * folder; the two root paths are fixed when their static object is made.
 */
#include "foundation/files/FilePath.h"

#include "base/Statics.h"
#include "engine/platform/Paths.h"
#include "foundation/files/FileHelper.h"
#include "kernel/log/Debugger.h"

#include <filesystem>
#include <map>

namespace Brell::FilePath {
namespace {

struct DataFolder {
    // Empty without a data folder, and so are its sub-folders: nothing is written then.
    const std::string path = Engine::Paths::dataFolder().empty() ? std::string() : Engine::Paths::dataFolder() + "/";
    // Guards the map alone; the path above is const and is read without it.
    std::mutex mutex;
    // The keys are views, so the names must outlive the map. Map nodes do not move, so references
    // already returned stay valid when other folders are added.
    std::map<std::string_view, std::string> subfolders;
};

struct StreamingFolder {
    const std::string path = Engine::Paths::streamingFolder() + "/";
};

constinit Base::Static<DataFolder> s_Data;
constinit Base::Static<StreamingFolder> s_Streaming;

// `name` is a literal.
const std::string& Subfolder(std::string_view name)
{
    DataFolder& data = *s_Data;
    const std::scoped_lock lock(data.mutex);
    std::string& path = data.subfolders[name];
    // An empty entry is one not yet filled. Once filled it stays, so a folder that could not be
    // created, or was deleted later, is not made again.
    if (path.empty() && !data.path.empty()) {
        path = data.path + std::string(name);
        TryCreateDirectory(path);
    }
    return path;
}

} // namespace

const std::string& persistentDataPath()
{
    return s_Data->path;
}

const std::string& streamingAssetsPath()
{
    return s_Streaming->path;
}

const std::string& streamingAssetsPathWithScheme()
{
    return streamingAssetsPath();
}

const std::string& persistentDataPath4Res()
{
    return Subfolder("Res/");
}

const std::string& persistentDataPath4Bin()
{
    return Subfolder("Bin/");
}

const std::string& persistentDataPath4ChatMedia()
{
    return Subfolder("ChatMedia/");
}

const std::string& persistentDataPath4CameraMedia()
{
    return Subfolder("CameraShot/");
}

const std::string& persistentDataPath4Log()
{
    return Subfolder("Log/");
}

const std::string& persistentDataPath4Temp()
{
    return Subfolder("Temp/");
}

void TryCreateDirectory(const std::string& path)
{
    std::error_code error;
    if (!path.empty())
        std::filesystem::create_directories(path, error);
    if (error)
        DruneEngine::Debugger::LogErrorF("Cannot create the folder {0}: {1}", path, error.message());
}

// A trailing '/' counts as a part: "data/Res/" gives "data/Res" for a floor of 1 and "data" for 2.
std::string GetParentDir(std::string_view dir, int floor)
{
    return Helper::BackDir(dir, floor);
}

} // namespace Brell::FilePath
