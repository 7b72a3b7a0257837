/*
 * Stores two files as one pair, with a digest of their SHA-256 hashes beside them and the pair
 * before under backup names. Load finds the files a digest names, lets the caller's reader judge
 * them and notes in m_Trusted where the accepted pair lies; damaged files move to a numbered
 * folder. Write uses that note to move the trusted pair to the backup names before the new one
 * takes its place. Load must run before the first Write, because without a trusted pair Write
 * removes the files under the real names.
 */
#include "logic/SaveFolder.h"

#include "base/Format.h"
#include "base/Parse.h"
#include "base/Text.h"
#include "engine/platform/Files.h"
#include "engine/platform/PlayerFiles.h"
#include "foundation/files/EncryptUtil.h"
#include "kernel/log/Debugger.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <system_error>

namespace Brell {

namespace PlayerFiles = Engine::PlayerFiles;
using DruneEngine::Debugger;

namespace {

constexpr std::string_view StampKey = "stamp";
constexpr std::size_t HashDigits = 64;

// The order of the files in a load's list.
enum FileIndex : std::size_t { MainCurrent, MainBackup, ObjectsCurrent, ObjectsBackup, DigestCurrent, DigestBackup };

bool IsHash(std::string_view text)
{
    // Lower-case digits are refused, since hashes are compared as plain text.
    return text.size() == HashDigits &&
           std::ranges::all_of(text, [](char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); });
}

std::string_view SlotName(bool backup)
{
    return backup ? "the backup pair" : "the save";
}

} // namespace

void SaveFolder::SetFolder(std::string folder)
{
    // The folder must end with a slash, as names are appended to it directly. Trust in the files
    // of the folder before does not carry over, so a Load has to follow.
    m_Folder = std::move(folder);
    m_Trusted = {};
}

std::string SaveFolder::PathOf(std::string_view name, bool backup) const
{
    return m_Folder + std::string(name) + (backup ? std::string(BACKUP_SUFFIX) : std::string());
}

// There are three outcomes: not present, present with a reason in `unreadable`, or present with
// contents and hash. Load and TryDigest rely on them to tell a missing file from a damaged one.
SaveFolder::File SaveFolder::ReadFile(std::string_view name, Slot slot) const
{
    File file{.name = std::string(name) + (slot == Slot::Backup ? std::string(BACKUP_SUFFIX) : std::string()),
              .slot = slot};
    const std::string path = m_Folder + file.name;
    std::error_code error;
    // Links are not followed: a link counts as present, even one that leads nowhere, and is then
    // refused because it is no regular file.
    const auto status = std::filesystem::symlink_status(path, error);
    // Tested before `error`, which may be set for a missing file as well.
    if (status.type() == std::filesystem::file_type::not_found)
        return file;
    file.present = true;
    if (error) {
        file.unreadable = error.message();
        return file;
    }
    const std::optional<Bytes> bytes =
        std::filesystem::is_regular_file(status) ? Engine::Files::ReadFromDisk(path) : std::nullopt;
    if (!bytes) {
        file.unreadable = "it cannot be read";
        return file;
    }
    // The hash is taken of the bytes as stored, as in Write, so damage shows before the reader
    // sees the contents.
    file.contents.assign(bytes->begin(), bytes->end());
    file.hash = EncryptUtil::Sha256(file.contents);
    return file;
}

// Lines of a key and a value: the stamp, when there is one, then the hash of each file by its name.
std::optional<SaveFolder::Digest> SaveFolder::ParseDigest(std::string_view text)
{
    Digest digest;
    for (const std::string_view line : Base::Split(text, '\n')) {
        if (line.empty())
            continue;
        const std::size_t space = line.find(' ');
        if (space == std::string_view::npos)
            return std::nullopt;
        const std::string_view key = line.substr(0, space);
        const std::string_view value = line.substr(space + 1);
        if (key == StampKey) {
            digest.stamp = Base::Parse<std::int64_t>(value);
            if (!digest.stamp)
                return std::nullopt;
        } else if (key == MAIN_FILE && IsHash(value)) {
            digest.mainHash = value;
        } else if (key == OBJECTS_FILE && IsHash(value)) {
            digest.objectsHash = value;
        } else {
            // One unknown key or malformed hash refuses the whole digest.
            return std::nullopt;
        }
    }
    // Both hashes are required. The stamp may be absent, as in the digest that Write makes for a
    // pair of an older version.
    if (digest.mainHash.empty() || digest.objectsHash.empty())
        return std::nullopt;
    return digest;
}

std::string SaveFolder::DigestText(const Digest& digest)
{
    std::string text;
    if (digest.stamp)
        text += Base::Format("{0} {1}\n", StampKey, *digest.stamp);
    text += Base::Format("{0} {1}\n{2} {3}\n", MAIN_FILE, digest.mainHash, OBJECTS_FILE, digest.objectsHash);
    return text;
}

