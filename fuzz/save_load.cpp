// Launches the rules over a save as the scene switch does: the two files, encrypted as the game writes them, are
// loaded into the world and a coin factory, the scene is declared ready so that the offline pay is counted, and a
// few frames run. The input is the world's text, a zero byte, then the objects' text.

#include "Fuzzing.h"
#include "base/Statics.h"
#include "engine/audio/Audio.h"
#include "engine/core/Registry.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/platform/Paths.h"
#include "foundation/files/FileHelper.h"
#include "foundation/files/SerializeHelper.h"
#include "kernel/GameWorld.h"
#include "kernel/IKernel.h"
#include "logic/BuildingModule.h"
#include "logic/CashAutoOutputModule.h"
#include "logic/CoinsFactoryModule.h"
#include "logic/DataBaseModule.h"
#include "logic/SaveDataModule.h"
#include "shell/KernelExtend.h"
#include "shell/LocalSystem.h"
#include "shell/SceneMap.h"

#include <cstdlib>
#include <filesystem>

namespace {

using namespace DruneEngine;
using namespace Brell;
namespace fs = std::filesystem;

const ObjectID Factory(3, 12);

const std::vector<LogicClassData> Classes{
    {"world", ""},
    {"scene", ""},
    {"player", ""},
    {"MainPlayer", "player"},
    {"Npc", ""},
    {"EmployeeNpc", "Npc"},
    {"EngineerNpc", "Npc"},
    {"Building", ""},
    {"Factory", "Building"},
    {"CoinsFactory", "Building"},
    {"Thing", ""},
};

fs::path s_Workspace;

void RemoveWorkspace()
{
    std::error_code error;
    fs::remove_all(s_Workspace, error);
}

// A data folder of the fuzzer's own, with the cipher settings that the project ships. It goes when the run ends.
const fs::path& DataFolder()
{
    static const fs::path folder = [] {
        // In memory where there is such a folder: every save write waits for the disk.
        const fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        std::string pattern = (base / "save_load.XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            std::abort();
        s_Workspace = pattern;
        std::atexit(RemoveWorkspace);
        const fs::path data = s_Workspace / "data";
        const fs::path settings = data / "Res" / SerializeHelper::CipherSettingsPath;
        fs::create_directories(settings.parent_path());
        fs::copy_file(fs::path(SOURCE_FOLDER) / "content" / SerializeHelper::CipherSettingsPath, settings);
        return data;
    }();
    return folder;
}

void StartEngine()
{
    using namespace std::chrono;
    Base::ResetStatics();
    Engine::Paths::SetDataFolder(DataFolder().string());
    Engine::Paths::SetPackageFile(DataFolder().parent_path() / "assets.zip");
    Engine::Time::UseManualClock(sys_days(2025y / June / 2) + 12h);
    Engine::RegisterEngine(Engine::Runtime::registry());
    Engine::Audio::UseSilence();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool quietDevices = [] {
        setenv("ALSOFT_DRIVERS", "none", 1);
        return true;
    }();
    static_cast<void>(quietDevices);
    StartEngine();
    Fuzzing::SilenceLog();

    const std::string_view input = Brell::AsText({data, size});
    const std::size_t split = std::min(input.find('\0'), input.size());
    const fs::path cache = DataFolder() / "cache";
    fs::remove_all(cache);
    fs::create_directories(cache);
    for (const auto& [file, text] :
         {std::pair{SaveDataDefine::MAIN_DATA_FILE, input.substr(0, split)},
          std::pair{SaveDataDefine::OBJECT_DATA_FILE, input.substr(split + (split < size))}}) {
        if (!text.empty())
            SerializeHelper::SerializeString((cache / file).string(), text, SaveDataModule::ENCRY);
    }
    {
        CashAutoOutputModule cash;
        CoinsFactoryModule coins;
        const std::vector<ILogicModule*> modules{&DataBaseModule::S(), &SaveDataModule::S(), &BuildingModule::S(),
                                                 &cash, &coins};
        GameWorld world;
        LocalSystem localSystem(&world.kernel());
        SceneMap sceneMap;
        world.Start(Classes, modules, localSystem, sceneMap);
        IKernel& kernel = world.kernel();
        kernel.CreateScene(1, 1);

        SaveDataModule& saves = SaveDataModule::S();
        saves.Load();
        const ObjectID factory =
            kernel.CreateObject(Factory, "CoinsFactory", "12", VarList::empty(), saves.GetSerializeInfo(Factory));
        kernel.PlaceTo(factory, 0, 0, 0, 0);
        saves.ClearLoadInfo();
        KernelExtend::CommandDynamic(kernel, CommandID::OnSceneReady);
        for (int frame = 0; frame < 3; ++frame) {
            world.FixedUpdate();
            world.Update();
            world.LateUpdate();
            Engine::Runtime::Step(0.02);
        }
        world.Close();
    }
    Base::ResetStatics();
    return 0;
}
