/*
 * Checks how JSON text becomes a Value tree, how leniently that tree is read, and how writeJson
 * turns it back into text. Failed parses are expected to return false with a message, and bad
 * lookups to give empty values.
 */
#include <gtest/gtest.h>

#include "engine/base/Json.h"
#include "engine/base/Value.h"

using eng::Value;

TEST(Value, NumbersCarryBothViewsAndTruncateTowardZero) {
    struct Case {
        const char* json;
        int asInt;
        // 1e10 does not fit an int, so the int view stops at 2147483647; a string is read up to
        // its first non-digit.
        double asDouble;
    } cases[] = {{"3", 3, 3.0}, {"2.9", 2, 2.9}, {"-2.9", -2, -2.9}, {"1e10", 2147483647, 1e10}, {"\"42abc\"", 42, 42.0}};
    for (const Case& c : cases) {
        Value v;
        ASSERT_TRUE(eng::parseJson(c.json, v)) << c.json;
        EXPECT_EQ(v.asInt(), c.asInt) << c.json;
        EXPECT_DOUBLE_EQ(v.asDouble(), c.asDouble) << c.json;
    }
}

TEST(Value, MissingMembersAndWrongTypesReadAsEmpty) {
    Value doc;
    ASSERT_TRUE(eng::parseJson(R"({"a": {"b": [1, "x", null]}, "s": "text"})", doc));
    EXPECT_EQ(doc["a"]["b"][1].asString(), "x");
    EXPECT_TRUE(doc["missing"]["deeper"][3].isNull());
    EXPECT_EQ(doc["s"]["member"].asInt(), 0);
    EXPECT_EQ(doc["a"]["b"][-1].asInt(), 0);
    EXPECT_EQ(doc["a"].asString(), "");
    EXPECT_FALSE(doc.has("missing"));
    EXPECT_TRUE(doc["a"]["b"][2].isNull());
}

TEST(Value, ContainersAreSharedBetweenCopies) {
    Value section = Value::makeDictionary();
    Value holder = section;
    section.set("k", 5);
    EXPECT_EQ(holder["k"].asInt(), 5);
}

TEST(Json, RoundTripKeepsIntegersIntegral) {
    Value v;
    ASSERT_TRUE(eng::parseJson(R"({"b":1.5,"a":[true,null,"s",7]})", v));
    // An exact text match: keys come out sorted, and 7 must not become 7.0.
    EXPECT_EQ(eng::writeJson(v), R"({"a":[true,null,"s",7],"b":1.5})");
}

TEST(Json, MalformedAndTooDeepInputFailWithoutThrowing) {
    std::string deep(5000, '[');
    for (const std::string& text : {std::string("{\"a\":"), std::string("[1,]x"), deep, std::string("")}) {
        // Starts non-null, so the null check below proves that a failed parse resets its output.
        Value v = 1;
        std::string error;
        EXPECT_FALSE(eng::parseJson(text, v, &error));
        EXPECT_TRUE(v.isNull());
        EXPECT_FALSE(error.empty());
    }
}
