/*
 * Declares one-shot MD5 over bytes or text, and hexadecimal output.
 */
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace Engine {

using Md5Digest = std::array<std::uint8_t, 16>;

Md5Digest Md5(std::span<const std::uint8_t> bytes);
Md5Digest Md5(std::string_view bytes);
/// 32 lower-case hexadecimal digits.
std::string Md5Hex(std::string_view bytes);
// Gives two lower-case digits per byte, for input of any length.
std::string ToHex(std::span<const std::uint8_t> bytes);

}  // namespace Engine
