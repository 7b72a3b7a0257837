/*
 * Wraps the POSIX calls that change files, counting the steps and turning failures into
 * exceptions. Replace joins them: WriteBeside fills and flushes a temporary file, Rename puts it
 * over the old one, and SyncFolder flushes the folder. RemoveLeftovers clears away temporary files
 * whose writer was cut off. The counter is shared by the whole process, so a new step without
 * Call, or one Call more, shifts the numbers that a test aims at.
 */
#include "engine/platform/PlayerFiles.h"

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/Format.h"
#include "base/Log.h"

namespace Engine::PlayerFiles {
namespace {

constexpr std::string_view TemporarySuffix = ".tmp";
constexpr std::string_view TemporaryPattern = "XXXXXX";

// Not reset with the statics: the count runs from the start of the process.
std::atomic<std::uint64_t> s_Calls = 0;
std::atomic<std::uint64_t> s_CrashAt = 0;

// Counts the call about to be made, and ends the process there when it is the crash point.
void Call()
{
    const std::uint64_t number = ++s_Calls;
    if (number == s_CrashAt.load())
        kill(getpid(), SIGKILL);
}

void Check(bool succeeded, std::string_view what, std::string_view path)
{
    if (!succeeded)
        throw std::system_error(errno, std::generic_category(), Base::Format("{0} '{1}'", what, path));
}

class Descriptor {
public:
    // A failed open throws out of the constructor, so the destructor does not run and no negative
    // number is closed.
    Descriptor(int number, std::string_view path) : m_Number(number), m_Path(path) { Check(number >= 0, "open", path); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() { close(m_Number); }

    void Write(std::span<const std::uint8_t> bytes) const
    {
        // One counted call, however many rounds the loop takes, so that the numbering does not
        // depend on short writes.
        Call();
        // write may take only a part: if it accepts 60 of 100 bytes, the next round starts at the
        // 61st. When a signal interrupts it, it gives -1 and the same bytes are tried again.
        while (!bytes.empty()) {
            const ssize_t written = write(m_Number, bytes.data(), bytes.size());
            Check(written >= 0 || errno == EINTR, "write", m_Path);
            if (written > 0)
                bytes = bytes.subspan(static_cast<std::size_t>(written));
        }
    }
    void Sync() const
    {
        Call();
        Check(fsync(m_Number) == 0, "flush", m_Path);
    }

private:
    int m_Number;
    std::string m_Path;
};

// A counted removal of a temporary file whose write failed; one that stays is removed at the next start.
void RemoveQuietly(const std::string& path)
{
    Call();
    unlink(path.c_str());
}

std::span<const std::uint8_t> AsBytes(std::string_view text)
{
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

} // namespace

std::string WriteBeside(const std::string& path, std::span<const std::uint8_t> contents)
{
    std::string temporary = path + std::string(TemporarySuffix) + std::string(TemporaryPattern);
    Call();
    // Fills in the six X in place, so `temporary` then holds the real name. The file is made only
    // under a name that is free.
    const int number = mkostemp(temporary.data(), O_CLOEXEC);
    try {
        const Descriptor file(number, temporary);
        file.Write(contents);
        file.Sync();
    } catch (const std::system_error&) {
        // Without a number no file was made, so there is nothing to remove and no further call to
        // count.
        if (number >= 0)
            RemoveQuietly(temporary);
        throw;
    }
    return temporary;
}

std::string WriteBeside(const std::string& path, std::string_view contents)
{
    return WriteBeside(path, AsBytes(contents));
}

void Rename(const std::string& from, const std::string& to)
{
    Call();
    Check(rename(from.c_str(), to.c_str()) == 0, "rename", from);
}

void Remove(const std::string& path)
{
    Call();
    Check(unlink(path.c_str()) == 0 || errno == ENOENT, "remove", path);
}

void SyncFolder(const std::string& folder)
{
    Call();
    const Descriptor opened(open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC), folder);
    opened.Sync();
}

void MakeFolder(const std::string& folder)
{
    Call();
    Check(mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST, "make the folder", folder);
}

bool Replace(const std::string& path, std::span<const std::uint8_t> contents, std::string& whyNot)
{
    std::string temporary;
    try {
        // The order matters: the contents must be on the disk before the rename, or a power cut
        // could leave the new name without them. When all goes well, Replace makes six calls:
        // three here, one for the rename and two for the folder. A process that ends right before
        // the fourth leaves the old file and a leftover.
        temporary = WriteBeside(path, contents);
        Rename(temporary, path);
    } catch (const std::system_error& error) {
        // Empty when WriteBeside threw, as it has cleaned up after itself; filled when the rename
        // failed.
        if (!temporary.empty())
            RemoveQuietly(temporary);
        whyNot = Base::Format("The file '{0}' cannot be written: {1}", path, error.what());
        return false;
    }
    // The file is in place either way, so a folder that cannot be flushed is only worth a warning.
    try {
        SyncFolder(std::filesystem::path(path).parent_path().string());
    } catch (const std::system_error& error) {
        Base::Log::Warning("The folder of '{0}' cannot be flushed: {1}", path, error.what());
    }
    return true;
}

int RemoveLeftovers(const std::string& path)
{
    const std::filesystem::path file(path);
    const std::string prefix = file.filename().string() + std::string(TemporarySuffix);
    const std::filesystem::path folder = file.parent_path().empty() ? "." : file.parent_path();
    int removed = 0;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        // For "preferences" the prefix "preferences.tmp" has 15 characters, so only names of 21
        // match; longer or shorter names that begin alike are spared.
        if (name.size() != prefix.size() + TemporaryPattern.size() || !name.starts_with(prefix) ||
            !entry.is_regular_file(error))
            continue;
        try {
            Remove(entry.path().string());
            ++removed;
        } catch (const std::system_error& failure) {
            Base::Log::Error("The leftover '{0}' of a cut write cannot be deleted: {1}", entry.path().string(),
                             failure.what());
        }
    }
    return removed;
}

std::uint64_t callCount()
{
    return s_Calls.load();
}

void SetCrashPoint(std::uint64_t call)
{
    s_CrashAt = call;
}

} // namespace Engine::PlayerFiles
