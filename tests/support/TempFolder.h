#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace Testing {

// A new empty folder that is deleted with its contents when this object goes.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return m_Path; }

    // Makes the folders on the way, and returns the file's whole path.
    std::filesystem::path Write(std::string_view relative, std::string_view bytes) const;
    // A missing file reads as empty.
    std::string Read(std::string_view relative) const;

private:
    std::filesystem::path m_Path;
};

} // namespace Testing
