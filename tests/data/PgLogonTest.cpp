// Where a password goes: only to a server that does not ask for it in clear
// text, and a password made for one target only to that target, libpq's
// own password file answering for every other.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <optional>

#include "DataError.h"
#include "ParameterList.h"
#include "PgCluster.h"
#include "PgEngine.h"
#include "PgLogon.h"
#include "TempDir.h"

namespace {

constexpr const char* kUser = "leitor_logon";
constexpr const char* kPassword = "S3nha do leitor";

testsupport::PgCluster& Cluster() { return testsupport::PgClusterEnvironment::Cluster(); }

// Databases that ask for passwords: `scram` by scram-sha-256, `clear` in clear text.
struct Databases {
    // `other` gets no special setup; it serves as the wrong target for a password made for
    // `scram`, and as the one database the password file names from the start.
    std::string scram, other, clear;
};

// The static local runs the setup once per process, however many tests call this. A second run
// would fail at CREATE ROLE, because the role already exists in the cluster. The role is
// cluster-wide, so creating it through "postgres" covers all three databases.
const Databases& Prepared() {
    static const Databases databases = [] {
        Databases made{Cluster().CreateDatabase(), Cluster().CreateDatabase(), Cluster().CreateDatabase()};
        Cluster().Execute("postgres", std::string("CREATE ROLE ") + kUser + " LOGIN PASSWORD '" + kPassword + "'");
        Cluster().AskClearTextPasswords(made.clear);
        return made;
    }();
    return databases;
}

// The server is identified by its socket directory and its port, the latter as text.
data::PgLogonTarget TargetOf(const std::string& database, const std::string& user) {
    return {Cluster().SocketDirectory().string(), std::to_string(testsupport::PgCluster::kPort), database, user};
}

// The logon's outcome: empty when the session opened, else the failure's text.
std::optional<std::string> LogOn(const std::string& database, const std::string& password,
                                 const std::optional<data::PgLogonTarget>& passwordFor = std::nullopt) {
    data::ParameterList parameters;
    parameters.Set("Database", Cluster().KeywordText(database));
    parameters.Set("User_Name", kUser);
    parameters.Set("Password", password);
    // Set only when a target is given; without it the password carries no restriction to a target.
    if (passwordFor) parameters.Set("Password_For", passwordFor->KeywordText());
    try {
        // The session is a temporary and closes at the end of this statement; only the outcome is
        // kept.
        data::PgEngine().Open(parameters);
        return std::nullopt;
    } catch (const data::DataError& error) {
        return std::string(error.what());
    }
}

// Controls which password file libpq finds through PGPASSFILE. The variable belongs to the whole
// process, so each test sets it in SetUp and clears it in TearDown.
class PgLogon : public ::testing::Test {
protected:
    void SetUp() override {
        databases = Prepared();
        // libpq's password file: the user's password for the second database only.
        std::ofstream(passFile.File("pgpass")) << "*:*:" << databases.other << ":" << kUser << ":" << kPassword << "\n";
        // On Unix libpq ignores a password file that group or others can access, so without this
        // mode the file might never answer.
        chmod(passFile.File("pgpass").c_str(), 0600);
        // Points at a file that is not created, so neither the prepared file nor one in the home
        // directory can supply a password until UsePassFile() is called.
        setenv("PGPASSFILE", passFile.File("nenhum").c_str(), 1);
    }
    void TearDown() override { unsetenv("PGPASSFILE"); }
    void UsePassFile() { setenv("PGPASSFILE", passFile.File("pgpass").c_str(), 1); }

    Databases databases;
    testsupport::TempDir passFile;
};

TEST_F(PgLogon, NoPasswordGoesToAServerThatAsksForItInClearText) {
    // The same password opens the database that asks by scram-sha-256.
    EXPECT_EQ(LogOn(databases.scram, kPassword), std::nullopt);
    // The logon above proves that role and password are good, so a failure here comes from the way
    // this database asks.
    const auto given = LogOn(databases.clear, kPassword);
    ASSERT_TRUE(given) << "the password went in clear text";
    EXPECT_NE(given->find("pediu a senha em texto claro"), std::string::npos) << *given;
    EXPECT_NE(given->find("ORA-01017"), std::string::npos) << *given;
    EXPECT_EQ(given->find(kPassword), std::string::npos) << *given;
    // Nor one of libpq's own password file.
    UsePassFile();
    // SetUp's line covers only `other`. This one makes the file answer for `clear` too, so a
    // password is at hand and the refusal is not just for lack of one.
    std::ofstream(passFile.File("pgpass"), std::ios::app)
        << "*:*:" << databases.clear << ":" << kUser << ":" << kPassword << "\n";
    const auto fromFile = LogOn(databases.clear, "");
    ASSERT_TRUE(fromFile) << "the password file's password went in clear text";
    EXPECT_NE(fromFile->find("pediu a senha em texto claro"), std::string::npos) << *fromFile;
}

// Every case logs on as kUser at the test cluster with the same correct password, so only the
// target it was made for, the password file and the way the server asks can change the outcome.
// With a mismatch the password is held back: the logon fails, naming the target it is valid for,
// unless the password file has an entry for the database.
TEST_F(PgLogon, APasswordMadeForOneTargetGoesThereOnly) {
    struct Case {
        const char* why;
        std::string database;
        data::PgLogonTarget madeFor;
        bool passFile;
        bool opens;
        const char* failure;  // part of the refusal when it does not open
    };
    const Case cases[] = {
        {"its own server, database and user", databases.scram, TargetOf(databases.scram, kUser), false, true, ""},
        {"another database of the same server", databases.other, TargetOf(databases.scram, kUser), false, false,
         "vale só para leitor_logon@"},
        {"another user", databases.scram, TargetOf(databases.scram, "korax$admin"), false, false,
         "vale só para korax$admin@"},
        {"another server (socket folder)",
         databases.scram,
         {"/tmp/outro-servidor", std::to_string(testsupport::PgCluster::kPort), databases.scram, kUser},
         false,
         false,
         "vale só para leitor_logon@/tmp/outro-servidor"},
        {"another database, answered by libpq's password file", databases.other, TargetOf(databases.scram, kUser), true,
         true, ""},
        {"its own target that asks in clear text", databases.clear, TargetOf(databases.clear, kUser), false, false,
         "pediu a senha em texto claro"},
    };
    for (const auto& c : cases) {
        if (c.passFile) UsePassFile();
        const auto outcome = LogOn(c.database, kPassword, c.madeFor);
        // Undoes UsePassFile() before any check, so the file answers for one case only.
        setenv("PGPASSFILE", passFile.File("nenhum").c_str(), 1);
        if (c.opens) {
            EXPECT_EQ(outcome, std::nullopt) << c.why;
            continue;
        }
        // Must be an ASSERT, as the lines below dereference the outcome.
        ASSERT_TRUE(outcome) << c.why << ": the password went where it was not made for";
        EXPECT_NE(outcome->find(c.failure), std::string::npos) << c.why << ": " << *outcome;
        EXPECT_EQ(outcome->find(kPassword), std::string::npos) << c.why << ": " << *outcome;
    }
}

}  // namespace
