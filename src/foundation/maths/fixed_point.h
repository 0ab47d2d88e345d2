/*
 * Stores fractions as scaled integers: numbers are multiplied by a power of two on the way in and
 * by its reciprocal on the way out, with `IFixedPoint` giving readers one view of every format.
 */
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/format.h"
#include "foundation/reflection/serialisation_attributes.h"

namespace Kelvane {

class IFixedPoint {
public:
    virtual ~IFixedPoint() = default;
    virtual float ToFloat() const = 0;
    virtual double ToDouble() const = 0;
};

/// A signed integer read with `FractionBits` bits of fraction. Building one truncates towards zero and saturates at
/// the integer's limits.
template <class Storage, int FractionBits>
class FixedPoint final : public IFixedPoint {
public:
    static constexpr float fractionScale = static_cast<float>(std::uint64_t(1) << (FractionBits % 32));
    static constexpr float oneOverFractionScale = 1 / fractionScale;

    static void Describe(TypeBuilder<FixedPoint>& type) {
        // Only the raw integer is described, so changing `FractionBits` changes what stored data
        // means.
        type.Field("value", &FixedPoint::value, NonPublic(), SerialiseIncludeAttribute());
    }

    FixedPoint() = default;
    // With 16-bit storage and 8 fraction bits, 1.5 is held as 384, while 200 would need 51200 and
    // saturates at 32767, read back as about 127.996.
    explicit FixedPoint(float number) : value(Truncate<Storage>(fractionScale * number)) {}
    explicit FixedPoint(double number) : value(Truncate<Storage>(static_cast<double>(fractionScale) * number)) {}

    float ToFloat() const override { return oneOverFractionScale * static_cast<float>(value); }
    double ToDouble() const override { return static_cast<double>(value) * static_cast<double>(oneOverFractionScale); }
    Storage RawValue() const { return value; }
    /// Three decimals with group separators.
    std::string ToString() const { return FormatNumber(ToFloat(), "N3"); }

private:
    Storage value = 0;
};

template <int FractionBits>
using FixedPoint16 = FixedPoint<std::int16_t, FractionBits>;
template <int FractionBits>
using FixedPoint32 = FixedPoint<std::int32_t, FractionBits>;

}  // namespace Kelvane
