// /metrics as Prometheus scrapes it: after a known run, the counters say what the run did (requests by
// name and result, a histogram that holds each of them once, storage faults, open connections), and a
// name no route knows cannot add a series of its own.
#include <gtest/gtest.h>
#include <httplib.h>

#include <map>
#include <sstream>
#include <string>

#include "protocol/GF.h"
#include "tests/devserver/DevServerTestSupport.h"

namespace {

using devserver_test::RawClient;
using devserver_test::ServerUnderTest;

// "series value" lines, comments left out.
std::map<std::string, double> samples(const std::string& text) {
    std::map<std::string, double> out;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        const size_t space = line.rfind(' ');
        out[line.substr(0, space)] = std::stod(line.substr(space + 1));
    }
    return out;
}

TEST(Metrics, CountWhatARunDid) {
    ServerUnderTest server;
    ASSERT_TRUE(server.start(true, [](devserver::ServerOptions& options) {
        options.plainHttp = true;
        options.sandboxFile = "-";
    }));
    const int port = server.server().port();
    RawClient player(port, "");
    ASSERT_TRUE(player.registerGuest("metrics_player"));
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(player.send(GF::PT::myInfo, player.keyed()).succ);
    EXPECT_FALSE(player.send(GF::PT::myInfo, Json::Value(Json::objectValue)).succ);  // no keys
    EXPECT_FALSE(player.send("noSuchRequestName", player.keyed()).succ);
    EXPECT_FALSE(player.postBody("not zlib").succ);

    httplib::Client scraper("127.0.0.1", port);
    const auto scraped = scraper.Get("/metrics");
    ASSERT_TRUE(scraped);
    EXPECT_EQ(scraped->status, 200);
    EXPECT_EQ(scraped->get_header_value("Content-Type"), "text/plain; version=0.0.4");
    const auto m = samples(scraped->body);
    EXPECT_EQ(m.at("bubbleclimb_requests_total{name=\"registerUser\",result=\"ok\"}"), 1);
    EXPECT_EQ(m.at("bubbleclimb_requests_total{name=\"myInfo\",result=\"ok\"}"), 3);
    EXPECT_EQ(m.at("bubbleclimb_requests_total{name=\"myInfo\",result=\"fail\"}"), 1);
    EXPECT_EQ(m.at("bubbleclimb_requests_total{name=\"unknown\",result=\"fail\"}"), 2);
    EXPECT_EQ(scraped->body.find("noSuchRequestName"), std::string::npos);
    EXPECT_EQ(m.at("bubbleclimb_request_duration_seconds_count"), 7);
    EXPECT_EQ(m.at("bubbleclimb_request_duration_seconds_bucket{le=\"+Inf\"}"), 7);
    EXPECT_GT(m.at("bubbleclimb_request_duration_seconds_sum"), 0);
    EXPECT_EQ(m.at("bubbleclimb_storage_faults_total"), 0);
    // The player's kept-alive connection and the scraper's own.
    EXPECT_GE(m.at("bubbleclimb_open_connections"), 2);
    EXPECT_EQ(m.at("bubbleclimb_verifier_outcomes_total{outcome=\"matched\"}"), 0);
    EXPECT_EQ(m.count("bubbleclimb_verifier_queue"), 1u);

    EXPECT_EQ(scraper.Post("/metrics", "", "text/plain")->status, 405);
}

}  // namespace
