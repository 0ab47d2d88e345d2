/*
 * Packs bits into bytes, lowest bit first, and converts them to and from a 32-bit integer, binary
 * text and a hash. Reads and writes of single bits pass one range check against the declared bit
 * count, not the byte count, so the unused high bits of the last byte stay out of reach.
 */
#include "foundation/helpers/bit_field.h"

namespace Kelvane {

// Rounds up to whole bytes: 8 bits take one byte, 9 take two. A count of zero or less takes none,
// and every bit index is then refused.
BitField::BitField(std::int32_t totalBitsAmount)
    : bytesArray(totalBitsAmount > 0 ? static_cast<std::size_t>((totalBitsAmount - 1) / bitsInByte + 1) : 0),
      maxBits(totalBitsAmount) {}

BitField BitField::FromInt(std::int32_t value) {
    BitField field(32);
    const auto bits = static_cast<std::uint32_t>(value);
    // Shifting puts the lowest byte first whatever the machine's byte order; `ToInt` reverses it.
    for (std::size_t index = 0; index < 4; ++index)
        field.bytesArray[index] = static_cast<std::uint8_t>(bits >> (8 * index));
    return field;
}

void BitField::Check(std::int32_t bit) const {
    if (bit < 0) throw OutOfRangeError("Index was outside the bounds of the array.");
    if (bit >= maxBits) {
        throw OutOfRangeError("The bit [" + std::to_string(bit) +
                              "] is out of range. Max bit: " + std::to_string(maxBits));
    }
}

bool BitField::Get(std::int32_t bit) const {
    Check(bit);
    // Bit 10 is in byte 1, shifted down by 2.
    return (bytesArray[static_cast<std::size_t>(bit / bitsInByte)] >> (bit % bitsInByte)) & 1;
}

void BitField::Set(std::int32_t bit, bool value) {
    Check(bit);
    auto& byte = bytesArray[static_cast<std::size_t>(bit / bitsInByte)];
    const auto mask = static_cast<std::uint8_t>(1u << (bit % bitsInByte));
    byte = static_cast<std::uint8_t>(value ? byte | mask : byte & ~mask);
}

std::int32_t BitField::ToInt() const {
    if (maxBits > 32) {
        throw InvalidOperationError(
            "By doing this you will lose the precision! Int is 32bit, and your bitfield mask is: " +
            std::to_string(maxBits));
    }
    std::uint32_t value = 0;
    for (std::size_t index = 0; index < bytesArray.size(); ++index)
        value |= std::uint32_t(bytesArray[index]) << (8 * index);
    // Bit 31 becomes the sign, so -1 survives a round trip through `FromInt`.
    return static_cast<std::int32_t>(value);
}

// Whole bytes are printed, so a 10-bit field gives 16 digits, with bit 0 last.
std::string BitField::ToString() const {
    std::string text;
    for (auto byte = bytesArray.rbegin(); byte != bytesArray.rend(); ++byte) {
        for (int bit = 7; bit >= 0; --bit) text += ((*byte >> bit) & 1) ? '1' : '0';
    }
    return text;
}

std::size_t BitField::HashCode() const {
    // Seeded with the bit count because equality compares it too: blank fields of 3 and 8 bits
    // hold the same single byte yet are unequal.
    std::size_t hash = std::hash<std::int32_t>()(maxBits);
    for (std::uint8_t byte : bytesArray) hash = hash * 31 + byte;
    return hash;
}

}  // namespace Kelvane
