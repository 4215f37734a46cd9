#include "GenerationFixture.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "Commands.h"
#include "DatabaseCreation.h"
#include "ErpEngine.h"
#include "ErpTestDatabase.h"
#include "FormatSettings.h"
#include "OracleEngine.h"
#include "Value.h"

namespace generationtest {

std::filesystem::path DataFolder() { return GENERATION_TEST_DATA; }

double GenerationFixture::Date(int year, int month, int day) { return data::EncodeDateTime(year, month, day); }

std::filesystem::path CreateFixtureDatabase(const std::filesystem::path& folder, const std::filesystem::path& script) {
    unsetenv("INTEGRACAO_NEOGRID_CONFIG");
    const auto database = sessiontest::CreateDatabaseWithSettings(folder / "erp.db", "PAPEL-GERACAO", kAdminPassword);

    std::ifstream in(script);
    if (!in) throw std::runtime_error(script.string() + " não encontrado");
    std::ostringstream out, err;
    if (app::SqlCommand({database.string()}, in, out, err) != 0)
        throw std::runtime_error(script.string() + " recusado: " + err.str());

    std::filesystem::create_directories(folder / "out1");
    std::filesystem::create_directories(folder / "out2");
    sessiontest::SqliteExec(database, "update korax_ven__integracao_neogrid set integracao_neogrid_caminho = '" +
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
    static_cast<engine::OracleEngine&>(*engine).SetClock([] { return data::EncodeDateTime(2024, 7, 1, 9, 15, 0); });
    library = std::make_unique<session::TGlobal_Library>(engine, dir.Path());
    session::Global_Library = library.get();
    data::Connection& connection = library->DBXConnection();
    connection.SetDatabase(database.string());
    connection.SetUserName(erp::kAdminUser);
    connection.SetPassword(kAdminPassword);
    connection.Params().Set("DEFAULT COMPANY", "0");
    connection.Open();
    session::ModuleFormatSettings().decimalSeparator = '.';
}

void GenerationFixture::TearDown() { session::Global_Library = nullptr; }

void GenerationFixture::Exec(const std::string& sql) const { sessiontest::SqliteExec(database, sql); }

std::string GenerationFixture::Select(const std::string& sql) const {
    std::istringstream in;
    std::ostringstream out, err;
    EXPECT_EQ(app::SqlCommand({database.string(), sql}, in, out, err), 0) << err.str();
    return out.str();
}

std::string GenerationFixture::History() const {
    return Select(
        "select id_integracao_neogrid||'|'||codigo_empresa||'|'||to_char(data_inicial,'YYYYMMDD')||'|'||"
        "to_char(data_final,'YYYYMMDD')||'|'||automatico||'|'||caminho_arquivos||'|'||mensagem_integracao||'|'||"
        "to_char(data_integracao,'YYYYMMDDHH24MISS') h from korax_ven.historico_neogrid order by id_historico_neogrid");
}

std::vector<std::string> GenerationFixture::FilesIn(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

std::string GenerationFixture::ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace generationtest
