#include <gtest/gtest.h>

#include "BrazilianDocuments.h"

namespace {

struct DocumentCase {
    const char* description;
    const char* digits;
    bool (*check)(std::string_view);
    bool valid;
};

TEST(BrazilianDocumentsTest, ChecksKnownNumbers) {
    const DocumentCase cases[] = {
        {"CNPJ publicado como exemplo", "11222333000181", erp::IsValidCnpj, true},
        {"CNPJ com o segundo dígito trocado", "11222333000182", erp::IsValidCnpj, false},
        {"CNPJ curto demais", "1122233300018", erp::IsValidCnpj, false},
        {"CPF publicado como exemplo", "52998224725", erp::IsValidCpf, true},
        {"CPF com o primeiro dígito trocado", "52998224735", erp::IsValidCpf, false},
        {"CPF com resto menor que dois vira zero", "11144477735", erp::IsValidCpf, true},
        {"EAN-13 de livro", "9780306406157", erp::IsValidGtin, true},
        {"EAN-13 com dígito errado", "9780306406158", erp::IsValidGtin, false},
        {"EAN-8", "96385074", erp::IsValidGtin, true},
        {"EAN-14 de caixa", "17891000100100", erp::IsValidGtin, true},
        {"letras não são dígitos", "978030640615X", erp::IsValidGtin, false},
    };
    for (const auto& c : cases) EXPECT_EQ(c.check(c.digits), c.valid) << c.description;
}

TEST(BrazilianDocumentsTest, CompletesAndFormats) {
    EXPECT_EQ(erp::CompleteCnpj("112223330001"), "11222333000181");
    EXPECT_EQ(erp::CompleteCpf("529982247"), "52998224725");
    EXPECT_EQ(erp::CompleteGtin("978030640615"), "9780306406157");
    EXPECT_EQ(erp::FormatCnpj("11222333000181"), "11.222.333/0001-81");
    EXPECT_EQ(erp::FormatCpf("52998224725"), "529.982.247-25");
    EXPECT_EQ(erp::FormatCep("13060803"), "13060-803");
    EXPECT_EQ(erp::DigitsOnly("11.222.333/0001-81"), "11222333000181");
    EXPECT_THROW(erp::CompleteCnpj("11222333"), std::runtime_error);
}

}  // namespace
