/*
 * Makes a temporary folder the engine's data folder and copies the cipher settings from the source
 * tree into its Res folder.
 */
#include "foundation/support/GameFolder.h"

#include "engine/platform/Paths.h"
#include "foundation/files/FileHelper.h"
#include "foundation/files/SerializeHelper.h"
#include "support/Paths.h"

namespace Testing {

GameFolder::GameFolder()
{
    Engine::Paths::SetDataFolder(path());
    const std::string settings(Brell::SerializeHelper::CipherSettingsPath);
    Write("Res/" + settings, Brell::AsText(Brell::Helper::ReadFile(SourcePath("content/" + settings))));
}

} // namespace Testing
