// The commands with the ERP database on a PostgreSQL server: criar-banco
// there, logons the server checks, the demo's files and history the same as
// on the embedded database, and many runs at once.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <dlfcn.h>
#include <libpq-fe.h>

#include <fcntl.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>

#include "Arguments.h"
#include "ChildProcess.h"
#include "Commands.h"
#include "DatabaseCreation.h"
#include "EntryPoints.h"
#include "ErpEngine.h"
#include "PgCluster.h"
#include "ServerTestSupport.h"
#include "TempDir.h"
#include "U_Global_Library.h"
#include "U_IntegracaoNeoGridDataModule.h"
#include "Value.h"

namespace {

using namespace servertest;

// Runs the program's commands, its shared library and its built executable against an ERP on a
// PostgreSQL test cluster. Tests that need an ERP first call Create, which also writes the
// settings file with the passwords that later logons read. From there a test goes in through
// command functions in process, entry points loaded with dlopen, or child processes. The URI
// creator is used to make the ERP and admin to log on as its administrator. Environment variables
// set on the way belong to the whole test process, so their order within a test matters.
class ServerCommands : public ServerDatabaseTest {
protected:
    // Adds the test's options after the fixture's database and settings. The call inside is
    // qualified because this member hides the function of the same name.
    Output Create(std::vector<std::string> more = {}) {
        std::vector<std::string> args = {creator, "--config", settings};
        args.insert(args.end(), more.begin(), more.end());
        return servertest::Create(args);
    }
};

TEST_F(ServerCommands, CreatesTheErpWithItsRolesAndNoPasswordInClear) {
    {
        std::ostringstream out, err;
        EXPECT_THROW(app::CreateDatabaseCommand({creator}, out, err), app::UsageError);  // no --config on a server
    }
    // The assertion after it stops the test on failure, since what follows reads the settings file
    // and logs on to the database made here.
    const Output created = Create();
    ASSERT_EQ(created.status, 0) << created.err;
    EXPECT_EQ(created.out.find(kAdminPassword), std::string::npos);
    EXPECT_EQ(created.out.find(kRolePassword), std::string::npos);
    // The word struct is required, because a function named stat hides the type.
    struct stat info {};
    ASSERT_EQ(stat(settings.c_str(), &info), 0);
    // The mask drops the bits for the file's type and keeps the permissions. Only the owner may
    // read or write a file that holds passwords.
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    // the server keeps a SCRAM verifier of the administrator's password, never the password
    const Output stored = Sql({creator, "--config", settings,
                               "select substr(rolpassword, 1, 14) p, rolinherit from pg_catalog.pg_authid "
                               "where rolname = 'korax$admin'"});
    EXPECT_EQ(stored.out, "P|ROLINHERIT\nSCRAM-SHA-256$|0\n") << stored.err;

    // the administrator logs on with the settings' password; the ERP's tables need the role
    const Output before = Sql({admin, "--config", settings, "select count(*) n from korax_ven.integracao_neogrid"});
    EXPECT_NE(before.err.find("permission denied"), std::string::npos) << before.out << before.err;
    // SET ROLE and the query go in one script, as the role lasts only for the session that set it.
    const Output withRole =
        Sql({admin, "--config", settings}, std::string("SET ROLE KORAX_USER IDENTIFIED BY \"") + kRolePassword +
                                               "\";\nselect count(*) n from korax_ven.integracao_neogrid;\n");
    EXPECT_EQ(withRole.out, "N\n0\n") << withRole.err;
    const Output wrongRole = Sql({admin, "--config", settings}, "SET ROLE KORAX_USER IDENTIFIED BY \"outra\";\n");
    EXPECT_NE(wrongRole.err.find("ORA-01979"), std::string::npos) << wrongRole.err;

    // a wrong password is the server's refusal
    std::ofstream(dir.File("errada.ini")) << "[Segredos]\nSenhaPadrao=errada\n";
    // The stream above is a temporary, so the file is already written and closed when its mode is
    // set.
    chmod(dir.File("errada.ini").c_str(), 0600);
    const Output refused = Sql({admin, "--config", dir.File("errada.ini").string(), "select 1 from dual"});
    EXPECT_NE(refused.err.find("ORA-01017"), std::string::npos) << refused.err;
    // The settings file's own name contains the word too, so the message may name neither the
    // password nor that file.
    EXPECT_EQ(refused.err.find("errada"), std::string::npos) << refused.err;

    // libpq's own password file serves too
    std::ofstream(dir.File("pgpass")) << "*:*:*:korax$admin:" << kAdminPassword << "\n";
    // libpq ignores a password file that group or others can read, so without this the logon below
    // would fail.
    chmod(dir.File("pgpass").c_str(), 0600);
    setenv("PGPASSFILE", dir.File("pgpass").c_str(), 1);
    // No --config here: the password can come only from the file named in PGPASSFILE.
    const Output fromPassFile = Sql({admin, "select 1 um from dual"});
    EXPECT_EQ(fromPassFile.out, "UM\n1\n") << fromPassFile.err;

    // an ERP already there is replaced only on request
    EXPECT_NE(Create().status, 0);
    // With the settings file gone, the next refusal has to come from the schema already in the
    // database.
    std::filesystem::remove(settings);
    const Output again = Create();
    EXPECT_NE(again.err.find("já tem o esquema"), std::string::npos) << again.err;
    EXPECT_EQ(Create({"--substituir"}).status, 0);
}

// The settings file keeps where its passwords were made; the administrator's
// password goes only there, libpq's own password file answers for the rest,
// and no password goes to a server that asks for it in clear text.
TEST_F(ServerCommands, TheSettingsPasswordGoesOnlyToTheAdministratorOnItsServer) {
    ASSERT_EQ(Create().status, 0);
    {
        std::ifstream in(settings);
        // The empty braces are the end iterator, so the whole file is read. The check below fixes
        // the order of the three keys as well as their values.
        const std::string text(std::istreambuf_iterator<char>(in), {});
        EXPECT_NE(text.find("[servidor]\nhost=" + Cluster().SocketDirectory().string() + "\nporta=5432\nbanco=" + name),
                  std::string::npos)
            << text;
    }
    // A reader whose password is the administrator's, and another database of the same server.
    Cluster().Execute(name, std::string("CREATE ROLE leitor_do_erp LOGIN PASSWORD '") + kAdminPassword +
                                "'; GRANT USAGE ON SCHEMA neogrid_oracle TO leitor_do_erp");
    // Roles belong to the whole PostgreSQL server, so the administrator exists for this database
    // as well and only the database's name differs from the record.
    const std::string other = Cluster().CreateDatabase();
    // The settings as a file older than the record leaves them.
    {
        std::ifstream in(settings);
        std::string text(std::istreambuf_iterator<char>(in), {});
        const std::size_t section = text.find("[servidor]");
        ASSERT_NE(section, std::string::npos) << text;
        // Cuts from the section's heading to the line break after the database's name. The count
        // is the position of "banco=" plus its 6 characters, the name and 1 for the break, less
        // the start. For a name of 8 characters the cut ends 15 past the start of "banco=".
        text.erase(section, text.find("banco=", section) + 6 + name.size() + 1 - section);
        // The password must survive the cut, or the case would be refused for having none and not
        // for the missing record.
        ASSERT_NE(text.find("senha_padrao="), std::string::npos) << text;
        std::ofstream(dir.File("antiga.ini")) << text;
        chmod(dir.File("antiga.ini").c_str(), 0600);
    }
    const std::string reader = UriOf(name, "leitor_do_erp");
    // passFile chooses between a password file with the reader's entry and one that does not
    // exist.
    struct Case {
        const char* why;
        std::string database, config;
        bool passFile;
        const char* expected;  // in the output when it logs on, else in the refusal
    };
    // Each refused case changes one thing from the accepted first one: the user, the database or
    // the settings' record. The reader is tried twice to show that only the source of the password
    // decides.
    const Case cases[] = {
        {"the administrator on the server and database of the settings", admin, settings, false, "UM\n1\n"},
        {"another user gets no settings' password", reader, settings, false, "vale só para korax$admin@"},
        {"another user logs on with libpq's password file", reader, settings, true, "UM\n1\n"},
        {"the administrator on another database", UriOf(other, "korax%24admin"), settings, false,
         "vale só para korax$admin@"},
        {"settings that do not say where they were made give no password", admin, dir.File("antiga.ini").string(),
         false, "não diz para qual servidor sua senha foi criada"},
    };
    std::ofstream(dir.File("pgpass")) << "*:*:*:leitor_do_erp:" << kAdminPassword << "\n";
    chmod(dir.File("pgpass").c_str(), 0600);
    for (const auto& c : cases) {
        // PGPASSFILE is set in both cases: naming an absent file keeps libpq from falling back to
        // the password file in the home folder.
        setenv("PGPASSFILE", dir.File(c.passFile ? "pgpass" : "nenhum").c_str(), 1);
        const Output run = Sql({c.database, "--config", c.config, "select 1 um from dual"});
        // A case that should be refused but logs on is searched in its output, where the refusal's
        // text is not found, so it fails.
        const std::string& where = run.status == 0 ? run.out : run.err;
        EXPECT_NE(where.find(c.expected), std::string::npos) << c.why << ": " << run.out << run.err;
        // The reader shares the administrator's password, so this one search covers both users.
        EXPECT_EQ(run.err.find(kAdminPassword), std::string::npos) << c.why << ": " << run.err;
    }

    // The settings' own server, asking in clear text, gets nothing.
    setenv("PGPASSFILE", dir.File("nenhum").c_str(), 1);
    // Comes last because it changes how the server asks for passwords on this database, and the
    // cases above need the usual way.
    Cluster().AskClearTextPasswords(name);
    const Output clear = Sql({admin, "--config", settings, "select 1 um from dual"});
    EXPECT_NE(clear.err.find("pediu a senha em texto claro"), std::string::npos) << clear.out << clear.err;
}

// A database text holding a password is refused before anything runs: no
// output, message or history row shows the password.
TEST_F(ServerCommands, ADatabaseTextWithAPasswordIsRefusedAndNeverShown) {
    ASSERT_EQ(Create({"--demo"}).status, 0);
    // Uses EXPECT because ASSERT returns without a value and cannot stand in a lambda that returns
    // a string.
    const auto HistoryRows = [&] {
        const Output rows = Sql({creator, "--config", settings,
                                 "select id_historico_neogrid, mensagem_integracao from korax_ven.historico_neogrid"});
        EXPECT_EQ(rows.status, 0) << rows.err;
        return rows.out;
    };
    // Taken before the refused commands, so that a row added by one of them shows up as a
    // difference.
    const std::string historyBefore = HistoryRows();
    const std::string socket = Cluster().SocketDirectory().string();
    struct Case {
        const char* why;
        std::string database;
        const char* expected;
    };
    // The same password appears in the three places a text can carry it: a URI's user part, a
    // keyword and a URI parameter. The malformed URI shows that the password is noticed even when
    // the text cannot be parsed as valid, and the long one puts it after 5,000 characters.
    const Case cases[] = {
        {"a URI with the password", "postgresql://korax%24admin:SENHA-NA-URI@/" + name + "?host=" + socket,
         "postgresql://korax%24admin:***@/"},
        {"keywords with password=", "host=" + socket + " dbname=" + name + " user=korax$admin password=SENHA-NA-URI",
         "password=*** traz uma senha"},
        {"a malformed URI with the password", "postgresql://korax%24admin:SENHA-NA-URI@/" + name + "?nada=1",
         "traz uma senha"},
        {"5,000 characters",
         "postgresql:///" + name + "?host=" + socket + "&application_name=" + std::string(5000, 'x') +
             "&password=SENHA-NA-URI",
         "longo demais"},
    };
    for (const auto& c : cases) {
        // Turns each way a command can end into one text, so the same three checks fit all of
        // them. UsageError is caught first, before the general handler can take it; the other two
        // endings get a prefix that shows in the failure text.
        const auto refusal = [&](const std::function<int(std::ostream&, std::ostream&)>& command) {
            std::ostringstream out, err;
            try {
                const int status = command(out, err);
                return "saída " + std::to_string(status) + ": " + out.str() + err.str();
            } catch (const app::UsageError& error) {
                return out.str() + err.str() + error.what();
            } catch (const std::exception& error) {
                return "não é recusa de uso: " + out.str() + err.str() + error.what();
            }
        };
        // The four commands run while this list is built, each with its own streams, so a refusal
        // cannot be credited to the wrong one.
        const std::vector<std::string> outcomes = {
            refusal([&](std::ostream& out, std::ostream& err) {
                return app::GenerateCommand(
                    {c.database, "--config", settings, "--de", "2024-06-01", "--ate", "2024-06-01"}, out, err);
            }),
            refusal([&](std::ostream& out, std::ostream& err) {
                return app::HistoryCommand({c.database, "--config", settings}, out, err);
            }),
            refusal([&](std::ostream& out, std::ostream& err) {
                std::istringstream in;
                return app::SqlCommand({c.database, "--config", settings, "select 1 from dual"}, in, out, err);
            }),
            refusal([&](std::ostream& out, std::ostream& err) {
                // A settings path not used before, so the file that Create wrote cannot be the
                // reason for the refusal.
                return app::CreateDatabaseCommand({c.database, "--config", dir.File("outra.ini").string()}, out, err);
            }),
        };
        for (const auto& outcome : outcomes) {
            EXPECT_NE(outcome.find(c.expected), std::string::npos) << c.why << ": " << outcome;
            EXPECT_EQ(outcome.find("SENHA-NA-URI"), std::string::npos) << c.why << ": " << outcome;
            // The refusal has to stay short even for the long text, so it cannot simply repeat
            // what it was given.
            EXPECT_LT(outcome.size(), 1000u) << c.why;
        }
    }
    // No run started: the history holds the demo's rows only, none with the password.
    EXPECT_EQ(HistoryRows(), historyBefore);
    EXPECT_EQ(HistoryRows().find("SENHA-NA-URI"), std::string::npos);
}

// Every file and history row of a run of all the demo's integrations.
struct RunResult {
    std::map<std::string, std::string> files;  // "integration folder/name" -> bytes
    // Kept as the text the query printed, so two databases are compared by what a reader would
    // see.
    std::string history;
};

// Drives the engine and data module directly, not through a command, so that the clock can be
// fixed. Called once for each kind of database, it must give results that do not depend on where
// they were made.
RunResult GenerateAll(const std::string& database, const std::filesystem::path& settingsFolder) {
    auto engine = erp::CreateErpEngine();
    // One fixed moment for both the engine and the data module; with the real clock the two runs
    // would differ in their times.
    const auto clock = [] { return data::EncodeDateTime(2024, 7, 1, 9, 15, 0); };
    static_cast<erp::ErpEngine&>(*engine).SetClock(clock);
    session::TGlobal_Library library(engine, settingsFolder);
    // The global points to a local object, so it has to be cleared before this function returns.
    session::Global_Library = &library;
    data::Connection& connection = library.DBXConnection();
    connection.SetDatabase(database);
    connection.SetUserName(erp::kAdminUser);
    connection.SetPassword(kAdminPassword);
    connection.Params().Set("DEFAULT COMPANY", "0");
    // User, password and default company are set before this call, as it is the one that logs on.
    connection.Open();
    RunResult result;
    {
        // The inner block ends the data module's life while the library and the connection it was
        // built on still exist.
        generation::TF_IntegracaoNeoGridDataModule dataModule(connection);
        dataModule.SetClock(clock);
        dataModule.gerar_arquivos(0, erp::DemoPeriodStart(), erp::DemoPeriodEnd(), true, true);
        for (const auto& outcome : dataModule.Outcomes()) {
            EXPECT_TRUE(outcome.Succeeded()) << outcome.message;
            for (const auto& file : outcome.files) {
                std::ifstream in(file.path, std::ios::binary);
                // The key keeps only the last folder and the file's name. The full paths lie in
                // different temporary folders and would never match.
                result.files[file.path.parent_path().filename().string() + "/" + file.path.filename().string()] =
                    std::string(std::istreambuf_iterator<char>(in), {});
            }
        }
    }
    session::Global_Library = nullptr;
    // Ordered by the key so that both texts list rows alike. The column with the files' folder is
    // left out, because it differs between the two runs.
    const Output history = Sql({database, "--config", (settingsFolder / "integracao-neogrid.ini").string(),
                                "select id_historico_neogrid, id_integracao_neogrid, codigo_empresa, data_inicial, "
                                "data_final, automatico, mensagem_integracao, data_integracao "
                                "from korax_ven.historico_neogrid order by 1"});
    EXPECT_EQ(history.status, 0) << history.err;
    result.history = history.out;
    return result;
}

TEST_F(ServerCommands, TheDemoGivesTheEmbeddedDemosFilesAndHistory) {
    testsupport::TempDir embedded;
    std::ostringstream out, err;
    ASSERT_EQ(app::CreateDatabaseCommand({embedded.File("erp.db").string(), "--demo"}, out, err), 0);
    const Output created = Create({"--demo"});
    ASSERT_EQ(created.status, 0) << created.err;
    EXPECT_NE(created.out.find("Dados de demonstração"), std::string::npos);

    const RunResult onFile = GenerateAll(embedded.File("erp.db").string(), embedded.Path());
    const RunResult onServer = GenerateAll(creator, dir.Path());
    // Keeps the comparison below from passing on two empty or nearly empty sets.
    ASSERT_GE(onFile.files.size(), 15u);
    EXPECT_EQ(onServer.files, onFile.files);
    EXPECT_EQ(onServer.history, onFile.history);
    // The time is the query's last column, so the line break pins it to the end of a row and
    // proves that the fixed clock reached the history.
    EXPECT_NE(onFile.history.find("|01/07/2024 09:15:00\n"), std::string::npos) << onFile.history;

    // the history command reads the same history on both: the runs, and the days none covered
    const std::string windowStart = app::DateText(erp::DemoPeriodStart() - 45);
    const std::string windowEnd = app::DateText(erp::DemoPeriodEnd());
    // The first pass lists the runs, the second the missing days over a window that starts 45 days
    // before the demo's period.
    for (const std::vector<std::string>& options :
         {std::vector<std::string>{}, {"--faltando", "--de", windowStart, "--ate", windowEnd}}) {
        const auto history = [&](const std::string& database, const std::string& config) {
            std::vector<std::string> args = {database, "--config", config};
            args.insert(args.end(), options.begin(), options.end());
            std::ostringstream historyOut, historyErr;
            Output result;
            result.status = app::HistoryCommand(args, historyOut, historyErr);
            result.out = historyOut.str();
            result.err = historyErr.str();
            return result;
        };
        const Output fromFile =
            history(embedded.File("erp.db").string(), embedded.File("integracao-neogrid.ini").string());
        const Output fromServer = history(creator, settings);
        // Statuses are compared with each other, not with a fixed number, so this holds whether or
        // not the demo leaves days uncovered.
        EXPECT_EQ(fromServer.status, fromFile.status) << fromServer.err;
        EXPECT_EQ(fromServer.out, fromFile.out);
        // A text that has to appear in each mode, so that two equal but useless outputs do not
        // pass.
        const char* expected = options.empty() ? "2024-07-01 09:15:00" : "Integração 1 | empresa 1 | layout N | ";
        EXPECT_NE(fromFile.out.find(expected), std::string::npos) << fromFile.out << fromFile.err;
    }
}

TEST_F(ServerCommands, TheMainJobRunsOnTheServer) {
    std::ostringstream out, err;
    EXPECT_THROW(app::DemoCommand({dir.File("demo").string(), "--servidor", dir.File("erp.db").string()}, out, err),
                 app::UsageError);  // a file is no server
    // No Create beforehand: the demo command makes the database itself on the server that creator
    // names.
    ASSERT_EQ(app::DemoCommand({dir.File("demo").string(), "--servidor", creator}, out, err), 0) << err.str();
    EXPECT_NE(out.str().find("Banco criado: " + std::string(testsupport::PgCluster::kSuperuser) + "@"),
              std::string::npos)
        << out.str();
    // The embedded database's file must not appear beside the output when a server was given.
    EXPECT_FALSE(std::filesystem::exists(dir.File("demo") / "erp.db"));
    // each integration's files, then its control totals
    for (const char* totals : {"    Totais de controle do SELLOUT, ", "    Totais de controle do VENDAS, "})
        EXPECT_NE(out.str().find(totals), std::string::npos) << out.str();
    // "integracao_" has eleven characters, so index 11 is the integration's digit. Integration 2
    // is expected to have five files and the others six; a folder name of another shape would
    // break this choice.
    for (const char* folder : {"integracao_1_HB", "integracao_2_SA", "integracao_3_HBNE"})
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.File("demo") / "arquivos" / folder),
                                std::filesystem::directory_iterator()),
                  folder[11] == '2' ? 5 : 6)
            << folder;
}

