/*
 * Builds an X.509 certificate in memory with a fresh RSA key, signs it with that same key and
 * writes both as PEM.
 */
#pragma once

#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include <filesystem>
#include <string>

namespace Testing {

/// A self-signed certificate for one host name, and its key, in PEM files.
inline void WriteCertificate(const std::string& hostName, const std::filesystem::path& certificateFile,
                             const std::filesystem::path& keyFile) {
    EVP_PKEY* key = EVP_RSA_gen(2048);
    X509* certificate = X509_new();
    // Versions count from zero, so 2 means version 3, which extensions require.
    X509_set_version(certificate, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(certificate), 1);
    // Valid from an hour ago, which tolerates clocks slightly apart, until a day from now.
    X509_gmtime_adj(X509_getm_notBefore(certificate), -3600);
    X509_gmtime_adj(X509_getm_notAfter(certificate), 86400);
    X509_set_pubkey(certificate, key);
    X509_NAME* name = X509_get_subject_name(certificate);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("Test authority"), -1,
                               -1, 0);
    X509_set_issuer_name(certificate, name);
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, certificate, certificate, nullptr, nullptr, 0);
    // The host goes into the alternative name, where TLS clients look for it, and CA:TRUE lets the
    // certificate serve as its own trust anchor.
    for (const auto& [nid, value] : {std::pair{NID_subject_alt_name, "DNS:" + hostName},
                                     std::pair{NID_basic_constraints, std::string("critical,CA:TRUE")}}) {
        X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value.c_str());
        // This adds a copy, so the extension still has to be freed here.
        X509_add_ext(certificate, extension, -1);
        X509_EXTENSION_free(extension);
    }
    // The signature covers the fields set above, so it has to come after them.
    X509_sign(certificate, key, EVP_sha256());
    BIO* out = BIO_new_file(certificateFile.c_str(), "w");
    PEM_write_bio_X509(out, certificate);
    BIO_free(out);
    out = BIO_new_file(keyFile.c_str(), "w");
    PEM_write_bio_PrivateKey(out, key, nullptr, nullptr, 0, nullptr, nullptr);
    BIO_free(out);
    X509_free(certificate);
    EVP_PKEY_free(key);
}

}  // namespace Testing
