#pragma once

#include <boost/describe/enum.hpp>
#include <boost/describe/enumerators.hpp>

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

// An enumeration gets its names from BOOST_DESCRIBE_ENUM beside it, or BOOST_DESCRIBE_NESTED_ENUM inside a class.

namespace Engine {

struct Enumerator {
    std::string_view name;
    std::int64_t value;
};

/// The enumerator of that name, in any letter case, or null.
const Enumerator* FindEnumerator(std::span<const Enumerator> enumerators, std::string_view name);
/// The first enumerator with that value, or null.
const Enumerator* FindEnumerator(std::span<const Enumerator> enumerators, std::int64_t value);

namespace Detail {

template <template <class...> class List, class... Described>
constexpr std::array<Enumerator, sizeof...(Described)> ListEnumerators(List<Described...>) {
    return {Enumerator{Described::name, static_cast<std::int64_t>(Described::value)}...};
}

template <class E>
inline constexpr auto enumerators = ListEnumerators(boost::describe::describe_enumerators<E>{});

}  // namespace Detail

/// Names and values in declaration order.
template <class E>
constexpr std::span<const Enumerator> Enumerators() {
    return Detail::enumerators<E>;
}

/// The value's name; empty when it has none.
template <class E>
std::string_view EnumName(E value) {
    const Enumerator* found = FindEnumerator(Enumerators<E>(), static_cast<std::int64_t>(value));
    return found ? found->name : std::string_view();
}

template <class E>
std::optional<E> ParseEnum(std::string_view name) {
    const Enumerator* found = FindEnumerator(Enumerators<E>(), name);
    return found ? std::optional(static_cast<E>(found->value)) : std::nullopt;
}

}  // namespace Engine
