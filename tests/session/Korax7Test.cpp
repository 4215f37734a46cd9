// The helper routines and the notification log, on a real ERP database.
#include <gtest/gtest.h>

#include <cmath>
#include <ctime>
#include <fstream>
#include <sstream>

#include "DataError.h"
#include "ErpEngine.h"
#include "ErpTestDatabase.h"
#include "OracleEngine.h"
#include "Query.h"
#include "TempDir.h"
#include "U_Global_Library.h"
#include "U_KORAX7.h"

namespace {

using data::Value;

// Every test starts from a freshly created database in its own folder, so rows and sequence values
// taken by one test don't show in the next. Members are destroyed in reverse order, which ends
// library while dir, declared before it, still exists.
class Korax7Test : public ::testing::Test {
protected:
    void SetUp() override {
        database = sessiontest::CreateTestDatabase(dir.Path());
        library = std::make_unique<session::TGlobal_Library>(erp::CreateErpEngine(), dir.Path());
        // The free functions under test take no library argument, so the global must be set before
        // they are called. The fixture's unique_ptr stays the owner.
        session::Global_Library = library.get();
        data::Connection& connection = library->DBXConnection();
        sessiontest::SetAdministratorLogon(connection, database);
        // Set before Open; the company test expects 1 as the starting value.
        connection.Params().Set("DEFAULT COMPANY", "1");
        connection.Open();
    }
    // TearDown runs before the fixture's members are destroyed, so the global never points to a
    // library that is gone.
    void TearDown() override { session::Global_Library = nullptr; }