// Looks for the two files by hash and not by name alone, then lets the reader judge them. Each
// refusal adds at least one fault, and `used` and m_Trusted change only on success. The digest
// must be present, since a missing one would be reported as damaged.
bool SaveFolder::TryDigest(Slot slot, const std::vector<File>& files, const Reader& read,
                           std::vector<std::string>& faults, std::vector<const File*>& used, bool& onlyMissing)
{
    onlyMissing = false;
    const bool backup = slot == Slot::Backup;
    const File& digestFile = files[backup ? DigestBackup : DigestCurrent];
    if (!digestFile.unreadable.empty()) {
        faults.push_back(
            Base::Format("{0} of {1} cannot be read: {2}", digestFile.name, SlotName(backup), digestFile.unreadable));
        return false;
    }
    const std::optional<Digest> digest = ParseDigest(digestFile.contents);
    if (!digest) {
        faults.push_back(Base::Format("{0} of {1} is damaged", digestFile.name, SlotName(backup)));
        return false;
    }
    // A cut write may have moved either file of the pair to the backup names already.
    const auto find = [&](std::size_t current, std::size_t older, const std::string& hash) -> const File* {
        // The pair's own names are tried first. If a write stopped after moving only the digest
        // and the main file, the backup digest finds the main file under its backup name and the
        // objects still under their real one.
        for (const std::size_t index : backup ? std::array{older, current} : std::array{current, older}) {
            if (files[index].present && files[index].hash == hash)
                return &files[index];
        }
        return nullptr;
    };
    const File* main = find(MainCurrent, MainBackup, digest->mainHash);
    const File* objects = find(ObjectsCurrent, ObjectsBackup, digest->objectsHash);
    for (const auto& [found, index] : {std::pair{main, backup ? MainBackup : MainCurrent},
                                       std::pair{objects, backup ? ObjectsBackup : ObjectsCurrent}}) {
        if (found)
            continue;
        const File& file = files[index];
        faults.push_back(
            !file.present ? Base::Format("{0} of {1} is missing", file.name, SlotName(backup))
            : !file.unreadable.empty()
                ? Base::Format("{0} of {1} cannot be read: {2}", file.name, SlotName(backup), file.unreadable)
                : Base::Format("{0} of {1} is not the file its digest names: it was changed or damaged", file.name,
                               SlotName(backup)));
    }
    if (!main || !objects) {
        // A file counts as absent only when nothing lies under either name. With the main file
        // found and no objects file at all, onlyMissing is true; an objects file with another hash
        // makes it false.
        const auto absent = [&](const File* found, std::size_t current, std::size_t older) {
            return found || (!files[current].present && !files[older].present);
        };
        onlyMissing = absent(main, MainCurrent, MainBackup) && absent(objects, ObjectsCurrent, ObjectsBackup);
        return false;
    }
    // Runs only on contents that match their hashes, so a refusal here concerns what they say,
    // such as stamps that disagree. A returned text is the reason; none means accepted.
    if (const std::optional<std::string> fault = read({main->contents, objects->contents, digest->stamp})) {
        faults.push_back(Base::Format("{0} cannot be used: {1}", SlotName(backup), *fault));
        return false;
    }
    // These point into `files`, which must not grow or be moved while they are in use.
    used = {&digestFile, main, objects};
    // The slots tell Write which of the files still lie under the real names and have to move.
    m_Trusted = {.kind = Trusted::Kind::Digest,
                 .digest = slot,
                 .main = main->slot,
                 .objects = objects->slot,
                 .mainHash = main->hash,
                 .objectsHash = objects->hash};
    return true;
}

