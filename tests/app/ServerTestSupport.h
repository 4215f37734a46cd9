#pragma once

#include <string>
#include <vector>

#include "PgCluster.h"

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

}  // namespace servertest
