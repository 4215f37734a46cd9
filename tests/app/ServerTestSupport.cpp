/*
 * Runs the server commands inside the test process, with string streams in place of the standard
 * ones, and prepares a new database for each test. The fixture puts the passwords in the process
 * environment before a command runs and takes them out afterwards, so tests must not share a
 * process in parallel.
 */
#include "ServerTestSupport.h"

#include <cstdlib>
#include <sstream>

#include "Commands.h"

namespace servertest {

testsupport::PgCluster& Cluster() { return testsupport::PgClusterEnvironment::Cluster(); }

std::string UriOf(const std::string& database, const std::string& user) {
    const std::string uri = Cluster().Uri(database);
    return "postgresql://" + user + "@" + uri.substr(uri.find("//") + 2);
}

namespace {

template <typename Command>
Output Captured(Command command) {
    std::ostringstream out, err;
    Output result;
    try {
        result.status = command(out, err);
    } catch (const std::exception& e) {
        // Text already written to `err` stays, with the message after it.
        result.status = 2;
        err << e.what();
    }
    result.out = out.str();
    result.err = err.str();
    return result;
}

}  // namespace

Output Sql(const std::vector<std::string>& args, const std::string& input) {
    std::istringstream in(input);
    return Captured([&](std::ostream& out, std::ostream& err) { return app::SqlCommand(args, in, out, err); });
}

Output Create(const std::vector<std::string>& args) {
    return Captured([&](std::ostream& out, std::ostream& err) { return app::CreateDatabaseCommand(args, out, err); });
}

void ServerDatabaseTest::SetUp() {
    setenv("INTEGRACAO_NEOGRID_SENHA_PAPEL", kRolePassword, 1);
    setenv("INTEGRACAO_NEOGRID_SENHA_ADMIN", kAdminPassword, 1);
    name = Cluster().CreateDatabase();
    creator = UriOf(name, testsupport::PgCluster::kSuperuser);
    admin = UriOf(name, "korax%24admin");
    settings = dir.File("integracao-neogrid.ini").string();
}

void ServerDatabaseTest::TearDown() {
    // The last two are not set by SetUp; clearing them keeps a test's own values from the next
    // one.
    for (const char* variable :
         {"INTEGRACAO_NEOGRID_SENHA_PAPEL", "INTEGRACAO_NEOGRID_SENHA_ADMIN", "PGPASSFILE", "PGPASSWORD"})
        unsetenv(variable);
}

}  // namespace servertest
