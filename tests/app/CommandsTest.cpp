// criar-banco and sql, run as the program runs them.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>

#include "ChildProcess.h"
#include "Commands.h"
#include "DataError.h"
#include "DatabaseInstallation.h"
#include "ErpTestDatabase.h"
#include "LockingProcess.h"
#include "ModuleSession.h"
#include "SessionError.h"
#include "TempDir.h"

namespace {

// Gives each test a new database in its own temporary directory, made by CreateDatabaseCommand
// itself, and the helper Sql to run statements on it through SqlCommand. The settings file that
// holds the passwords is written beside the database, and Sql relies on it to log on.
class CommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Both variables must be set before the database is created, because criar-banco takes the
        // passwords from the environment. They stay set after the test.
        setenv(app::kRolePasswordVariable, "PAPEL1", 1);
        setenv(app::kAdminPasswordVariable, "admin1", 1);
        database = dir.File("erp.db").string();
        std::ostringstream out, err;
        ASSERT_EQ(app::CreateDatabaseCommand({database}, out, err), 0);
        creationOutput = out.str();
    }

    // Runs `sql` with `input` on standard input; returns exit status, output and errors.
    std::tuple<int, std::string, std::string> Sql(std::vector<std::string> args, const std::string& input = "") {
        // The database goes first, so args holds what follows it: statements, or nothing when the
        // script comes from input.
        args.insert(args.begin(), database);
        std::istringstream in(input);
        std::ostringstream out, err;
        const int status = app::SqlCommand(args, in, out, err);
        return {status, out.str(), err.str()};
    }

    testsupport::TempDir dir;
    std::string database;
    std::string creationOutput;
};

