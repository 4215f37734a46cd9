#include <string>

#include "BrazilianDocuments.h"
#include "DemoCatalog.h"
#include "DemoWorld.h"
#include "TableInserter.h"

namespace erp::demo {

namespace {

// The companies whose bar codes are registered (korax_ven.produto_ean is per company).
constexpr int kBarCodeCompanies[] = {1, 2, 3};

std::string ProductCode(const Manufacturer& m, const ProductLine& line, int number) {
    std::string digits = std::to_string(m.code * 1000 + number);
    // Bulk goods carry the long codes of the scales' labels.
    if (line.unit == "kg") return "GRANEL-" + std::string(m.tradeName.substr(0, 4)) + "-" + digits;
    return digits;
}

std::int64_t PriceCents(DemoRandom& random, std::string_view unit) {
    if (unit == "KG" || unit == "kg") return random.Between(1990, 8990);
    if (unit == "CX" || unit == "FD") return random.Between(1800, 9500);
    return random.Between(189, 3990);
}

}  // namespace

void WriteProducts(sqlite3* db, DemoRandom& random, World& world) {
    TableInserter materials(
        db, "korax_mat", "material",
        {"codigo_material", "descricao", "codigo_familia", "situacao", "data_cadastro", "data_alteracao"});
    TableInserter products(db, "korax_ven", "produto",
                           {"sequencial_produto", "codigo_produto", "descricao", "codigo_material",
                            "codigo_unidade_medida", "codigo_fornecedor", "preco_venda"});
    TableInserter barCodes(db, "korax_ven", "produto_ean",
                           {"sequencial_produto_ean", "sequencial_produto", "codigo_empresa", "codigo_ean", "padrao"});

    std::int64_t sequencial = 0;
    std::int64_t barCodeKey = 0;
    for (const auto& m : Manufacturers()) {
        int number = 0;
        for (const auto& line : m.lines) {
            for (const auto size : line.sizes) {
                for (const auto variant : m.variants) {
                    ++sequencial;
                    ++number;
                    Product product;
                    product.sequencial = sequencial;
                    product.code = ProductCode(m, line, number);
                    product.material = 5000 + sequencial;
                    product.unit = std::string(line.unit);
                    product.supplier = m.code;
                    product.priceCents = PriceCents(random, line.unit);
                    product.sellable = sequencial % 17 != 0;
                    product.weighed = line.unit == "KG" || line.unit == "kg";
                    product.popularity = static_cast<int>(random.Between(1, 20));
                    product.startsWithoutStock = sequencial % 23 == 0;

                    const std::string description =
                        std::string(line.base) + " " + std::string(variant) + " " + std::string(size);
                    const double registered = world.periodStart - static_cast<double>(random.Between(400, 2500));
                    const double changed = world.periodEnd - static_cast<double>(random.Between(1, 380));
                    materials.Insert(
                        {product.material, description, m.family, product.sellable ? "A" : "B", registered, changed});
                    products.Insert({product.sequencial, product.code, description, product.material, product.unit,
                                     m.code, static_cast<double>(product.priceCents) / 100.0});

                    // Bar codes: most products have an EAN-13 (boxes and bales an
                    // EAN-14), some both; some only in company 1, some only an
                    // EAN-8, and some none at all.
                    const std::string ean13 = CompleteGtin("789" + std::string(m.gs1) + std::to_string(10000 + number));
                    const std::string ean14 = CompleteGtin("1" + ean13.substr(0, 12));
                    const bool box = line.unit == "CX" || line.unit == "FD";
                    for (const int company : kBarCodeCompanies) {
                        if (sequencial % 11 == 0) break;
                        if (sequencial % 13 == 0 && company != 1) break;
                        if (sequencial % 19 == 0) {
                            barCodes.Insert({++barCodeKey, sequencial, company, CompleteGtin(ean13.substr(5, 7)), "8"});
                            continue;
                        }
                        if (!box) barCodes.Insert({++barCodeKey, sequencial, company, ean13, "13"});
                        if (box || sequencial % 5 == 0)
                            barCodes.Insert({++barCodeKey, sequencial, company, ean14, "14"});
                    }
                    world.products.push_back(std::move(product));
                }
            }
        }
    }
}

}  // namespace erp::demo
