#include "foundation/files/FileMgr.h"

#include "engine/platform/Files.h"
#include "engine/platform/Package.h"
#include "foundation/files/FileHelper.h"
#include "foundation/files/FilePath.h"
#include "kernel/log/Debugger.h"

namespace Brell {
namespace {

using DruneEngine::Debugger;

std::string EntryName(std::string_view fileRelativePath)
{
    return Base::Format("assets/{0}", fileRelativePath);
}

void WriteOrLog(const std::string& path, ByteSpan contents, std::string_view failure)
{
    if (Engine::Files::Replace(path, contents))
        return;
    Debugger::LogError(failure);
    Debugger::LogErrorF("cannot write {0}", path);
}

} // namespace

void FileMgr::OnSingletonInit()
{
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
    return ReadSyncByAbsoluteFilePath(FindFilePathInExteral(fileRelativePath));
}

std::optional<Bytes> FileMgr::ReadSyncInternal(std::string_view fileRelativePath) const
{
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
    if (const std::optional<Bytes> contents = ReadSyncInternal(fileRelativePath)) {
        FilePath::TryCreateDirectory(Helper::GetDirFromPath(outAbsPath));
        WriteOrLog(outAbsPath, *contents, "CopyDataFromAndroidApk Failed");
    }
}

std::string FileMgr::FindFilePathInExteral(std::string_view file) const
{
    for (const std::string& folder : m_SearchDirList) {
        if (std::string path = Base::Format("{0}/{1}", folder, file); Helper::FileExists(path))
            return path;
    }
    return {};
}

} // namespace Brell
