// One field's text against its format: what fits, and what each misfit is called.
#include <gtest/gtest.h>

#include "FieldChecks.h"

namespace {

using namespace generation::format;

// One value, the format it is held against and the exact message expected. A row with a width
// gives the value with its padding, since alignment and blanks are part of what is checked; with
// width 0 the value is the field's whole text. The unnamed namespace keeps this type apart from
// the Case of the damaged-files test, which has other members.
struct Case {
    const char* name;
    std::string value;
    generation::FieldFormat format;
    int width;            // 0: a NeoGrid field
    const char* problem;  // nullptr: fits
};

// Calls the check on single values, with no file or line around them, so rules that compare fields
// are out of reach here: "P002" fits as a bar code because there is no product code to compare it
// with. The width also changes the wording: an empty required field is "vazio" at width 0 and "em
// branco" in a positional one. Where two things are wrong the rows fix which is named: 13 digits
// on the left of a right-aligned CNPJ field are reported for their alignment, not for their
// number.
TEST(FieldChecks, ValuesAgainstTheirFormats) {
    // Several rows stand just at a limit. Sixty letters "a" and an "é" are 61 characters but 62
    // bytes, and the message must say 61. Decimal(4) at width 20 means 15 digits, the point and 4
    // decimals, and a minus sign takes the place of the first digit. A comma is accepted as the
    // decimal sign by Number but not by Decimal. 2024 has a 29 February and 2023 has none. The
    // EAN-8 row has a correct check digit, but codes of 8 digits are not checked as EANs.
    const Case cases[] = {
        // digits and numbers
        {"digits", "1003", Digits(), 0, nullptr},
        {"a letter among digits", "10A3", Digits(), 0, "não é só de dígitos"},
        {"digits longer than allowed", "51020", Digits().AtMost(4), 0, "mais de 4 caracteres (5)"},
        {"whole number", "1350", Integer(), 0, nullptr},
        {"a fraction is no whole number", "13.50", Integer(), 0, "não é um número inteiro"},
        {"a sign where none goes", "-1350", Integer(), 0, "número negativo num campo sem sinal"},
        {"a sign where one goes", "-1350", Integer().Signed(), 0, nullptr},
        {"a number with the point", "3062.5", Number(), 0, nullptr},
        {"a number with the comma of the regional settings", "3062,5", Number(), 0, nullptr},
        {"thousands separators", "3.062,5", Number(), 0,
         "não é um número (dígitos, e os decimais depois de \".\" ou \",\")"},
        {"a point without decimals", "3062.", Number(), 0,
         "não é um número (dígitos, e os decimais depois de \".\" ou \",\")"},
        {"a negative quantity", "-3000", Number(), 0, "número negativo num campo sem sinal"},
        // positional decimals
        {"quantity", "000000000000012.5000", Decimal(4).Signed(), 20, nullptr},
        {"returned quantity", "-00000000000012.5000", Decimal(4).Signed(), 20, nullptr},
        {"point one place off", "0000000000000012.500", Decimal(4).Signed(), 20,
         "não é um valor no formato 000000000000000.0000 (ou com \"-\" no primeiro dígito)"},
        {"negative stock", "-00000000000012.5000", Decimal(4), 20, "número negativo num campo sem sinal"},
        {"comma for the point", "00003,45", Decimal(2), 8, "não é um valor no formato 00000.00"},
        {"negative share", "-04.71", Decimal(2).Signed(), 6, nullptr},
        {"a blank share when the sales sum to nothing", "      ", Decimal(2).Signed().Optional(), 6, nullptr},
        // dates
        {"date", "20240229", Date(), 0, nullptr},
        {"29 February of a common year", "20230229", Date(), 0, "data inexistente (AAAAMMDD)"},
        {"month 13", "20241301", Date(), 0, "data inexistente (AAAAMMDD)"},
        {"a date with hyphens", "2024-06-", Date(), 0, "não é uma data AAAAMMDD"},
        {"day first", "01062024", DateDayFirst(), 8, nullptr},
        {"31 June, day first", "31062024", DateDayFirst(), 8, "data inexistente (DDMMAAAA)"},
        {"a date left empty", "", Date(), 0, "campo obrigatório vazio"},
        {"a date that may be empty", "", Date().Optional(), 0, nullptr},
        {"a positional date in blanks", "        ", Date(), 8, "campo obrigatório em branco"},
        // tax numbers
        {"CNPJ", "12345678000195", Cnpj(), 0, nullptr},
        {"CNPJ with a wrong check digit", "12345678000196", Cnpj(), 0, "CNPJ com dígitos verificadores errados"},
        {"CNPJ of 13 digits", "1234567800019", Cnpj(), 0, "não é um CNPJ de 14 dígitos"},
        {"CNPJ right-aligned", "12345678000195", Cnpj().RightAligned(), 14, nullptr},
        {"CNPJ as stored, punctuated", "12.345.678/0001-95", CnpjAsStored(), 0, nullptr},
        {"CNPJ as stored, digits", "12345678000195", CnpjAsStored(), 0, nullptr},
        {"CNPJ as stored, wrong check digit", "12.345.678/0001-94", CnpjAsStored(), 0,
         "CNPJ com dígitos verificadores errados"},
        {"CNPJ as stored, odd punctuation", "12.345.678/000195", CnpjAsStored(), 0,
         "não é um CNPJ (14 dígitos ou 99.999.999/9999-99)"},
        {"CPF", "12345678909", CnpjOrCpf(), 0, nullptr},
        {"CPF with a wrong check digit", "12345678900", CnpjOrCpf(), 0, "CPF com dígitos verificadores errados"},
        {"CPF of 10 digits", "1234567890", CnpjOrCpf(), 0, "não é um CNPJ (14 dígitos) nem um CPF (11 dígitos)"},
        {"CPF left-aligned in 18", "12345678909       ", CnpjOrCpf(), 18, nullptr},
        {"CPF right-aligned where it goes left", "       12345678909", CnpjOrCpf(), 18,
         "valor alinhado à direita; o campo se alinha à esquerda"},
        {"CNPJ left-aligned where it goes right", "1234567800019   ", Cnpj().RightAligned(), 16,
         "valor alinhado à esquerda; o campo se alinha à direita"},
        // bar codes
        {"EAN-13", "7891000000014", BarCode(), 0, nullptr},
        {"EAN-13 with a wrong check digit", "7891000000012", BarCode(), 0, "EAN-13 com dígito verificador errado"},
        {"EAN-14 with a wrong check digit", "17891000000033", BarCode(), 0, "EAN-14 com dígito verificador errado"},
        {"the product's own code", "P002", BarCode(), 0, nullptr},
        {"an EAN-8 is taken for a product code", "12345670", BarCode(), 0, nullptr},
        {"bar code right-aligned", "          P003", BarCode().RightAligned(), 14, nullptr},
        {"bar-code kind", "3", BarCodeKind("numero_cod_barras"), 1, nullptr},
        {"bar-code kind 4", "4", BarCodeKind("numero_cod_barras"), 1, "não é um dos valores 1, 2, 3"},
        // codes, literals, blanks
        {"literal", "UN", Literal("UN"), 0, nullptr},
        {"another literal", "CX", Literal("UN"), 0, "deveria ser \"UN\""},
        {"literal with its blanks", "PDV10  ", Literal("PDV10  "), 7, nullptr},
        {"literal shifted", " PDV10 ", Literal("PDV10  "), 7, "deveria ser \"PDV10  \""},
        {"code", "DV", Code("V|B|T|C|DV"), 0, nullptr},
        {"code not listed", "X", Code("V|B|T|C|DV"), 0, "não é um dos valores V, B, T, C, DV"},
        {"a code that may be blank", " ", Code("N|T|B").Optional(), 1, nullptr},
        {"empty", "", Blank(), 0, nullptr},
        {"something where nothing goes", "L1", Blank(), 0, "deveria estar vazio"},
        {"blanks", "          ", Blank(), 10, nullptr},
        {"something where blanks go", "    X     ", Blank(), 10, "deveria estar em branco"},
        // places and postal codes
        {"state", "SP", State(), 0, nullptr},
        {"no state", "XX", State(), 0, "não é a sigla de um estado (UF)"},
        {"state in a wide field", "MG                            ", State(), 30, nullptr},
        {"postal code", "13010000", PostalCode(), 0, nullptr},
        {"postal code with a hyphen where digits go", "13010-00", PostalCode(), 0, "não é um CEP de 8 dígitos"},
        {"postal code with a hyphen", "13030-300", PostalCodeHyphen(), 9, nullptr},
        {"postal code without its hyphen", "13030300 ", PostalCodeHyphen(), 9, "não é um CEP 99999-999"},
        {"postal code as stored, either way", "13010-100", PostalCodeAsStored(), 0, nullptr},
        // free text
        {"text with accents", "Mercado Bom Preço Ltda", Text().AtMost(60), 0, nullptr},
        {"61 characters", std::string(60, 'a') + "é", Text().AtMost(60), 0, "mais de 60 caracteres (61)"},
        {"a name that must be there", "", Text(), 0, "campo obrigatório vazio"},
        {"a text of blanks in a positional field", "    ", Text(), 4, "campo obrigatório em branco"},
        {"a text starting with a blank", " Rua", Text(), 4, nullptr},
        // characters no value may hold
        {"CR", "Ma\rria", Text(), 0, "CR dentro do valor"},
        {"LF", "Ma\nria", Text(), 0, "LF dentro do valor"},
        {"a tab is a blank to the partner", "Ana\t(dona)", Text(), 0, nullptr},
        {"another control character", "Ma\x1Aria", Text(), 0, "caractere de controle dentro do valor"},
        {"NUL", std::string("Ma\0ria", 6), Text(), 0, "NUL dentro do valor"},
        {"a semicolon in a positional text", "Bar;do", Text(), 6, "\";\" dentro do valor"},
        {"a byte-order mark", "Ma\xEF\xBB\xBFria", Text(), 0, "marca de ordem de bytes (U+FEFF) dentro do valor"},
    };
    // The EXPECT checks do not stop the loop, so one run shows each row that fails, and the row's
    // name in the message tells which it was.
    for (const Case& c : cases) {
        // Holds the message of the misfit, or nothing when the value fits. The message is without
        // line, field name or quoted text, which appear only in the faults of a whole file.
        const auto problem = verification::FieldProblem(c.value, c.format, c.width);
        // When a misfit is expected but none is found, "(cabe)" stands in for the message, so the
        // failure shows that the value was accepted and an empty result is not dereferenced. In
        // the other branch *problem is evaluated only if the expectation fails, which means there
        // is a message to print.
        if (c.problem)
            EXPECT_EQ(problem.value_or("(cabe)"), c.problem) << c.name;
        else
            EXPECT_FALSE(problem) << c.name << ": " << *problem;
    }
}

}  // namespace
