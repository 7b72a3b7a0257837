#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// The file-system calls that change the player's files (saves and preferences): each open, write, flush, rename,
// removal and new folder is one call, counted from the start of the process, so that a test can end the process
// right before any of them. Every call that fails throws std::system_error. Main thread only.
namespace Engine::PlayerFiles {

// Writes a new file beside `path` under a temporary name (the name, ".tmp" and six characters), flushes it to the disk
// and gives that name: three calls. A failure removes what it wrote.
std::string WriteBeside(const std::string& path, std::span<const std::uint8_t> contents);
std::string WriteBeside(const std::string& path, std::string_view contents);
// Puts `from` in the place of `to`, which it replaces: one call.
void Rename(const std::string& from, const std::string& to);
// One call; a file that is not there is no failure.
void Remove(const std::string& path);
// Makes the renames and new files of the folder survive a power cut: two calls.
void SyncFolder(const std::string& folder);
// One call; a folder that is there already is no failure.
void MakeFolder(const std::string& folder);

// Creates or replaces one file so that, even after a crash or a power cut, it holds either all of the old contents or
// all of the new. The folder must exist. False, with the reason in `whyNot`, when it cannot; the old file is kept.
bool Replace(const std::string& path, std::span<const std::uint8_t> contents, std::string& whyNot);
// Deletes the temporary files beside `path` that a write left when its process ended before it finished. Call it only
// while nothing writes that file. Returns how many it deleted; one that cannot be deleted is logged.
int RemoveLeftovers(const std::string& path);

// How many calls this process has made.
std::uint64_t callCount();
// Ends the process at once, as a kill would (nothing flushed, no destructors), right before call number `call`,
// counted from 1; 0 never.
void SetCrashPoint(std::uint64_t call);

} // namespace Engine::PlayerFiles
