#include "engine/platform/Package.h"

#include <filesystem>
#include <mutex>

#include <zip.h>

#include "base/Log.h"
#include "base/Statics.h"
#include "base/Text.h"
#include "engine/platform/Paths.h"

namespace Engine {
namespace {

struct ShippedPackage {
    std::string path;
    std::shared_ptr<Package> package;
};

constinit Base::Static<ShippedPackage> s_Shipped;

// Reads to the end rather than trusting the recorded size; that is also when libzip checks the CRC.
std::optional<Bytes> ReadEntry(zip_t* zip, zip_uint64_t index)
{
    constexpr std::size_t ChunkSize = std::size_t{64} * 1024;
    const std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> file(zip_fopen_index(zip, index, 0), zip_fclose);
    for (Bytes bytes; file;) {
        const std::size_t size = bytes.size();
        bytes.resize(size + ChunkSize);
        const zip_int64_t count = zip_fread(file.get(), &bytes[size], ChunkSize);
        if (count < 0)
            break;
        bytes.resize(size + static_cast<std::size_t>(count));
        if (count == 0) {
            bytes.shrink_to_fit();
            return bytes;
        }
    }
    return std::nullopt;
}

} // namespace

struct Package::Archive {
    std::unique_ptr<zip_t, void (*)(zip_t*)> zip{nullptr, zip_discard};
    // libzip allows one reader at a time.
    std::mutex mutex;
    std::vector<std::string> names;
    Base::StringMap<zip_uint64_t> indices;
};

std::shared_ptr<Package> Package::Open(const std::string& path)
{
    auto archive = std::make_unique<Archive>();
    archive->zip.reset(zip_open(path.c_str(), ZIP_RDONLY, nullptr));
    if (!archive->zip) {
        Base::Log::Error("The package '{0}' is missing or damaged", path);
        return nullptr;
    }
    const auto count = static_cast<zip_uint64_t>(zip_get_num_entries(archive->zip.get(), 0));
    for (zip_uint64_t index = 0; index < count; ++index) {
        const char* name = zip_get_name(archive->zip.get(), index, 0);
        if (name && !std::string_view(name).ends_with('/')) {
            archive->names.emplace_back(name);
            archive->indices.emplace(Base::ToLower(name), index);
        }
    }
    return std::shared_ptr<Package>(new Package(std::move(archive)));
}

std::shared_ptr<Package> Package::Shipped()
{
    const std::string& path = Paths::packageFile();
    std::error_code error;
    if (s_Shipped->path != path)
        *s_Shipped = {path, std::filesystem::exists(path, error) ? Open(path) : nullptr};
    return s_Shipped->package;
}

Package::Package(std::unique_ptr<Archive> archive) : m_Archive(std::move(archive)) {}

Package::~Package() = default;

bool Package::Contains(std::string_view entry) const
{
    return m_Archive->indices.contains(Base::ToLower(entry));
}

std::optional<Bytes> Package::Read(std::string_view entry) const
{
    const auto found = m_Archive->indices.find(Base::ToLower(entry));
    if (found == m_Archive->indices.end())
        return std::nullopt;
    const std::scoped_lock lock(m_Archive->mutex);
    std::optional<Bytes> bytes = ReadEntry(m_Archive->zip.get(), found->second);
    if (!bytes)
        Base::Log::Error("The package entry '{0}' is damaged", entry);
    return bytes;
}

std::vector<std::string> Package::entries() const
{
    return m_Archive->names;
}

} // namespace Engine
