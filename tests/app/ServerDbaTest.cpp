// What a database administrator runs against a PostgreSQL server: the
// module's store made from `ddl postgresql` on an empty database, and
// `diagnostico` on the demo's ERP with an object, a column, a right or the
// clock taken away.
#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <cstdlib>
#include <sstream>

#include "ChildProcess.h"
#include "Commands.h"
#include "PgCluster.h"
#include "Schema.h"
#include "ServerTestSupport.h"
#include "Settings.h"

namespace {

using namespace servertest;

// What a statement gave: its rows' first values, or the SQLSTATE of its failure.
struct Answer {
    // Only the first column is kept, one string per row; a statement that returns no rows, such as
    // an INSERT without RETURNING, leaves this empty.
    std::vector<std::string> values;
    // Empty means success. Otherwise it is the five-character code, or plain text where there is
    // none: "logon: " and the message when the connection failed, or the library's message when
    // the failure carries no code.
    std::string sqlState;
};

// Runs one statement on a connection of its own, so a success is committed before the next call
// and nothing of the session carries over. Failures come back in the answer instead of stopping
// the test, which lets a case expect a refusal.
Answer Ask(const std::string& connectionText, const std::string& sql) {
    PGconn* connection = PQconnectdb(connectionText.c_str());
    Answer answer;
    if (PQstatus(connection) != CONNECTION_OK) {
        // The prefix keeps a failed logon from being taken for the SQLSTATE a case expects.
        answer.sqlState = std::string("logon: ") + PQerrorMessage(connection);
        // libpq hands back a connection object even when the logon fails, so this path has to
        // release it too.
        PQfinish(connection);
        return answer;
    }
    PGresult* result = PQexec(connection, sql.c_str());
    const ExecStatusType status = PQresultStatus(result);
    if (status == PGRES_TUPLES_OK || status == PGRES_COMMAND_OK) {
        // A command without rows has a tuple count of 0 and skips the loop. PQgetvalue gives an
        // empty string for NULL, so the two look alike here. The text is copied into a
        // std::string, because the pointer dies with PQclear.
        for (int row = 0; row < PQntuples(result); ++row) answer.values.push_back(PQgetvalue(result, row, 0));
    } else {
        // The field is null when the error arose in the client library and not in the server, for
        // instance on a lost connection; the message then stands in for the code.
        const char* state = PQresultErrorField(result, PG_DIAG_SQLSTATE);
        answer.sqlState = state ? state : PQresultErrorMessage(result);
    }
    PQclear(result);
    PQfinish(connection);
    return answer;
}

// Adds the two logons the tests compare: the module's user, held to its rights, and the superuser,
// who reads the catalogs.
class ServerDba : public ServerDatabaseTest {
protected:
    // diagnostico with --config hands the settings file on as a host does,
    // through the environment: the tests after this one must not inherit it.
    void TearDown() override {
        // The variable belongs to the whole test process, because the command is called in-process
        // and not as a child.
        unsetenv(session::Settings::kEnvironmentVariable);
        ServerDatabaseTest::TearDown();
    }

    // KORAX_USER as the ERP has it: a role of the cluster (criar-banco in another test may have made it).
    void EnsureUserRole() {
        // Roles belong to the cluster and not to one database, and CREATE ROLE has no IF NOT
        // EXISTS, hence the catalog check inside a DO block. An existing role keeps its password,
        // so whoever made it must have used kRolePassword too. The password goes into an SQL
        // literal unescaped and may hold no single quote.
        Cluster().Execute(name, std::string("DO $$ BEGIN IF NOT EXISTS (SELECT 1 FROM pg_catalog.pg_roles "
                                            "WHERE rolname = 'korax_user') THEN CREATE ROLE korax_user LOGIN "
                                            "PASSWORD '") +
                                    kRolePassword + "'; END IF; END $$");
    }

