/*
 * Makes a zip archive from files held in memory.
 */
#include "tables/support/Package.h"

#include <zip.h>

#include <stdexcept>

namespace Testing {

void WritePackage(const std::filesystem::path& zip, const std::map<std::string, std::vector<std::uint8_t>>& files)
{
    // ZIP_CREATE opens an archive that already exists, so its old entries would stay.
    std::filesystem::remove(zip);
    zip_t* const archive = zip_open(zip.c_str(), ZIP_CREATE, nullptr);
    if (!archive)
        throw std::runtime_error("cannot make " + zip.string());
    for (const auto& [path, bytes] : files) {
        // The 0 leaves the bytes in the caller's hands, so files must live until zip_close.
        zip_source_t* source = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
        zip_file_add(archive, ("assets/" + path).c_str(), source, ZIP_FL_OVERWRITE);
    }
    // The buffers are read here.
    if (zip_close(archive) != 0)
        throw std::runtime_error("cannot write " + zip.string());
}

} // namespace Testing