SaveFolder::Loaded SaveFolder::Load(const Reader& read)
{
    m_Trusted = {};
    Loaded loaded;
    std::vector<File> files;
    // The order must match FileIndex: for each name the current file, then its backup.
    for (const std::string_view name : {MAIN_FILE, OBJECTS_FILE, DIGEST_FILE}) {
        for (const Slot slot : {Slot::Current, Slot::Backup}) {
            // A write that was cut short may have left the start of a file beside any of them.
            PlayerFiles::RemoveLeftovers(PathOf(name, slot == Slot::Backup));
            files.push_back(ReadFile(name, slot));
        }
    }

    std::vector<const File*> damaged;
    if (!files[DigestCurrent].present && !files[DigestBackup].present) {
        // A save of an older version, which has no digest, or none at all.
        const File& main = files[MainCurrent];
        const File& objects = files[ObjectsCurrent];
        if (!main.present && !objects.present)
            return loaded;
        for (const File* file : {&main, &objects}) {
            if (!file->unreadable.empty())
                loaded.faults.push_back(Base::Format("{0} cannot be read: {1}", file->name, file->unreadable));
            else if (file->contents.empty())
                loaded.faults.push_back(Base::Format("{0} is missing or empty", file->name));
        }
        // Without a digest there are no hashes to compare, so the reader alone decides, and the
        // empty stamp tells it that there is no time to check.
        if (loaded.faults.empty()) {
            if (const std::optional<std::string> fault = read({main.contents, objects.contents, std::nullopt}))
                loaded.faults.push_back(*fault);
        }
        if (loaded.faults.empty()) {
            loaded.source = Source::OlderVersion;
            // The hashes are kept so that the next Write can give this pair a digest when it
            // becomes the backup.
            m_Trusted = {.kind = Trusted::Kind::OlderVersion, .mainHash = main.hash, .objectsHash = objects.hash};
            return loaded;
        }
        // Both files go, even when only one is bad, as half a pair is no save.
        for (const File* file : {&main, &objects}) {
            if (file->present)
                damaged.push_back(file);
        }
    } else {
        const bool hasCurrent = files[DigestCurrent].present;
        std::vector<const File*> used;
        bool onlyMissing = false;
        if (hasCurrent && TryDigest(Slot::Current, files, read, loaded.faults, used, onlyMissing)) {
            loaded.source = Source::Save;
            return loaded;
        }
        // The first write of a new game puts its digest in place first: cut short, it leaves the digest and some of
        // the files it names, and nothing else. There was nothing to lose, and the next write takes their places.
        if (hasCurrent && onlyMissing && !files[DigestBackup].present) {
            Debugger::LogInfo("[SaveDataModule:Load]the first save of the last game was cut short: a new game starts.");
            // Cleared because the caller takes faults without a source for a save that was lost.
            loaded.faults.clear();
            return loaded;
        }
        if (files[DigestBackup].present && TryDigest(Slot::Backup, files, read, loaded.faults, used, onlyMissing))
            loaded.source = Source::Backup;
        // Without the current digest, a write was cut between moving the older pair to the backup names and putting
        // the new one in place: what the backup digest does not name is that write's, and is written over next.
        if (!hasCurrent && loaded.source == Source::Backup)
            return loaded;
        // Files of the accepted pair stay where they are, whichever name they bear, and all others
        // that are present go. When neither digest was accepted, `used` is empty and everything
        // goes.
        for (const File& file : files) {
            if (file.present && std::ranges::find(used, &file) == used.end())
                damaged.push_back(&file);
        }
    }
    for (const std::string& fault : loaded.faults)
        Debugger::LogErrorF("[SaveDataModule:Load]{0}.", fault);
    // On failure, damaged files may still lie under the save's names, so the caller must not
    // write.
    loaded.setAside = SetAside(damaged, loaded.keptIn);
    return loaded;
}

bool SaveFolder::SetAside(const std::vector<const File*>& files, std::string& keptIn)
{
    if (files.empty())
        return true;
    std::string folder;
    std::error_code error;
    // Takes the first number with nothing under it, so that files kept earlier are not mixed with
    // these: with 1 and 2 in place, the folder is 3.
    for (int number = 1;; ++number) {
        folder = Base::Format("{0}{1}{2}", m_Folder, KEPT_FOLDER, number);
        const auto status = std::filesystem::symlink_status(folder, error);
        if (status.type() == std::filesystem::file_type::not_found)
            break;
        if (error) {
            Debugger::LogErrorF(
                "[SaveDataModule:Load]the damaged files cannot be set aside: {0} cannot be looked at: {1}", folder,
                error.message());
            return false;
        }
    }
    bool movedAll = true;
    try {
        PlayerFiles::MakeFolder(folder);
    } catch (const std::system_error& failure) {
        Debugger::LogErrorF("[SaveDataModule:Load]the damaged files cannot be set aside: {0}", failure.what());
        return false;
    }
    // A file that cannot be moved does not stop the others, but makes the result false.
    for (const File* file : files) {
        try {
            PlayerFiles::Rename(m_Folder + file->name, folder + "/" + file->name);
            Debugger::LogErrorF("[SaveDataModule:Load]{0} is set aside as {1}/{0}.", file->name, folder);
        } catch (const std::system_error& failure) {
            Debugger::LogErrorF("[SaveDataModule:Load]{0} cannot be set aside: {1}", file->name, failure.what());
            movedAll = false;
        }
    }
    // Both folders: the kept one holds the files' new names, the save's folder the kept one's.
    try {
        PlayerFiles::SyncFolder(folder);
        PlayerFiles::SyncFolder(m_Folder);
    } catch (const std::system_error& failure) {
        Debugger::LogWarningF("[SaveDataModule:Load]the folders of the kept files cannot be flushed: {0}",
                              failure.what());
    }
    // Set even when some moves failed, as the folder may hold the other files.
    keptIn = folder;
    return movedAll;
}

