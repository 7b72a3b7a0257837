#pragma once

#include <string>
#include <string_view>

// The game's folders, each ending in '/'. A path is worked out when first asked for, which should be on the main
// thread; after that any thread may ask.
namespace Brell::FilePath {

// Where the game may write; empty, as are the folders inside it, when the system gives no data folder.
const std::string& persistentDataPath();
// Stands for the shipped content, which lies inside the package.
const std::string& streamingAssetsPath();
const std::string& streamingAssetsPathWithScheme();

// Folders inside the writable one, made when first asked for.
const std::string& persistentDataPath4Res();
const std::string& persistentDataPath4Bin();
const std::string& persistentDataPath4ChatMedia();
const std::string& persistentDataPath4CameraMedia();
const std::string& persistentDataPath4Log();
const std::string& persistentDataPath4Temp();

// With any missing parents. A failure is logged.
void TryCreateDirectory(const std::string& path);
// Takes `floor` parts off the end; empty when there are not that many.
std::string GetParentDir(std::string_view dir, int floor = 1);

} // namespace Brell::FilePath
