#pragma once

#include <concepts>
#include <type_traits>

namespace Kelvane {

/// An enumeration whose values are bits that combine. It becomes one by `KELVANE_FLAGS(E)` in its own namespace,
/// which gives it `|`, `&` and `HasFlag`; other enumerations keep none of them.
template <class E>
concept FlagEnum = std::is_enum_v<E> && requires(E e) {
    { IsFlagEnum(e) } -> std::same_as<std::true_type>;
};

namespace FlagOperators {

template <FlagEnum E>
constexpr E operator|(E a, E b) {
    using Bits = std::underlying_type_t<E>;
    return static_cast<E>(static_cast<Bits>(a) | static_cast<Bits>(b));
}

template <FlagEnum E>
constexpr E operator&(E a, E b) {
    using Bits = std::underlying_type_t<E>;
    return static_cast<E>(static_cast<Bits>(a) & static_cast<Bits>(b));
}

/// Whether `flags` holds any bit of `flag`.
template <FlagEnum E>
constexpr bool HasFlag(E flags, E flag) {
    return static_cast<std::underlying_type_t<E>>(flags & flag) != 0;
}

}  // namespace FlagOperators

}  // namespace Kelvane

/// Marks `E` a flag enumeration. Write it at namespace scope in the namespace that declares `E` (after the class, for a
/// nested one), so that argument-dependent look-up finds the operators wherever `E` is used.
#define KELVANE_FLAGS(E)                                      \
    [[maybe_unused]] constexpr std::true_type IsFlagEnum(E) { \
        return {};                                            \
    }                                                         \
    using ::Kelvane::FlagOperators::operator|;                \
    using ::Kelvane::FlagOperators::operator&;                \
    using ::Kelvane::FlagOperators::HasFlag
