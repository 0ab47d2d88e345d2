#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace Engine {

/// An sRGB colour with straight alpha. The default is all zero, which is transparent.
struct Colour {
    float r = 0, g = 0, b = 0, a = 0;

    constexpr Colour() = default;
    constexpr Colour(float r, float g, float b, float a = 1) : r(r), g(g), b(b), a(a) {}

    static constexpr Colour White() { return {1, 1, 1}; }
    static constexpr Colour Black() { return {0, 0, 0}; }
    static constexpr Colour Clear() { return {}; }
    /// From "#RRGGBB" or "#RRGGBBAA".
    static std::optional<Colour> Parse(std::string_view text);

    constexpr Colour WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    /// Four bytes, red lowest.
    std::uint32_t Packed() const;

    constexpr Colour operator+(const Colour& o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    constexpr Colour operator-(const Colour& o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
    constexpr Colour operator*(const Colour& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    constexpr Colour operator*(float factor) const { return {r * factor, g * factor, b * factor, a * factor}; }
    bool operator==(const Colour&) const = default;
};

}  // namespace Engine
