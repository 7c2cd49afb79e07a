/*
 * Supplies the PEM certificate and private key of a data folder, generating the pair when one of
 * the two files is absent. ensureCertificate fills in both paths before it looks at the disk, so
 * the caller has them on either route. Generation builds a P-256 key and an X.509 certificate in
 * memory, signs the certificate with that same key, and writes the key file first, then the
 * certificate.
 */
#include "server/CertificateStore.h"

#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <sys/stat.h>

#include <memory>

namespace devserver {
namespace {

struct Deleter {
    void operator()(EVP_PKEY* p) const { EVP_PKEY_free(p); }
    void operator()(X509* p) const { X509_free(p); }
    void operator()(X509_EXTENSION* p) const { X509_EXTENSION_free(p); }
    void operator()(BIO* p) const { BIO_free(p); }
};
template <class T>
using Owned = std::unique_ptr<T, Deleter>;

bool fileExists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool addExtension(X509* cert, int nid, const char* value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    // Issuer and subject are the same certificate because it signs itself. The key identifier
    // extensions are derived through this context, so the public key must be set already, and the
    // subject identifier must be added before the authority identifier that copies it.
    X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
    Owned<X509_EXTENSION> ext(X509V3_EXT_conf_nid(nullptr, &ctx, nid, value));
    // X509_add_ext stores a copy, so ext still has to be freed here; -1 appends at the end.
    return ext && X509_add_ext(cert, ext.get(), -1) == 1;
}

bool makeCertificate(const CertificatePaths& paths, std::string* error) {
    Owned<EVP_PKEY> key(EVP_EC_gen("P-256"));
    Owned<X509> cert(X509_new());
    if (!key || !cert) return *error = "key generation failed", false;

    unsigned char serial[12];
    bool ok = RAND_bytes(serial, sizeof serial) == 1;
    serial[0] &= 0x7f;  // a positive serial
    BIGNUM* bn = ok ? BN_bin2bn(serial, sizeof serial, nullptr) : nullptr;
    ok = bn && BN_to_ASN1_INTEGER(bn, X509_get_serialNumber(cert.get())) != nullptr;
    BN_free(bn);
    ok = ok && X509_set_version(cert.get(), X509_VERSION_3) == 1;
    // Starting a day back lets a client whose clock runs some hours behind accept a certificate
    // made just now.
    ok = ok && X509_gmtime_adj(X509_getm_notBefore(cert.get()), -24 * 3600) != nullptr;
    ok = ok && X509_gmtime_adj(X509_getm_notAfter(cert.get()), 10L * 365 * 24 * 3600) != nullptr;
    ok = ok && X509_set_pubkey(cert.get(), key.get()) == 1;
    X509_NAME* name = X509_get_subject_name(cert.get());
    ok = ok && X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                                          reinterpret_cast<const unsigned char*>("bubbleclimb dev server"), -1,
                                          -1, 0) == 1;
    ok = ok && X509_set_issuer_name(cert.get(), name) == 1;
    // CA:TRUE: the certificate is the trust anchor for itself, so clients pass it as their CA file.
    ok = ok && addExtension(cert.get(), NID_basic_constraints, "critical,CA:TRUE") &&
         addExtension(cert.get(), NID_key_usage, "critical,digitalSignature,keyCertSign") &&
         addExtension(cert.get(), NID_ext_key_usage, "serverAuth") &&
         addExtension(cert.get(), NID_subject_key_identifier, "hash") &&
         addExtension(cert.get(), NID_authority_key_identifier, "keyid:always") &&
         addExtension(cert.get(), NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost");
    // Signing comes last because the signature covers all the fields set above. The call returns
    // the signature's length, hence the test against 0 and not 1.
    ok = ok && X509_sign(cert.get(), key.get(), EVP_sha256()) != 0;
    if (!ok) return *error = "the certificate could not be made", false;

    // The key is readable by its owner only.
    const mode_t previous = ::umask(077);
    // A new file asks for mode 0666, and 0666 & ~077 leaves 0600. The umask belongs to the whole
    // process, so it is put back before the result is checked.
    Owned<BIO> keyOut(BIO_new_file(paths.keyFile.c_str(), "w"));
    ok = keyOut && PEM_write_bio_PrivateKey(keyOut.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr) == 1;
    keyOut.reset();
    ::umask(previous);
    if (!ok) return *error = "cannot write " + paths.keyFile, false;
    Owned<BIO> certOut(BIO_new_file(paths.certFile.c_str(), "w"));
    if (!certOut || PEM_write_bio_X509(certOut.get(), cert.get()) != 1)
        return *error = "cannot write " + paths.certFile, false;
    return true;
}

}  // namespace

bool ensureCertificate(const std::string& dataDir, CertificatePaths* out, std::string* error) {
    out->certFile = dataDir + "/server-ca.pem";
    out->keyFile = dataDir + "/server-key.pem";
    // One file alone is not enough: both are then made again, since a new key would not match an
    // old certificate.
    if (fileExists(out->certFile) && fileExists(out->keyFile)) return true;
    return makeCertificate(*out, error);
}

}  // namespace devserver
