#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "foundation/helpers/text_helpers.h"

namespace Kelvane::Cryptography {

/// A failure of the cipher: a key or vector of the wrong length, a wrong key or corrupt data.
struct CryptographicError : Error {
    using Error::Error;
};

/// Text to AES (chained blocks, PKCS #7 padding) and back, under the caller's key (16, 24 or 32 bytes) and
/// initialisation vector (16 bytes). Nothing authenticates the data: use it where tampering does not matter. Empty
/// arguments throw `ArgumentNullError`.
struct AesHelper {
    using Bytes = std::vector<std::uint8_t>;

    static Bytes EncryptStringToBytes(std::string_view plainText, std::span<const std::uint8_t> key,
                                      std::span<const std::uint8_t> initialisationVector);
    static std::string DecryptStringFromBytes(std::span<const std::uint8_t> encryptedBytes,
                                              std::span<const std::uint8_t> key,
                                              std::span<const std::uint8_t> initialisationVector);
    static Base64String EncryptStringToBase64(std::string_view plainText, std::span<const std::uint8_t> key,
                                              std::span<const std::uint8_t> initialisationVector);
    static std::string DecryptStringFromBase64(const Base64String& encrypted, std::span<const std::uint8_t> key,
                                               std::span<const std::uint8_t> initialisationVector);
};

}  // namespace Kelvane::Cryptography
