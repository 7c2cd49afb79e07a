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

#include "protocol/KitSecrets.h"
#include "protocol/KitSignature.h"
#include "tests/devserver/DevServerTestSupport.h"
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
