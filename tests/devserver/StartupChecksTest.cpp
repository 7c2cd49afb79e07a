// The dev server starts only on a database it can trust: a database is made only where no file exists,
// and an existing file that is empty, damaged, cannot be written, is a link to nothing or is another
// program's database stops the start with a message that says so, before the server listens.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sqlite3.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "tests/devserver/DevServerTestSupport.h"
#include "tests/support/TestSupport.h"

namespace {

using devserver_test::RawClient;
using devserver_test::ServerUnderTest;

/// A data folder whose database holds accounts (the sandbox friends and one guest), closed cleanly.
void makeDatabase(const std::string& dataDir) {
    devserver::DevServer server;
    devserver::ServerOptions options;
    options.dataDir = dataDir;
    options.port = 0;
    options.plainHttp = true;
    options.log = [](const std::string&) {};
    std::string error;
    ASSERT_TRUE(server.start(options, &error)) << error;
    RawClient client(server.port(), "");
    // Enough accounts that the middle of the file is account data, not the spare room of an empty table.
    for (int i = 0; i < 40; ++i) ASSERT_TRUE(client.registerGuest("startup_guest_" + std::to_string(i)));
    server.stop();
}

// Opening for both reading and writing keeps the existing contents, where writing alone would
// empty the file. Bytes that stay inside the file leave its size unchanged.
void overwrite(const std::string& path, long offset, const std::string& bytes) {
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(offset);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// -1 stands for a missing file, which keeps it apart from an empty one with size 0.
long fileSize(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? static_cast<long>(st.st_size) : -1;
}

// An empty result means the server started; it is destroyed on return, so the same folder can be
// opened again. A failure without text gets a placeholder, so it cannot pass for a start.
std::string startError(const std::string& dataDir) {
    devserver::DevServer server;
    devserver::ServerOptions options;
    options.dataDir = dataDir;
    options.port = 0;
    options.plainHttp = true;
    options.log = [](const std::string&) {};
    std::string error;
    if (server.start(options, &error)) return "";
    return error.empty() ? "(failed without a message)" : error;
}

TEST(StartupChecks, ADatabaseIsMadeOnlyWhereNoFileExists) {
    testing_support::TempDir dir;
    EXPECT_EQ(startError(dir.path()), "");
    EXPECT_GT(fileSize(dir.path() + "/bubbleclimb.db"), 0);
    // Reopening the same (sound) database starts again.
    EXPECT_EQ(startError(dir.path()), "");
}

TEST(StartupChecks, AnEmptyOrDamagedDatabaseRefusesToStartAndSaysWhy) {
    struct Case {
        const char* what;
        void (*spoil)(const std::string& db);
        const char* message;
    };
    const Case cases[] = {
        {"a zero-length file", [](const std::string& db) { std::ofstream(db, std::ios::trunc); },
         "empty file"},
        {"garbage in the middle",
         [](const std::string& db) { overwrite(db, fileSize(db) / 2 - 512, std::string(1024, '\x5a')); },
         "damaged"},
        {"garbage after the first page",
         [](const std::string& db) { overwrite(db, 4096, std::string(fileSize(db) - 4096, '\x33')); },
         "damaged"},
        {"no database at all",
         [](const std::string& db) { std::ofstream(db, std::ios::trunc) << std::string(8192, 'q'); },
         "not a database"},
        {"a link to nothing",
         [](const std::string& db) {
             ::unlink(db.c_str());
             ASSERT_EQ(::symlink((db + ".gone").c_str(), db.c_str()), 0);
         },
         "symbolic link"},
        {"another program's database",
         [](const std::string& db) {
             ::unlink(db.c_str());
             sqlite3* other = nullptr;
             ASSERT_EQ(sqlite3_open(db.c_str(), &other), SQLITE_OK);
             ASSERT_EQ(sqlite3_exec(other,
                                    "CREATE TABLE notes (id INTEGER PRIMARY KEY, body TEXT);"
                                    "INSERT INTO notes (body) VALUES ('keep me');",
                                    nullptr, nullptr, nullptr),
                       SQLITE_OK);
             sqlite3_close(other);
         },
         "not this server's"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::TempDir dir;
        makeDatabase(dir.path());
        const std::string db = dir.path() + "/bubbleclimb.db";
        ASSERT_GT(fileSize(db), 3 * 4096) << "the fixture database is too small to damage in the middle";
        ::unlink((db + "-wal").c_str());
        ::unlink((db + "-shm").c_str());
        c.spoil(db);
        const long before = fileSize(db);
        const std::string error = startError(dir.path());
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        EXPECT_NE(error.find(db), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
        // Nothing was made over the file, nor at a link's target.
        EXPECT_EQ(fileSize(db), before);
        EXPECT_EQ(fileSize(db + ".gone"), -1);
    }
}

TEST(StartupChecks, AReadOnlyDatabaseRefusesToStartBeforeListening) {
    constexpr int kUnreachable = 125;  // the child's exit when the binary is out of its reach
    testing_support::TempDir dir;
    makeDatabase(dir.path());
    const std::string db = dir.path() + "/bubbleclimb.db";
    ::chmod(dir.path().c_str(), 0755);
    ::chmod(db.c_str(), 0444);
    // The binary runs as a user that cannot write the file (root could write anything).
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(pipeFds[1], 1);
        ::dup2(pipeFds[1], 2);
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(126);
        // A build inside a folder that user cannot enter (root's home) cannot run this way.
        if (::access(BC_DEVSERVER_BINARY, X_OK) != 0 || ::access(dir.path().c_str(), R_OK | X_OK) != 0)
            ::_exit(kUnreachable);
        ::execl(BC_DEVSERVER_BINARY, BC_DEVSERVER_BINARY, "--data-dir", dir.path().c_str(), "--port", "0",
                "--http", "--sandbox", "-", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(pipeFds[1]);
    std::string text;
    char buffer[512];
    ssize_t n;
    while ((n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<size_t>(n));
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == kUnreachable)
        GTEST_SKIP() << "the user nobody cannot reach " << BC_DEVSERVER_BINARY << " or " << dir.path()
                     << "; build where every user can read to run this check";
    EXPECT_EQ(WEXITSTATUS(status), 1) << text;
    EXPECT_NE(text.find("read-only"), std::string::npos) << text;
    EXPECT_EQ(text.find("listening"), std::string::npos) << text;
}

}  // namespace

namespace {

TEST(StartupChecks, AnIpv6HostIsWrittenInBracketsInTheServersAddress) {
    testing_support::TempDir dir;
    devserver::DevServer server;
    devserver::ServerOptions options;
    options.dataDir = dir.path();
    options.host = "::1";
    options.port = 0;
    options.plainHttp = true;
    options.sandboxFile = "-";
    options.log = [](const std::string&) {};
    std::string error;
    if (!server.start(options, &error)) GTEST_SKIP() << "no IPv6 loopback here: " << error;
    EXPECT_EQ(server.url(), "http://[::1]:" + std::to_string(server.port()));
    server.stop();
}

}  // namespace
