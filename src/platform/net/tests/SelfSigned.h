/*
 * Makes a P-256 key and a certificate signed with that same key, and writes both as PEM into a
 * temporary folder held by the object. Member initialisers run before the constructor body, so the
 * paths are ready when it writes.
 */
#pragma once

#include <openssl/pem.h>
#include <openssl/x509.h>

#include "tests/stage/TemporaryFolder.h"

namespace atrium::test {

/// A fresh certificate for "localhost", in PEM files.
struct SelfSigned {
    SelfSigned() {
        std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> pair(EVP_EC_gen("P-256"), EVP_PKEY_free);
        std::unique_ptr<X509, decltype(&X509_free)> x509(X509_new(), X509_free);
        X509_NAME* name = X509_get_subject_name(x509.get());
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, AsBytes("localhost").data(), 9, -1, 0);
        X509_set_issuer_name(x509.get(), name);
        // Starting an hour back keeps it valid for a reader whose clock runs slightly behind.
        X509_gmtime_adj(X509_getm_notBefore(x509.get()), -3600);
        X509_gmtime_adj(X509_getm_notAfter(x509.get()), 3600);
        X509_set_pubkey(x509.get(), pair.get());
        X509_sign(x509.get(), pair.get(), EVP_sha256());

        using File = std::unique_ptr<BIO, decltype(&BIO_free)>;
        PEM_write_bio_X509(File(BIO_new_file(certificate.c_str(), "w"), BIO_free).get(), x509.get());
        PEM_write_bio_PrivateKey(File(BIO_new_file(key.c_str(), "w"), BIO_free).get(), pair.get(), nullptr, nullptr, 0,
                                 nullptr, nullptr);
    }

    // Must stay ahead of the two paths, which are built from it.
    TemporaryFolder folder;
    Path certificate = folder / "certificate.pem";
    Path key = folder / "key.pem";
};

}  // namespace atrium::test