bool SaveFolder::Write(std::string_view main, std::string_view objects, std::int64_t stamp, std::string& whyNot)
{
    const Digest digest{stamp, EncryptUtil::Sha256(main), EncryptUtil::Sha256(objects)};
    std::string newMain;
    std::string newObjects;
    std::string newDigest;
    std::string olderDigest;
    try {
        // All new contents go to temporary files first, so a full disk fails here, while the files
        // under the real names are still untouched.
        newMain = PlayerFiles::WriteBeside(PathOf(MAIN_FILE), main);
        newObjects = PlayerFiles::WriteBeside(PathOf(OBJECTS_FILE), objects);
        newDigest = PlayerFiles::WriteBeside(PathOf(DIGEST_FILE), DigestText(digest));
        // An older version's pair gets its digest here, from the hashes Load took, so that it can
        // be recognised as the backup.
        if (m_Trusted.kind == Trusted::Kind::OlderVersion) {
            olderDigest = PlayerFiles::WriteBeside(
                PathOf(DIGEST_FILE, true), DigestText({std::nullopt, m_Trusted.mainHash, m_Trusted.objectsHash}));
        }
        PlayerFiles::SyncFolder(m_Folder);

        // The trusted pair takes the backup names, its digest first, so that a digest names it all along.
        if (m_Trusted.kind == Trusted::Kind::OlderVersion) {
            // The exchange empties the variable, which tells the cleanup below to pass over this
            // temporary name.
            PlayerFiles::Rename(std::exchange(olderDigest, {}), PathOf(DIGEST_FILE, true));
            m_Trusted.kind = Trusted::Kind::Digest;
            m_Trusted.digest = Slot::Backup;
        } else if (m_Trusted.kind == Trusted::Kind::Digest && m_Trusted.digest == Slot::Current) {
            PlayerFiles::Rename(PathOf(DIGEST_FILE), PathOf(DIGEST_FILE, true));
            // m_Trusted follows each rename at once, so that after a later step throws, the next
            // Write goes on from there. If it still said Current, that Write could move a
            // half-placed new pair over the good backup.
            m_Trusted.digest = Slot::Backup;
        }
        if (m_Trusted.kind != Trusted::Kind::None) {
            if (m_Trusted.main == Slot::Current) {
                PlayerFiles::Rename(PathOf(MAIN_FILE), PathOf(MAIN_FILE, true));
                m_Trusted.main = Slot::Backup;
            }
            if (m_Trusted.objects == Slot::Current) {
                PlayerFiles::Rename(PathOf(OBJECTS_FILE), PathOf(OBJECTS_FILE, true));
                m_Trusted.objects = Slot::Backup;
            }
        }

        if (m_Trusted.kind == Trusted::Kind::None) {
            // Nothing is kept yet: what lies under the names is what an earlier first write left, which its digest
            // names. The files go first, then the new digest takes its place, then the files it names.
            PlayerFiles::Remove(PathOf(MAIN_FILE));
            PlayerFiles::Remove(PathOf(OBJECTS_FILE));
            PlayerFiles::Rename(std::exchange(newDigest, {}), PathOf(DIGEST_FILE));
            PlayerFiles::Rename(std::exchange(newMain, {}), PathOf(MAIN_FILE));
            PlayerFiles::Rename(std::exchange(newObjects, {}), PathOf(OBJECTS_FILE));
        } else {
            // The new pair takes the real names, its digest last.
            PlayerFiles::Rename(std::exchange(newMain, {}), PathOf(MAIN_FILE));
            PlayerFiles::Rename(std::exchange(newObjects, {}), PathOf(OBJECTS_FILE));
            // Until this rename there is no current digest, so a load after a cut takes the backup
            // pair; from here on the new pair counts.
            PlayerFiles::Rename(std::exchange(newDigest, {}), PathOf(DIGEST_FILE));
        }
        m_Trusted = {.kind = Trusted::Kind::Digest, .mainHash = digest.mainHash, .objectsHash = digest.objectsHash};
    } catch (const std::system_error& error) {
        // Names that are still set belong to temporaries that were not used. m_Trusted is not
        // reset, as it records how far the moves went.
        for (const std::string* temporary : {&newMain, &newObjects, &newDigest, &olderDigest}) {
            if (temporary->empty())
                continue;
            try {
                PlayerFiles::Remove(*temporary);
            } catch (const std::system_error&) {
                // The next load removes it.
            }
        }
        whyNot = error.what();
        return false;
    }
    // The pair is in place either way; only a power cut could still undo its names.
    try {
        PlayerFiles::SyncFolder(m_Folder);
    } catch (const std::system_error& error) {
        Debugger::LogWarningF("[SaveDataModule:Save]the save's folder cannot be flushed: {0}", error.what());
    }
    return true;
}

} // namespace Brell
