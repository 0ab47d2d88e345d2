/*
 * Hashes a whole buffer in one OpenSSL call and spells digests as hexadecimal text; the text
 * overloads end in the span versions.
 */
#include "engine/platform/md5.h"

#include <openssl/evp.h>

#include "engine/core/errors.h"

namespace Engine {

Md5Digest Md5(std::span<const std::uint8_t> bytes) {
    Md5Digest digest{};
    unsigned int size = 0;
    // A digest size other than 16 counts as failure too, so a partly filled array is never
    // returned.
    if (!EVP_Digest(bytes.data(), bytes.size(), digest.data(), &size, EVP_md5(), nullptr) || size != digest.size()) {
        throw InvalidOperationError("MD5 is not available");
    }
    return digest;
}

Md5Digest Md5(std::string_view bytes) {
    return Md5(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

std::string Md5Hex(std::string_view bytes) {
    return ToHex(Md5(bytes));
}

std::string ToHex(std::span<const std::uint8_t> bytes) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string text;
    text.reserve(bytes.size() * 2);
    for (const std::uint8_t byte : bytes) {
        // High nibble first, and zeros are kept: 0x0a gives "0a".
        text += digits[byte >> 4];
        text += digits[byte & 15];
    }
    return text;
}

}  // namespace Engine
