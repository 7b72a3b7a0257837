/*
 * Finds game files by relative path, trying the search folders on disk before the shipped package.
 * OnSingletonInit fills the folder list and takes the package, and the const methods only read
 * them afterwards. FindFilePathInExteral is the one place that searches the disk, and its empty
 * result sends ReadSync, IsFileExist and GetResPathInPersistentOrStream on to the package.
 */
#include "foundation/files/FileMgr.h"

#include "engine/platform/Files.h"
#include "engine/platform/Package.h"
#include "foundation/files/FileHelper.h"
#include "foundation/files/FilePath.h"
#include "kernel/log/Debugger.h"

#include <filesystem>

namespace Brell {
namespace {

using DruneEngine::Debugger;

// Package entries lie under "assets/", so "config/item.xc" is looked up as
// "assets/config/item.xc".
std::string EntryName(std::string_view fileRelativePath)
{
    return Base::Format("assets/{0}", fileRelativePath);
}

// A failure is two errors: what failed, then why.
void WriteOrLog(const std::string& path, ByteSpan contents, std::string_view failure)
{
    std::string whyNot;
    if (Engine::Files::Replace(path, contents, whyNot))
        return;
    Debugger::LogError(failure);
    Debugger::LogError(whyNot);
}

} // namespace

void FileMgr::OnSingletonInit()
{
    // An empty folder in the list would turn "config/item.xc" into "/config/item.xc", a search
    // from the root of the disk.
    if (!FilePath::persistentDataPath4Res().empty())
        m_SearchDirList.push_back(FilePath::persistentDataPath4Res());
    InitStreamingAssetPath();
    m_ZipFile = Engine::Package::Shipped();
}

void FileMgr::InitStreamingAssetPath()
{
    m_StreamingAssetsPath = FilePath::streamingAssetsPath();
}

std::optional<Bytes> FileMgr::ReadSync(std::string_view fileRelativePath) const
{
    if (std::optional<Bytes> newer = ReadSyncExtenal(fileRelativePath))
        return newer;
    return ReadSyncInternal(fileRelativePath);
}

std::optional<Bytes> FileMgr::ReadSyncExtenal(std::string_view fileRelativePath) const
{
    // When nothing was found the path is empty, which is no regular file, so the result is empty
    // without an error being logged.
    return ReadSyncByAbsoluteFilePath(FindFilePathInExteral(fileRelativePath));
}

std::optional<Bytes> FileMgr::ReadSyncInternal(std::string_view fileRelativePath) const
{
    // The package pointer can be null; reads then log and give nothing, while files on disk still
    // work.
    if (!m_ZipFile) {
        Debugger::LogError("can't open  apk");
        return std::nullopt;
    }
    const std::string entry = EntryName(fileRelativePath);
    if (!m_ZipFile->Contains(entry)) {
        Debugger::LogErrorF("Can't Find File {0}", fileRelativePath);
        return std::nullopt;
    }
    return m_ZipFile->Read(entry);
}

std::optional<Bytes> FileMgr::ReadSyncByAbsoluteFilePath(const std::string& absoluteFilePath) const
{
    if (!Helper::FileExists(absoluteFilePath))
        return std::nullopt;
    return Helper::ReadFile(absoluteFilePath);
}

bool FileMgr::IsFileExist(std::string_view fileRelativePath) const
{
    return !FindFilePathInExteral(fileRelativePath).empty() ||
           (m_ZipFile && m_ZipFile->Contains(EntryName(fileRelativePath)));
}

std::string FileMgr::GetResPathInPersistentOrStream(std::string_view relativePath) const
{
    const std::string newer = FindFilePathInExteral(relativePath);
    // Joined without a separator, because the streaming path already ends in '/'.
    return newer.empty() ? m_StreamingAssetsPath + std::string(relativePath) : newer;
}

void FileMgr::WriteString2File(std::string_view str, const std::string& filePath) const
{
    WriteOrLog(filePath, AsBytes(str), "WriteString2File Failed");
}

void FileMgr::CopyDataFromAndroidApk(std::string_view fileRelativePath, const std::string& outAbsPath) const
{
    Debugger::LogDebugF("FileMgr::CopyDataFromAndroidApk. fileRelativePath={0}\noutAbsPath={1}", fileRelativePath,
                        outAbsPath);
    constexpr std::string_view Failure = "CopyDataFromAndroidApk Failed";
    // The entry is read before any folder is made, so a missing one creates nothing on disk;
    // ReadSyncInternal has then logged the reason.
    if (const std::optional<Bytes> contents = ReadSyncInternal(fileRelativePath)) {
        // A path without a folder part names the current folder, which is there.
        const std::string folder = Helper::GetDirFromPath(outAbsPath);
        std::error_code error;
        if (!folder.empty())
            std::filesystem::create_directories(folder, error);
        // The code stays clear when there was no folder to make, so this test covers both cases.
        if (error) {
            Debugger::LogError(Failure);
            Debugger::LogErrorF("The folder '{0}' cannot be created: {1}", folder, error.message());
            return;
        }
        WriteOrLog(outAbsPath, *contents, Failure);
    }
}

std::string FileMgr::FindFilePathInExteral(std::string_view file) const
{
    // The first folder that holds the file wins, so the order of the list is the order of
    // precedence. The resource folder ends in '/', so a result reads "Res//config/item.xc", which
    // the file system takes as a single separator.
    for (const std::string& folder : m_SearchDirList) {
        if (std::string path = Base::Format("{0}/{1}", folder, file); Helper::FileExists(path))
            return path;
    }
    return {};
}

} // namespace Brell
