#pragma once

#include <cstdint>
#include <filesystem>
#include <span>

namespace Engine {

/// Writes RGBA pixels, packed as `Colour::Packed` with rows from the bottom up, as a PNG with the top row first.
/// Throws `IoError` when the file cannot be written and `ArgumentError` when the sizes do not match.
void WritePng(const std::filesystem::path& path, int width, int height, std::span<const std::uint32_t> pixels);

}  // namespace Engine
