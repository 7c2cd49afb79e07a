// A load balancer's PROXY protocol header: the parser's table of good, cut and bad headers, and the HTTP
// front behind a trusted balancer, where the client the header names is the peer of the per-peer cap and
// of the log, and a balancer's connection without a header is refused.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "server/ProxyProtocol.h"
#include "tests/devserver/DevServerTestSupport.h"
#include "tests/devserver/RawSocket.h"

namespace {

using devserver::parseProxyHeader;
using devserver::ProxyHeader;
using devserver::ProxyParse;
using devserver_test::ServerUnderTest;
using devserver_test::Socket;
using namespace std::chrono_literals;

const std::string kV2Signature("\r\n\r\n\0\r\nQUIT\n", 12);

// A version 2 header: command byte (0x21 PROXY, 0x20 LOCAL), family byte, then the address block.
std::string v2(unsigned char command, unsigned char family, const std::string& block) {
    std::string h = kV2Signature;
    h += static_cast<char>(command);
    h += static_cast<char>(family);
    h += static_cast<char>(block.size() >> 8);
    h += static_cast<char>(block.size() & 0xff);
    return h + block;
}

std::string v2Tcp4(const std::string& tlvs = "") {
    // 198.51.100.9:40000 -> 10.0.0.1:443
    return v2(0x21, 0x11, std::string("\xc6\x33\x64\x09\x0a\x00\x00\x01\x9c\x40\x01\xbb", 12) + tlvs);
}

TEST(ProxyHeaderParser, ReadsEveryFormAndStopsAtItsLastByte) {
    std::string v6Block(36, '\0');
    v6Block[0] = '\x20';
    v6Block[1] = '\x01';
    v6Block[2] = '\x0d';
    v6Block[3] = '\xb8';
    v6Block[15] = '\x07';  // 2001:db8::7
    struct Case {
        const char* name;
        std::string header;
        std::string client;
    } cases[] = {
        {"v1 TCP4", "PROXY TCP4 203.0.113.7 10.0.0.1 51234 443\r\n", "203.0.113.7"},
        {"v1 TCP6", "PROXY TCP6 2001:db8::1 2001:db8::2 51234 443\r\n", "2001:db8::1"},
        {"v1 UNKNOWN keeps the balancer", "PROXY UNKNOWN\r\n", ""},
        {"v2 TCP4", v2Tcp4(), "198.51.100.9"},
        {"v2 TCP4 with TLVs after the addresses", v2Tcp4(std::string("\x04\x00\x02" "ab", 5)), "198.51.100.9"},
        {"v2 TCP6", v2(0x21, 0x21, v6Block), "2001:db8::7"},
        {"v2 LOCAL (a health check) keeps the balancer", v2(0x20, 0x00, ""), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string stream = c.header + "GET /status HTTP/1.1\r\n";
        ProxyHeader header;
        ASSERT_EQ(parseProxyHeader(stream.data(), stream.size(), &header), ProxyParse::done);
        EXPECT_EQ(header.length, c.header.size());
        EXPECT_EQ(header.client, c.client);
        // Every cut short of the whole header asks for more, never guesses.
        for (size_t cut = 0; cut < c.header.size(); ++cut)
            ASSERT_EQ(parseProxyHeader(c.header.data(), cut, &header), ProxyParse::needMore) << "cut " << cut;
    }
}

TEST(ProxyHeaderParser, RefusesWhatIsNoHeader) {
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"a plain request", "GET /status HTTP/1.1\r\n\r\n"},
        {"a TLS hello", std::string("\x16\x03\x01\x02\x00\x01", 6)},
        {"v1 without CR", "PROXY TCP4 203.0.113.7 10.0.0.1 51234 443\n"},
        {"v1 bad address", "PROXY TCP4 203.0.113.777 10.0.0.1 51234 443\r\n"},
        {"v1 family mismatch", "PROXY TCP4 2001:db8::1 10.0.0.1 51234 443\r\n"},
        {"v1 port out of range", "PROXY TCP4 203.0.113.7 10.0.0.1 65536 443\r\n"},
        {"v1 missing field", "PROXY TCP4 203.0.113.7 10.0.0.1 51234\r\n"},
        {"v1 past its longest line", "PROXY TCP4 " + std::string(120, '1')},
        {"v2 wrong version", v2(0x11, 0x11, std::string(12, '\1'))},
        {"v2 unknown command", v2(0x22, 0x11, std::string(12, '\1'))},
        {"v2 addresses shorter than their family", v2(0x21, 0x11, std::string(8, '\1'))},
        {"v2 longer than the cap", v2(0x21, 0x11, std::string(devserver::kMaxProxyHeader, '\1'))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProxyHeader header;
        EXPECT_EQ(parseProxyHeader(c.bytes.data(), c.bytes.size(), &header), ProxyParse::invalid);
    }
}

class BehindABalancer : public testing::Test {
  protected:
    // The balancer is 127.0.0.1; a client straight from 127.0.0.5 is not one.
    void SetUp() override {
        ASSERT_TRUE(server_.start(true, [](devserver::ServerOptions& options) {
            options.plainHttp = true;
            options.sandboxFile = "-";
            options.limits.proxyProtocolFrom = {"127.0.0.1"};
            options.limits.maxConnectionsPerPeer = 2;
        }));
    }
    int port() { return server_.server().port(); }
    std::string ask(Socket& s, const std::string& before = "") {
        if (!s.send(before + "GET /status HTTP/1.1\r\nHost: test\r\n\r\n")) return "";
        return s.receiveUntil("ok\n", 2000ms);
    }
    bool logHas(const std::string& text) {
        for (const std::string& line : server_.logLines())
            if (line.find(text) != std::string::npos) return true;
        return false;
    }
    ServerUnderTest server_;
};

TEST_F(BehindABalancer, TheNamedClientIsThePeerOfTheCapAndTheLog) {
    // Two connections for 203.0.113.7 fill its cap through the balancer; a third for it is refused,
    // while another client behind the same balancer still gets in.
    std::vector<std::unique_ptr<Socket>> held;
    for (int i = 0; i < 2; ++i) {
        held.push_back(std::make_unique<Socket>(port()));
        ASSERT_NE(ask(*held.back(), "PROXY TCP4 203.0.113.7 10.0.0.1 5000" + std::to_string(i) + " 443\r\n")
                      .find("200 OK"),
                  std::string::npos);
    }
    Socket third(port());
    bool closed = false;
    third.send("PROXY TCP4 203.0.113.7 10.0.0.1 50002 443\r\n");
    EXPECT_EQ(third.receive(1000ms, &closed), "");
    EXPECT_TRUE(closed);
    EXPECT_TRUE(logHas("refused a connection from 203.0.113.7 (connection limit)"));

    Socket other(port());
    EXPECT_NE(ask(other, v2Tcp4()).find("200 OK"), std::string::npos);

    // The request log names the client, not the balancer.
    Socket request(port());
    const std::string body = devserver_test::deflateText("not an envelope");
    request.send(
        "PROXY TCP4 192.0.2.44 10.0.0.1 40000 443\r\nPOST /req/ HTTP/1.1\r\nHost: t\r\nContent-Length: " +
        std::to_string(body.size()) + "\r\n\r\n" + body);
    EXPECT_NE(request.receiveUntil("\r\n\r\n", 2000ms).find("200 OK"), std::string::npos);
    EXPECT_TRUE(logHas("peer=192.0.2.44"));
}

TEST_F(BehindABalancer, ABalancerConnectionWithoutAHeaderIsRefusedAndOthersNeedNone) {
    Socket bare(port());
    bool closed = false;
    bare.send("GET /status HTTP/1.1\r\nHost: test\r\n\r\n");
    EXPECT_EQ(bare.receive(1000ms, &closed), "");
    EXPECT_TRUE(closed);
    EXPECT_TRUE(logHas("refused a connection from 127.0.0.1 (no valid PROXY header from a load balancer)"));

    // A client that is no balancer cannot name another client: its header is just bad bytes.
    Socket direct(port(), "127.0.0.5");
    EXPECT_NE(ask(direct).find("200 OK"), std::string::npos);
    Socket forging(port(), "127.0.0.5");
    const std::string answer = ask(forging, "PROXY TCP4 203.0.113.7 10.0.0.1 50000 443\r\n");
    EXPECT_EQ(answer.rfind("HTTP/1.1 4", 0), 0u) << answer;
    EXPECT_FALSE(logHas("203.0.113.7"));
}

TEST(BehindABalancerOnAllAddresses, AnIPv4BalancerOfASocketOnAllAddressesIsKnownByItsIPv4Address) {
    ServerUnderTest server;
    if (!server.start(true, [](devserver::ServerOptions& options) {
            options.plainHttp = true;
            options.sandboxFile = "-";
            options.host = "::";
            options.limits.proxyProtocolFrom = {"127.0.0.1"};
        }))
        GTEST_SKIP() << "no IPv6 socket here";
    Socket viaBalancer(server.server().port());
    ASSERT_TRUE(viaBalancer.connected());
    viaBalancer.send("PROXY TCP4 203.0.113.9 10.0.0.1 50000 443\r\nGET /status HTTP/1.1\r\nHost: t\r\n\r\n");
    EXPECT_NE(viaBalancer.receiveUntil("ok\n", 2000ms).find("200 OK"), std::string::npos);
}

}  // namespace
