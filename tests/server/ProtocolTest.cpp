// The protocol library on its own: envelope text, request ids, zlib through fixed buffers, response frames.
#include <gtest/gtest.h>
#include <zlib.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "protocol/Envelope.h"
#include "protocol/GF.h"
#include "protocol/RequestIdGenerator.h"
#include "protocol/ZlibBuffer.h"
#include "tests/server/LoopbackGameServer.h"

namespace {

using server_test::LoopbackGameServer;

// The writer hands back a reference to text it owns and dies at the closing brace, so the result
// is returned by value.
std::string compact(const Json::Value& v) {
    protocol::CompactJsonWriter writer;
    return writer.write(v);
}

TEST(EnvelopeTest, MembersInByteOrderWithoutWhitespace) {
    EXPECT_EQ(compact(protocol::makeRequestEnvelope("settingData", Json::Value(), "1.2.0", 48271)),
              R"({"appVer":"1.2.0","data":null,"pt":"settingData","ptVer":1,"uuid":48271})");

    // The members go in as soul, diamond, gold, uid, order and come out as diamond, gold, order,
    // soul, uid. The nested object is sorted as well: slot1 is written first although slot2 was
    // set first, and its empty string is kept as a value.
    Json::Value data(Json::objectValue);
    data["soul"] = 3;
    data["diamond"] = -2;
    data["gold"] = 100;
    data["uid"] = "\xea\xb0\x80 \"q\"";  // UTF-8 stays as bytes; quotes are escaped
    data["order"]["slot2"] = "c2";
    data["order"]["slot1"] = "";
    EXPECT_EQ(
        compact(protocol::makeRequestEnvelope("buyChar", data, "", 7)),
        "{\"appVer\":\"\",\"data\":{\"diamond\":-2,\"gold\":100,\"order\":{\"slot1\":\"\",\"slot2\":\"c2\"},"
        "\"soul\":3,\"uid\":\"\xea\xb0\x80 \\\"q\\\"\"},\"pt\":\"buyChar\",\"ptVer\":1,\"uuid\":7}");
}

TEST(EnvelopeTest, SharedWriterOverwritesItsText) {
    protocol::CompactJsonWriter writer;
    const std::string& first = writer.write(Json::Value(1));
    EXPECT_EQ(first, "1");
    writer.write(Json::Value("two"));
    EXPECT_EQ(first, "\"two\"");  // the same buffer
}

TEST(EnvelopeTest, ParsingOnManyThreadsAtOnceGivesEachItsOwnValue) {
    // The dev server parses request bodies on its worker threads with the same function.
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        // t is captured by value because the loop changes it while the threads start. The counter
        // is captured by reference, which holds because the threads are joined before it goes out
        // of scope.
        threads.emplace_back([t, &wrong] {
            const std::string text = R"({"thread": )" + std::to_string(t) + R"(, "list": [1, 2, 3, {"deep": "x"}]})";
            for (int i = 0; i < 2000; ++i) {
                Json::Value v;
                if (!protocol::parseJson(text.data(), text.size(), &v) || v["thread"].asInt() != t ||
                    v["list"].size() != 4)
                    ++wrong;
            }
        });
    }
    for (std::thread& th : threads) th.join();
    EXPECT_EQ(wrong.load(), 0);
}

TEST(RequestIdTest, MinimalStandardSequenceFromTheSeed) {
    protocol::RequestIdGenerator zero(0), one(1);
    // Seed 0 gives the same sequence as seed 1: a state of 0 would stay 0 under multiplication, so
    // the generator cannot keep it.
    EXPECT_EQ(zero.next(), 48271u);
    EXPECT_EQ(one.next(), 48271u);
    EXPECT_EQ(one.next(), 182605794u);  // 48271^2 mod (2^31 - 1)

    // Same seed, same ids; the state stays inside 1 ... 2^31 - 2 even from the top of the range.
    protocol::RequestIdGenerator a(1767000000), b(1767000000 + 2147483647ull);
    // This seed is the modulus minus 1, so the first product wraps to 2147483647 - 48271 =
    // 2147435376. The seeds of the pair above differ by exactly the modulus and must therefore
    // yield equal ids.
    protocol::RequestIdGenerator top(2147483646);
    // 64 bits are needed here: 2147483646 * 48271 is about 1.04e14, far past 32 bits, before the
    // remainder brings it back.
    uint64_t reference = 2147483646;
    for (int i = 0; i < 1000; ++i) {
        EXPECT_EQ(a.next(), b.next());
        reference = reference * 48271 % 2147483647;
        uint32_t id = top.next();
        ASSERT_EQ(id, reference);
        ASSERT_GE(id, 1u);
        ASSERT_LE(id, 2147483646u);
    }
}

