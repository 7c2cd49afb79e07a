// The PROXY protocol header (HAProxy's, versions 1 and 2) that a trusted load balancer sends first on each
// connection it opens to us, before TLS: it names the client the balancer is speaking for. Only
// connections from addresses the operator lists as balancers are read this way; anyone else could name
// any client. Pure functions, thread-safe; nothing here throws.
#pragma once

#include <cstddef>
#include <string>

namespace devserver {

struct ProxyHeader {
    size_t length = 0;   ///< bytes the header took; what follows is the client's own stream
    std::string client;  ///< the client's numeric address; "" for a LOCAL/UNKNOWN header (the balancer's own)
};

enum class ProxyParse { needMore, done, invalid };

/// The longest header read (a version 2 header's addresses and TLVs included); longer is invalid.
constexpr size_t kMaxProxyHeader = 536;

/// Reads a header from the first `size` bytes of a connection. needMore until it is complete; invalid as
/// soon as the bytes cannot begin one (or it is malformed, or longer than kMaxProxyHeader).
ProxyParse parseProxyHeader(const char* data, size_t size, ProxyHeader* header);

}  // namespace devserver
