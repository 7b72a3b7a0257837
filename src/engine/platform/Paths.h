#pragma once

#include <string>

// Where the game's files are. No path ends in '/'. Read them on the main thread.
namespace Engine::Paths {

// The user's writable folder for this game; it exists. Empty when the system gives none (it cannot be made): then
// nothing may be written, anywhere.
const std::string& dataFolder();
// The zip of shipped content: "assets.zip" beside the program.
const std::string& packageFile();
// Stands for the folder "assets" inside the package. Bundle::Open and Files::Read understand paths under it.
std::string streamingFolder();

// For tests and tools, before first use. Both last until the statics are reset.
void SetDataFolder(std::string folder);
void SetPackageFile(std::string file);

} // namespace Engine::Paths
