/*
 * Encrypts and decrypts text with AES in CBC mode through OpenSSL. The byte methods refuse empty
 * arguments and then share one routine, which checks the lengths of key and vector, sets up a
 * cipher context and runs it in either direction. The Base64 methods only convert on top of the
 * byte methods, so the same checks and errors apply to them. No state outlives a call.
 */
#include "foundation/cryptography/aes_helper.h"

#include <openssl/evp.h>

#include <memory>

namespace Kelvane::Cryptography {

namespace {

void RequireNotEmpty(std::size_t size, const char* name) {
    if (size == 0) throw ArgumentNullError(std::string("Value cannot be null. (Parameter '") + name + "')");
}

// The key's length in bytes picks the variant, so 32 bytes select AES-256; no other setting names
// it.
const EVP_CIPHER* CipherFor(std::size_t keyLength) {
    switch (keyLength) {
        case 16: return EVP_aes_128_cbc();
        case 24: return EVP_aes_192_cbc();
        case 32: return EVP_aes_256_cbc();
        default: throw CryptographicError("Specified key is not a valid size for this algorithm.");
    }
}

AesHelper::Bytes Run(bool encrypt, std::span<const std::uint8_t> input, std::span<const std::uint8_t> key,
                     std::span<const std::uint8_t> vector) {
    const EVP_CIPHER* cipher = CipherFor(key.size());
    if (vector.size() != 16)
        throw CryptographicError(
            "Specified initialization vector (IV) does not match the block size for this algorithm.");
    // Owned by a smart pointer so that the throws below free the context too.
    const std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> context(EVP_CIPHER_CTX_new(),
                                                                                  &EVP_CIPHER_CTX_free);
    if (!context ||
        EVP_CipherInit_ex(context.get(), cipher, nullptr, key.data(), vector.data(), encrypt ? 1 : 0) != 1) {
        throw CryptographicError("The cipher could not be set up.");
    }
    // Padding adds 1 to 16 bytes, so 5 bytes encrypt to 16 and 16 bytes to 32; one spare block
    // covers the worst case.
    AesHelper::Bytes output(input.size() + 16);
    int written = 0, finished = 0;
    // The final call writes directly after what the update wrote. When decrypting, it is also the
    // step that checks the padding, so a wrong key usually shows up here rather than earlier.
    if (EVP_CipherUpdate(context.get(), output.data(), &written, input.data(), static_cast<int>(input.size())) != 1 ||
        EVP_CipherFinal_ex(context.get(), output.data() + written, &finished) != 1) {
        throw CryptographicError(encrypt ? "Encryption failed." : "Padding is invalid and cannot be removed.");
    }
    // The buffer was sized for the worst case, so it is cut to the bytes produced: for 5 bytes of
    // input the update writes 0 and the final call 16.
    output.resize(static_cast<std::size_t>(written + finished));
    return output;
}

}  // namespace

AesHelper::Bytes AesHelper::EncryptStringToBytes(std::string_view plainText, std::span<const std::uint8_t> key,
                                                 std::span<const std::uint8_t> initialisationVector) {
    RequireNotEmpty(plainText.size(), "plainText");
    RequireNotEmpty(key.size(), "key");
    RequireNotEmpty(initialisationVector.size(), "initialisationVector");
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(plainText.data());
    return Run(true, {bytes, plainText.size()}, key, initialisationVector);
}

std::string AesHelper::DecryptStringFromBytes(std::span<const std::uint8_t> encryptedBytes,
                                              std::span<const std::uint8_t> key,
                                              std::span<const std::uint8_t> initialisationVector) {
    RequireNotEmpty(encryptedBytes.size(), "encryptedBytes");
    RequireNotEmpty(key.size(), "key");
    RequireNotEmpty(initialisationVector.size(), "initialisationVector");
    const Bytes plain = Run(false, encryptedBytes, key, initialisationVector);
    std::string text(plain.begin(), plain.end());
    // A leading UTF-8 byte order mark is dropped, so callers get the text without it.
    if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
    return text;
}

Base64String AesHelper::EncryptStringToBase64(std::string_view plainText, std::span<const std::uint8_t> key,
                                              std::span<const std::uint8_t> initialisationVector) {
    return Base64String::FromBytes(EncryptStringToBytes(plainText, key, initialisationVector));
}

std::string AesHelper::DecryptStringFromBase64(const Base64String& encrypted, std::span<const std::uint8_t> key,
                                               std::span<const std::uint8_t> initialisationVector) {
    // The temporary byte vector lives until the whole call expression ends, so the span over it
    // stays valid during decryption.
    return DecryptStringFromBytes(encrypted.ToBytes(), key, initialisationVector);
}

}  // namespace Kelvane::Cryptography