TEST_F(ServerCommands, TheLibraryReachesTheServerThroughItsConnectionText) {
    ASSERT_EQ(Create({"--demo"}).status, 0);
    // Set before the library is loaded and asked to connect, since the logon without a password
    // further down depends on these settings.
    setenv("INTEGRACAO_NEOGRID_CONFIG", settings.c_str(), 1);
    // RTLD_NOW makes an unresolved symbol fail here, not in the middle of a call. RTLD_LOCAL keeps
    // the library's symbols out of later lookups.
    void* library = dlopen(MODULE_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    // The pointer's type is taken from the declared entry point, so a changed signature reaches
    // the calls below at compile time.
    const auto connect = reinterpret_cast<decltype(&::DBSyncXE)>(dlsym(library, "DBSyncXE"));
    const auto setCompany = reinterpret_cast<decltype(&::SetEmpresa)>(dlsym(library, "SetEmpresa"));
    const auto lastError = reinterpret_cast<decltype(&::UltimoErro)>(dlsym(library, "UltimoErro"));
    const auto exit = reinterpret_cast<decltype(&::LibExit)>(dlsym(library, "LibExit"));
    ASSERT_TRUE(connect && setCompany && lastError && exit);
    // the host's text names the server as it names a file: the database line decides
    const std::string text = "SERVER NAME=" + Cluster().KeywordText(name) +
                             "\r\nUSER NAME=KORAX$ADMIN\r\nPASSWORD=" + kAdminPassword + "\r\nDEFAULT COMPANY=1\r\n";
    // Entry points return 0 for success; after a failure the reason is read through UltimoErro.
    EXPECT_EQ(connect(0, 0, text.c_str()), 0) << lastError();
    // the company check reads the server's tables as the session's user
    EXPECT_EQ(setCompany(2), 0) << lastError();
    EXPECT_NE(setCompany(3), 0);
    EXPECT_NE(std::string(lastError()).find("não permitida"), std::string::npos) << lastError();
    const std::string wrong =
        "SERVER NAME=" + Cluster().KeywordText(name) + "\r\nUSER NAME=KORAX$ADMIN\r\nPASSWORD=errada\r\n";
    EXPECT_NE(connect(0, 0, wrong.c_str()), 0);
    EXPECT_NE(std::string(lastError()).find("ORA-01017"), std::string::npos) << lastError();
    // a host that gives no password: the module's settings decide, for their own server only
    const std::string noPassword =
        "SERVER NAME=" + Cluster().KeywordText(name) + "\r\nUSER NAME=KORAX$ADMIN\r\nDEFAULT COMPANY=1\r\n";
    EXPECT_EQ(connect(0, 0, noPassword.c_str()), 0) << lastError();
    // A new database on the same server is enough to be elsewhere: the settings' record names the
    // database as well as the host.
    const std::string elsewhere =
        "SERVER NAME=" + Cluster().KeywordText(Cluster().CreateDatabase()) + "\r\nUSER NAME=KORAX$ADMIN\r\n";
    EXPECT_NE(connect(0, 0, elsewhere.c_str()), 0);
    EXPECT_NE(std::string(lastError()).find("vale só para korax$admin@"), std::string::npos) << lastError();
    // Has to run while the library is still loaded; after dlclose none of these pointers may be
    // called.
    exit();
    dlclose(library);
    // Later tests in this process would otherwise find a settings path from this test's folder.
    unsetenv("INTEGRACAO_NEOGRID_CONFIG");
}

TEST_F(ServerCommands, TheLibraryReachesAnOdbcDataSourceThroughItsConnectionText) {
    ASSERT_EQ(Create().status, 0);
    setenv("INTEGRACAO_NEOGRID_CONFIG", settings.c_str(), 1);
    void* library = dlopen(MODULE_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    const auto connect = reinterpret_cast<decltype(&::DBSyncXE)>(dlsym(library, "DBSyncXE"));
    const auto lastError = reinterpret_cast<decltype(&::UltimoErro)>(dlsym(library, "UltimoErro"));
    const auto exit = reinterpret_cast<decltype(&::LibExit)>(dlsym(library, "LibExit"));
    ASSERT_TRUE(connect && lastError && exit);
    // Describes the connection in full, with no data source set up beforehand. The braces hold a
    // driver name that contains a space, and a folder as Servername leads to the Unix socket in
    // it.
    const std::string source = "odbc:DRIVER={PostgreSQL Unicode};Servername=" + Cluster().SocketDirectory().string() +
                               ";Port=" + std::to_string(testsupport::PgCluster::kPort) + ";Database=" + name;
    const auto text = [&](const std::string& database, const std::string& password) {
        return "SERVER NAME=" + database + "\r\nUSER NAME=KORAX$ADMIN\r\nPASSWORD=" + password + "\r\n";
    };
    struct Case {
        const char* why;
        std::string text;
        const char* refusal;  // part of the module's text; nullptr when it connects
    };
    // The third case gives the right password separately and is still refused, because the data
    // source's text carries one too. The last fails before any server is reached, and its message
    // has to point to the file where unixODBC lists its drivers.
    const Case cases[] = {
        {"the server as a data source, with the host's password", text(source, kAdminPassword), nullptr},
        {"a password the server refuses", text(source, "SENHA-ERRADA-ODBC"), "ORA-01017"},
        {"a password inside the data source's text", text(source + ";PWD=SENHA-NO-TEXTO", kAdminPassword), "PWD=***"},
        {"a driver unixODBC does not know", text("odbc:DRIVER={Driver Que Nao Existe}", kAdminPassword),
         "odbcinst.ini"},
    };
    for (const auto& c : cases) {
        const int status = connect(0, 0, c.text.c_str());
        // Copied at once, so the checks below all look at the text of this connection.
        const std::string said = lastError();
        if (!c.refusal) {
            EXPECT_EQ(status, 0) << c.why << ": " << said;
            continue;
        }
        EXPECT_NE(status, 0) << c.why;
        EXPECT_NE(said.find(c.refusal), std::string::npos) << c.why << ": " << said;
        // Each refusal is searched for all three passwords, the valid one included, whichever of
        // them the case used.
        for (const char* secret : {"SENHA-ERRADA-ODBC", "SENHA-NO-TEXTO", kAdminPassword})
            EXPECT_EQ(said.find(secret), std::string::npos) << c.why << ": " << said;
    }
    exit();
    dlclose(library);
    unsetenv("INTEGRACAO_NEOGRID_CONFIG");
}

TEST_F(ServerCommands, RunsAndAConsoleAtOnceLoseNothing) {
    ASSERT_EQ(Create({"--demo"}).status, 0);
    const std::string role = std::string("SET ROLE KORAX_USER IDENTIFIED BY \"") + kRolePassword + "\";\n";
    // what a console storing integrations does: each takes its key from the sequence and commits
    std::string storing = role;
    // Stores forty inactive integrations, so the two generating runs still have three active ones
    // to process. The names C0 to C39 let the final query count them, and a commit after each row
    // mixes the transactions with those of the runs.
    for (int i = 0; i < 40; ++i)
        storing +=
            "insert into korax_ven.integracao_neogrid (id_integracao_neogrid, codigo_empresa, codigo_fornecedor, "
            "layout_integracao, ativo, sigla_nome_arquivo) values (korax_ven.sq_integracao_neogrid.nextval, 1, "
            "101, 'N', 0, 'C" +
            std::to_string(i) + "');\ncommit;\n";
    // Becomes the standard input of the console process.
    std::ofstream(dir.File("console.sql")) << storing;

    const std::vector<std::string> run = {"gerar", admin,        "--config", settings,
                                          "--de",  "2024-06-01", "--ate",    "2024-06-30"};
    // All three processes start before the first Wait, otherwise they would run one after the
    // other and never meet. Each has its own log.
    testsupport::ChildProcess a(PROGRAM, run, dir.File("a.log")), b(PROGRAM, run, dir.File("b.log"));
    testsupport::ChildProcess console(PROGRAM, {"sql", admin, "--config", settings}, dir.File("c.log"), {},
                                      dir.File("console.sql"));
    // A run that met the other's files refuses to replace them (exit 1), and says so in its history row.
    const int first = a.Wait(), second = b.Wait();
    EXPECT_TRUE(first == 0 || second == 0) << a.Log() << b.Log();
    // With the line before it this allows only 0 and 0, or 0 and 1: at least one run succeeds, and
    // the other may end with a refusal but with no other status.
    EXPECT_LE(first + second, 1) << a.Log() << b.Log();
    EXPECT_EQ(console.Wait(), 0) << console.Log();

    // both runs of each of the three active integrations are in the history, each under its own key
    const Output history =
        Sql({admin, "--config", settings},
            role +
                "select count(*) n, count(distinct id_historico_neogrid) chaves, count(distinct id_integracao_neogrid) "
                "integracoes, sum(case when mensagem_integracao is null then 1 else 0 end) ok "
                "from korax_ven.historico_neogrid where data_inicial = to_date('2024-06-01', 'YYYY-MM-DD');\n"
                "select count(*) n from korax_ven.integracao_neogrid where sigla_nome_arquivo like 'C%';\n");
    // A run that failed met the other's files of at least one integration; it may have begun
    // its other integrations after the other run finished them, and then replaced them as it should.
    const std::string prefix = "N|CHAVES|INTEGRACOES|OK\n6|6|3|";
    // Two runs of three integrations give 6 rows, 6 distinct keys and 3 integrations. The ending
    // is the second query's count of the console's 40 rows, which leaves only the number of
    // successful rows between the two.
    ASSERT_TRUE(history.out.starts_with(prefix) && history.out.ends_with("\nN\n40\n")) << history.out << history.err;
    // stoi stops at the line break, so from "5" and the second result after it only the 5 is read.
    const int succeeded = std::stoi(history.out.substr(prefix.size()));
    // When both runs succeed, all 6 rows are Ok. Otherwise the successful run gives 3 and the
    // refused one between 0 and 2, since it failed in at least one integration, which makes 3 to
    // 5.
    if (first + second == 0)
        EXPECT_EQ(succeeded, 6) << history.out;
    else
        EXPECT_TRUE(succeeded >= 3 && succeeded <= 5) << history.out;
}

TEST_F(ServerCommands, ARowAnotherSessionHoldsIsReportedNotWaitedOnForever) {
    ASSERT_EQ(Create().status, 0);
    const std::string role = std::string("SET ROLE KORAX_USER IDENTIFIED BY \"") + kRolePassword + "\";\n";
    // The row has to be stored when this returns, because a different session locks it next.
    ASSERT_EQ(Sql({admin, "--config", settings},
                  role + "insert into korax_ven.integracao_neogrid (id_integracao_neogrid, codigo_empresa, ativo) "
                         "values (1, 1, 1);\n")
                  .status,
              0);
    // another desktop keeps the row in an open transaction
    const std::string holderText = Cluster().KeywordText(name) + " user=" + testsupport::PgCluster::kSuperuser;
    // Connects with libpq itself, so the test decides when this transaction begins and ends.
    PGconn* holder = PQconnectdb(holderText.c_str());
    ASSERT_EQ(PQstatus(holder), CONNECTION_OK) << PQerrorMessage(holder);
    // Without BEGIN the update would commit by itself and release the row at once. PQclear frees
    // the result, which belongs to the caller.
    PQclear(PQexec(holder, "BEGIN"));
    PGresult* held =
        PQexec(holder, "UPDATE korax_ven.integracao_neogrid SET ativo = 0 WHERE id_integracao_neogrid = 1");
    // EXPECT and not ASSERT, so that the rollback and the closing of the connection below still
    // run.
    EXPECT_EQ(PQresultStatus(held), PGRES_COMMAND_OK) << PQerrorMessage(holder);
    PQclear(held);

    // Updates the same row while the lock is held. The command has to come back with an error of
    // its own; a plain wait would hang the test, as the holder lets go only afterwards.
    const Output waited =
        Sql({admin, "--config", settings},
            role + "update korax_ven.integracao_neogrid set ativo = 1 where id_integracao_neogrid = 1;\n");
    EXPECT_NE(waited.status, 0);
    EXPECT_NE(waited.err.find("ORA-00054"), std::string::npos) << waited.err;
    // Must stay after the update above: the open transaction is what makes it fail.
    PQclear(PQexec(holder, "ROLLBACK"));
    PQfinish(holder);
}

}  // namespace
