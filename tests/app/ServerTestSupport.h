#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PgCluster.h"
#include "TempDir.h"

// What the tests of the commands on a server share: the one cluster of the
// test program, its databases as a given user reaches them, and the commands
// run in-process with their output kept.
namespace servertest {

// The roles belong to the cluster, shared by every test of the program: each
// ERP database is made with these passwords.
inline constexpr const char* kRolePassword = "PAPEL-SERVIDOR";
inline constexpr const char* kAdminPassword = "admin servidor";

testsupport::PgCluster& Cluster();

// The cluster's database `database` as `user` reaches it.
std::string UriOf(const std::string& database, const std::string& user);

struct Output {
    int status = 0;
    std::string out, err;
};

// `sql` with `args` and `input` on its standard input; a refusal is status 2 with its message in err.
Output Sql(const std::vector<std::string>& args, const std::string& input = "");
// `criar-banco` with `args`, the same way.
Output Create(const std::vector<std::string>& args);

// A new database of the cluster for each test, the passwords of criar-banco
// in its variables, the database as its creator (the cluster's superuser)
// and as KORAX$ADMIN reach it, and a settings file in a folder of the test.
class ServerDatabaseTest : public ::testing::Test {
public:
    void SetUp() override;
    void TearDown() override;

    testsupport::TempDir dir;
    std::string name, creator, admin, settings;
};

}  // namespace servertest
