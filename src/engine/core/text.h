#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

// Text is UTF-8. The case functions here touch ASCII letters only, which is right for keys and identifiers.

namespace Engine {

std::string ToLowerAscii(std::string_view text);
std::string ToUpperAscii(std::string_view text);
bool EqualsIgnoreCase(std::string_view a, std::string_view b);

std::string_view Trim(std::string_view text);
/// Keeps empty parts, so there is always at least one.
std::vector<std::string> Split(std::string_view text, char separator);
std::string Join(std::span<const std::string> parts, std::string_view separator);
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to);

/// Takes one code point off the front of non-empty text; a malformed byte gives U+FFFD.
char32_t TakeCodePoint(std::string_view& text);
void AppendCodePoint(std::string& text, char32_t codePoint);
int CountCodePoints(std::string_view text);
std::string_view FirstCodePoints(std::string_view text, int count);

}  // namespace Engine
