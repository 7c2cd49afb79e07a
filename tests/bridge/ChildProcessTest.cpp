// Cases that need a VM of their own, run in bridge_child: a peer set with faults, the key/value store
// across a restart of the VM's process, and native methods linked by their exported names.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "tests/support/TestSupport.h"

namespace {

struct ChildRun {
    int exitCode = -1;
    std::map<std::string, std::string> values;
    std::vector<std::string> logs;  // "tag\tmessage"

    size_t logsContaining(const std::string& needle) const {
        size_t n = 0;
        for (const std::string& l : logs) n += l.find(needle) != std::string::npos;
        return n;
    }
};

ChildRun runChild(const std::string& scenario, const std::string& jar, const std::string& dataDir) {
    ChildRun run;
    std::string command =
        std::string("'") + BC_BRIDGE_CHILD + "' " + scenario + " '" + jar + "' '" + dataDir + "' 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char buf[4096];
    while (fgets(buf, sizeof buf, pipe)) {
        std::string line(buf);
        if (!line.empty() && line.back() == '\n') line.pop_back();
        if (line.rfind("log\t", 0) == 0) {
            run.logs.push_back(line.substr(4));
        } else if (size_t eq = line.find('='); eq != std::string::npos) {
            run.values[line.substr(0, eq)] = line.substr(eq + 1);
        }
    }
    int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

TEST(ChildProcessTest, AMissingPeerOrMethodAnswersFailureValuesAndAThrowingPeerIsCleared) {
    testing_support::TempDir data;
    ChildRun run = runChild("faulty", BC_FAULTY_PEERS_JAR, data.path());
    ASSERT_EQ(run.exitCode, 0);
    // KwGameProperty is missing: the tabled failure values, not the defaults.
    EXPECT_EQ(run.values["getInt"], "-1");
    EXPECT_EQ(run.values["getBool"], "0");
    EXPECT_EQ(run.values["getDouble"], "-1.000000");
    EXPECT_EQ(run.values["getString"], "[]");
    EXPECT_EQ(run.logsContaining("KwGameProperty\tFailed to find class of " + std::string(BC_PEER_PACKAGE) +
                                 "/KwGameProperty"),
              5u);  // one line per call
    // KwGameAppLaunch lacks getProperPkgName and throws from isInstalled and installApp.
    EXPECT_EQ(run.values["getProperPkgName"], "[]");
    EXPECT_EQ(run.logsContaining("KwGameAppLaunch\tFailed to find static method id of getProperPkgName"), 1u);
    EXPECT_EQ(run.values["isInstalled"], "0");
    EXPECT_EQ(run.values["installApp"], "0");
    EXPECT_EQ(run.logsContaining("java.lang.IllegalStateException: isInstalled broke on purpose"), 1u);
    EXPECT_EQ(run.logsContaining("java.lang.UnsupportedOperationException: installApp broke on purpose"), 1u);
    // The peer's own working method and the rest of the peer set still answer after the exceptions.
    EXPECT_EQ(run.values["runApp"], "1");
    EXPECT_EQ(run.values["appVersionKnown"], "1");
}

TEST(ChildProcessTest, StoredValuesSurviveARestartOfTheProcess) {
    testing_support::TempDir data;
    ASSERT_EQ(runChild("persist-write", BC_PEERS_JAR, data.path()).exitCode, 0);
    ChildRun read = runChild("persist-read", BC_PEERS_JAR, data.path());
    ASSERT_EQ(read.exitCode, 0);
    EXPECT_EQ(read.values["flag"], "1");
    EXPECT_EQ(read.values["name"], "\xEB\xB2\x84\xEB\xB8\x94 climb \xF0\x9F\x8E\x88");
    EXPECT_EQ(read.values["count"], "-42");
    EXPECT_EQ(read.values["ratio"], "0.375000");
    EXPECT_EQ(read.values["unset"], "7");
}

TEST(ChildProcessTest, SystemLoadLibraryLinksTheNativeMethodsByTheirExportedNames) {
    testing_support::TempDir data;
    ChildRun run = runChild("by-name", BC_PEERS_JAR, data.path());
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.values["loaded"], "1");
    EXPECT_EQ(run.values["vmHandedOver"], "1");
    EXPECT_EQ(run.values["drained"], "1");
    EXPECT_EQ(run.values["popupClosed"], "0");
}

}  // namespace
