// The dev server's TLS identity: a self-signed certificate (valid for 127.0.0.1 and localhost, and its own
// CA) and its private key, made with the OpenSSL API on first start and kept in the data folder.
#pragma once

#include <string>

namespace devserver {

struct CertificatePaths {
    std::string certFile;  ///< also the CA file a client trusts
    std::string keyFile;
};

/// The certificate and key in `dataDir`, made when either is missing. False with `error` on failure.
bool ensureCertificate(const std::string& dataDir, CertificatePaths* out, std::string* error);

}  // namespace devserver
