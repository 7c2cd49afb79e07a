// The server binary's settings file, read as an operator's start would read it: good files give the
// settings they say (flags on the command line win), and a bad file stops the server before it opens
// anything, naming the file and the line. The settings in effect are read back with --print-config.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "tests/support/TestSupport.h"

namespace {

struct ServerRun {
    int exitCode = -1;
    std::string output;  // standard output and error together
};

ServerRun runServer(const std::string& arguments) {
    ServerRun run;
    // A server that starts in spite of a bad file is stopped, so the test fails instead of hanging.
    const std::string command = "timeout 10 " + std::string(BC_DEVSERVER_BINARY) + " " + arguments + " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) run.output.append(buffer, n);
    const int status = ::pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

TEST(ServerConfigFile, GoodFilesGiveTheirSettingsAndFlagsWin) {
    testing_support::TempDir dir;
    struct Case {
        const char* name;
        std::string file;
        std::string flags;
        std::vector<std::string> printed;
    } cases[] = {
        {"INI names and numbers", "port = 9001\nthreads = 4\n", "", {"port = 9001", "threads = 4"}},
        {"TOML: a section, quotes, comments and blank lines",
         "# settings\n[server]\n\ndata-dir = \"/srv/bc data\"  # spaces kept inside quotes\nhost = "
         "'0.0.0.0'\n",
         "",
         {"data-dir = \"/srv/bc data\"", "host = \"0.0.0.0\""}},
        {"switches and underscores",
         "http = true\naccept_unverified = yes\nmax_connections_per_peer = 500\n",
         "",
         {"http = true", "accept-unverified = true", "max-connections-per-peer = 500"}},
        {"a list of balancers",
         "proxy-protocol-from = \"127.0.0.1,10.0.0.2\"\n",
         "",
         {"proxy-protocol-from = \"127.0.0.1,10.0.0.2\""}},
        {"a flag on the command line wins",
         "port = 9001\nthreads = 4\n",
         "--port 9100",
         {"port = 9100", "threads = 4"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.write("good.conf", c.file);
        const ServerRun run = runServer("--config " + path + " " + c.flags + " --print-config");
        ASSERT_EQ(run.exitCode, 0) << run.output;
        for (const std::string& line : c.printed)
            EXPECT_NE(run.output.find(line + "\n"), std::string::npos) << run.output;
        // What it prints reads back to the same settings.
        const std::string again = dir.write("again.conf", run.output);
        EXPECT_EQ(runServer("--config " + again + " --print-config").output, run.output);
    }
}

TEST(ServerConfigFile, ABadFileRefusesToStartAndNamesTheLine) {
    testing_support::TempDir dir;
    struct Case {
        const char* name;
        std::string file;
        std::string message;  // after "FILE:"
    } cases[] = {
        {"an unknown name", "port = 9001\n\nbogus = 1\n", "3: unknown setting 'bogus'"},
        {"a value that is no number", "port = abc\n", "1: bad value 'abc' for port"},
        {"a number out of range", "# c\nport = 70000\n", "2: bad value '70000' for port"},
        {"a switch that is neither", "http = maybe\n", "1: bad value 'maybe' for http"},
        {"a line that is no setting", "port = 9001\njust words\n", "2: not a setting: expected name = value"},
        {"another program's section", "[client]\nport = 1\n", "1: unknown section [client]"},
        {"a name set twice", "port = 1\nport = 2\n", "2: port is set twice"},
        {"an unclosed quote", "data-dir = \"/srv\n", "1: the value of data-dir has an unclosed quote"},
        {"a file that names another", "config = other.conf\n", "1: unknown setting 'config'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.write("bad.conf", c.file);
        const ServerRun run = runServer("--config " + path + " --data-dir " + dir.file("data") + " --port 0");
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_NE(run.output.find(path + ":" + c.message), std::string::npos) << run.output;
        EXPECT_EQ(run.output.find("listening"), std::string::npos);
    }
    const ServerRun missing = runServer("--config " + dir.file("none.conf"));
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_NE(missing.output.find("cannot read the settings file " + dir.file("none.conf")),
              std::string::npos);
}

TEST(ServerConfigFile, HelpShowsEverySettingWithItsDefaultAndVersionTheRelease) {
    const ServerRun help = runServer("--help");
    EXPECT_EQ(help.exitCode, 0);
    for (const char* shown :
         {"--port INT:INT in [0 - 65535]=8443", "--max-connections-per-peer INT:INT in [1 - 100000]=64",
          "--http=false", "--threads INT:INT in [0 - 1024]=0", "--log-level", "--proxy-protocol-from", "--config",
          "--print-config"})
        EXPECT_NE(help.output.find(shown), std::string::npos) << shown;
    const ServerRun version = runServer("--version");
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.output.rfind("bubbleclimb-server ", 0), 0u) << version.output;
}

}  // namespace
