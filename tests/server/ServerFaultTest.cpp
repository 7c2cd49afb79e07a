// Every way an exchange can go wrong ends in exactly one failed dispatch under the name of the request
// sent, with code 0 and null data, the network error dialog, and no change to the player state.
#include <gtest/gtest.h>

#include <functional>

#include "Classes/server/MyUserInfo.h"
#include "engine/net/HttpClient.h"
#include "protocol/ZlibBuffer.h"
#include "tests/server/ServerClientFixture.h"
#include "tests/support/TestSupport.h"

namespace {

using server_test::LoopbackGameServer;

// dataText is pasted in as it is, so it has to be valid JSON by itself; a string needs its own
// quotes.
std::string frameText(const std::string& dataText) {
    return R"({"succ":true,"errCode":1,"pt":"myInfo","data":)" + dataText + "}";
}

class ServerFaultTest : public server_test::ServerClientFixture {};

TEST_F(ServerFaultTest, EveryFaultIsOneNetworkErrorAndChangesNothing) {
    // Several cases send this valid body, so that the status, the delay or the certificate is the
    // one thing wrong with them.
    const std::string goodFrame = LoopbackGameServer::deflate(frameText(R"({"gold":5})"));
    testing_support::TempDir otherDir;
    testing_support::SelfSignedCert stranger =
        testing_support::SelfSignedCert::generate(otherDir, "stranger");
    ASSERT_TRUE(stranger.ok());
    // A run of one letter packs to far less than a buffer, so this frame arrives whole and fails
    // when inflating it passes kBufferSize.
    const std::string bigFrame = frameText("\"" + std::string(protocol::kBufferSize, 'x') + "\"");

    // Gives back a closure that installs the answer when the case is prepared; status, body and
    // delay are copied into it. The time-out case runs its closure on the spot because it has to
    // change the settings too.
    auto answer = [this](int status, std::string body, int delayMs = 0) {
        return [=] { server_.setAnswer("myInfo", {status, body, delayMs}); };
    };
    auto settings = [](const std::string& ca, long totalMs) {
        eng::HttpClient::Settings s;
        s.caBundlePath = ca;
        s.connectTimeoutMs = 2000;
        s.totalTimeoutMs = totalMs;
        eng::HttpClient::instance().setSettings(s);
    };
    struct Case {
        const char* name;
        std::function<void()> prepare;
    } cases[] = {
        {"connection refused",  // nothing listens on the port
         [&] {
             client()->setServerUrl("https://127.0.0.1:" +
                                    std::to_string(testing_support::unusedLoopbackPort()));
         }},
        {"time-out",
         [&] {
             answer(200, goodFrame, 1500)();
             settings(server_.caFile(), 300);
         }},
        {"certificate not trusted", [&] { settings(stranger.certFile, 5000); }},
        {"HTTP 500", answer(500, goodFrame)},
        {"HTTP 204", answer(204, goodFrame)},
        {"body not zlib", answer(200, "{\"succ\":true}")},
        {"empty body", answer(200, "")},
        {"truncated zlib", answer(200, goodFrame.substr(0, goodFrame.size() - 5))},
        {"inflates past the buffer", answer(200, LoopbackGameServer::deflate(bigFrame))},
        {"decompression bomb", answer(200, LoopbackGameServer::deflate(std::string(64u << 20, ' ')))},
        {"not JSON", answer(200, LoopbackGameServer::deflate("{\"succ\":true,"))},
        {"root not an object", answer(200, LoopbackGameServer::deflate("[{\"succ\":true}]"))},
        {"succ not a bool", answer(200, LoopbackGameServer::deflate(R"({"succ":"true","pt":"myInfo"})"))},
        {"errCode not an int", answer(200, LoopbackGameServer::deflate(R"({"succ":true,"errCode":"1"})"))},
        {"pt not a string", answer(200, LoopbackGameServer::deflate(R"({"succ":true,"pt":["myInfo"]})"))},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // The URL and the HTTP settings outlive a case, so both are put right before prepare
        // breaks one thing; done after it, the reset would undo the fault.
        client()->setServerUrl(server_.baseUrl());
        settings(server_.caFile(), 5000);
        k.prepare();
        // The good frame carries gold 5, so an answer applied by mistake would show as a change
        // from 77.
        MyUserInfo::Inst()->gold = 77;
        MyUserInfo::Inst()->selectedChar = "char_01";
        handler_.calls.clear();

        client()->reqMyInfo();
        ASSERT_TRUE(pumpUntil([&] { return !handler_.calls.empty(); }));
        pumpFor(100);
        ASSERT_EQ(handler_.calls.size(), 1u);
        EXPECT_EQ(handler_.calls[0].pt, "myInfo");
        EXPECT_FALSE(handler_.calls[0].succ);
        EXPECT_EQ(handler_.calls[0].errCode, 0);
        EXPECT_TRUE(handler_.calls[0].data.isNull());
        EXPECT_EQ(MyUserInfo::Inst()->getGold(), 77);
        EXPECT_EQ(MyUserInfo::Inst()->getSelectedChar(), "char_01");
        EXPECT_EQ(openDialogTexts(), std::vector<std::string>{"Network error occurred."});
        // Works on a copy of the child list, since removal changes the list being walked. A dialog
        // left here would be counted with that of the next case.
        for (eng::Node* child : std::vector<eng::Node*>(layer_->getChildren())) child->removeFromParent(true);
        // Cases that install no answer, such as the untrusted certificate, and the final exchange
        // start from this good one without delay.
        server_.setAnswer("myInfo", {200, goodFrame, 0});
    }
    // The same server answers normally again.
    client()->setServerUrl(server_.baseUrl());
    settings(server_.caFile(), 5000);
    ASSERT_TRUE(exchange([&] { client()->reqMyInfo(); }));
    EXPECT_TRUE(handler_.calls.back().succ);
    EXPECT_EQ(MyUserInfo::Inst()->getGold(), 5);
}

TEST_F(ServerFaultTest, ARequestTooLargeForTheBufferFailsWithoutBeingSent) {
    std::string noise;
    uint32_t x = 12345;
    for (int i = 0; i < (1 << 20); ++i) {
        // The arithmetic wraps at 2^32, and the fixed start gives the same text on each run. The
        // top byte is used because the low bits of such a generator repeat quickly. With 90
        // possible characters a byte carries about 6.5 bits, so 1 MiB cannot pack much below 0.8
        // MB.
        x = x * 1664525u + 1013904223u;
        noise += static_cast<char>('!' + (x >> 24) % 90);
    }
    ASSERT_TRUE(exchange([&] { client()->reqMyGameMsg(noise); }));
    ASSERT_EQ(handler_.calls.size(), 1u);
    EXPECT_EQ(handler_.calls[0].pt, "myGameMsg");
    EXPECT_FALSE(handler_.calls[0].succ);
    EXPECT_EQ(handler_.calls[0].errCode, 0);
    EXPECT_TRUE(server_.received().empty());
    EXPECT_EQ(openDialogTexts(), std::vector<std::string>{"Network error occurred."});
}

TEST_F(ServerFaultTest, EachFailureIsReportedUnderTheRequestItAnswersWhenRequestsOverlap) {
    // A quiet cookie refill answered at once beside "readyGame", whose answer fails later: the ready popup
    // listens for "readyGame" and must hear that failure under its own name.
    server_.setAnswer("readyGame", {500, "", 300});
    client()->reqReadyGame({}, 0, 0);
    // Sent while readyGame is still open: this answer comes at once, the 500 after 300 ms, so the
    // handler hears the two in the reverse order of sending.
    client()->reqUpdateCookieCntByAuto();
    ASSERT_TRUE(pumpUntil([&] { return handler_.calls.size() == 2; }));
    EXPECT_EQ(handler_.calls[0].pt, "updateCookieCntByAuto");
    EXPECT_TRUE(handler_.calls[0].succ);
    EXPECT_EQ(handler_.calls[1].pt, "readyGame");
    EXPECT_FALSE(handler_.calls[1].succ);
    // readyGame had put the wait screen up; its failure has to take it down too.
    EXPECT_FALSE(waitScreenShown());
}

TEST_F(ServerFaultTest, AnAnswerPastTheResponseBufferIsCutOffAsItArrives) {
    // A body of 2 MB that is not even zlib: refused by its size, once it passes the buffer.
    server_.setAnswer("myInfo", {200, std::string(2u << 20, 'z'), 0});
    testing_support::LogCapture logs;
    ASSERT_TRUE(exchange([&] { client()->reqMyInfo(); }));
    ASSERT_EQ(handler_.calls.size(), 1u);
    EXPECT_EQ(handler_.calls[0].pt, "myInfo");
    EXPECT_FALSE(handler_.calls[0].succ);
    // The limit in the message is 256 KiB, an eighth of the 2097152 bytes sent.
    EXPECT_EQ(logs.count("response larger than 262144 bytes"), 2u) << logs.joined();
    EXPECT_EQ(openDialogTexts(), std::vector<std::string>{"Network error occurred."});
}

}  // namespace
