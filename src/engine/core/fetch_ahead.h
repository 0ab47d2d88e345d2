#pragma once

#include <cstddef>
#include <cstdint>

namespace Engine {

/// Asks for the lines that hold that many bytes from there to be fetched ahead, to be written, for loops over many
/// objects that lie all over memory. Only a hint: nothing is read through it.
inline void FetchAhead(const void* from, std::size_t bytes) {
    constexpr std::uintptr_t line = 64;
    const auto start = reinterpret_cast<std::uintptr_t>(from) & ~(line - 1);
    const auto end = reinterpret_cast<std::uintptr_t>(from) + bytes;
    for (std::uintptr_t at = start; at < end; at += line) __builtin_prefetch(reinterpret_cast<const void*>(at), 1);
}

}  // namespace Engine
