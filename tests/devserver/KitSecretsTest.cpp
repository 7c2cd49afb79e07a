// The keys the dev server shares with the social kit and the store: made owner-only on the first start,
// kept across restarts, taken as they are when a peer made the file first, and a damaged file stops the
// start with a message that names it.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <ctime>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <httplib.h>

#include "engine/base/Json.h"
#include "protocol/GF.h"
#include "protocol/KitSecrets.h"
#include "protocol/KitSignature.h"
#include "tests/devserver/DevServerTestSupport.h"
#include "server/RequestContext.h"
#include "tests/support/TestSupport.h"

namespace {

using devserver_test::RawClient;

devserver::ServerOptions optionsIn(const std::string& dataDir, const std::string& secretsFile = "") {
    devserver::ServerOptions options;
    options.dataDir = dataDir;
    options.port = 0;
    options.plainHttp = true;
    options.sandboxFile = "-";
    options.kitSecretsFile = secretsFile;
    options.log = [](const std::string&) {};
    return options;
}

bool logsIn(devserver::DevServer& server, const std::string& tokenSecret) {
    RawClient client(server.port(), "");
    const std::string userId = "200000000000042";
    const std::string token = protocol::issueAccessToken(tokenSecret, userId, std::time(nullptr), 600);
    return client.registerFacebook(userId, token).succ;
}

TEST(KitSecrets, TheFirstStartMakesThemOwnerOnlyAndLaterStartsKeepThem) {
    testing_support::TempDir dir;
    const std::string file = dir.path() + "/" + protocol::kKitSecretsFile;
    protocol::KitSecrets first;
    {
        devserver::DevServer server;
        std::string error;
        ASSERT_TRUE(server.start(optionsIn(dir.path()), &error)) << error;
        struct stat st {};
        ASSERT_EQ(::stat(file.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u);
        ASSERT_TRUE(protocol::readKitSecrets(file, &first, &error)) << error;
        EXPECT_NE(first.tokenSecret, first.storeKey);
        EXPECT_TRUE(logsIn(server, first.tokenSecret));
        server.stop();
    }
    devserver::DevServer again;
    std::string error;
    ASSERT_TRUE(again.start(optionsIn(dir.path()), &error)) << error;
    protocol::KitSecrets second;
    ASSERT_TRUE(protocol::readKitSecrets(file, &second, &error)) << error;
    EXPECT_EQ(second.tokenSecret, first.tokenSecret);
    EXPECT_EQ(second.storeKey, first.storeKey);
    EXPECT_TRUE(logsIn(again, first.tokenSecret));
    EXPECT_FALSE(logsIn(again, std::string(32, 'x')));
}

TEST(KitSecrets, AFileAPeerMadeFirstIsUsedAndADamagedOneStopsTheStart) {
    testing_support::TempDir dir;
    const std::string shared = dir.path() + "/shared.json";
    protocol::KitSecrets peers;
    std::string error;
    ASSERT_TRUE(protocol::loadOrCreateKitSecrets(shared, &peers, &error)) << error;
    {
        devserver::DevServer server;
        ASSERT_TRUE(server.start(optionsIn(dir.path() + "/a", shared), &error)) << error;
        EXPECT_TRUE(logsIn(server, peers.tokenSecret));
        server.stop();
    }
    const struct {
        const char* name;
        std::string text;
    } damaged[] = {
        {"not JSON", "tokenSecret=00"},
        {"a key that is not hex", R"({"tokenSecret":"zz","storeKey":"00112233445566778899aabbccddeeff"})"},
        {"a key too short", R"({"tokenSecret":"0011","storeKey":"00112233445566778899aabbccddeeff"})"},
        {"a key missing", R"({"tokenSecret":"00112233445566778899aabbccddeeff"})"},
    };
    for (const auto& d : damaged) {
        const std::string file = dir.path() + "/damaged.json";
        std::ofstream(file, std::ios::trunc) << d.text;
        devserver::DevServer server;
        error.clear();
        EXPECT_FALSE(server.start(optionsIn(dir.path() + "/b", file), &error)) << d.name;
        EXPECT_NE(error.find(file), std::string::npos) << d.name << ": " << error;
    }
}

TEST(KitSecrets, ProcessesStartingTogetherAllReadTheOneFileThatWon) {
    testing_support::TempDir dir;
    const std::string file = dir.path() + "/together.json";
    constexpr int kStarters = 16;
    std::vector<protocol::KitSecrets> read(kStarters);
    std::vector<std::string> errors(kStarters);
    std::vector<std::thread> starters;
    for (int i = 0; i < kStarters; ++i)
        starters.emplace_back([&, i] { protocol::loadOrCreateKitSecrets(file, &read[i], &errors[i]); });
    for (std::thread& t : starters) t.join();
    for (int i = 0; i < kStarters; ++i) {
        EXPECT_TRUE(errors[i].empty()) << i << ": " << errors[i];
        EXPECT_TRUE(read[i].complete()) << i;
        EXPECT_EQ(read[i].tokenSecret, read[0].tokenSecret) << i;
        EXPECT_EQ(read[i].storeKey, read[0].storeKey) << i;
    }
}

}  // namespace

namespace {

using devserver_test::Frame;
using devserver_test::ServerUnderTest;

/// POST `body` (JSON) to `path` of the server; the status and the answer's JSON.
std::pair<int, Json::Value> askProvider(ServerUnderTest& server, const std::string& path, const Json::Value& body) {
    httplib::SSLClient http("127.0.0.1", server.server().port());
    http.set_ca_cert_path(server.server().caFile().c_str());
    http.enable_server_certificate_verification(true);
    auto res = http.Post(path, eng::writeJson(body), "application/json");
    Json::Value answer;
    if (res) eng::parseJson(res->body, answer);
    return {res ? res->status : 0, answer};
}

// The sandbox provider signs in the server: the game asks it for its player's token and for a purchase's
// receipt over the wire and holds no key. It signs in no one but the sandbox's own player, and receipts
// for the game's store products only; each receipt is a new order, credited once.
TEST(SandboxProvider, SignsItsOwnPlayersTokensAndTheStoresReceiptsAndNothingElse) {
    ServerUnderTest server;
    ASSERT_TRUE(server.start());  // the shipped sandbox: its player is 100000000000001
    Json::Value ask(Json::objectValue);
    struct Row {
        const char* name;
        const char* path;
        const char* member;
        const char* value;
        int status;
    };
    const Row rows[] = {
        {"the sandbox's own player", "/sandbox/token", "userId", "100000000000001", 200},
        {"a sandbox friend", "/sandbox/token", "userId", "100000000000101", 403},
        {"an id of the attacker's choosing", "/sandbox/token", "userId", "100000000000999", 403},
        {"a product the store sells", "/sandbox/receipt", "productId", "com.bubbleclimb.gem04", 200},
        {"a product nobody sells", "/sandbox/receipt", "productId", "com.bubbleclimb.gem99", 404},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        Json::Value body(Json::objectValue);
        body[r.member] = r.value;
        EXPECT_EQ(askProvider(server, r.path, body).first, r.status);
    }

    // The token enters the player's account; it lives two hours, not more.
    Json::Value me(Json::objectValue);
    me["userId"] = "100000000000001";
    const std::string token = askProvider(server, "/sandbox/token", me).second["accessToken"].asString();
    RawClient player(server.server().port(), server.server().caFile());
    ASSERT_TRUE(player.registerFacebook("100000000000001", token).succ);
    server.advance(2 * 3600 + 1);
    RawClient later(server.server().port(), server.server().caFile());
    EXPECT_EQ(later.registerFacebook("100000000000001", token).errCode, devserver::Result::badSession);
    server.advance(-(2 * 3600 + 1));

    // A receipt is credited once, whichever account shows it.
    Json::Value product(Json::objectValue);
    product["productId"] = "com.bubbleclimb.gem04";
    const Json::Value signedReceipt = askProvider(server, "/sandbox/receipt", product).second;
    Json::Value receipt(Json::objectValue);
    receipt["receipt"] = signedReceipt["receipt"];
    receipt["signature"] = signedReceipt["signature"];
    Json::Value buy = player.keyed();
    buy["uid"] = "com.bubbleclimb.gem04";
    buy["diamond"] = 130;
    buy["receipt"] = receipt;
    const int64_t before = player.myInfo()["diamond"].asInt64();
    EXPECT_TRUE(player.send(GF::PT::updateDiamondByShop, buy).succ);
    EXPECT_EQ(player.send(GF::PT::updateDiamondByShop, buy).errCode, devserver::Result::alreadyOwned);
    EXPECT_EQ(player.myInfo()["diamond"].asInt64(), before + 130);

    // A body that is not a JSON object is no request of the provider.
    Json::Value notAnObject(Json::arrayValue);
    EXPECT_EQ(askProvider(server, "/sandbox/token", notAnObject).first, 400);
}

}  // namespace
