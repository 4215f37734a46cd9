#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "DemoRandom.h"

struct sqlite3;

// What the registry part of the demo data hands to the movement part: the
// parties and products that orders, invoices and stock movements refer to.
namespace erp::demo {

// Order categories (korax_ven.categoria_pedido) and entry categories
// (korax_mat.categoria_nota_entrada) of the demo data.
enum OrderCategory : int { kSaleCash = 1, kSaleCredit = 2, kBonus = 3, kTransfer = 4, kShowroom = 5 };
enum EntryCategory : int { kPurchase = 1, kCustomerReturn = 2, kTransferIn = 3 };

struct Company {
    int code;
    std::string uf;
    int warehouse;                  // korax_ven.parametros.almoxarifado_padrao
    std::int64_t transferCustomer;  // the customer record of the branch it transfers to
    std::string transferCep;        // that branch's postal code, eight digits
    int transferRepresentative;     // who places the transfer orders
};

struct Product {
    std::int64_t sequencial;
    std::string code;
    std::int64_t material;
    std::string unit;
    int supplier;
    std::int64_t priceCents;
    bool sellable;            // not blocked
    bool weighed;             // sold by weight: fractional quantities
    int popularity;           // relative sales weight
    bool startsWithoutStock;  // no opening stock nor purchases: its balance goes negative
};

struct Customer {
    std::int64_t code;
    std::string uf;
    std::string cep;  // eight digits
    int representative;
};

struct World {
    double periodStart = 0;          // first day of the movement window
    double periodEnd = 0;            // last day of the movement window
    std::vector<Company> companies;  // the companies that trade
    std::vector<Product> products;
    std::map<int, std::vector<Customer>> customersByCompany;
    std::map<int, std::optional<int>> teamOfRepresentative;
};

struct Counters {
    std::int64_t notasFiscais = 0;
    std::int64_t itensNota = 0;
    std::int64_t pedidos = 0;
    std::int64_t devolucoes = 0;
    std::int64_t movimentosEstoque = 0;
};

// Entities are numbered after what they stand for: a supplier's entity is its
// supplier code, a customer's is kCustomerEntityBase plus its customer code.
inline constexpr std::int64_t kCustomerEntityBase = 1000000;

// Companies, suppliers, units, families, warehouses, categories; fills the
// world's companies.
void WriteCompaniesAndSuppliers(sqlite3* db, World& world);
// Materials, products and their bar codes; fills the world's products.
void WriteProducts(sqlite3* db, DemoRandom& random, World& world);
// Sales force, customer types, delivery sectors and customers; fills the
// world's customers and teams.
void WriteCustomers(sqlite3* db, DemoRandom& random, World& world);
// Orders, invoices, returns and stock movements over the world's window.
Counters WriteMovements(sqlite3* db, DemoRandom& random, const World& world, int scale);
// The module's integrations with their products, branches and history.
void WriteIntegrations(sqlite3* db, const World& world, const std::filesystem::path& outputFolder);
// Company permissions of a user.
void WritePermissions(sqlite3* db, const World& world, const std::string& user);

}  // namespace erp::demo
