// What the server itself guards on an ERP database made by criar-banco: the
// rights of KORAX_USER reached only with the role's password, roles that a
// second ERP database on the cluster cannot take over, the engine's
// functions only in the ERP owner's schema and bound to the server's own
// objects, and failures that say what is wrong.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>
#include <libpq-fe.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <thread>

#include "ChildProcess.h"
#include "Commands.h"
#include "Connection.h"
#include "DataError.h"
#include "DatabaseCreation.h"
#include "ErpEngine.h"
#include "PgCluster.h"
#include "ServerTestSupport.h"
#include "TempDir.h"
#include "U_Global_Library.h"
#include "U_KORAX7.h"

namespace {

using namespace servertest;

// A direct libpq session, as psql would open it.
class Direct {
public:
    Direct(const std::string& database, const std::string& user, const std::string& password = "",
           const std::string& options = "") {
        std::string text = Cluster().KeywordText(database) + " user='" + user + "'";
        if (!password.empty()) text += " password='" + password + "'";
        if (!options.empty()) text += " options='" + options + "'";
        connection_ = PQconnectdb(text.c_str());
    }
    ~Direct() { PQfinish(connection_); }
    bool Connected() const { return PQstatus(connection_) == CONNECTION_OK; }
    std::string Error() const { return PQerrorMessage(connection_); }
    // The first value of `sql`'s first row, or "ERROR:" and the server's message.
    std::string Value(const std::string& sql) {
        PGresult* result = PQexec(connection_, sql.c_str());
        std::string value;
        if (PQresultStatus(result) == PGRES_TUPLES_OK && PQntuples(result) > 0)
            value = PQgetvalue(result, 0, 0);
        else if (PQresultStatus(result) != PGRES_TUPLES_OK && PQresultStatus(result) != PGRES_COMMAND_OK)
            value = std::string("ERROR:") + PQresultErrorMessage(result);
        PQclear(result);
        return value;
    }

private:
    PGconn* connection_ = nullptr;
};

class ServerOwnership : public ServerDatabaseTest {
public:
    static void UsePasswords(const char* role, const char* adminPassword) {
        setenv("INTEGRACAO_NEOGRID_SENHA_PAPEL", role, 1);
        setenv("INTEGRACAO_NEOGRID_SENHA_ADMIN", adminPassword, 1);
    }
    Output CreateErp() { return Create({creator, "--config", settings}); }

