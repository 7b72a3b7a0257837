#pragma once

#include "foundation/Bytes.h"
#include "foundation/TSingleton.h"

#include <memory>
#include <optional>
#include <string>

namespace Engine {
class Package;
}

namespace Brell {

// Reads shipped files by a relative path such as "config/item.xc": from the writable resource folder, where a newer
// copy may have been put, else from the package, where letter case does not matter. Make it on the main thread; after
// that any thread may read. A file on disk that exists but cannot be read throws.
class FileMgr final : public TSingleton<FileMgr> {
public:
    void OnSingletonInit() override;
    void InitStreamingAssetPath();

    // Logs an error for a file that is nowhere.
    std::optional<Bytes> ReadSync(std::string_view fileRelativePath) const;
    // From the writable folder only.
    std::optional<Bytes> ReadSyncExtenal(std::string_view fileRelativePath) const;
    // From the package only.
    std::optional<Bytes> ReadSyncInternal(std::string_view fileRelativePath) const;
    std::optional<Bytes> ReadSyncByAbsoluteFilePath(const std::string& absoluteFilePath) const;

    bool IsFileExist(std::string_view fileRelativePath) const;
    // The writable copy if there is one, else the path in the package, whether or not it holds the file.
    std::string GetResPathInPersistentOrStream(std::string_view relativePath) const;

    // These two log a failure and leave the previous file whole. Only the second makes missing folders.
    void WriteString2File(std::string_view str, const std::string& filePath) const;
    void CopyDataFromAndroidApk(std::string_view fileRelativePath, const std::string& outAbsPath) const;

private:
    // Empty when no search folder holds the file.
    std::string FindFilePathInExteral(std::string_view file) const;

    std::vector<std::string> m_SearchDirList;
    std::string m_StreamingAssetsPath;
    std::shared_ptr<Engine::Package> m_ZipFile;
};

} // namespace Brell
