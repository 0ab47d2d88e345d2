/*
 * Converts colours between hex text, float channels from 0 to 1 and packed 32-bit values.
 */
#include "engine/core/colour.h"

#include <charconv>
#include <cmath>

#include "engine/core/maths.h"

namespace Engine {

std::optional<Colour> Colour::Parse(std::string_view text) {
    if (!text.starts_with('#') || (text.size() != 7 && text.size() != 9)) return std::nullopt;
    float channels[4] = {0, 0, 0, 1};
    for (std::size_t index = 0; index * 2 + 1 < text.size(); ++index) {
        const char* start = text.data() + 1 + index * 2;
        unsigned value = 0;
        const auto [end, error] = std::from_chars(start, start + 2, value, 16);
        // from_chars stops at the first character that is no hex digit, so "1G" would pass as 1
        // without the check on `end`.
        if (error != std::errc() || end != start + 2) return std::nullopt;
        channels[index] = static_cast<float>(value) / 255;
    }
    return Colour(channels[0], channels[1], channels[2], channels[3]);
}

std::uint32_t Colour::Packed() const {
    // Clamped first, so out-of-range channels cannot spill into neighbouring bytes; 0.5 becomes
    // 128.
    const auto byte = [](float channel) { return static_cast<std::uint32_t>(std::lround(Clamp01(channel) * 255)); };
    return byte(r) | byte(g) << 8 | byte(b) << 16 | byte(a) << 24;
}

}  // namespace Engine
