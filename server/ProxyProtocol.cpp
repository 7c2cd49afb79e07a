#include "server/ProxyProtocol.h"

#include <arpa/inet.h>

#include <cstring>
#include <vector>

namespace devserver {
namespace {

constexpr char kV2Signature[12] = {'\r', '\n', '\r', '\n', '\0', '\r', '\n', 'Q', 'U', 'I', 'T', '\n'};
constexpr char kV1Prefix[] = "PROXY ";
constexpr size_t kV1Max = 107;  // the longest version 1 line, CRLF included

bool isAddress(int family, const std::string& text) {
    unsigned char bytes[16];
    return inet_pton(family, text.c_str(), bytes) == 1;
}

bool isPort(const std::string& text) {
    if (text.empty() || text.size() > 5 || (text.size() > 1 && text[0] == '0')) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return std::stoi(text) <= 65535;
}

// "PROXY TCP4 <src> <dst> <sport> <dport>\r\n", or "PROXY UNKNOWN ...\r\n".
ProxyParse parseV1(const char* data, size_t size, ProxyHeader* header) {
    const size_t limit = std::min(size, kV1Max);
    const char* end = static_cast<const char*>(std::memchr(data, '\n', limit));
    if (!end) return size >= kV1Max ? ProxyParse::invalid : ProxyParse::needMore;
    const size_t length = static_cast<size_t>(end - data) + 1;
    if (length < 2 || data[length - 2] != '\r') return ProxyParse::invalid;
    const std::string line(data, length - 2);
    std::vector<std::string> words;
    std::string word;
    for (char c : line) {
        if (c == ' ') {
            words.push_back(word);
            word.clear();
        } else {
            word.push_back(c);
        }
    }
    words.push_back(word);
    if (words.size() >= 2 && words[0] == "PROXY" && words[1] == "UNKNOWN") {
        header->length = length;
        header->client.clear();
        return ProxyParse::done;
    }
    if (words.size() != 6 || words[0] != "PROXY") return ProxyParse::invalid;
    const int family = words[1] == "TCP4" ? AF_INET : words[1] == "TCP6" ? AF_INET6 : -1;
    if (family < 0 || !isAddress(family, words[2]) || !isAddress(family, words[3]) || !isPort(words[4]) ||
        !isPort(words[5]))
        return ProxyParse::invalid;
    header->length = length;
    header->client = words[2];
    return ProxyParse::done;
}

// The binary form: signature, version and command, family, length, addresses, TLVs.
ProxyParse parseV2(const unsigned char* data, size_t size, ProxyHeader* header) {
    if (size < 16) return ProxyParse::needMore;
    const int version = data[12] >> 4, command = data[12] & 0x0f;
    if (version != 2 || command > 1) return ProxyParse::invalid;
    const size_t body = (size_t(data[14]) << 8) | data[15];
    const size_t length = 16 + body;
    if (length > kMaxProxyHeader) return ProxyParse::invalid;
    if (size < length) return ProxyParse::needMore;
    header->length = length;
    header->client.clear();
    if (command == 0) return ProxyParse::done;  // LOCAL: the balancer's own connection (a health check)
    const int family = data[13] >> 4, transport = data[13] & 0x0f;
    char text[INET6_ADDRSTRLEN] = "";
    if (family == 1) {
        if (body < 12) return ProxyParse::invalid;
        inet_ntop(AF_INET, data + 16, text, sizeof text);
    } else if (family == 2) {
        if (body < 36) return ProxyParse::invalid;
        inet_ntop(AF_INET6, data + 16, text, sizeof text);
    } else if (family != 0) {
        return ProxyParse::done;  // a UNIX socket's client has no address of its own: the balancer's stays
    }
    if (family != 0 && transport != 1 && transport != 2) return ProxyParse::invalid;
    header->client = text;
    return ProxyParse::done;
}

}  // namespace

ProxyParse parseProxyHeader(const char* data, size_t size, ProxyHeader* header) {
    if (size == 0) return ProxyParse::needMore;
    const size_t v2Seen = std::min(size, sizeof kV2Signature);
    if (std::memcmp(data, kV2Signature, v2Seen) == 0) {
        if (size < sizeof kV2Signature) return ProxyParse::needMore;
        return parseV2(reinterpret_cast<const unsigned char*>(data), size, header);
    }
    const size_t v1Seen = std::min(size, sizeof kV1Prefix - 1);
    if (std::memcmp(data, kV1Prefix, v1Seen) != 0) return ProxyParse::invalid;
    if (size < sizeof kV1Prefix - 1) return ProxyParse::needMore;
    return parseV1(data, size, header);
}

}  // namespace devserver