TEST(ZlibBufferTest, RoundTripAndTheTooSmallBufferAnswer) {
    std::string text;
    for (int i = 0; i < 5000; ++i) text += "{\"k" + std::to_string(i) + "\":" + std::to_string(i * 7) + "}";
    const auto* src = reinterpret_cast<const unsigned char*>(text.data());

    std::vector<unsigned char> packed(protocol::kBufferSize);
    // The length argument works both ways: the capacity goes in and the number of bytes written
    // comes out, so it has to be set again before another call.
    size_t packedLen = packed.size();
    ASSERT_EQ(protocol::ezcompress(packed.data(), &packedLen, src, text.size()), 0);
    ASSERT_GT(packedLen, 2u);
    EXPECT_EQ(packed[0], 0x78);  // zlib framing, default level
    EXPECT_EQ(packed[1], 0x9c);
    bool ok = false;
    EXPECT_EQ(LoopbackGameServer::inflate(std::string(packed.begin(), packed.begin() + packedLen), &ok),
              text);
    EXPECT_TRUE(ok);

    std::vector<unsigned char> out(protocol::kBufferSize);
    size_t outLen = out.size();
    ASSERT_EQ(protocol::ezuncompress(out.data(), &outLen, packed.data(), packedLen), 0);
    EXPECT_EQ(std::string(out.begin(), out.begin() + outLen), text);

    // Too small: Z_BUF_ERROR and the length that would have been needed, both ways.
    size_t small = 10;
    EXPECT_EQ(protocol::ezuncompress(out.data(), &small, packed.data(), packedLen), Z_BUF_ERROR);
    EXPECT_EQ(small, text.size());
    // The failed call has replaced 10 with the needed length, so without this reset the next call
    // would be told of a large enough buffer.
    small = 10;
    EXPECT_EQ(protocol::ezcompress(out.data(), &small, src, text.size()), Z_BUF_ERROR);
    EXPECT_EQ(small, packedLen);
    // The streams are reused between calls: an interrupted call leaves nothing behind.
    size_t again = out.size();
    ASSERT_EQ(protocol::ezcompress(out.data(), &again, src, text.size()), 0);
    EXPECT_EQ(std::string(out.begin(), out.begin() + again),
              std::string(packed.begin(), packed.begin() + packedLen));
}

TEST(ZlibBufferTest, BrokenStreamsAnswerZlibErrors) {
    const std::string frame =
        LoopbackGameServer::deflate(R"({"succ":true,"errCode":1,"pt":"myInfo","data":{}})");
    // A stream made with a preset dictionary.
    std::string dictStream(256, '\0');
    {
        // deflateSetDictionary has to come after deflateInit and before the first deflate. The
        // stream then announces a preset dictionary in its header, and inflate stops with
        // Z_NEED_DICT until it is given the same bytes.
        z_stream zs{};
        deflateInit(&zs, Z_DEFAULT_COMPRESSION);
        const char dict[] = "succerrCodedata";
        deflateSetDictionary(&zs, reinterpret_cast<const Bytef*>(dict), sizeof dict - 1);
        const char body[] = "{\"succ\":true}";
        zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(body));
        zs.avail_in = sizeof body - 1;
        zs.next_out = reinterpret_cast<Bytef*>(&dictStream[0]);
        zs.avail_out = static_cast<uInt>(dictStream.size());
        deflate(&zs, Z_FINISH);
        dictStream.resize(dictStream.size() - zs.avail_out);
        deflateEnd(&zs);
    }
    // zlib itself has a different answer for some of these, such as Z_NEED_DICT for the dictionary
    // stream, but the wrapper is expected to turn them into Z_DATA_ERROR. That leaves Z_BUF_ERROR
    // to mean an output buffer that is too small.
    struct Case {
        const char* name;
        std::string bytes;
        int rc;
    } cases[] = {
        {"empty", "", Z_DATA_ERROR},
        {"not zlib", "plain text, no header", Z_DATA_ERROR},
        {"truncated", frame.substr(0, frame.size() - 6), Z_DATA_ERROR},
        {"header only", frame.substr(0, 2), Z_DATA_ERROR},
        {"needs a dictionary", dictStream, Z_DATA_ERROR},
    };
    std::vector<unsigned char> out(protocol::kBufferSize);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        size_t len = out.size();
        EXPECT_EQ(
            protocol::ezuncompress(out.data(), &len, reinterpret_cast<const unsigned char*>(c.bytes.data()),
                                   c.bytes.size()),
            c.rc);
    }
    // After every kind of failure the next stream inflates whole.
    size_t len = out.size();
    ASSERT_EQ(protocol::ezuncompress(out.data(), &len, reinterpret_cast<const unsigned char*>(frame.data()),
                                     frame.size()),
              0);
    EXPECT_EQ(std::string(out.begin(), out.begin() + len),
              R"({"succ":true,"errCode":1,"pt":"myInfo","data":{}})");
}

