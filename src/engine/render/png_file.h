#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

/// Writes RGBA pixels, packed as `Colour::Packed` with rows from the bottom up, as a PNG with the top row first.
/// Throws `IoError` when the file cannot be written and `ArgumentError` when the sizes do not match.
void WritePng(const std::filesystem::path& path, int width, int height, std::span<const std::uint32_t> pixels);
/// The same PNG, in memory.
std::string EncodePng(int width, int height, std::span<const std::uint32_t> pixels);

/// Decodes a PNG into pixels as `WritePng` takes them, and gives its size. Throws `FormatError` for what is not one.
std::vector<std::uint32_t> ReadPng(std::string_view bytes, int& width, int& height);

}  // namespace Engine
