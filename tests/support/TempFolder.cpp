/*
 * Owns one folder made by mkdtemp: the constructor creates it, Write and Read resolve their paths
 * against it, and the destructor removes the tree.
 */
#include "support/TempFolder.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>

namespace fs = std::filesystem;

namespace Testing {

TempFolder::TempFolder()
{
    std::string name = (fs::temp_directory_path() / "timberyard-XXXXXX").string();
    // mkdtemp replaces the six X in place, so the name must be a writable buffer and is the real
    // path only afterwards.
    if (!mkdtemp(name.data()))
        throw std::system_error(errno, std::generic_category(), "can't make a temporary folder");
    m_Path = name;
}

TempFolder::~TempFolder()
{
    std::error_code ignored;
    fs::remove_all(m_Path, ignored);
}

fs::path TempFolder::Write(std::string_view relative, std::string_view bytes) const
{
    fs::path file = m_Path / relative;
    fs::create_directories(file.parent_path());
    // The temporary stream closes at the end of this statement, so the bytes are written out
    // before the caller gets the path.
    std::ofstream(file, std::ios::binary) << bytes;
    return file;
}

std::string TempFolder::Read(std::string_view relative) const
{
    std::ostringstream bytes;
    bytes << std::ifstream(m_Path / relative, std::ios::binary).rdbuf();
    return bytes.str();
}

} // namespace Testing
