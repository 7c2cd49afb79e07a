// Text made safe for one log line: a field never breaks the line or poses as the next field, and a quoted
// reason keeps its spaces but cannot close its quotes early.
#include <gtest/gtest.h>

#include "server/LogText.h"

namespace {

TEST(LogText, FieldsAndQuotedReasonsEscapeWhatCouldForgeALine) {
    struct Case {
        const char* text;
        const char* field;
        const char* quoted;
    } cases[] = {
        {"", "-", "\"\""},
        {"plain", "plain", "\"plain\""},
        {"the verifier timed out", "the\\x20verifier\\x20timed\\x20out", "\"the verifier timed out\""},
        {"a\nfake line", "a\\nfake\\x20line", "\"a\\nfake line\""},
        {"say \"ok\" result=ok", "say\\x20\"ok\"\\x20result=ok", "\"say \\\"ok\\\" result=ok\""},
        {"back\\slash", "back\\\\slash", "\"back\\\\slash\""},
        {"\xed\x95\x9c", "\\xed\\x95\\x9c", "\"\\xed\\x95\\x9c\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(devserver::logField(c.text, 100), c.field);
        EXPECT_EQ(devserver::logQuoted(c.text, 100), c.quoted);
    }
    EXPECT_EQ(devserver::logQuoted("a long reason", 6), "\"a long...\"");
}

}  // namespace
