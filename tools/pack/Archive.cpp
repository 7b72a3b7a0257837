/*
 * Packs named byte buffers into a zip with fixed times and modes. It is built beside its target
 * under a `.partial` name and renamed over it at the end, so a failure before that leaves the old
 * file alone. Faults come back as text, and an empty string means success.
 */
#include "pack/Archive.h"

#include <cstdlib>
#include <ctime>
#include <system_error>

#include <zip.h>

#include "base/Format.h"

namespace Pack {
namespace {

// 2020-01-01 12:00. Zip stores local time, so the clock is read as UTC while the zip is written: whatever the time zone
// of the machine, the stored time is the same.
constexpr std::time_t FixedTime = 1577880000;

// `TZ` belongs to the whole process, so other threads must not use the environment or local time
// meanwhile.
class UtcClock {
public:
    UtcClock()
    {
        if (const char* zone = std::getenv("TZ"))
            m_Previous = zone;
        else
            m_Unset = true;
        setenv("TZ", "UTC", 1);
        tzset();
    }
    ~UtcClock()
    {
        // An unset `TZ` differs from an empty one, so it is removed again, not set to "".
        if (m_Unset)
            unsetenv("TZ");
        else
            setenv("TZ", m_Previous.c_str(), 1);
        tzset();
    }
    UtcClock(const UtcClock&) = delete;
    UtcClock& operator=(const UtcClock&) = delete;

private:
    std::string m_Previous;
    bool m_Unset = false;
};

std::string Fault(zip_t* archive)
{
    return zip_strerror(archive);
}

} // namespace

std::string WriteArchive(const std::filesystem::path& file, const std::map<std::string, Engine::Bytes>& entries)
{
    // Declared first, so it is still in force when `zip_close` writes the entries.
    const UtcClock clock;
    const std::filesystem::path partial = file.string() + ".partial";
    std::error_code ignored;
    std::filesystem::create_directories(file.parent_path(), ignored);
    std::filesystem::remove(partial, ignored);

    int error = 0;
    zip_t* archive = zip_open(partial.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive) {
        zip_error_t reason;
        zip_error_init_with_code(&reason, error);
        std::string text = Base::Format("{0} cannot be written: {1}", partial.string(), zip_error_strerror(&reason));
        zip_error_fini(&reason);
        return text;
    }
    for (const auto& [name, bytes] : entries) {
        // The final 0 leaves the buffer with the caller: libzip reads it as late as `zip_close`,
        // so `entries` must stay unchanged until then.
        zip_source_t* source = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
        const zip_int64_t index = source ? zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8) : -1;
        if (index < 0) {
            // The archive owns a source only after a successful add. The text is taken before
            // `zip_discard` frees the archive and its error.
            zip_source_free(source);
            std::string text = Fault(archive);
            zip_discard(archive);
            return Base::Format("{0} cannot be added: {1}", name, text);
        }
        zip_file_set_mtime(archive, static_cast<zip_uint64_t>(index), FixedTime, 0);
        // The upper 16 bits hold the Unix mode.
        zip_file_set_external_attributes(archive, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX, 0644u << 16);
        zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 9);
    }
    // A failed close leaves the archive open, hence the discard.
    if (zip_close(archive) != 0) {
        std::string text = Fault(archive);
        zip_discard(archive);
        return Base::Format("{0} cannot be written: {1}", partial.string(), text);
    }
    std::filesystem::rename(partial, file, ignored);
    // `rename` clears the code on success, so nothing left by the earlier calls counts here.
    if (ignored)
        return Base::Format("{0} cannot be replaced: {1}", file.string(), ignored.message());
    return {};
}

} // namespace Pack
