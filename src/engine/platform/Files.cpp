/*
 * Reads whole files and replaces them atomically. Read sends paths under the streaming folder to
 * the shipped package and others to ReadFromDisk. Replace writes a temporary file, flushes it,
 * renames it over the target and then flushes the folder, in that order. Inside, failed system
 * calls become exceptions through Check; Replace catches them and hands back false with a reason.
 */
#include "engine/platform/Files.h"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

#include "base/Log.h"
#include "engine/platform/Package.h"
#include "engine/platform/Paths.h"

namespace Engine::Files {
namespace {

// A Replace writes beside its file, under the file's name with this and six random characters after it.
constexpr std::string_view TemporarySuffix = ".tmp";
// mkostemp demands exactly these six characters at the end of the name and overwrites them with
// its own.
constexpr std::string_view TemporaryPattern = "XXXXXX";

void Check(bool succeeded)
{
    // Reads errno, so it must directly follow the call it judges.
    if (!succeeded)
        throw std::system_error(errno, std::generic_category());
}

// An open file or folder whose operations throw std::system_error.
class Descriptor {
public:
    // A throw here leaves the object unconstructed, so the destructor never closes an invalid
    // number.
    explicit Descriptor(int number) : m_Number(number) { Check(number >= 0); }
    // A copy would close the same number twice.
    Descriptor(const Descriptor&) = delete;
    ~Descriptor() { close(m_Number); }

    void Write(std::span<const std::uint8_t> bytes) const
    {
        while (!bytes.empty()) {
            const ssize_t written = write(m_Number, bytes.data(), bytes.size());
            // A call interrupted by a signal is simply tried again. A write may also be partial:
            // if 4 of 10 bytes are taken, the loop goes on with the other 6.
            Check(written >= 0 || errno == EINTR);
            if (written > 0)
                bytes = bytes.subspan(static_cast<std::size_t>(written));
        }
    }
    void Sync() const { Check(fsync(m_Number) == 0); }

private:
    int m_Number;
};

// Makes a rename survive a power cut. The file is in place either way, so a failure is only worth a warning.
void SyncFolderOf(const std::string& path)
{
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    try {
        // A bare file name has no parent path, so the current folder is flushed.
        Descriptor(open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)).Sync();
    } catch (const std::system_error& error) {
        Base::Log::Warning("The folder of '{0}' cannot be flushed: {1}", path, error.what());
    }
}

} // namespace

std::optional<Bytes> ReadFromDisk(const std::string& path)
{
    std::error_code error;
    // Keeps out folders, which a stream may be able to open. The error code overload reports
    // trouble as false instead of throwing.
    if (!std::filesystem::is_regular_file(path, error))
        return std::nullopt;
    // Measured once open, since the file may be replaced at any moment.
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    // The stream was opened at its end, so its position is the size, or -1 if opening failed. An
    // empty file gives empty Bytes, not nothing.
    const std::streamsize size = file.tellg();
    if (size < 0)
        return std::nullopt;
    Bytes bytes(static_cast<std::size_t>(size));
    if (!file.seekg(0).read(reinterpret_cast<char*>(bytes.data()), size))
        return std::nullopt;
    return bytes;
}

std::optional<Bytes> Read(const std::string& path)
{
    // The closing slash keeps a sibling folder whose name merely begins the same from matching.
    const std::string streaming = Paths::streamingFolder() + '/';
    if (!path.starts_with(streaming))
        return ReadFromDisk(path);
    const std::shared_ptr<Package> package = Package::Shipped();
    // Without a package the result is nothing; the disk is not tried instead.
    return package ? package->Read("assets/" + path.substr(streaming.size())) : std::nullopt;
}

bool Replace(const std::string& path, std::span<const std::uint8_t> contents)
{
    std::string whyNot;
    const bool replaced = Replace(path, contents, whyNot);
    if (!replaced)
        Base::Log::Error("{0}", whyNot);
    return replaced;
}

bool Replace(const std::string& path, std::span<const std::uint8_t> contents, std::string& whyNot)
{
    // Lies in the target's own folder because rename is atomic only within one file system.
    std::string temporary = path + std::string(TemporarySuffix) + std::string(TemporaryPattern);
    try {
        const Descriptor file(mkostemp(temporary.data(), O_CLOEXEC));
        file.Write(contents);
        // Must precede the rename: otherwise a power cut could leave the new name on contents that
        // never reached the disk.
        file.Sync();
        Check(rename(temporary.c_str(), path.c_str()) == 0);
    } catch (const std::system_error& error) {
        // The exception already holds the error number, so this call cannot disturb the reason
        // given below.
        unlink(temporary.c_str());
        whyNot = Base::Format("The file '{0}' cannot be written: {1}", path, error.what());
        return false;
    }
    SyncFolderOf(path);
    return true;
}

bool Replace(const std::string& path, std::string_view contents)
{
    return Replace(path, std::span(reinterpret_cast<const std::uint8_t*>(contents.data()), contents.size()));
}

} // namespace Engine::Files