TEST_F(CommandsTest, CreatesDatabaseAndClosedSettingsWithoutPrintingSecrets) {
    struct stat info {};
    ASSERT_EQ(stat(dir.File("integracao-neogrid.ini").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(creationOutput.find("PAPEL1"), std::string::npos);
    EXPECT_EQ(creationOutput.find("admin1"), std::string::npos);

    std::ostringstream out, err;
    EXPECT_THROW(app::CreateDatabaseCommand({database}, out, err), app::CommandError);  // never overwrites
    EXPECT_EQ(app::CreateDatabaseCommand({database, "--substituir"}, out, err), 0);
    // The database exists and --substituir is missing, yet the bad arguments must be what is
    // refused, so they are judged before the file.
    EXPECT_THROW(app::CreateDatabaseCommand({database, "--escala", "x"}, out, err), app::UsageError);
    EXPECT_THROW(app::CreateDatabaseCommand({database, "--nada"}, out, err), app::UsageError);
}

TEST_F(CommandsTest, SqlRunsScriptsAndPrintsRows) {
    // The script mixes a statement on one line, statements over several lines and a PL/SQL block,
    // whose inner semicolons must not end it before the slash.
    const auto [status, out, err] =
        Sql({},
            "insert into korax_ven.entidade (id_entidade, nome, ativa, fone) values (1, 'Um', 1, '1234');\n"
            "insert into korax_ven.entidade (id_entidade, nome, ativa, fone)\n values (2, 'Dois', 0, '');\n"
            "BEGIN\n  KORAX.PKG_KORAX.SET_EMPRESA(0);\nEND;\n/\n"
            "select id_entidade, fone, 0.5 metade\n  from korax_ven.entidade\n order by 1;\n");
    EXPECT_EQ(status, 0) << err;
    EXPECT_EQ(out, "ID_ENTIDADE|FONE|METADE\n1|1234|.5\n2||.5\n");  // '' is NULL, printed empty
    // statements as arguments
    const auto [status2, out2, err2] = Sql({"select count(*) n from korax_ven.entidade;"});
    // Counting 2 in a second call shows that the first one committed its inserts.
    EXPECT_EQ(out2, "N\n2\n");
}

TEST_F(CommandsTest, SqlStopsAtTheFirstFailingStatement) {
    const auto [status, out, err] =
        Sql({}, "select 1 um from dual;\nselect * from korax_mat.nao_existe;\nselect 2 from dual;\n");
    EXPECT_EQ(status, 1);
    // Rows printed before the failure stay in the output, and the absence of a second heading
    // shows that the third statement did not run.
    EXPECT_EQ(out, "UM\n1\n");
    EXPECT_NE(err.find("ORA-00942"), std::string::npos) << err;
}

TEST_F(CommandsTest, SqlNeedsTheSettingsPassword) {
    // The usual settings file still lies beside the database, but it must not stand in for a named
    // one that is missing. The variable is unset at the end because the tests of a process share
    // the environment.
    setenv("INTEGRACAO_NEOGRID_CONFIG", dir.File("outro.ini").c_str(), 1);
    EXPECT_THROW(Sql({"select 1 from dual"}), session::SessionError);  // named file missing
    unsetenv("INTEGRACAO_NEOGRID_CONFIG");
}

TEST_F(CommandsTest, SqlRunsACallInOneTransaction) {
    const std::string insert = "insert into korax_ven.entidade (id_entidade, nome, ativa) values ";
    struct Case {
        const char* why;
        std::string script;
        int status;
        std::string kept;  // the rows left, by id
    };
    // The ids tell which inserts survived; a lone heading, ID, means an empty table. Where an id
    // is inserted twice the second insert fails and sql returns 1, undoing the work since the last
    // COMMIT.
    const Case cases[] = {
        {"all ran: committed at the end", insert + "(1, 'a', 1);\n" + insert + "(2, 'b', 1);\n", 0, "ID\n1\n2\n"},
        {"the first error rolls back what ran before it", insert + "(1, 'a', 1);\n" + insert + "(1, 'repetida', 1);\n",
         1, "ID\n"},
        {"COMMIT keeps what came before a later error",
         insert + "(1, 'a', 1);\ncommit;\n" + insert + "(2, 'b', 1);\n" + insert + "(2, 'repetida', 1);\n", 1,
         "ID\n1\n"},
        {"ROLLBACK WORK undoes what came before it",
         insert + "(1, 'a', 1);\nrollback work;\n" + insert + "(2, 'b', 1);\n", 0, "ID\n2\n"},
        {"COMMIT WORK", insert + "(3, 'c', 1);\nCOMMIT WORK;\n", 0, "ID\n3\n"},
    };
    for (const auto& c : cases) {
        // Empties the table for the next case, whose ids would otherwise clash with rows committed
        // by the one before.
        ASSERT_EQ(std::get<0>(Sql({"delete from korax_ven.entidade"})), 0);
        const auto [status, out, err] = Sql({}, c.script);
        EXPECT_EQ(status, c.status) << c.why << ": " << err;
        EXPECT_EQ(std::get<1>(Sql({"select id_entidade id from korax_ven.entidade order by 1"})), c.kept) << c.why;
    }
}

TEST_F(CommandsTest, SqlRunsAScriptAsItStreamsInAndRefusesWhatIsCutShort) {
    const std::string insert = "insert into korax_ven.entidade (id_entidade, nome, ativa) values ";
    struct Case {
        const char* why;
        std::string script;
        std::string out;
        std::string says;
    };
    const Case cases[] = {
        {"a literal left open after statements that ran: all rolled back",
         insert + "(1, 'a', 1);\nselect 1 um from dual;\nselect 'aberto from dual;\n", "UM\n1\n",
         "Erro: Script da entrada padrão recusado: Texto entre aspas simples não terminado na linha 3, coluna 8"},
        {"a statement past 1,000,000 bytes",
         insert + "(1, 'a', 1);\n\nselect '" + std::string(1000000, 'x') + "' from dual;\n", "",
         "Erro: Script da entrada padrão recusado: ORA-24373: invalid length specified for statement: o comando da "
         "linha 3 passa de 1000000 bytes"},
        {"Oracle's refusals reach the user", insert + "(1, 'a', 1);\nselect 1 x from dual where 1;\n", "",
         "ORA-00920: invalid relational operator"},
    };
    for (const auto& c : cases) {
        const auto [status, out, err] = Sql({}, c.script);
        EXPECT_EQ(status, 1) << c.why;
        EXPECT_EQ(out, c.out) << c.why;
        EXPECT_NE(err.find(c.says), std::string::npos) << c.why << ": " << err;
        // The insert that opened the script ran before the refusal and must be gone, so an error
        // in later text undoes it as a failed statement does. This also leaves id 1 free for the
        // next case.
        EXPECT_EQ(std::get<1>(Sql({"select count(*) n from korax_ven.entidade where id_entidade = 1"})), "N\n0\n")
            << c.why;
    }
}

TEST_F(CommandsTest, SqlShowsNumbersAsOracleDoes) {
    const auto [status, out, err] = Sql({"select 0.6 a, -0.25 b, 1.5 c, 10 d, 0 e, '0.5' f from dual"});
    EXPECT_EQ(out, "A|B|C|D|E|F\n.6|-.25|1.5|10|0|0.5\n") << err;
}

TEST_F(CommandsTest, SqlReportsAFileThatIsNoErpDatabase) {
    struct Case {
        const char* why;
        std::string name;
        std::function<void(const std::filesystem::path&)> make;
    };
    // SQLite takes an empty file for a new, empty database, and the third file is a real one, so
    // opening without error proves nothing; the refusal has to come from looking for the ERP's own
    // contents.
    const Case cases[] = {
        {"an empty file", "vazio.db", [](const auto& file) { std::ofstream{file}; }},
        {"a text file", "texto.db", [](const auto& file) { std::ofstream(file) << "select 1 from dual;\n"; }},
        {"a SQLite database of something else", "outro.db",
         [](const auto& file) { sessiontest::SqliteExec(file, "create table t (x)"); }},
    };
    const auto bytes = [](const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    for (const auto& c : cases) {
        const auto file = dir.File(c.name);
        c.make(file);
        const std::string before = bytes(file);
        std::istringstream in;
        std::ostringstream out, err;
        try {
            app::SqlCommand({file.string(), "select 1 from dual"}, in, out, err);
            ADD_FAILURE() << c.why << ": aceito";
        } catch (const std::exception& error) {
            EXPECT_NE(std::string(error.what()).find(file.string() + " não é um banco do ERP"), std::string::npos)
                << c.why << ": " << error.what();
        }
        EXPECT_EQ(bytes(file), before) << c.why;  // left as it was
    }
}

// Another process holds the database: sql waits once and says so, with the file.
TEST_F(CommandsTest, SqlReportsADatabaseBusyInAnotherProcess) {
    struct Case {
        const char* why;
        std::string lock;
        std::string statement;
    };
    // In SQLite BEGIN IMMEDIATE still lets others read, so the first case must write to meet the
    // lock.
    const Case cases[] = {
        {"a write transaction: writing waits for it", "BEGIN IMMEDIATE; DELETE FROM korax__usuario_empresa",
         "delete from korax_ven.entidade"},
        {"an exclusive lock: even reading waits for it", "BEGIN EXCLUSIVE", "select 1 from dual"},
    };
    for (const auto& c : cases) {
        testsupport::LockingProcess other(database, c.lock, "ROLLBACK");
        // The lock may show as an exception or as status 1 with the text in err; both ways end in
        // message and meet the same check.
        std::string message;  // what the program prints, from a refusal or a failed statement
        try {
            const auto [status, out, err] = Sql({c.statement});
            EXPECT_EQ(status, 1) << c.why;
            message = err;
        } catch (const std::exception& error) {
            message = error.what();
        }
        EXPECT_TRUE(other.Finish()) << c.why;
        EXPECT_NE(message.find("banco ocupado por outro processo: " + database), std::string::npos)
            << c.why << ": " << message;
    }
}

TEST(SqlProgramTest, HelpPrintsTheUsageAndSucceeds) {
    testsupport::TempDir dir;
    // Starts the built program instead of calling SqlCommand, so the choice of command by its
    // first argument and the exit status are tested as well.
    testsupport::ChildProcess help(PROGRAM, {"sql", "--help"}, dir.File("saida.txt"),
                                   {.errors = dir.File("erros.txt")});
    EXPECT_EQ(help.Wait(), 0) << help.Errors();
    const std::string text = help.Log();
    EXPECT_NE(text.find("sql BANCO"), std::string::npos) << text;
}

TEST_F(CommandsTest, SqlNeverPrintsARolePassword) {
    struct Case {
        const char* why;
        std::string statement;
        std::string secret;
    };
    // The statements fail at different points, such as the lexer, the parser and the check of the
    // password, since a message from one of these may quote the text it stopped at. secret is the
    // part that must not show.
    const Case cases[] = {
        {"a wrong password", "SET ROLE KORAX_USER IDENTIFIED BY errada99", "errada99"},
        {"lower case, between double quotes", "set role korax_user identified by \"Errada Com Brancos\"",
         "Errada Com Brancos"},
        {"BY left out: the parser quotes the next word", "SET ROLE KORAX_USER IDENTIFIED segredo7", "segredo7"},
        {"an unknown role", "SET ROLE OUTRO IDENTIFIED BY segredo8", "segredo8"},
        {"a password the lexer refuses", "SET ROLE KORAX_USER IDENTIFIED BY a/*segredo9", "segredo9"},
        {"a password that looks like a parameter", "SET ROLE KORAX_USER IDENTIFIED BY x:segredo10", "segredo10"},
    };
    for (const auto& c : cases) {
        const auto [status, out, err] = Sql({c.statement});
        EXPECT_EQ(status, 1) << c.why;
        EXPECT_NE(err.find("Erro"), std::string::npos) << c.why;
        EXPECT_EQ(err.find(c.secret), std::string::npos) << c.why << ": " << err;
    }
    // The right password is accepted, so the refusals above come from the statements and not from
    // a SET ROLE that fails whatever it is given.
    EXPECT_EQ(std::get<0>(Sql({"SET ROLE KORAX_USER IDENTIFIED BY PAPEL1"})), 0);
}

TEST_F(CommandsTest, ConsoleReportsWhatTheModuleRefuses) {
    // Each refusal comes before any window: no display is needed.
    std::ofstream(dir.File("errada.ini")) << "[segredos]\nsenha_padrao=SenhaErrada77\n";
    // Gives the file the mode that criar-banco gives its own settings, so that the wrong password
    // is what sets it apart.
    chmod(dir.File("errada.ini").c_str(), 0600);
    struct Case {
        const char* why;
        std::vector<std::string> arguments;
        int status;
        std::string message;
    };
    // Status 1 is a refusal while running, 2 a mistake in the arguments. The cases after the first
    // two also lack a display, yet they must name their own reason, so those checks come before
    // the search for a screen.
    const Case cases[] = {
        {"modal, without a display", {database}, 1, "nenhuma tela disponível"},
        {"not modal, without a display", {database, "--nao-modal"}, 1, "Não há tela para o console"},
        {"a wrong password", {database, "--config", dir.File("errada.ini").string()}, 1, "ORA-01017"},
        {"a company the user may not use", {database, "--empresa", "2"}, 1, "empresa 2 não permitida"},
        {"a database that does not exist", {dir.File("falta.db").string()}, 1, "falta.db não existe"},
        {"no database", {}, 2, "informe um arquivo de banco"},
        {"a company that is no number", {database, "--empresa", "x"}, 2, "--empresa"},
    };
    // Without these variables Qt finds no screen even when the tests run on a desktop, and a
    // platform chosen for the tests cannot stand in for one.
    const testsupport::ChildSetup noDisplay{.unset = {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"},
                                            .errors = dir.File("erros.txt")};
    for (const auto& c : cases) {
        std::vector<std::string> arguments = {"console"};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        testsupport::ChildProcess console(PROGRAM, arguments, dir.File("saida.txt"), noDisplay);
        const int status = console.Wait();
        const std::string text = console.Errors();
        EXPECT_EQ(status, c.status) << c.why << ": " << text;
        EXPECT_NE(text.find(c.message), std::string::npos) << c.why << ": " << text;
        EXPECT_EQ(text.find("SenhaErrada77"), std::string::npos) << c.why << ": " << text;
        EXPECT_EQ(text.find("admin1"), std::string::npos) << c.why << ": " << text;
    }
}

// Every password criar-banco takes from the environment opens the database
// afterwards: the administrator's at logon, the role's in SET ROLE.
TEST(CreatedPasswordsTest, EveryAcceptedPasswordWorksAtLogon) {
    struct Case {
        const char* why;
        std::string password;
        bool accepted;
    };
    const Case cases[] = {
        {"blanks around it", "  a b  ", true},
        {"a quote of SQL", "d'água", true},
        {"a comment opener of SQL", "p/*q", true},
        {"a double quote", "a\"b", true},
        {"a colon and a word", "x:y", true},
        {"a line break cannot be kept in the settings file", "linha\nquebrada", false},
    };
    // Left set, the variable would lead the logon to another settings file than the one created
    // beside the database in each round.
    unsetenv("INTEGRACAO_NEOGRID_CONFIG");
    for (const auto& c : cases) {
        testsupport::TempDir dir;
        const std::string database = dir.File("erp.db").string();
        // The R makes the two passwords differ, x:y against x:yR, so using one in the other's
        // place would fail.
        setenv(app::kRolePasswordVariable, (c.password + "R").c_str(), 1);
        setenv(app::kAdminPasswordVariable, c.password.c_str(), 1);
        std::ostringstream out, err;
        try {
            EXPECT_EQ(app::CreateDatabaseCommand({database}, out, err), 0) << c.why;
            EXPECT_TRUE(c.accepted) << c.why;
        } catch (const app::CommandError& error) {
            EXPECT_FALSE(c.accepted) << c.why << ": " << error.what();
            EXPECT_EQ(std::string(error.what()).find("quebrada"), std::string::npos) << error.what();
            // A refusal must leave no database behind, even though the settings file is what
            // cannot hold the password.
            EXPECT_FALSE(std::filesystem::exists(database)) << c.why;
            continue;
        }
        std::istringstream in;
        std::ostringstream rows;
        EXPECT_EQ(app::SqlCommand({database, "select 1 um from dual"}, in, rows, err), 0) << c.why << ": " << err.str();
        try {
            app::ModuleSession session(database, std::nullopt);  // logon, then SET ROLE
        } catch (const std::exception& error) {
            ADD_FAILURE() << c.why << ": " << error.what();
        }
    }
    // Later tests in this process start without these passwords; the fixture above sets its own.
    unsetenv(app::kRolePasswordVariable);
    unsetenv(app::kAdminPasswordVariable);
}

}  // namespace

namespace {

// A database path longer than any the system opens is refused as such
// before any file is looked for, and the refusal shows it cut.
TEST(DatabaseArgumentTest, ATooLongPathIsRefusedBeforeTheFileSystemAndShownCut) {
    // 5 + 5000 + 7 characters make the 5012 that the message must report, above Linux's limit of
    // 4096 bytes for a path.
    const std::string path = "/tmp/" + std::string(5000, 'a') + "/erp.db";
    using Command = std::function<int(const std::vector<std::string>&, std::ostream&, std::ostream&)>;
    // sql alone takes an input stream, so a lambda supplies an empty one and the four commands can
    // be called alike.
    const std::pair<const char*, Command> commands[] = {
        {"sql",
         [](const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
             std::istringstream in;
             return app::SqlCommand(args, in, out, err);
         }},
        {"gerar", app::GenerateCommand},
        {"historico", app::HistoryCommand},
        {"criar-banco", app::CreateDatabaseCommand},
    };
    for (const auto& [name, command] : commands) {
        std::vector<std::string> args = {path};
        // gerar gets its dates, so that their absence cannot be the reason for the refusal.
        if (std::string(name) == "gerar") args.insert(args.end(), {"--de", "2024-06-01", "--ate", "2024-06-01"});
        std::ostringstream out, err;
        try {
            command(args, out, err);
            ADD_FAILURE() << name << ": accepted";
        } catch (const app::UsageError& error) {
            const std::string message = error.what();
            EXPECT_NE(message.find("longo demais: 5012 caracteres"), std::string::npos) << name << ": " << message;
            // A message under 400 bytes cannot hold the 5012 characters of the path, so it was
            // cut.
            EXPECT_LT(message.size(), 400u) << name;
        } catch (const std::exception& error) {
            // Another exception means the path got past the argument check; its text is cut so
            // that the path does not fill the log.
            ADD_FAILURE() << name << ": not refused as an argument: " << std::string(error.what()).substr(0, 300);
        }
    }
}

}  // namespace
