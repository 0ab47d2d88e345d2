#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/format.h"
#include "foundation/engine_names.h"

namespace Kelvane {

/// The text form of a value in diagnostic texts: text as it is, numbers invariant, vectors as "(x, y, z)" with one
/// decimal, objects by their `ToString`, nothing for an absent pointer.
template <class T>
std::string ValueText(const T& value) {
    if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        return std::string(std::string_view(value));
    } else if constexpr (std::is_same_v<T, bool>) {
        return value ? "True" : "False";
    } else if constexpr (std::is_arithmetic_v<T>) {
        return FormatNumber(value);
    } else if constexpr (std::is_same_v<T, Vector3>) {
        return FormatText("({0:F1}, {1:F1}, {2:F1})", {value.x, value.y, value.z});
    } else if constexpr (std::is_same_v<T, Vector2>) {
        return FormatText("({0:F1}, {1:F1})", {value.x, value.y});
    } else if constexpr (requires { value.ToString(); }) {
        return value.ToString();
    } else if constexpr (requires { value->ToString(); }) {
        return value ? value->ToString() : std::string();
    } else if constexpr (requires { value.name(); }) {
        return value.name();
    } else {
        return "?";
    }
}

}  // namespace Kelvane
