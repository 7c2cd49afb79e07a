// Where the dev-server tests keep their data: SQLite in each server's scratch folder, or (with
// BC_TEST_DB=postgresql) a fresh database per server on a private PostgreSQL instance. CTest starts that
// instance once for all devserver-pg tests and names its state folder after an @
// (BC_TEST_DB=postgresql@/path); a test binary run by hand with plain BC_TEST_DB=postgresql starts one of
// its own and stops it at exit. Where PostgreSQL cannot start, every test of the
// run is skipped with the reason, never passed.
#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <sqlite3.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "tests/devserver/DevServerTestSupport.h"

namespace devserver_test {
namespace {

std::string readText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    std::string s = text.str();
    while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
    return s;
}

int runScript(const std::string& action, const std::string& state) {
    const std::string command = std::string(BC_PRIVATE_POSTGRES_SCRIPT) + " " + action + " '" + state + "'";
    return std::system(command.c_str());
}

// The private instance: its server URI, or why there is none.
struct Instance {
    std::string state;
    std::string url;
    std::string unavailable;
    bool ownedHere = false;
};

void stopOwnInstance();

Instance& instance() {
    static Instance* made = [] {
        auto* i = new Instance;
        const char* setting = std::getenv("BC_TEST_DB");
        const std::string shared = setting ? setting : "";
        const size_t at = shared.find('@');
        if (at != std::string::npos) {
            i->state = shared.substr(at + 1);
        } else {
            char folder[] = "/tmp/bc-pgstate.XXXXXX";
            if (!::mkdtemp(folder)) {
                i->unavailable = "no temporary folder for the PostgreSQL state";
                return i;
            }
            i->state = folder;
            i->ownedHere = true;
            runScript("start", i->state);
            std::atexit(stopOwnInstance);
        }
        i->url = readText(i->state + "/url");
        if (i->url.empty()) {
            i->unavailable = readText(i->state + "/unavailable");
            if (i->unavailable.empty())
                i->unavailable = "the private instance in " + i->state + " is not running";
        }
        return i;
    }();
    return *made;
}

void stopOwnInstance() {
    Instance& i = instance();
    if (i.ownedHere) {
        runScript("stop", i.state);
        std::string command = "rm -rf '" + i.state + "'";
        (void)std::system(command.c_str());
    }
}

// Skips every test of a PostgreSQL run that has no instance, saying why.
class PostgresRunEnvironment : public testing::Environment {
  public:
    void SetUp() override {
        if (!usingPostgres()) return;
        if (instance().unavailable.empty()) return;
        // A skip in the environment leaves the tests unrun but reported as passed: the line below is the
        // one CTest reads as a skip.
        std::printf("[  SKIPPED ] every test of this run: PostgreSQL cannot start here: %s\n",
                    instance().unavailable.c_str());
        std::fflush(stdout);
        GTEST_SKIP() << "PostgreSQL cannot start here: " << instance().unavailable;
    }
};
[[maybe_unused]] const auto* const kEnvironment =
    testing::AddGlobalTestEnvironment(new PostgresRunEnvironment);

}  // namespace

// A new database on the server at `serverUrl`, as a --db value.
static std::string createDatabase(const std::string& serverUrl);

bool usingPostgres() {
    const char* db = std::getenv("BC_TEST_DB");
    return db && std::string(db).rfind("postgresql", 0) == 0;
}

std::string freshTestDatabase() {
    if (!usingPostgres()) return "";
    return createDatabase(instance().url);
}

static std::string createDatabase(const std::string& serverUrl) {
    if (serverUrl.empty()) return "postgresql://unavailable";  // the run is skipped; a start fails clearly
    static std::atomic<int> counter{0};
    const std::string name = "bc_" + std::to_string(::getpid()) + "_" + std::to_string(counter++);
    PGconn* admin = PQconnectdb((serverUrl + "/postgres").c_str());
    bool made = PQstatus(admin) == CONNECTION_OK;
    if (made) {
        PGresult* r = PQexec(admin, ("CREATE DATABASE " + name).c_str());
        made = PQresultStatus(r) == PGRES_COMMAND_OK;
        if (!made) std::fprintf(stderr, "test database: %s", PQresultErrorMessage(r));
        PQclear(r);
    }
    PQfinish(admin);
    return made ? serverUrl + "/" + name : "postgresql://unavailable";
}

OwnPostgres::OwnPostgres() {
    runScript("start", state_.path());
    url_ = readText(state_.path() + "/url");
    whyNot_ = url_.empty() ? readText(state_.path() + "/unavailable") : "";
}

OwnPostgres::~OwnPostgres() {
    runScript("stop", state_.path());
}

std::string OwnPostgres::freshDatabase() {
    return createDatabase(url_);
}

bool OwnPostgres::restart() {
    return !url_.empty() && runScript("restart", state_.path()) == 0;
}

int64_t queryDatabaseInt(const std::string& database, const std::string& dataDir, const std::string& sql) {
    int64_t value = -1;
    if (database.empty()) {
        sqlite3* db = nullptr;
        if (sqlite3_open_v2((dataDir + "/bubbleclimb.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) ==
            SQLITE_OK) {
            sqlite3_stmt* s = nullptr;
            if (sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr) == SQLITE_OK &&
                sqlite3_step(s) == SQLITE_ROW)
                value = sqlite3_column_int64(s, 0);
            sqlite3_finalize(s);
        }
        sqlite3_close(db);
        return value;
    }
    PGconn* c = PQconnectdb(database.c_str());
    if (PQstatus(c) == CONNECTION_OK) {
        PGresult* r = PQexec(c, sql.c_str());
        if (PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) > 0 && !PQgetisnull(r, 0, 0))
            value = std::strtoll(PQgetvalue(r, 0, 0), nullptr, 10);
        PQclear(r);
    }
    PQfinish(c);
    return value;
}

}  // namespace devserver_test
