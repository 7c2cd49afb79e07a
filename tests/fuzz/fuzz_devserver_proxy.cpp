// A load balancer's PROXY protocol header, any bytes: the parser must stay within what it is given,
// answer the same for a prefix as the stream it begins (more bytes never turn "invalid" into "done"),
// and any header it reads must end inside the bytes and name a client the system can print.
#include <arpa/inet.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "server/ProxyProtocol.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const char* bytes = reinterpret_cast<const char*>(data);
    devserver::ProxyHeader whole;
    const devserver::ProxyParse state = devserver::parseProxyHeader(bytes, size, &whole);
    if (state == devserver::ProxyParse::done) {
        if (whole.length == 0 || whole.length > size || whole.length > devserver::kMaxProxyHeader)
            std::abort();
        unsigned char address[16];
        if (!whole.client.empty() && inet_pton(AF_INET, whole.client.c_str(), address) != 1 &&
            inet_pton(AF_INET6, whole.client.c_str(), address) != 1)
            std::abort();
        // The header alone reads the same; any shorter cut waits for more.
        devserver::ProxyHeader alone;
        if (devserver::parseProxyHeader(bytes, whole.length, &alone) != devserver::ProxyParse::done ||
            alone.length != whole.length || alone.client != whole.client)
            std::abort();
        if (devserver::parseProxyHeader(bytes, whole.length - 1, &alone) != devserver::ProxyParse::needMore)
            std::abort();
    }
    if (state == devserver::ProxyParse::needMore && size > devserver::kMaxProxyHeader) std::abort();
    return 0;
}
