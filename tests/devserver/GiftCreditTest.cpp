// Cookie gifts credited by the server: a gift named by its sender is credited once and refused after
// that (a second tap, a second device), "receive all" credits exactly the named gifts still waiting and
// answers which, and the sandbox friends' gifts reach the local player's account once, at registration.
#include <gtest/gtest.h>

#include "protocol/GF.h"
#include "server/RequestContext.h"
#include "tests/devserver/DevServerTestSupport.h"

namespace {

using devserver_test::Frame;
using devserver_test::RawClient;
using devserver_test::ServerUnderTest;

constexpr const char* kPlayer = "100000000000001";  // the sandbox's "me"
constexpr const char* kAri = "100000000000101";     // sandbox friends with a gift for the player
constexpr const char* kBen = "100000000000102";

class GiftCredit : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(server_.start()); }
    std::unique_ptr<RawClient> client() {
        return std::make_unique<RawClient>(server_.server().port(), server_.server().caFile());
    }
    bool logIn(RawClient& c, const std::string& userId) {
        return c.registerFacebook(userId, server_.facebookToken(userId)).succ;
    }
    static Frame receive(RawClient& c, const std::string& sender) {
        Json::Value data(Json::objectValue);
        data[GF::Key::userId] = sender;
        return c.send(GF::PT::recvGameMsg, c.keyed(data));
    }
    static Frame receiveAll(RawClient& c, const Json::Value& senders) {
        Json::Value data(Json::objectValue);
        data[GF::Key::cookie] = senders.isArray() ? static_cast<int>(senders.size()) : 1;
        data[GF::Key::userIds] = senders;
        return c.send(GF::PT::recvAllGameMsgs, c.keyed(data));
    }
    static Json::Value ids(std::initializer_list<const char*> list) {
        Json::Value a(Json::arrayValue);
        for (const char* id : list) a.append(id);
        return a;
    }
    static int cookies(RawClient& c) { return c.myInfo()[GF::Key::cookie].asInt(); }

    ServerUnderTest server_;
};

TEST_F(GiftCredit, ANamedGiftIsCreditedOnceAndRefusedFromEveryDeviceAfterThat) {
    auto phone = client();
    ASSERT_TRUE(logIn(*phone, kPlayer));
    // Read after the login: the gifts are waiting by then but not yet in the balance, so each one
    // received shows as exactly one more.
    const int start = cookies(*phone);
    Frame first = receive(*phone, kAri);
    ASSERT_TRUE(first.succ);
    EXPECT_EQ(first.data[GF::Key::recvUserIds], ids({kAri}));
    EXPECT_EQ(cookies(*phone), start + 1);

    Frame again = receive(*phone, kAri);  // the same gift tapped twice
    EXPECT_FALSE(again.succ);
    EXPECT_EQ(again.errCode, devserver::Result::unavailable);

    auto tablet = client();  // the same player on a second device
    ASSERT_TRUE(logIn(*tablet, kPlayer));
    EXPECT_FALSE(receive(*tablet, kAri).succ);
    // Read through the tablet, since its login replaced the keys the phone holds.
    EXPECT_EQ(cookies(*tablet), start + 1);
}

TEST_F(GiftCredit, TheSandboxGiftsArriveOnceWhateverTheNumberOfLogins) {
    auto phone = client();
    ASSERT_TRUE(logIn(*phone, kPlayer));
    const int start = cookies(*phone);
    Frame all = receiveAll(*phone, ids({kAri, kBen}));
    ASSERT_TRUE(all.succ);
    EXPECT_EQ(all.data[GF::Key::recvUserIds], ids({kAri, kBen}));
    EXPECT_EQ(cookies(*phone), start + 2);

    ASSERT_TRUE(logIn(*phone, kPlayer));  // the next start of the game
    // With nothing left to credit the whole request fails; it does not succeed with an empty list.
    EXPECT_FALSE(receiveAll(*phone, ids({kAri, kBen})).succ) << "nothing waits any more";
    EXPECT_EQ(cookies(*phone), start + 2);
}

TEST_F(GiftCredit, ReceiveAllCreditsOnlyTheNamedGiftsStillWaiting) {
    auto player = client();
    ASSERT_TRUE(logIn(*player, kPlayer));  // Ari's and Ben's gifts wait
    // A stranger's cookie never reaches the inbox: only friends who play send them.
    auto stranger = client();
    ASSERT_TRUE(stranger->registerGuest("guest_stranger"));
    Json::Value to(Json::objectValue);
    to[GF::Key::userId] = kPlayer;
    EXPECT_EQ(stranger->send(GF::PT::sendCookie, stranger->keyed(to)).errCode,
              devserver::Result::unavailable);

    const int start = cookies(*player);
    Frame all = receiveAll(*player, ids({kAri, "guest_stranger", kBen, kAri}));
    ASSERT_TRUE(all.succ);
    EXPECT_EQ(all.data[GF::Key::recvUserIds], ids({kAri, kBen}));
    EXPECT_EQ(cookies(*player), start + 2);

    Json::Value malformed(Json::arrayValue);
    malformed.append(7);
    EXPECT_EQ(receiveAll(*player, malformed).errCode, devserver::Result::invalid);
    EXPECT_EQ(receiveAll(*player, Json::Value(kAri)).errCode, devserver::Result::invalid);
}

}  // namespace
