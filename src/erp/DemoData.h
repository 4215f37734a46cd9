#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

struct sqlite3;

namespace erp {

struct DemoOptions {
    // Multiplies the movement volume (orders, invoices, stock); 10 gives more
    // than a million invoice items. Registries do not grow with it.
    int escala = 1;
    // The integrations' output folders are created under it (normally a folder
    // beside the database file).
    std::filesystem::path pastaArquivos;
    std::uint64_t semente = 20240630;
    // The user who is permitted to work with the trading companies.
    std::string usuario = "KORAX$ADMIN";
};

struct DemoSummary {
    double inicioPeriodo = 0;  // first and last day of the movement window
    double fimPeriodo = 0;
    std::int64_t pedidos = 0;
    std::int64_t notasFiscais = 0;
    std::int64_t itensNota = 0;
    std::int64_t devolucoes = 0;
    std::int64_t movimentosEstoque = 0;
};

// The fixed three months of movement: 2024-04-01 to 2024-06-30, as days since 1899-12-30.
double DemoPeriodStart();
double DemoPeriodEnd();

// Fills a database that holds the ERP schema (and nothing else) with the
// demo data, in one transaction: the same options give the same rows.
DemoSummary GenerateDemoData(sqlite3* db, const DemoOptions& options);

}  // namespace erp
