#pragma once

#include <cstdint>

// Constants shared by the kernel and the network client.
namespace DruneEngine::Const {

// A network frame ends with two end bytes; an end byte inside a frame is followed by the mid byte.
inline constexpr std::uint8_t MESSAGE_END_SUFFIX = 0xEE;
inline constexpr std::uint8_t MESSAGE_MID_SUFFIX = 0;

inline constexpr int MAX_MESSAGE_LENGTH = 1024;
inline constexpr int DEFAULT_SOCKET_BUFFER_SIZE = 1024;
inline constexpr int VALIDATE_LEN_LENGTH = 1024;
inline constexpr int OUTER_OBJNAME_LENGTH = 32;
inline constexpr int ROLENAME_MAX_LENGTH = 32;

// Rounded to six digits, as the game server rounds them.
inline constexpr float DEG_TO_RAD = 0.0174533f;
inline constexpr float RAD_TO_DEG = 57.2958f;

} // namespace DruneEngine::Const
