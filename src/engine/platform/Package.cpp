#include "engine/platform/Package.h"

#include <algorithm>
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

// What a recorded size may make a read set aside before any byte has come: deflate packs at most 1032 bytes into one,
// and no entry of a package comes near this.
constexpr zip_uint64_t MostBytesPerPackedByte = 1032;
constexpr zip_uint64_t LargestTrustedSize = zip_uint64_t{512} * 1024 * 1024;

// The size the central directory records for an entry, as far as it can be believed; 0 when it cannot.
std::size_t RecordedSize(zip_t* zip, zip_uint64_t index)
{
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(zip, index, 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE) ||
        !(stat.valid & ZIP_STAT_COMP_SIZE))
        return 0;
    const zip_uint64_t bound = stat.comp_size < LargestTrustedSize / MostBytesPerPackedByte
                                   ? (stat.comp_size + 1) * MostBytesPerPackedByte
                                   : LargestTrustedSize;
    return static_cast<std::size_t>(std::min(stat.size, bound));
}

// Reads to the end rather than trusting the recorded size, which only sizes the buffer; the end is also when libzip
// checks the CRC.
std::optional<Bytes> ReadEntry(zip_t* zip, zip_uint64_t index)
{
    constexpr std::size_t ChunkSize = std::size_t{64} * 1024;
    const std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> file(zip_fopen_index(zip, index, 0), zip_fclose);
    if (!file)
        return std::nullopt;
    Bytes bytes(RecordedSize(zip, index));
    std::size_t size = 0;
    for (;;) {
        std::uint8_t probe[256];
        // Once the buffer is full, a little is asked for beside it: the end then costs no copy of what came before.
        const bool full = size == bytes.size();
        const zip_int64_t count = full ? zip_fread(file.get(), probe, sizeof probe)
                                       : zip_fread(file.get(), &bytes[size], bytes.size() - size);
        if (count < 0)
            return std::nullopt;
        if (count == 0)
            break;
        if (full) {
            bytes.reserve(std::max(bytes.size() + ChunkSize, bytes.size() * 2));
            bytes.insert(bytes.end(), probe, probe + count);
            bytes.resize(bytes.capacity());
        }
        size += static_cast<std::size_t>(count);
    }
    if (size != bytes.size()) {
        bytes.resize(size);
        bytes.shrink_to_fit();
    }
    return bytes;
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
