// "settingData" answers the game data with English and Korean, the texts clients always had, and the one
// other language the client names: the texts of all nine together would not fit the buffer a client
// inflates a response into.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "protocol/ZlibBuffer.h"
#include "server/ServerJson.h"
#include "tests/devserver/DevServerTestSupport.h"

namespace {

using devserver_test::Frame;
using devserver_test::RawClient;
using devserver_test::ServerUnderTest;

class SettingDataLanguage : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(server_.start()); }

    // The document of one answer, and the size of the response frame a client inflates it from.
    Json::Value fetch(const Json::Value& data, size_t* frameSize) {
        RawClient client(server_.server().port(), server_.server().caFile());
        const Frame frame = client.send("settingData", data);
        EXPECT_TRUE(frame.transportOk && frame.succ);
        const std::string text = frame.data.asString();
        Json::Value doc;
        EXPECT_TRUE(devserver::parseJsonText(text.data(), text.size(), &doc));
        // The frame carries the document as a JSON string: each quote and backslash in it is escaped.
        *frameSize = text.size() + static_cast<size_t>(std::count(text.begin(), text.end(), '"')) +
                     static_cast<size_t>(std::count(text.begin(), text.end(), '\\')) + 256;
        return doc;
    }

    ServerUnderTest server_;
};

TEST_F(SettingDataLanguage, EachLanguageComesWithEnglishAndKoreanAndEveryAnswerFitsTheClientsBuffer) {
    const struct {
        const char* asked;  // nullptr: a request without data
        std::vector<std::string> texts;
    } cases[] = {
        {nullptr, {"en", "ko"}},
        {"", {"en", "ko"}},
        {"xx", {"en", "ko"}},
        {"en", {"en", "ko"}},
        {"ko", {"en", "ko"}},
        {"ja", {"en", "ko", "ja"}},
        {"zh-Hans", {"en", "ko", "zh-Hans"}},
        {"zh-Hant", {"en", "ko", "zh-Hant"}},
        {"es", {"en", "ko", "es"}},
        {"fr", {"en", "ko", "fr"}},
        {"de", {"en", "ko", "de"}},
        {"pt-BR", {"en", "ko", "pt-BR"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.asked ? c.asked : "(no data)");
        Json::Value data;
        if (c.asked) data["language"] = c.asked;
        size_t frameSize = 0;
        const Json::Value doc = fetch(data, &frameSize);
        std::vector<std::string> texts = doc["string"].getMemberNames();
        std::sort(texts.begin(), texts.end());
        std::vector<std::string> expected = c.texts;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(texts, expected);
        EXPECT_EQ(doc["support_language"]["order"].size(), 9u);  // every language stays offered
        EXPECT_TRUE(doc.isMember("creature") && doc.isMember("setting"));
        EXPECT_LT(frameSize, protocol::kBufferSize);
    }
}

}  // namespace