    testsupport::TempDir dir;
    std::filesystem::path database;
    std::unique_ptr<session::TGlobal_Library> library;
};

TEST_F(Korax7Test, BuscaCampo) {
    // text of the first column; null, not empty text, when no row matches
    EXPECT_EQ(session::BuscaCampo("KORAX_MAT.FORNECEDOR", "Razao_social", "CODIGO_FORNECEDOR", "", Value::Number(100)),
              "Unilever Brasil");
    EXPECT_EQ(session::BuscaCampo("KORAX_MAT.FORNECEDOR", "Razao_social", "CODIGO_FORNECEDOR", "", Value::Number(999)),
              std::nullopt);
    // a numeric result column comes back as its text
    EXPECT_EQ(
        session::BuscaCampo("korax_fis.empresa", "codigo_empresa", "razao_social", "", Value::Text("Beta Comércio")),
        "2");
    // the extra condition is one more line "AND (...)"
    EXPECT_EQ(session::BuscaCampo("korax_ven.entidade", "nome", "id_entidade", "ativa = 1", Value::Number(11)),
              std::nullopt);
    // Entity 11 is stored with ativa = 0. The same key gives nothing under the opposite condition
    // above, so both key and condition must hold.
    EXPECT_EQ(session::BuscaCampo("korax_ven.entidade", "nome", "id_entidade", "ativa = 0", Value::Number(11)),
              "Inativa");
    // a database error reaches the caller
    EXPECT_THROW(session::BuscaCampo("korax_mat.nao_existe", "x", "y", "", Value::Number(1)), data::EngineError);
}

TEST_F(Korax7Test, EmpresaAtualAndEntidadeAtiva) {
    EXPECT_EQ(session::EmpresaAtual(), 1);
    library->SetEmpresa(3);
    EXPECT_EQ(session::EmpresaAtual(), 3);
    EXPECT_EQ(session::EntidadeAtiva(10), 1);
    EXPECT_EQ(session::EntidadeAtiva(11), 0);
    EXPECT_EQ(session::EntidadeAtiva(12345), 0);  // no such entity reads as inactive
}

TEST_F(Korax7Test, ProximoSequencial) {
    // blanks and control characters around the name are removed; each call takes a value
    const double first = session::ProximoSequencial("  korax_ven.sq_integracao_neogrid\t");
    // The exact step of 1 shows two things: the padded and the bare spelling reach the same
    // sequence, and a call takes one value, not more.
    EXPECT_EQ(session::ProximoSequencial("korax_ven.sq_integracao_neogrid"), first + 1);
    // Only a lower bound is asked here, so the test doesn't depend on where this sequence starts.
    EXPECT_EQ(session::ProximoSequencial("korax_ven.SQ_INTEGRACAO_NEOGRID_FILIAIS") >= 1, true);
    try {
        session::ProximoSequencial(" korax_ven.sq_nao_existe ");
        ADD_FAILURE() << "sequência inexistente aceita";
    } catch (const data::DataError& error) {
        EXPECT_STREQ(error.what(), "Sequence korax_ven.sq_nao_existe não existe!");
    }
}

TEST_F(Korax7Test, DataHoraServidorIsTheServerClockToTheSecond) {
    // Times are counted in days, 86400 seconds each. The server value has no fraction of a second,
    // so the lower bound is cut down too: a call at 10:00:00.7 gives 10:00:00, which is less than
    // the raw clock read before it.
    const double before = std::floor(engine::LocalClock() * 86400) / 86400;
    const double server = session::DataHoraServidor();
    const double after = engine::LocalClock();
    EXPECT_GE(server, before);
    EXPECT_LE(server, after);
    // Dividing seconds by 86400 and multiplying back need not be exact in a double, hence the
    // tolerance of a thousandth of a second.
    EXPECT_NEAR(server * 86400, std::round(server * 86400), 1e-3);  // whole seconds
}

TEST_F(Korax7Test, RegistroAlterado) {
    EXPECT_FALSE(session::RegistroAlterado(nullptr));
    data::Query query(library->DBXConnection(), "Q");
    // The order puts entity 10, named "Ativa", first; the step that changes the name back relies
    // on it.
    query.SetSQLText("select id_entidade, nome, ativa from korax_ven.entidade order by id_entidade");
    EXPECT_FALSE(session::RegistroAlterado(&query));  // closed
    query.SetCachedUpdates(true);
    query.Open();
    EXPECT_FALSE(session::RegistroAlterado(&query));  // browse
    query.Edit();
    query.FieldByName("nome").SetText("Outra");
    EXPECT_TRUE(session::RegistroAlterado(&query));
    // The answer comes from comparing values, not from a mark left by an assignment: writing the
    // loaded text again counts as unchanged although the row is still in edit.
    query.FieldByName("nome").SetText("Ativa");  // changed back
    EXPECT_FALSE(session::RegistroAlterado(&query));
    query.Cancel();
    query.Append();
    EXPECT_FALSE(session::RegistroAlterado(&query));  // a new row, still all null
    query.FieldByName("ativa").SetInteger(1);
    EXPECT_TRUE(session::RegistroAlterado(&query));
}

TEST_F(Korax7Test, RegistroAlteradoSeesALargeObjectChangedInBrowse) {
    // Written straight into the SQLite file, so the table goes by its physical name,
    // korax_ven__historico_neogrid, where the query below says korax_ven.historico_neogrid.
    sessiontest::SqliteExec(database,
                            "insert into korax_ven__historico_neogrid (id_historico_neogrid,"
                            " id_integracao_neogrid, mensagem_integracao) values (1, 1, 'Erro: antes')");
    data::Query query(library->DBXConnection(), "q_historico");
    query.SetSQLText("select h.* from korax_ven.historico_neogrid h");
    query.SetCachedUpdates(true);
    query.Open();
    // Stops the test if the column is not a large object, since the last check would then no
    // longer be about one.
    ASSERT_TRUE(query.FieldByName("mensagem_integracao").Info().largeObject);
    EXPECT_FALSE(session::RegistroAlterado(&query));
    query.Edit();
    query.FieldByName("mensagem_integracao").SetText("Erro: depois");
    query.Post();  // a cached change: the row is back in browse
    EXPECT_TRUE(session::RegistroAlterado(&query));
}

// Binary mode keeps each \r\n as it stands in the file. A file that can't be opened reads as empty
// text.
std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST_F(Korax7Test, SaveLogWritesDailyFilesBesideTheHostProgram) {
    library->SetLogBaseFolder(dir.Path());
    library->SaveLog("INICIO da carga FIM", "");
    library->SaveLog("processo FIM", "");
    // The marker is matched by case: lower-case "fim" falls under the time-stamped lines.
    library->SaveLog("fim em minúsculas", "");
    library->SaveLog("outra mensagem", "Carga");

    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // Six digits and the closing null need 7 bytes; 5 March 2024 would give 240305.
    char date[8];
    std::strftime(date, sizeof date, "%y%m%d", &local);
    const std::string text = ReadFile(dir.Path() / "LogPDV" / ("Notificacoes_" + std::string(date) + ".txt"));
    // INICIO wins over FIM; FIM adds an empty line; anything else gets a time stamp
    const std::string expectedStart = "INICIO da carga FIM\r\nprocesso FIM\r\n\r\n";
    // An ASSERT, because the substr below throws when the text is shorter than the expected start.
    ASSERT_EQ(text.substr(0, expectedStart.size()), expectedStart);
    const std::string stamped = text.substr(expectedStart.size());
    ASSERT_EQ(stamped.size(), std::string("dd/mm/yyyy hh:mm:ss - fim em minúsculas\r\n").size());
    // In dd/mm/yyyy hh:mm:ss the slashes stand at offsets 2 and 5 and the first colon at 13. The
    // size check above keeps these offsets inside the text.
    EXPECT_EQ(stamped.substr(2, 1) + stamped.substr(5, 1) + stamped.substr(13, 1), "//:");
    EXPECT_TRUE(stamped.ends_with(" - fim em minúsculas\r\n"));
    EXPECT_TRUE(std::filesystem::exists(dir.Path() / "LogPDV" / ("Carga" + std::string(date) + ".txt")));

    // a folder that cannot be created makes the call a silent no-op
    std::ofstream(dir.File("arquivo")) << "x";
    // The base is now an ordinary file, so no folder can be made below it.
    library->SetLogBaseFolder(dir.File("arquivo"));
    EXPECT_NO_THROW(library->SaveLog("perdida", ""));
}

}  // namespace
