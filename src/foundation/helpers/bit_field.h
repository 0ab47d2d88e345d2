#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "foundation/reflection/serialisation_attributes.h"

namespace Kelvane {

/// A fixed number of bits, stored in bytes, bit 0 lowest. Equal fields, and their hashes, go by content.
class BitField {
public:
    static constexpr std::int32_t bitsInByte = 8;

    static void Describe(TypeBuilder<BitField>& type) {
        type.Field("bytesArray", &BitField::bytesArray, NonPublic(), SerialiseIncludeAttribute())
            .Field("maxBits", &BitField::maxBits, NonPublic(), SerialiseIncludeAttribute());
    }

    explicit BitField(std::int32_t totalBitsAmount = 0);
    static BitField FromInt(std::int32_t value);

    /// Both throw `OutOfRangeError` for a bit outside the field.
    bool Get(std::int32_t bit) const;
    void Set(std::int32_t bit, bool value);
    bool operator[](std::int32_t bit) const { return Get(bit); }

    BitField Clone() const { return *this; }
    /// Throws `InvalidOperationError` for more than 32 bits.
    std::int32_t ToInt() const;
    std::int32_t MaxBits() const { return maxBits; }
    const std::vector<std::uint8_t>& Bytes() const { return bytesArray; }
    /// The bytes from last to first, eight binary digits each.
    std::string ToString() const;
    std::size_t HashCode() const;

    bool operator==(const BitField& other) const = default;

private:
    void Check(std::int32_t bit) const;

    std::vector<std::uint8_t> bytesArray;
    std::int32_t maxBits = 0;
};

}  // namespace Kelvane

template <>
struct std::hash<Kelvane::BitField> {
    std::size_t operator()(const Kelvane::BitField& field) const { return field.HashCode(); }
};