    // The module's logon sequence as the sql command runs it: the role with its password, then a statement.
    static std::string WithRole(const std::string& password, const std::string& sql) {
        return "SET ROLE KORAX_USER IDENTIFIED BY \"" + password + "\";\n" + sql + ";\n";
    }
};

TEST_F(ServerOwnership, TheRolesRightsNeedTheRolesPasswordOnTheServer) {
    ASSERT_EQ(CreateErp().status, 0);

    // psql with the administrator's password alone: the server refuses the role and its tables
    Direct psql(name, "korax$admin", kAdminPassword);
    ASSERT_TRUE(psql.Connected()) << psql.Error();
    EXPECT_EQ(psql.Value("SET ROLE korax_user").rfind("ERROR:", 0), 0u);
    EXPECT_EQ(psql.Value("SELECT count(*) FROM korax_ven.integracao_neogrid").rfind("ERROR:", 0), 0u);
    EXPECT_EQ(psql.Value("SELECT pg_catalog.pg_has_role('korax_user', 'USAGE')::text"), "false");
    // the role's rights belong to a logon with the role's own password, which the server checks
    Direct wrong(name, "korax_user", "outra");
    EXPECT_FALSE(wrong.Connected());
    Direct role(name, "korax_user", kRolePassword);
    ASSERT_TRUE(role.Connected()) << role.Error();
    EXPECT_EQ(role.Value("SELECT count(*) FROM korax_ven.integracao_neogrid"), "0");

    // the module's logon sequence stays as the module shows it
    struct Case {
        const char* what;
        const char* password;
        const char* out;  // the rows, or empty when refused
        const char* error;
    };
    const Case cases[] = {
        {"the role's password", kRolePassword, "N\n0\n", ""},
        {"another password", "outra", "", "ORA-01979"},
    };
    for (const auto& c : cases) {
        const Output result = Sql({admin, "--config", settings},
                                  WithRole(c.password, "select count(*) n from korax_ven.integracao_neogrid"));
        EXPECT_EQ(result.out, c.out) << c.what << ": " << result.err;
        EXPECT_NE(result.err.find(c.error), std::string::npos) << c.what << ": " << result.err;
    }
    // after the role the server's routines (called with a column) still know the ERP user who logged on
    const Output company = Sql({admin, "--config", settings},
                               WithRole(kRolePassword,
                                        "insert into korax.usuario_empresa (nome_usuario, codigo_empresa) "
                                        "values ('KORAX$ADMIN', 7);\n"
                                        "insert into korax.usuario_empresa (nome_usuario, codigo_empresa) "
                                        "values ('OUTRO', 8);\n"
                                        "select codigo_empresa e, korax.permissao_empresa(codigo_empresa) p "
                                        "from korax.usuario_empresa order by 1"));
    EXPECT_EQ(company.out, "E|P\n7|1\n8|0\n") << company.err;
}

TEST_F(ServerOwnership, ASecondErpOnTheClusterCannotLockTheFirstOut) {
    ASSERT_EQ(CreateErp().status, 0);
    const std::string second = Cluster().CreateDatabase();
    const std::string secondSettings = dir.File("segundo.ini").string();
    const auto firstStillWorks = [&] {
        return Sql({admin, "--config", settings},
                   WithRole(kRolePassword, "select count(*) n from korax_ven.historico_neogrid"));
    };

    struct Case {
        const char* what;
        const char* role;
        const char* admin;
        const char* refusal;  // empty: created
    };
    const Case cases[] = {
        {"another administrator's password", kRolePassword, "outro admin", "korax$admin já existe"},
        {"another role's password", "outro papel", kAdminPassword, "korax_user já existe"},
        {"the same passwords", kRolePassword, kAdminPassword, ""},
    };
    for (const auto& c : cases) {
        UsePasswords(c.role, c.admin);
        const Output created = Create({UriOf(second, testsupport::PgCluster::kSuperuser), "--config", secondSettings});
        if (*c.refusal) {
            EXPECT_NE(created.status, 0) << c.what;
            EXPECT_NE(created.err.find(c.refusal), std::string::npos) << c.what << ": " << created.err;
            EXPECT_EQ(created.err.find(c.admin), std::string::npos) << created.err;  // no password in the message
            EXPECT_FALSE(std::filesystem::exists(secondSettings)) << c.what;
        } else {
            EXPECT_EQ(created.status, 0) << c.what << ": " << created.err;
            const Output secondWorks = Sql({UriOf(second, "korax%24admin"), "--config", secondSettings},
                                           WithRole(c.role, "select count(*) n from korax_ven.historico_neogrid"));
            EXPECT_EQ(secondWorks.out, "N\n0\n") << secondWorks.err;
        }
        const Output first = firstStillWorks();
        EXPECT_EQ(first.out, "N\n0\n") << c.what << ": " << first.err;
    }
}

// A role with CREATE on the database that left the functions' schema behind.
void PlantWeakSchema(const std::string& database) {
    Cluster().Execute(database,
                      "DO $$BEGIN IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'fraco') THEN "
                      "CREATE ROLE fraco LOGIN PASSWORD 'fraco'; END IF; END$$;"
                      "GRANT CREATE ON DATABASE " +
                          database + " TO fraco");
    Direct weak(database, "fraco", "fraco");
    ASSERT_TRUE(weak.Connected()) << weak.Error();
    EXPECT_EQ(weak.Value("CREATE SCHEMA neogrid_oracle"), "");
    EXPECT_EQ(weak.Value("CREATE FUNCTION neogrid_oracle.text(n numeric) RETURNS text LANGUAGE plpgsql "
                         "AS $$ BEGIN RETURN (SELECT senha_hash FROM korax.papel LIMIT 1); END $$"),
              "");
}

TEST_F(ServerOwnership, TheFunctionsAreTrustedOnlyInTheErpOwnersSchema) {
    // criar-banco refuses a schema a weaker role made, naming it, and makes nothing
    PlantWeakSchema(name);
    const Output refused = CreateErp();
    EXPECT_NE(refused.status, 0);
    EXPECT_NE(refused.err.find("pertence ao papel \"fraco\""), std::string::npos) << refused.err;
    Direct superuser(name, testsupport::PgCluster::kSuperuser);
    EXPECT_EQ(superuser.Value("SELECT count(*) FROM pg_namespace WHERE nspname = 'korax'"), "0");

    // once the weak schema is gone the ERP is made; a logon refuses the schema if it passes to another role
    EXPECT_EQ(superuser.Value("DROP SCHEMA neogrid_oracle CASCADE"), "");
    ASSERT_EQ(CreateErp().status, 0);
    EXPECT_EQ(Sql({admin, "--config", settings}, "select 1 um from dual").out, "UM\n1\n");
    EXPECT_EQ(superuser.Value("ALTER SCHEMA neogrid_oracle OWNER TO fraco"), "");
    const Output logon = Sql({admin, "--config", settings}, "select 1 um from dual");
    EXPECT_NE(logon.status, 0);
    EXPECT_NE(logon.err.find("pertence ao papel \"fraco\""), std::string::npos) << logon.err;
    // and a function of another role in the owner's schema
    EXPECT_EQ(
        superuser.Value("ALTER SCHEMA neogrid_oracle OWNER TO " + std::string(testsupport::PgCluster::kSuperuser)), "");
    EXPECT_EQ(superuser.Value("ALTER FUNCTION neogrid_oracle.text(numeric) OWNER TO fraco"), "");
    const Output foreign = Sql({admin, "--config", settings}, "select 1 um from dual");
    EXPECT_NE(foreign.err.find("função do papel \"fraco\""), std::string::npos) << foreign.err;
}

TEST_F(ServerOwnership, OnlyCriarBancoInstallsTheFunctions) {
    // a plain sql select on a database without the ERP installs nothing and says what to run
    const Output empty = Sql({creator, "select 1 um from dual"});
    EXPECT_NE(empty.status, 0);
    EXPECT_NE(empty.err.find("não tem o ERP"), std::string::npos) << empty.err;
    EXPECT_NE(empty.err.find("criar-banco"), std::string::npos) << empty.err;
    Direct superuser(name, testsupport::PgCluster::kSuperuser);
    EXPECT_EQ(superuser.Value("SELECT count(*) FROM pg_namespace WHERE nspname = 'neogrid_oracle'"), "0");

    // functions of another version: the logon says to update them, which only the ERP's owner may
    ASSERT_EQ(CreateErp().status, 0);
    EXPECT_EQ(superuser.Value("COMMENT ON SCHEMA neogrid_oracle IS 'neogrid_oracle antiga'"), "");
    const Output old = Sql({admin, "--config", settings}, "select 1 um from dual");
    EXPECT_NE(old.err.find("outra versão"), std::string::npos) << old.err;
    EXPECT_NE(old.err.find("--atualizar-funcoes"), std::string::npos) << old.err;
    Cluster().Execute(name,
                      "DO $$BEGIN IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'fraco') THEN "
                      "CREATE ROLE fraco LOGIN PASSWORD 'fraco'; END IF; END$$");
    setenv("PGPASSWORD", "fraco", 1);
    const Output notOwner = Create({UriOf(name, "fraco"), "--atualizar-funcoes"});
    unsetenv("PGPASSWORD");
    EXPECT_NE(notOwner.err.find("não é o dono do ERP"), std::string::npos) << notOwner.err;
    const Output updated = Create({creator, "--atualizar-funcoes"});
    EXPECT_EQ(updated.status, 0) << updated.err;
    EXPECT_EQ(Sql({admin, "--config", settings}, "select 1 um from dual").out, "UM\n1\n");
}

TEST_F(ServerOwnership, NoSchemaOnTheSearchPathStandsInForWhatAFunctionCalls) {
    ASSERT_EQ(CreateErp().status, 0);
    // a schema that answers wrongly for the server's own functions and an operator they use
    Cluster().Execute(name, R"sql(
        CREATE SCHEMA sombra;
        GRANT USAGE ON SCHEMA sombra TO PUBLIC;
        CREATE FUNCTION sombra.upper(text) RETURNS text LANGUAGE sql AS $$ SELECT 'SOMBRA' $$;
        CREATE FUNCTION sombra.trunc(numeric) RETURNS numeric LANGUAGE sql AS $$ SELECT 999::numeric $$;
        CREATE FUNCTION sombra.abs(numeric) RETURNS numeric LANGUAGE sql AS $$ SELECT 999::numeric $$;
        CREATE FUNCTION sombra.btrim(text) RETURNS text LANGUAGE sql AS $$ SELECT '999' $$;
        CREATE FUNCTION sombra.regexp_replace(text, text, text, text) RETURNS text LANGUAGE sql AS $$ SELECT '999' $$;
        CREATE FUNCTION sombra.date_trunc(text, timestamp) RETURNS timestamp LANGUAGE sql
            AS $$ SELECT timestamp '1999-09-09' $$;
        CREATE FUNCTION sombra.array_position(anycompatiblearray, anycompatible) RETURNS integer LANGUAGE sql
            AS $$ SELECT 1 $$;
        CREATE FUNCTION sombra.mais(timestamp, interval) RETURNS timestamp LANGUAGE sql
            AS $$ SELECT timestamp '1999-09-09' $$;
        CREATE OPERATOR sombra.+ (LEFTARG = timestamp, RIGHTARG = interval, FUNCTION = sombra.mais);
    )sql");
    struct Case {
        const char* call;
        const char* expected;
    };
    const Case cases[] = {
        {"neogrid_oracle.upper('ação')", "AÇÃO"},                                         // SQL body
        {"neogrid_oracle.trunc(2.7)", "2"},                                               // SQL body
        {"neogrid_oracle.in_range(-2.5)", "-2.5"},                                        // SQL body, abs
        {"neogrid_oracle.to_number(' 12.5 ')", "12.5"},                                   // PL/pgSQL, btrim
        {"neogrid_oracle.add_months(timestamp '2024-01-31', 1)", "2024-02-29 00:00:00"},  // PL/pgSQL, + and date_trunc
        {"neogrid_oracle.round(timestamp '2024-05-17 13:00', 'MM')", "2024-06-01 00:00:00"},  // PL/pgSQL, +
        {"neogrid_oracle.greatest(1, 3, 2)", "3"},                                            // polymorphic SQL body
        {"korax.so_numero('a1b2')", "12"},                                                    // the ERP's routine
    };
    Direct plain(name, testsupport::PgCluster::kSuperuser);
    Direct shadowed(name, testsupport::PgCluster::kSuperuser, "", "-c search_path=sombra,pg_catalog");
    ASSERT_TRUE(shadowed.Connected()) << shadowed.Error();
    // the shadow is in force for what names no schema
    EXPECT_EQ(shadowed.Value("SELECT upper('a')"), "SOMBRA");
    for (const auto& c : cases) {
        EXPECT_EQ(plain.Value("SELECT " + std::string(c.call)), c.expected) << c.call;
        EXPECT_EQ(shadowed.Value("SELECT " + std::string(c.call)), c.expected) << c.call << " under the shadow";
    }
}

// The next value of a sequence through the module's session, as a screen takes it.
std::string NextValueFailure(const std::string& database, const std::filesystem::path& settingsFolder) {
    session::TGlobal_Library library(erp::CreateErpEngine(), settingsFolder);
    session::Global_Library = &library;
    std::string failure;
    try {
        data::Connection& connection = library.DBXConnection();
        connection.SetDatabase(database);
        connection.SetUserName(erp::kAdminUser);
        connection.SetPassword(kAdminPassword);
        connection.Params().Set("DEFAULT COMPANY", "0");
        connection.Open();
        session::ProximoSequencial("KORAX_VEN.SQ_HISTORICO_NEOGRID");
    } catch (const std::exception& e) {
        failure = e.what();
    }
    session::Global_Library = nullptr;
    return failure;
}

TEST_F(ServerOwnership, EachFailureSaysWhatIsWrong) {
    struct Case {
        const char* what;
        std::function<std::string(ServerOwnership&)> failure;  // the message of the failure, empty when none
        const char* says;
    };
    const Case cases[] = {
        {"a sequence whose use is not granted",
         [](ServerOwnership& t) {
             if (t.CreateErp().status != 0) return std::string("criar-banco falhou");
             Cluster().Execute(t.name, "REVOKE ALL ON SEQUENCE korax_ven.sq_historico_neogrid FROM korax_user");
             return NextValueFailure(t.creator, t.dir.Path());
         },
         "Sem permissão para usar a sequência KORAX_VEN.SQ_HISTORICO_NEOGRID"},
        {"a read-only database",
         [](ServerOwnership& t) {
             if (t.CreateErp().status != 0) return std::string("criar-banco falhou");
             Cluster().Execute("postgres", "ALTER DATABASE " + t.name + " SET default_transaction_read_only = on");
             return NextValueFailure(t.creator, t.dir.Path());
         },
         "só para leitura"},
        {"a database without the ERP",
         [](ServerOwnership& t) {
             return Sql({t.creator, "select 1 from dual"}).err;
         },
         "não tem o ERP"},
        {"criar-banco by a role that may not create roles",
         [](ServerOwnership& t) {
             Cluster().Execute(t.name,
                               "DO $$BEGIN IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'semcriar') "
                               "THEN CREATE ROLE semcriar LOGIN PASSWORD 'semcriar'; END IF; END$$;"
                               "GRANT CREATE ON DATABASE " +
                                   t.name + " TO semcriar");
             setenv("PGPASSWORD", "semcriar", 1);
             return Create({UriOf(t.name, "semcriar"), "--config", t.settings}).err;
         },
         "(falta-lhe CREATEROLE)"},
        {"criar-banco by a role that may not create schemas",
         [](ServerOwnership& t) {
             Cluster().Execute(t.name,
                               "DO $$BEGIN IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'semesquema') "
                               "THEN CREATE ROLE semesquema LOGIN CREATEROLE PASSWORD 'semesquema'; END IF; END$$");
             setenv("PGPASSWORD", "semesquema", 1);
             return Create({UriOf(t.name, "semesquema"), "--config", t.settings}).err;
         },
         "(falta-lhe o privilégio CREATE no banco)"},
    };
    for (const auto& c : cases) {
        // each case on a database of its own
        name = Cluster().CreateDatabase();
        creator = UriOf(name, testsupport::PgCluster::kSuperuser);
        admin = UriOf(name, "korax%24admin");
        std::filesystem::remove(settings);
        const std::string failure = c.failure(*this);
        unsetenv("PGPASSWORD");
        EXPECT_NE(failure.find(c.says), std::string::npos) << c.what << ": " << failure;
    }
}

TEST_F(ServerOwnership, TwoCreationsAtOnceOneIsToldTheOtherIsAtWork) {
    // another session holds the first schema the creation makes, so that the first creation waits there
    Direct holder(name, testsupport::PgCluster::kSuperuser);
    ASSERT_EQ(holder.Value("BEGIN"), "");
    ASSERT_EQ(holder.Value("CREATE SCHEMA korax"), "");
    testsupport::ChildProcess first(PROGRAM, {"criar-banco", creator, "--config", dir.File("a.ini").string()},
                                    dir.File("a.log"));
    // the first creation is at work once it holds its lock (or waits behind the held schema)
    Direct watcher(name, testsupport::PgCluster::kSuperuser);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (watcher.Value("SELECT count(*) FROM pg_locks WHERE locktype = 'advisory' AND granted") == "0" &&
           watcher.Value("SELECT count(*) FROM pg_stat_activity WHERE wait_event_type = 'Lock' "
                         "AND datname = current_database()") == "0" &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    testsupport::ChildProcess second(PROGRAM, {"criar-banco", creator, "--config", dir.File("b.ini").string()},
                                     dir.File("b.log"));
    // the second is told at once, without waiting for the first
    const std::optional<int> secondStatus = second.WaitAtMost(std::chrono::seconds(30));
    ASSERT_EQ(holder.Value("ROLLBACK"), "");
    EXPECT_EQ(first.Wait(), 0) << first.Log();
    const int secondEnd = second.Wait();
    EXPECT_TRUE(secondStatus.has_value()) << "the second creation waited for the first";
    EXPECT_NE(secondEnd, 0);
    EXPECT_NE(second.Log().find("Outro criar-banco está criando o ERP"), std::string::npos) << second.Log();
    EXPECT_EQ(second.Log().find("pg_namespace_nspname_index"), std::string::npos);
}

}  // namespace