    std::string AsUserRole() const {
        return Cluster().KeywordText(name) + " user=korax_user password='" + kRolePassword + "'";
    }
    std::string AsSuperuser() const {
        return Cluster().KeywordText(name) + " user=" + testsupport::PgCluster::kSuperuser;
    }
};

// Runs the printed DDL as the superuser, then works as korax_user, so the cases test the script's
// grants as well as its tables. The role has to exist before the script is run.
TEST_F(ServerDba, DdlPostgresqlMakesAWorkingStoreOnAnEmptyDatabase) {
    EnsureUserRole();
    // The schema must be absent at the start; otherwise the ids expected below (1, then 2) could
    // come from older rows and sequences.
    ASSERT_EQ(Ask(AsSuperuser(), "SELECT count(*) FROM pg_catalog.pg_namespace WHERE nspname = 'korax_ven'").values,
              std::vector<std::string>{"0"});
    const testsupport::ProgramRun ddl = testsupport::RunToEnd(PROGRAM, {"ddl", "postgresql"}, dir.File("ddl.log"));
    ASSERT_EQ(ddl.status, 0) << ddl.output;
    // The captured output is executed as it stands, so whatever the program prints besides SQL
    // would reach the server as well and make this step fail.
    Cluster().Execute(name, ddl.output);

    // The module's user keeps an integration, its product and branch, and a run's history, keyed by the sequences.
    struct Case {
        const char* why;
        std::string sql;
        // SQLSTATEs used below: 23505 is a duplicate key, 23502 a null in a required column, 22001
        // a text too long for its column.
        std::string expected;  // the first value, or the SQLSTATE of the refusal
    };
    // The repeated piece is 16 characters long with its trailing space, so 5000 of them give the
    // length of 80000 expected below.
    const std::string longMessage = "repeat('Erro: ORA-00942 ', 5000)";
    // The order matters, since each case works on the rows the earlier ones committed. The first
    // nextval of each sequence gives 1, which the product, branch and history rows use as their
    // integration. The duplicate key is written as a literal 1 and draws no number. The last case
    // counts one updated integration plus one deleted branch, hence 2.
    const Case cases[] = {
        {"an integration",
         "INSERT INTO korax_ven.integracao_neogrid (id_integracao_neogrid, codigo_empresa, codigo_fornecedor, "
         "layout_integracao, ativo, integracao_neogrid_caminho, sigla_nome_arquivo) VALUES "
         "(nextval('korax_ven.sq_integracao_neogrid'), 1, 101, 'Mv11', 1, '/srv/arquivos/ção', 'HB') "
         "RETURNING id_integracao_neogrid",
         "1"},
        {"its product",
         "INSERT INTO korax_ven.produto_neogrid (id_produto_neogrid, id_integracao_neogrid, codigo_empresa, "
         "sequencial_produto, integracao_ativa) VALUES (nextval('korax_ven.sq_produto_neogrid'), 1, 1, 77, 1) "
         "RETURNING id_produto_neogrid",
         "1"},
        {"its branch",
         "INSERT INTO korax_ven.integracao_neogrid_filiais (id_integracao_neogrid_filiais, id_integracao_neogrid, "
         "codigo_fornecedor) VALUES (nextval('korax_ven.sq_integracao_neogrid_filiais'), 1, 102) "
         "RETURNING id_integracao_neogrid_filiais",
         "1"},
        {"a run's history with a long message",
         "INSERT INTO korax_ven.historico_neogrid (id_historico_neogrid, id_integracao_neogrid, codigo_empresa, "
         "data_integracao, data_inicial, data_final, automatico, caminho_arquivos, mensagem_integracao) VALUES "
         "(nextval('korax_ven.sq_historico_neogrid'), 1, 1, '2024-07-01 02:30:07', '2024-06-01', '2024-06-30', 1, "
         "'/srv/arquivos', " +
             longMessage + ") RETURNING length(mensagem_integracao)",
         "80000"},
        {"the next history row takes the next number",
         "INSERT INTO korax_ven.historico_neogrid (id_historico_neogrid, id_integracao_neogrid) VALUES "
         "(nextval('korax_ven.sq_historico_neogrid'), 1) RETURNING id_historico_neogrid",
         "2"},
        {"a key twice is refused",
         "INSERT INTO korax_ven.historico_neogrid (id_historico_neogrid, "
         "id_integracao_neogrid) VALUES (1, 1)",
         "23505"},
        {"a required column", "INSERT INTO korax_ven.produto_neogrid (id_produto_neogrid) VALUES (9)", "23502"},
        {"a tag longer than its column",
         "UPDATE korax_ven.integracao_neogrid SET sigla_nome_arquivo = "
         "'ABCDEFGHIJKLMNOPQRSTU'",
         "22001"},
        {"dates keep whole seconds",
         "SELECT data_integracao::text FROM korax_ven.historico_neogrid WHERE id_historico_neogrid = 1",
         "2024-07-01 02:30:07"},
        {"changed and removed as the console does",
         "WITH u AS (UPDATE korax_ven.integracao_neogrid SET ativo = 0 RETURNING 1), "
         "d AS (DELETE FROM korax_ven.integracao_neogrid_filiais RETURNING 1) "
         "SELECT (SELECT count(*) FROM u) + (SELECT count(*) FROM d)",
         "2"},
    };
    for (const auto& c : cases) {
        const Answer answer = Ask(AsUserRole(), c.sql);
        // A statement that succeeds without rows compares as an empty string. The refusal cases
        // have no RETURNING, so one wrongly accepted yields "" and fails against its code.
        EXPECT_EQ(answer.sqlState.empty() ? (answer.values.empty() ? "" : answer.values[0]) : answer.sqlState,
                  c.expected)
            << c.why;
    }
    // Each index of the description is on its table, beside the primary keys.
    std::size_t expectedIndexes = 0;
    // Counts one index for each module table, the one PostgreSQL makes for its primary key; the
    // named indexes are added in the loop below.
    for (const auto& table : erp::Tables()) expectedIndexes += erp::IsModuleObject(table.name) ? 1 : 0;
    for (const auto& index : erp::Indexes()) {
        if (!erp::IsModuleObject(index.name)) continue;
        ++expectedIndexes;
        // A missing index gives an empty list, and so does a failed query, so neither can match
        // the one table name expected.
        EXPECT_EQ(Ask(AsSuperuser(),
                      "SELECT tablename FROM pg_catalog.pg_indexes WHERE schemaname = 'korax_ven' "
                      "AND indexname = '" +
                          std::string(index.name) + "'")
                      .values,
                  std::vector<std::string>{std::string(index.table)})
            << index.name;
    }
    // The total catches what the loop cannot: an index in the schema that the description doesn't
    // have, or a table without its primary key.
    EXPECT_EQ(Ask(AsSuperuser(), "SELECT count(*) FROM pg_catalog.pg_indexes WHERE schemaname = 'korax_ven'").values,
              std::vector<std::string>{std::to_string(expectedIndexes)});
}

TEST_F(ServerDba, DiagnosticHoldsOnTheDemoAndReportsWhatIsMissing) {
    ASSERT_EQ(servertest::Create({creator, "--config", settings, "--demo"}).status, 0);
    // Calls the command inside this process and joins both streams, so a failure line or a leaked
    // password is found whichever stream it went to.
    const auto diagnose = [&](std::string& out) {
        std::ostringstream outStream, errStream;
        const int status = app::DiagnosticCommand({admin, "--config", settings}, outStream, errStream);
        out = outStream.str() + errStream.str();
        return status;
    };
    struct Case {
        const char* why;
        // Use "" and not null for no change, because the first character is read to decide whether
        // there is anything to run.
        const char* change;  // as the ERP's owner, undone by `undo` afterwards
        const char* undo;
        // An empty list also means that exit status 0 is expected; any entry means 1.
        std::vector<std::string> failures;  // the start of each failure line
    };
    // Objects are renamed rather than dropped, so the undo brings them back with their data and
    // grants. so_numero has a text and a numeric overload, and both are renamed, since either one
    // left would keep the name alive.
    const Case cases[] = {
        {"nothing missing", "", "", {}},
        {"an ERP table the statements read",
         "ALTER TABLE korax_ven.setor_entrega RENAME TO setor_entrega_antigo",
         "ALTER TABLE korax_ven.setor_entrega_antigo RENAME TO setor_entrega",
         {"FALTA tabela KORAX_VEN.SETOR_ENTREGA: "}},
        {"a column the statements read",
         "ALTER TABLE korax_ven.produto RENAME COLUMN codigo_unidade_medida TO unidade",
         "ALTER TABLE korax_ven.produto RENAME COLUMN unidade TO codigo_unidade_medida",
         {"FALTA coluna KORAX_VEN.PRODUTO.CODIGO_UNIDADE_MEDIDA: "}},
        {"the right to write the history",
         "REVOKE INSERT ON korax_ven.historico_neogrid FROM korax_user",
         "GRANT INSERT ON korax_ven.historico_neogrid TO korax_user",
         {"FALTA direito de INSERT em KORAX_VEN.HISTORICO_NEOGRID: "}},
        {"the right to read the invoices' items",
         "REVOKE SELECT ON korax_nfe.item_nota FROM korax_user",
         "GRANT SELECT ON korax_nfe.item_nota TO korax_user",
         {"FALTA direito de leitura (SELECT) em KORAX_NFE.ITEM_NOTA: "}},
        {"a sequence's right",
         "REVOKE USAGE, SELECT, UPDATE ON SEQUENCE korax_ven.sq_produto_neogrid FROM korax_user",
         "GRANT USAGE, SELECT, UPDATE ON SEQUENCE korax_ven.sq_produto_neogrid TO korax_user",
         {"FALTA sequência KORAX_VEN.SQ_PRODUTO_NEOGRID (NEXTVAL): "}},
        {"a routine the statements call",
         "ALTER FUNCTION korax.so_numero(text) RENAME TO so_numero_texto; "
         "ALTER FUNCTION korax.so_numero(numeric) RENAME TO so_numero_numero",
         "ALTER FUNCTION korax.so_numero_texto(text) RENAME TO so_numero; "
         "ALTER FUNCTION korax.so_numero_numero(numeric) RENAME TO so_numero",
         {"FALTA rotina KORAX.SO_NUMERO: "}},
    };
    for (const auto& c : cases) {
        if (*c.change) Cluster().Execute(name, c.change);
        std::string out;
        const int status = diagnose(out);
        // Undone before any check, so a failed expectation doesn't carry this change into the next
        // case.
        if (*c.undo) Cluster().Execute(name, c.undo);
        EXPECT_EQ(status, c.failures.empty() ? 0 : 1) << c.why << "\n" << out;
        std::vector<std::string> failures;
        std::istringstream lines(out);
        // Lines starting with "ERRO " are collected too, so a failure outside the expected list,
        // such as the clock's, breaks the count below.
        for (std::string line; std::getline(lines, line);)
            if (line.starts_with("FALTA ") || line.starts_with("ERRO ")) failures.push_back(line);
        // Has to be an ASSERT: the loop after it indexes both lists with the same i.
        ASSERT_EQ(failures.size(), c.failures.size()) << c.why << "\n" << out;
        for (std::size_t i = 0; i < failures.size(); ++i)
            EXPECT_TRUE(failures[i].starts_with(c.failures[i])) << c.why << "\n" << failures[i];
        EXPECT_EQ(out.find(kAdminPassword), std::string::npos) << c.why;
        EXPECT_EQ(out.find(kRolePassword), std::string::npos) << c.why;
    }

    // The database's clock against this computer's, the program's clock moved by faketime.
    struct ClockCase {
        const char* offset;
        int status;
        const char* says;
    };
    // The limit is tested from both sides: four hours off fails in either direction, two hours
    // ahead passes. A new limit between these values would go unnoticed.
    const ClockCase clocks[] = {
        {"+4h", 1, "ERRO  relógio do banco "},
        {"-4h", 1, "ERRO  relógio do banco "},
        {"+2h", 0, "ok    relógio do banco "},
    };
    for (const auto& c : clocks) {
        testsupport::ChildSetup setup;
        // the waits count on the steady clock, which stays real; the sanitizers' runtime accepts the preloaded library
        const char* asan = std::getenv("ASAN_OPTIONS");
        setup.environment = {{"DONT_FAKE_MONOTONIC", "1"},
                             {"ASAN_OPTIONS", std::string(asan ? asan : "") + ":verify_asan_link_order=0"}};
        // A child process is needed here, because faketime shifts the clock only for the program
        // it starts; the database server keeps the real time.
        const testsupport::ProgramRun run =
            testsupport::RunToEnd("faketime", {"-f", c.offset, PROGRAM, "diagnostico", admin, "--config", settings},
                                  dir.File("relogio.log"), setup);
        EXPECT_EQ(run.status, c.status) << c.offset << "\n" << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << c.offset << "\n" << run.output;
    }
}

}  // namespace
