// A freshly generated RSA key and a self-signed certificate that is its own CA, as PEM files,
// for TLS servers on loopback in tests.
#pragma once

#include <string>

#include "tests/support/TestSupport.h"

namespace testing_support {

struct SelfSignedCert {
    std::string certFile;  ///< PEM certificate; doubles as the CA bundle that trusts it
    std::string keyFile;   ///< PEM private key, unencrypted
    std::string error;     ///< empty on success

    bool ok() const { return error.empty(); }

    /// Writes `<name>.crt` and `<name>.key` into `dir`. `altNames` uses OpenSSL's subjectAltName syntax.
    static SelfSignedCert generate(const TempDir& dir, const std::string& name = "server",
                                   const std::string& altNames = "DNS:localhost,IP:127.0.0.1");
};

}  // namespace testing_support
