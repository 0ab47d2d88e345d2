#pragma once

#include <type_traits>
#include <utility>

#include "engine/core/colour.h"

namespace Kelvane::Ui {

/// Compare-and-assign for the setters of our own UI graphics: each assigns the field only when the new value differs,
/// and says whether it did, so that the graphic is marked for redrawing only on a real change.
struct SetPropertyUtility {
    /// Exact comparison of all four components; a NaN component never compares equal, so it always assigns.
    static bool SetColor(Colour& field, const Colour& value) {
        if (field.r == value.r && field.g == value.g && field.b == value.b && field.a == value.a) return false;
        field = value;
        return true;
    }

    /// The value type's own equality, in which a floating-point NaN equals a NaN.
    template <class T>
    static bool SetStruct(T& field, T value) {
        if constexpr (std::is_floating_point_v<T>) {
            if (field == value || (field != field && value != value)) return false;
        } else {
            if (field == value) return false;
        }
        field = std::move(value);
        return true;
    }

    /// For references (sprites, materials): unchanged when both are absent or both name the same object, so putting a
    /// value in place of none, or none in place of a value, always assigns.
    template <class P>
    static bool SetClass(P& field, P value) {
        if (field == value) return false;
        field = std::move(value);
        return true;
    }
};

}  // namespace Kelvane::Ui
