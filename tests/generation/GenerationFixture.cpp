/*
 * Builds the ERP database that the generation tests run against and opens the module's session on
 * it. CreateFixtureDatabase makes an empty database, loads a script through the program's own sql
 * command and points the integrations at two output folders; SetUp calls it before connecting the
 * global library, which TearDown detaches again. Compile-time switches choose an embedded SQLite
 * file or a PostgreSQL cluster, the latter reached directly or through ODBC, so the path called
 * `database` holds a connection URI on the server builds. The remaining helpers read history rows
 * and written files back for the assertions.
 */
#include "GenerationFixture.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "Commands.h"
#include "DatabaseCreation.h"
#include "ErpEngine.h"
#include "ErpTestDatabase.h"
#include "FormatSettings.h"
#include "Settings.h"
#include "Value.h"

#ifdef GENERATION_TESTS_ON_POSTGRES
#include <regex>

#include "PgCluster.h"
#endif

namespace generationtest {

std::filesystem::path DataFolder() { return GENERATION_TEST_DATA; }

double GenerationFixture::Date(int year, int month, int day) { return data::EncodeDateTime(year, month, day); }

namespace {

#ifdef GENERATION_TESTS_ON_POSTGRES
// The fixture's plain SQL names tables as the embedded database does
// (korax_ven__integracao_neogrid); the server's are schema.table.
std::string ServerSql(const std::string& sql) {
    // The lazy prefix stops at the first double underscore, so korax_ven__produto_ean becomes
    // korax_ven.produto_ean and korax__config_korax becomes korax.config_korax. Names that don't
    // begin with korax, such as engine__sequences, pass unchanged.
    static const std::regex table(R"(\b(korax[a-z_]*?)__([a-z0-9_]+)\b)");
    return std::regex_replace(sql, table, "$1.$2");
}

// The cluster's superuser on `databaseName`: the role that creates the ERP there.
std::string SuperuserUri(const std::string& databaseName) {
    const std::string uri = testsupport::PgClusterEnvironment::Cluster().Uri(databaseName);
    // Puts the role right after the "//", which also gives the URI the '@' that DatabaseName
    // searches from.
    return "postgresql://" + std::string(testsupport::PgCluster::kSuperuser) + "@" + uri.substr(uri.find("//") + 2);
}

std::string DatabaseName(const std::filesystem::path& database) {
    const std::string uri = database.string();
    const auto start = uri.find('/', uri.find('@')) + 1;
    return uri.substr(start, uri.find('?') - start);
}
#endif

// The text the module's connection names the fixture database by: its own,
// or, in generation_odbc_tests, the same database as an ODBC data source
// through PostgreSQL's driver.
std::string ModuleDatabaseText(const std::filesystem::path& database) {
#ifdef GENERATION_TESTS_THROUGH_ODBC
    const auto& cluster = testsupport::PgClusterEnvironment::Cluster();
    // The server name is the socket directory, so the driver connects through the cluster's Unix
    // socket instead of a TCP host.
    return "odbc:DRIVER={PostgreSQL Unicode};Servername=" + cluster.SocketDirectory().string() +
           ";Port=" + std::to_string(testsupport::PgCluster::kPort) + ";Database=" + DatabaseName(database);
#else
    return database.string();
#endif
}

// Plain SQL on the fixture database, outside the module (set-up only).
void ExecOnFixture(const std::filesystem::path& database, const std::string& sql) {
#ifdef GENERATION_TESTS_ON_POSTGRES
    testsupport::PgClusterEnvironment::Cluster().Execute(DatabaseName(database), ServerSql(sql));
#else
    sessiontest::SqliteExec(database, sql);
#endif
}

// The empty ERP database with the fixture's passwords, its settings file in `folder`.
std::filesystem::path CreateEmptyDatabase(const std::filesystem::path& folder) {
#ifdef GENERATION_TESTS_ON_POSTGRES
    const std::string uri = SuperuserUri(testsupport::PgClusterEnvironment::Cluster().CreateDatabase());
    setenv("INTEGRACAO_NEOGRID_SENHA_PAPEL", "PAPEL-GERACAO", 1);
    setenv("INTEGRACAO_NEOGRID_SENHA_ADMIN", kAdminPassword, 1);
    std::ostringstream out, err;
    const int status =
        app::CreateDatabaseCommand({uri, "--config", (folder / session::Settings::kFileName).string()}, out, err);
    // Both passwords leave the environment before the status is checked, so a refused creation
    // doesn't leave them set for later tests.
    unsetenv("INTEGRACAO_NEOGRID_SENHA_PAPEL");
    unsetenv("INTEGRACAO_NEOGRID_SENHA_ADMIN");
    if (status != 0) throw std::runtime_error("criar-banco no servidor recusado: " + err.str());
    return uri;
#else
    return sessiontest::CreateDatabaseWithSettings(folder / "erp.db", "PAPEL-GERACAO", kAdminPassword);
#endif
}

}  // namespace

std::filesystem::path CreateFixtureDatabase(const std::filesystem::path& folder, const std::filesystem::path& script) {
    // Drops a value inherited from the shell, so that it can't reach the commands below; they get
    // their settings file through --config.
    unsetenv("INTEGRACAO_NEOGRID_CONFIG");
    auto database = CreateEmptyDatabase(folder);

    std::ifstream in(script);
    // An unopened stream would read as an empty script and leave a database without rows, so a
    // wrong path has to stop here.
    if (!in) throw std::runtime_error(script.string() + " não encontrado");
    std::ostringstream out, err;
    if (app::SqlCommand({database.string(), "--config", (folder / session::Settings::kFileName).string()}, in, out,
                        err) != 0)
        throw std::runtime_error(script.string() + " recusado: " + err.str());

    std::filesystem::create_directories(folder / "out1");
    std::filesystem::create_directories(folder / "out2");
    ExecOnFixture(database, "update korax_ven__integracao_neogrid set integracao_neogrid_caminho = '" +
                                (folder / "out1").string() +
                                "' where id_integracao_neogrid in (1, 3, 4);"
                                "update korax_ven__integracao_neogrid set integracao_neogrid_caminho = '" +
                                (folder / "out2").string() + "/' where id_integracao_neogrid = 2;");
    return database;
}

void GenerationFixture::SetUp() {
    database = CreateFixtureDatabase(dir.Path(), FixtureScript());
    out1 = dir.File("out1");
    out2 = dir.File("out2");

    auto engine = erp::CreateErpEngine();
    // A fixed clock makes the time stamps in Mtrix file names and history rows predictable. The
    // cast is unchecked, so CreateErpEngine must return an ErpEngine.
    static_cast<erp::ErpEngine&>(*engine).SetClock([] { return data::EncodeDateTime(2024, 7, 1, 9, 15, 0); });
    library = std::make_unique<session::TGlobal_Library>(engine, dir.Path());
    // The global is a plain pointer to what `library` owns, so it must be cleared before the
    // fixture is destroyed.
    session::Global_Library = library.get();
    data::Connection& connection = library->DBXConnection();
    connection.SetDatabase(ModuleDatabaseText(database));
    connection.SetUserName(erp::kAdminUser);
    connection.SetPassword(kAdminPassword);
    connection.Params().Set("DEFAULT COMPANY", "0");
    connection.Open();
    session::ModuleFormatSettings().decimalSeparator = '.';
}

// Runs before the members are destroyed, so the global doesn't dangle. `library` then goes before
// `dir`, which was declared first.
void GenerationFixture::TearDown() { session::Global_Library = nullptr; }

void GenerationFixture::Exec(const std::string& sql) const { ExecOnFixture(database, sql); }

std::string GenerationFixture::ModuleDatabase() const { return ModuleDatabaseText(database); }

std::string GenerationFixture::Select(const std::string& sql) const {
    std::istringstream in;
    std::ostringstream out, err;
    // EXPECT rather than ASSERT, because ASSERT can't be used in a function that returns a value.
    // A refused query marks the test as failed and still returns whatever was printed.
    EXPECT_EQ(app::SqlCommand({database.string(), "--config", dir.File(session::Settings::kFileName).string(), sql}, in,
                              out, err),
              0)
        << err.str();
    return out.str();
}

std::string GenerationFixture::History() const {
    // The alias h becomes the title line, so an empty table yields "H\n" and a line count is the
    // number of rows plus one.
    return Select(
        "select id_integracao_neogrid||'|'||codigo_empresa||'|'||to_char(data_inicial,'YYYYMMDD')||'|'||"
        "to_char(data_final,'YYYYMMDD')||'|'||automatico||'|'||caminho_arquivos||'|'||mensagem_integracao||'|'||"
        "to_char(data_integracao,'YYYYMMDDHH24MISS') h from korax_ven.historico_neogrid order by id_historico_neogrid");
}

std::vector<std::string> GenerationFixture::FilesIn(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    // Directory order is unspecified, hence the sort. Every entry is listed, so a leftover
    // temporary file shows up in a comparison.
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

std::string GenerationFixture::ReadFile(const std::filesystem::path& file) {
    // Binary mode keeps line endings as they are on disk. A file that can't be opened reads as an
    // empty string, without an error.
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void ExpectSameFiles(const std::filesystem::path& expectedFolder, const std::filesystem::path& writtenFolder) {
    const auto expected = GenerationFixture::FilesIn(expectedFolder);
    // Names are compared first, so the loop doesn't read a missing file as empty text. ASSERT
    // leaves this function only; the calling test goes on.
    ASSERT_EQ(GenerationFixture::FilesIn(writtenFolder), expected) << "arquivos em " << writtenFolder;
    for (const auto& name : expected)
        EXPECT_EQ(GenerationFixture::ReadFile(writtenFolder / name), GenerationFixture::ReadFile(expectedFolder / name))
            << name;
}

}  // namespace generationtest
