#include "DemoData.h"

#include <sqlite3.h>

#include "CalendarDays.h"
#include "DemoWorld.h"
#include "ErpError.h"
#include "SqliteStatement.h"

namespace erp {

namespace {

std::string PragmaValue(sqlite3* db, const std::string& pragma) {
    data::SqliteStatement statement(db, "PRAGMA " + pragma);
    if (!statement.Step()) return {};
    const auto* text = sqlite3_column_text(statement.Handle(), 0);
    return text ? reinterpret_cast<const char*>(text) : "";
}

// Bulk-load settings for the time of the load: the rollback journal in
// memory, no waiting for the disk, a large page cache. The previous settings
// come back when the load ends, also on failure.
class BulkLoadSettings {
public:
    explicit BulkLoadSettings(sqlite3* db)
        : db_(db),
          journalMode_(PragmaValue(db, "journal_mode")),
          synchronous_(PragmaValue(db, "synchronous")),
          cacheSize_(PragmaValue(db, "cache_size")) {
        PragmaValue(db, "journal_mode = MEMORY");
        data::ExecuteSql(db, "PRAGMA synchronous = OFF");
        data::ExecuteSql(db, "PRAGMA cache_size = -131072");
    }
    ~BulkLoadSettings() {
        sqlite3_exec(db_, ("PRAGMA cache_size = " + cacheSize_).c_str(), nullptr, nullptr, nullptr);
        sqlite3_exec(db_, ("PRAGMA synchronous = " + synchronous_).c_str(), nullptr, nullptr, nullptr);
        sqlite3_exec(db_, ("PRAGMA journal_mode = " + journalMode_).c_str(), nullptr, nullptr, nullptr);
    }
    BulkLoadSettings(const BulkLoadSettings&) = delete;
    BulkLoadSettings& operator=(const BulkLoadSettings&) = delete;

private:
    sqlite3* db_;
    std::string journalMode_;
    std::string synchronous_;
    std::string cacheSize_;
};

}  // namespace

double DemoPeriodStart() { return DaysFromCivil(2024, 4, 1); }
double DemoPeriodEnd() { return DaysFromCivil(2024, 6, 30); }

DemoSummary GenerateDemoData(sqlite3* db, const DemoOptions& options) {
    if (options.escala < 1) throw ErpError("A escala dos dados de demonstração deve ser um número inteiro positivo");
    if (options.pastaArquivos.empty()) throw ErpError("Informe a pasta dos arquivos das integrações de demonstração");

    BulkLoadSettings settings(db);
    data::ExecuteSql(db, "BEGIN");
    try {
        DemoRandom random(options.semente);
        demo::World world;
        world.periodStart = DemoPeriodStart();
        world.periodEnd = DemoPeriodEnd();
        demo::WriteCompaniesAndSuppliers(db, world);
        demo::WriteProducts(db, random, world);
        demo::WriteCustomers(db, random, world);
        const demo::Counters counters = demo::WriteMovements(db, random, world, options.escala);
        demo::WriteIntegrations(db, world, options.pastaArquivos);
        demo::WritePermissions(db, world, options.usuario);
        // No ANALYZE: with statistics SQLite walks the integration's products
        // before the invoices of the period, which made the movement joins
        // several times slower.
        data::ExecuteSql(db, "COMMIT");

        DemoSummary summary;
        summary.inicioPeriodo = world.periodStart;
        summary.fimPeriodo = world.periodEnd;
        summary.pedidos = counters.pedidos;
        summary.notasFiscais = counters.notasFiscais;
        summary.itensNota = counters.itensNota;
        summary.devolucoes = counters.devolucoes;
        summary.movimentosEstoque = counters.movimentosEstoque;
        return summary;
    } catch (...) {
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

}  // namespace erp
