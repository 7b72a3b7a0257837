/*
 * Reads, checks and deletes files through std::filesystem, and takes paths apart as plain text
 * without touching the disk.
 */
#include "foundation/files/FileHelper.h"

#include "base/Text.h"
#include "kernel/log/Debugger.h"

#include <filesystem>
#include <fstream>

namespace Brell::Helper {

bool FileExists(const std::string& path)
{
    // With an error code the query does not throw; a path that cannot be examined counts as no
    // file.
    std::error_code ignored;
    return std::filesystem::is_regular_file(path, ignored);
}

Bytes ReadFile(const std::string& path)
{
    // A missing file already throws here, as a filesystem_error, which LoadDataFromFile catches as
    // a std::system_error.
    Bytes bytes(std::filesystem::file_size(path));
    std::ifstream file(path, std::ios::binary);
    if (!file.read(reinterpret_cast<char*>(bytes.data()), std::ssize(bytes)))
        throw std::system_error(std::make_error_code(std::errc::io_error), "cannot read " + path);
    return bytes;
}

std::optional<Bytes> LoadDataFromFile(const std::string& path)
{
    try {
        return ReadFile(path);
    } catch (const std::system_error& error) {
        DruneEngine::Debugger::LogError(error.what());
        return std::nullopt;
    }
}

void SafeDelete(const std::string& path)
{
    if (FileExists(path))
        std::filesystem::remove(path);
}

std::string GetFileNameFromPath(std::string_view url)
{
    if (const std::size_t separator = url.find_last_of("/\\"); separator != url.npos)
        url.remove_prefix(separator + 1);
    // The folders are gone by now, so a dot in their names does not count: "v1.2/item.tar.gz"
    // gives "item.tar".
    const std::size_t point = url.rfind('.');
    return std::string(url.substr(0, point == url.npos ? 0 : point));
}

std::string GetDirFromPath(std::string_view url)
{
    return BackDir(Base::ReplaceAll(url, "\\", "/"));
}

std::string BackDir(std::string_view dir, int floor)
{
    // With a floor of 2, "a/b/c" becomes "a/b" and then "a"; zero or less returns the text
    // unchanged.
    for (; floor > 0; --floor) {
        const std::size_t separator = dir.rfind('/');
        if (separator == dir.npos)
            return {};
        dir = dir.substr(0, separator);
    }
    return std::string(dir);
}

} // namespace Brell::Helper