TEST(ZlibBufferTest, DecompressionBombStopsAtTheCountingCap) {
    // 64 MiB of zeros deflate to about 64 KiB.
    const std::string bomb = LoopbackGameServer::deflate(std::string(64u << 20, '\0'));
    // The packed input is smaller than one buffer, so a check on the input size would not stop it;
    // the limit has to act on the output.
    ASSERT_LT(bomb.size(), protocol::kBufferSize);
    std::vector<unsigned char> out(protocol::kBufferSize);
    size_t len = out.size();
    EXPECT_EQ(protocol::ezuncompress(out.data(), &len, reinterpret_cast<const unsigned char*>(bomb.data()),
                                     bomb.size()),
              Z_BUF_ERROR);
    // The needed length is not counted to its end of 67108864: the count stops at the cap, so a
    // reported length equal to kInflateCountCap means at least that much, not an exact size.
    EXPECT_EQ(len, protocol::kInflateCountCap);
}

TEST(ResponseFrameTest, MissingMembersReadAsDefaultsAndWrongTypesAreRefused) {
    protocol::ResponseFrame frame;
    const std::string full = R"({"data":{"gold":5},"errCode":-7,"pt":"myInfo","succ":false})";
    ASSERT_TRUE(protocol::parseResponseFrame(full.data(), full.size(), &frame));
    EXPECT_FALSE(frame.succ);
    EXPECT_EQ(frame.errCode, -7);
    EXPECT_EQ(frame.pt, "myInfo");
    EXPECT_EQ(frame.data["gold"].asInt(), 5);

    // The frame still holds -7, "myInfo" and the gold from the parse above, so this also shows
    // that a parse resets members that the text leaves out.
    ASSERT_TRUE(protocol::parseResponseFrame("{}", 2, &frame));
    EXPECT_FALSE(frame.succ);
    EXPECT_EQ(frame.errCode, 0);
    EXPECT_EQ(frame.pt, "");
    EXPECT_TRUE(frame.data.isNull());

    // Beside wrong member types the list has a number past the int range (4294967296 is 2^32,
    // which would be cut to 0 in 32 bits), roots that are not objects, text that stops early or
    // goes on after the root, empty input and a repeated key.
    for (const char* bad : {R"({"succ":"true"})", R"({"succ":1})", R"({"errCode":"3"})", R"({"errCode":1.5})",
                            R"({"errCode":4294967296})", R"({"pt":7})", "[1,2]", "\"text\"", "null",
                            "{\"succ\":true", "{} trailing", "", R"({"a":1,"a":2})"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(protocol::parseResponseFrame(bad, std::string(bad).size(), &frame));
    }
    // Nesting beyond the limit is refused instead of recursing without bound.
    std::string deep = "{\"data\":" + std::string(5000, '[') + std::string(5000, ']') + "}";
    EXPECT_FALSE(protocol::parseResponseFrame(deep.data(), deep.size(), &frame));
}

TEST(VocabularyTest, EveryConstantIsItsOwnName) {
    EXPECT_STREQ(GF::PT::myInfo, "myInfo");
    EXPECT_STREQ(GF::PT::updateDiamondByShop, "updateDiamondByShop");
    EXPECT_STREQ(GF::Key::uid, "uid");
    EXPECT_STREQ(GF::Key::lastScoreResetTimestamp, "lastScoreResetTimestamp");
    EXPECT_EQ(GF::ErrCode::fail, 0);
    EXPECT_EQ(GF::ErrCode::succ, 1);
    // The set drops repeated names, so 28 counts distinct requests. A new request changes this
    // number, and the case table of the transport test compares itself with the same list.
    std::set<std::string> names(GF::PT::kAll.begin(), GF::PT::kAll.end());
    EXPECT_EQ(names.size(), 28u);
}

}  // namespace
