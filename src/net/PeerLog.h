#pragma once

#include <chrono>
#include <exception>
#include <string_view>

namespace DruneEngine {

// The lines that a server can make the client write for each frame it sends: frames and messages that are dropped,
// faults of their handlers. A server can send bad messages as fast as the network carries them, so at most
// LinesPerSecond of these lines are written in one second; the rest are counted, and once that second is over one
// line says how many were left out. Shared by every connection. Any thread.
namespace PeerLog {

inline constexpr int LinesPerSecond = 20;
inline constexpr std::chrono::steady_clock::duration Window = std::chrono::seconds(1);

void Error(std::string_view text);
void Exception(const std::exception& exception);
// Writes the count of the lines left out once their second is over. The session calls it every frame, so that the
// count is told even when no further line comes.
void Flush();

} // namespace PeerLog

} // namespace DruneEngine
