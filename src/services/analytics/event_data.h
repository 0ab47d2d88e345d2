#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <variant>

#include "engine/core/enumeration.h"
#include "engine/core/ordered_map.h"
#include "foundation/engine_names.h"

namespace Kelvane::Analytics {

/// An enumeration's value in event data: its name and number.
struct EnumValue {
    std::string name;
    std::int64_t value = 0;

    template <class E>
    requires std::is_enum_v<E>
    static EnumValue Of(E member) { return {std::string(EnumName(member)), static_cast<std::int64_t>(member)}; }
    bool operator==(const EnumValue&) const = default;
};

/// One value of an event. Back ends read a value by its exact type: an "Amount" must be a `float`, so a `double` or an
/// `int` there drops the event. `nullptr_t` stands for a present value that is neither text nor number.
using EventValue =
    std::variant<std::nullptr_t, std::string, std::int32_t, std::int64_t, float, double, bool, EnumValue>;

/// An event's data, in the order it was written.
using EventData = OrderedMap<std::string, EventValue>;

/// Money and costs as the float that analytics carries: a value beyond float's range becomes an infinity of its sign
/// rather than whatever the conversion happens to give.
inline float NarrowToFloat(double value) {
    if (std::isfinite(value) && std::abs(value) > std::numeric_limits<float>::max()) {
        return std::copysign(std::numeric_limits<float>::infinity(), static_cast<float>(value));
    }
    return static_cast<float>(value);
}

}  // namespace Kelvane::Analytics
