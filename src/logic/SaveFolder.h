#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Brell {

// The save's files in one folder, kept so that no crash, cut write or damage costs a whole pair.
//
// A pair is the world's file and the objects' file, written together, with a digest file beside them: the SHA-256 of
// each file as written and the stamp that both carry. The pair before it stays as the backup pair, under the same
// names with ".backup" after them, with its own digest. A write puts the new files beside the old ones and flushes
// them and the folder; then the older pair takes the backup names, its digest first, and the new files take the real
// names, the digest last. So at every moment one digest names a whole pair, among the files under the two sets of
// names, and a load takes the newest such pair that also reads well. (The first write of a new game, with nothing to
// keep, puts its digest in place first, so that when it is cut short no file lies there that no digest names.) A pair
// that fails is set aside, whole, into a folder "kept-N" of its own, and is never written over.
//
// A pair without any digest is a save of an older version: it is read as it is, and kept as the backup pair (with
// a digest of its own) by the first write.
class SaveFolder {
public:
    static constexpr std::string_view MAIN_FILE = "main_data.save";
    static constexpr std::string_view OBJECTS_FILE = "object_data.save";
    static constexpr std::string_view DIGEST_FILE = "save.digest";
    static constexpr std::string_view BACKUP_SUFFIX = ".backup";
    static constexpr std::string_view KEPT_FOLDER = "kept-";

    // A pair as found on the disk, before it is trusted: the files' contents as written.
    struct Candidate {
        std::string main;
        std::string objects;
        // The stamp that both files must carry; none for a save of an older version.
        std::optional<std::int64_t> stamp;
    };
    // Reads a candidate: the reason it cannot be used, or none when it can (and the caller has taken it).
    using Reader = std::function<std::optional<std::string>(const Candidate&)>;

    enum class Source { Nothing, Save, Backup, OlderVersion };
    struct Loaded {
        Source source = Source::Nothing;
        // What was found wrong, one line each, in the order found; each is logged.
        std::vector<std::string> faults;
        // The folder that the damaged files were moved to; empty when none were.
        std::string keptIn;
        // False when a damaged file could not be moved aside: then nothing may be written over it.
        bool setAside = true;
    };

    // `folder` ends in '/'.
    void SetFolder(std::string folder);
    const std::string& folder() const { return m_Folder; }
    std::string PathOf(std::string_view name, bool backup = false) const;

    // Deletes what cut writes left, then finds the pair to load: the current one, else the backup pair, else an older
    // version's; what fails is logged as an error, and set aside when it would otherwise be written over or lost.
    Loaded Load(const Reader& read);

    // Writes a new pair, whose files hold `main` and `objects` as they are and both carry `stamp`; the pair that was
    // trusted before becomes the backup pair. False, with the reason, when it fails: then the files on the disk still
    // hold the pair they held (the temporary files are removed).
    bool Write(std::string_view main, std::string_view objects, std::int64_t stamp, std::string& whyNot);

private:
    enum class Slot { Current, Backup };
    struct File {
        std::string name;
        Slot slot = Slot::Current;
        bool present = false;
        std::string contents;
        std::string hash;
        // Why it could not be read, when it could not.
        std::string unreadable;
    };
    struct Digest {
        std::optional<std::int64_t> stamp;
        std::string mainHash;
        std::string objectsHash;
    };
    // Where the pair that may not be lost lies now.
    struct Trusted {
        enum class Kind { None, OlderVersion, Digest } kind = Kind::None;
        Slot digest = Slot::Current;
        Slot main = Slot::Current;
        Slot objects = Slot::Current;
        std::string mainHash;
        std::string objectsHash;
    };

    File ReadFile(std::string_view name, Slot slot) const;
    static std::optional<Digest> ParseDigest(std::string_view text);
    static std::string DigestText(const Digest& digest);
    // Reads the pair that the digest in `slot` names and trusts it, with the files it took in `used`; false, with the
    // fault, when it cannot be used, and `onlyMissing` when what it lacks is files that are not there at all.
    bool TryDigest(Slot slot, const std::vector<File>& files, const Reader& read, std::vector<std::string>& faults,
                   std::vector<const File*>& used, bool& onlyMissing);
    // Moves the files into a new folder "kept-N"; false when one of them could not be moved.
    bool SetAside(const std::vector<const File*>& files, std::string& keptIn);

    std::string m_Folder;
    Trusted m_Trusted;
};

} // namespace Brell
