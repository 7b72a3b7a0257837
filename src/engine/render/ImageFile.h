#pragma once

#include "engine/render/Texture.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>

namespace Engine {

// Reads a PNG, JPEG or SVG file's bytes. Null, with a log line, when they are none of these.
std::shared_ptr<Texture> DecodeImage(std::span<const std::uint8_t> bytes);

// False, with a log line, when the file cannot be written.
bool SavePng(const Texture& picture, const std::filesystem::path& file);

} // namespace Engine
