/*
 * Builds an RSA key and an X.509 certificate signed with that same key, then writes both as PEM
 * through OpenSSL. The steps run in a fixed order of key, fields, extensions, signature and files,
 * because the signature covers what was set before it. The first failing step ends the work and
 * returns a result whose error text names it. OpenSSL objects sit in owning pointers, so an early
 * return frees them.
 */
#include "tests/support/SelfSignedCert.h"

#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <memory>

namespace testing_support {
namespace {

struct Deleter {
    void operator()(EVP_PKEY* p) const { EVP_PKEY_free(p); }
    void operator()(X509* p) const { X509_free(p); }
    void operator()(X509_EXTENSION* p) const { X509_EXTENSION_free(p); }
    void operator()(BIO* p) const { BIO_free(p); }
};
template <class T>
using Owned = std::unique_ptr<T, Deleter>;

// Passing cert as both issuer and subject lets "hash" and "keyid:always" be worked out from the
// certificate itself. The public key must therefore be set first, and the subject key identifier
// added before the authority one that copies it. X509_add_ext stores its own copy, so ext is still
// freed here.
bool addExtension(X509* cert, int nid, const std::string& value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
    Owned<X509_EXTENSION> ext(X509V3_EXT_conf_nid(nullptr, &ctx, nid, value.c_str()));
    return ext && X509_add_ext(cert, ext.get(), -1) == 1;
}

SelfSignedCert failed(SelfSignedCert cert, const std::string& why) {
    cert.error = why;
    return cert;
}

}  // namespace

SelfSignedCert SelfSignedCert::generate(const TempDir& dir, const std::string& name,
                                        const std::string& altNames) {
    SelfSignedCert out;
    out.certFile = dir.file(name + ".crt");
    out.keyFile = dir.file(name + ".key");

    Owned<EVP_PKEY> key(EVP_RSA_gen(2048));
    if (!key) return failed(out, "key generation failed");

    Owned<X509> cert(X509_new());
    unsigned char serial[8];
    if (!cert || RAND_bytes(serial, sizeof serial) != 1)
        return failed(out, "certificate allocation or serial");
    serial[0] &= 0x7f;  // keep the serial positive
    // The certificate keeps ownership of this integer, so the serial is filled in place and only
    // bn needs freeing.
    ASN1_INTEGER* serialNumber = X509_get_serialNumber(cert.get());
    BIGNUM* bn = BN_bin2bn(serial, sizeof serial, nullptr);
    bool ok = bn && BN_to_ASN1_INTEGER(bn, serialNumber) != nullptr;
    BN_free(bn);

    ok = ok && X509_set_version(cert.get(), X509_VERSION_3) == 1;
    // Starting an hour in the past keeps the certificate valid for a peer whose clock runs
    // slightly behind.
    ok = ok && X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600) != nullptr;
    ok = ok && X509_gmtime_adj(X509_getm_notAfter(cert.get()), 24 * 3600) != nullptr;
    ok = ok && X509_set_pubkey(cert.get(), key.get()) == 1;
    X509_NAME* subject = X509_get_subject_name(cert.get());
    ok = ok && X509_NAME_add_entry_by_txt(subject, "CN", MBSTRING_ASC,
                                          reinterpret_cast<const unsigned char*>("bubbleclimb test"), -1, -1,
                                          0) == 1;
    ok = ok && X509_set_issuer_name(cert.get(), subject) == 1;
    if (!ok) return failed(out, "certificate fields");

    // CA:TRUE lets the certificate serve as the trust anchor for itself.
    if (!addExtension(cert.get(), NID_basic_constraints, "critical,CA:TRUE") ||
        !addExtension(cert.get(), NID_key_usage, "critical,digitalSignature,keyEncipherment,keyCertSign") ||
        !addExtension(cert.get(), NID_ext_key_usage, "serverAuth") ||
        !addExtension(cert.get(), NID_subject_key_identifier, "hash") ||
        !addExtension(cert.get(), NID_authority_key_identifier, "keyid:always") ||
        !addExtension(cert.get(), NID_subject_alt_name, altNames))
        return failed(out, "certificate extensions");
    // X509_sign returns the signature length, so zero is the failure value here, not anything
    // other than 1.
    if (X509_sign(cert.get(), key.get(), EVP_sha256()) == 0) return failed(out, "signing failed");

    Owned<BIO> certOut(BIO_new_file(out.certFile.c_str(), "w"));
    if (!certOut || PEM_write_bio_X509(certOut.get(), cert.get()) != 1)
        return failed(out, "cannot write " + out.certFile);
    Owned<BIO> keyOut(BIO_new_file(out.keyFile.c_str(), "w"));
    if (!keyOut ||
        PEM_write_bio_PrivateKey(keyOut.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr) != 1)
        return failed(out, "cannot write " + out.keyFile);
    // Both BIOs are flushed and closed as the function returns, so the caller finds complete
    // files.
    return out;
}

}  // namespace testing_support
