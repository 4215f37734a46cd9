#pragma once

#include <string_view>
#include <vector>

// The manufacturers of the demo data and the product lines they sell.
namespace erp::demo {

struct ProductLine {
    std::string_view base;  // "SABONETE EM BARRA"
    std::string_view unit;  // unit of measure code, case as stored
    std::vector<std::string_view> sizes;
};

struct Manufacturer {
    int code;  // codigo_fornecedor
    std::string_view name;
    std::string_view tradeName;
    std::string_view cnpjRoot;  // eight digits
    std::string_view city;
    std::string_view uf;
    int family;            // codigo_familia of its products
    bool active;           // its entity's flag
    std::string_view gs1;  // GS1 company prefix of its bar codes (after 789)
    std::vector<ProductLine> lines;
    std::vector<std::string_view> variants;
};

struct Family {
    int code;
    std::string_view name;
};

const std::vector<Manufacturer>& Manufacturers();
const std::vector<Family>& Families();

}  // namespace erp::demo
