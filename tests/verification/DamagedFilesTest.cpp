// Good files with one thing broken: each check finds its fault, and only it,
// at its line and field, with the text found.
#include <gtest/gtest.h>

#include "DamageHelpers.h"

namespace verificationtest {

namespace {

// Relative to GoldenFolder: "CADSITE" gives expected/integracao1/07_ACC_CADSITE_20240630.txt. The
// name matters beyond finding the file, since FaultsOf picks the layout from it.
std::string NeoGrid(const char* kind) { return std::string("expected/integracao1/07_ACC_") + kind + "_20240630.txt"; }
std::string Mtrix(const char* kind) {
    return std::string("mtrix/expected/integracao1/") + kind + "TST0107202409150033300.TXT";
}

// One broken file and the whole text of the fault it must give. The name appears only in a
// failure's message. The fault text starts with "F:" and the line number, or with "F:" alone when
// the fault belongs to no line, as for an empty file.
struct Case {
    const char* name;
    std::string file;
    Damage damage;
    std::string fault;
};

// The golden file is only read; the damage is done to its bytes in memory, so cases cannot affect
// each other and may use the same file.
void ExpectOneFault(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        const std::filesystem::path file = GoldenFolder() / c.file;
        std::string bytes = ReadBytes(file);
        // A missing file reads as empty and would look like the "empty file" case. ASSERT leaves
        // this function at once, so the cases after it do not run.
        ASSERT_FALSE(bytes.empty()) << file;
        c.damage(bytes);
        // Comparing with a list of one checks both halves: the expected fault is there, and the
        // damage causes no second one. A golden file with a fault of its own would fail here too.
        EXPECT_EQ(FaultsOf(file.filename().string(), bytes), std::vector<std::string>{c.fault}) << c.name;
    }
}

const std::string kSellOutLine2 =
    "V;12345678000195;33444555000181;7891000000014;;;3000;1350;BRL;1003;20240602;V;5102;2;22333444000181;Mercado "
    "Bom Preço Ltda;13010-100;;9-Ana Lima;;";

// Damage to the mark or to the line ends is done on the raw bytes, because OnLine puts both back.
// For text that is not UTF-8 the message gives the character position and quotes from 20
// characters before it: in the PDVS line "V;22333444000181;" takes 17 characters and "Mercado Bom
// Pre" 15, so the bad byte is at 33 and the quote starts at 13.
TEST(DamagedFiles, EncodingAndLineEnds) {
    ExpectOneFault({
        {"no byte-order mark", NeoGrid("CADSITE"), [](std::string& b) { b.erase(0, 3); },
         "F:1: falta a marca de ordem de bytes UTF-8 (EF BB BF) no início do arquivo: "
         "\"H;12.345.678/0001-95;20240701\""},
        {"UTF-16", NeoGrid("CADSITE"), [](std::string& b) { b.replace(0, 3, "\xFF\xFE"); },
         "F:1: arquivo em UTF-16; o layout pede UTF-8: \"\\xFF\\xFEH;12.345.678/0001-95;20240701\""},
        {"empty file", NeoGrid("CADSITE"), [](std::string& b) { b.clear(); }, "F: arquivo vazio (0 bytes)"},
        {"the byte-order mark alone", NeoGrid("CADSITE"), [](std::string& b) { b.resize(3); },
         "F: arquivo sem nenhuma linha (só a marca de ordem de bytes)"},
        {"Latin-1 instead of UTF-8", NeoGrid("PDVS"),
         OnLine(4, [](std::string& l) { l.replace(l.find("ç"), 2, "\xE7"); }),
         "F:4: texto que não é UTF-8 na posição 33: \"0181;Mercado Bom Pre\\xE7o Ltda;Bom "
         "Preço;BRA;;SP;Campinas;Jardi\""},
        {"Latin-1 in a Mtrix record keeps its width", Mtrix("CLIENTES"),
         OnLine(2, [](std::string& l) { l.replace(l.find("é"), 2, "\xE9"); }),
         "F:2: texto que não é UTF-8 na posição 42: \"78909       Bar do Z\\xE9                               Rua "
         "Sete\""},
        {"the last line without CR LF", NeoGrid("CADSITE"), [](std::string& b) { b.resize(b.size() - 2); },
         "F:3: a última linha não termina com CR LF: \"E\""},
        {"something after the last CR LF", NeoGrid("CADSITE"), [](std::string& b) { b += "\r\n"; }, "F:4: linha vazia"},
        {"a line ended by LF alone", "expected/integracao2/12_ACC_SELLOUTALL_20240630.txt",
         [](std::string& b) { b.replace(b.size() - 2, 2, "\n"); },
         "F:1: linha terminada só com LF; o layout pede CR LF: \"Operação;Quantidade;Valor\""},
        {"a line past 1 MiB", NeoGrid("CADPROD"),
         OnLine(2, [](std::string& l) { l = "V" + std::string(std::size_t{2} << 20, 'x'); }),
         "F:2: linha com mais de 1 MiB sem CR LF: o arquivo não termina suas linhas com CR LF: \"V" +
             std::string(79, 'x') + "…\""},
    });
}

TEST(DamagedFiles, CharactersNoValueHolds) {
    // The NUL case gives the length 6, since a string built from the literal alone would stop
    // after "Ma". The Mtrix texts replace six characters by six, which keeps the record's width. A
    // semicolon is tried only there: in a NeoGrid file it would split the field, a case that
    // FieldCountAndWidth covers.
    ExpectOneFault({
        {"LF", NeoGrid("PDVS"), SetField(3, 16, "Ma\nria"),
         "F:3: campo contato (16º campo): LF dentro do valor: \"Ma\\nria\""},
        {"CR", NeoGrid("PDVS"), SetField(3, 16, "Ma\rria"),
         "F:3: campo contato (16º campo): CR dentro do valor: \"Ma\\rria\""},
        {"a control character", NeoGrid("PDVS"), SetField(3, 16, "Ma\x01ria"),
         "F:3: campo contato (16º campo): caractere de controle dentro do valor: \"Ma\\x01ria\""},
        {"NUL", NeoGrid("PDVS"), SetField(3, 16, std::string("Ma\0ria", 6)),
         "F:3: campo contato (16º campo): NUL dentro do valor: \"Ma\\x00ria\""},
        {"byte-order mark", NeoGrid("PDVS"), SetField(3, 16, "Ma\xEF\xBB\xBFria"),
         "F:3: campo contato (16º campo): marca de ordem de bytes (U+FEFF) dentro do valor: \"Ma\\uFEFFria\""},
        {"a semicolon in a Mtrix value", Mtrix("CLIENTES"), SetCharacters(2, 34, "Bar;do"),
         "F:2: campo razao_social_cliente (posições 34-73): \";\" dentro do valor: "
         "\"Bar;do Zé                               \""},
        {"LF in a Mtrix record", Mtrix("CLIENTES"), SetCharacters(2, 34, "Bar\ndo"),
         "F:2: campo razao_social_cliente (posições 34-73): LF dentro do valor: "
         "\"Bar\\ndo Zé                               \""},
    });
}

TEST(DamagedFiles, Envelope) {
    ExpectOneFault({
        {"no header", NeoGrid("CADSITE"), DeleteLine(1),
         "F:1: falta cabeçalho H antes desta linha: "
         "\"V;12345678000195;Distribuidora Sete Ltda;SP;Campinas;Centro;13010000;A\""},
        {"no trailer", NeoGrid("CADPROD"), DeleteLine(7), "F: fim do arquivo sem registro de fim E (última linha: 6)"},
        {"a detail after the trailer", NeoGrid("CADPROD"), SwapLines(6, 7),
         "F:7: registro fora de ordem: detalhe V após registro de fim E: \"V;33.444.555/0001-81;Fornecedora Alfa "
         "Higiene e Limpeza S.A.;P005;SHAMPOO NEUTRO…\""},
        {"two headers", NeoGrid("SELLOUT"), InsertLine(2, "H;12.345.678/0001-95;20240601;20240630"),
         "F:2: cabeçalho H repetido (o arquivo tem um só): \"H;12.345.678/0001-95;20240601;20240630\""},
        {"a header among the details", NeoGrid("POSESTQ"), InsertLine(3, "H;12.345.678/0001-95;20240601;20240630"),
         "F:3: registro fora de ordem: cabeçalho H após detalhe V: \"H;12.345.678/0001-95;20240601;20240630\""},
        {"two trailers", NeoGrid("POSESTQ"), InsertLine(8, "E"),
         "F:9: registro de fim E repetido (o arquivo tem um só): \"E\""},
        {"a distribution site without its detail", NeoGrid("CADSITE"), DeleteLine(2),
         "F:2: falta detalhe V antes desta linha: \"E\""},
        {"two distribution sites", NeoGrid("CADSITE"),
         InsertLine(3, "V;12345678000195;Distribuidora Sete Ltda;SP;Campinas;Centro;13010000;A"),
         "F:3: detalhe V repetido (o arquivo tem um só): "
         "\"V;12345678000195;Distribuidora Sete Ltda;SP;Campinas;Centro;13010000;A\""},
        {"a record of no kind of the file", NeoGrid("CADPROD"), SetField(2, 1, "X"),
         "F:2: campo tipo_registro (1º campo): registro desconhecido em CADPROD (o arquivo tem cabeçalho H, "
         "detalhe V, registro de fim E): \"X\""},
        {"the summary without its title", NeoGrid("SELLOUTALL"), DeleteLine(1),
         "F:1: falta título (Operação;Quantidade;Valor) antes desta linha: \"Bonificações;1000;800\""},
        {"an operation twice in the summary", NeoGrid("SELLOUTALL"), SetField(3, 1, "Vendas"),
         "F:6: campo operacao (1º campo): repete o valor da linha 3: \"Vendas\""},
        {"Mtrix products without their identification", Mtrix("PRODUTOS"), DeleteLine(2),
         "F:2: falta identificação I antes desta linha: \"V33.444.555/0001-81Laticínios Serra Azul IndústriP001        "
         "  "
         "07891000000014 1Q…\""},
        {"a Mtrix record of no kind of the file", Mtrix("VENDAS"), SetCharacters(2, 1, "X"),
         "F:2: campo tipo_registro (posição 1): registro desconhecido em VENDAS (o arquivo tem cabeçalho H, "
         "detalhe D): \"X\""},
    });
}

// A line with the wrong number of fields or characters gets that one fault and none for its
// fields. The split name in CADSITE moves "Sete" into the state's place, yet only the count, 9
// instead of 8, is expected. The ESTOQUE record loses its last character and has 80 instead of 81.
TEST(DamagedFiles, FieldCountAndWidth) {
    ExpectOneFault({
        {"a field too many", NeoGrid("SELLOUT"), OnLine(2, [](std::string& l) { l += ";"; }),
         "F:2: 22 campos; detalhe V tem 21: \"" + kSellOutLine2.substr(0, 80) + "…\""},
        {"a value's semicolon makes a field too many", NeoGrid("CADSITE"), SetField(2, 3, "Distribuidora;Sete"),
         "F:2: 9 campos; detalhe V tem 8: "
         "\"V;12345678000195;Distribuidora;Sete;SP;Campinas;Centro;13010000;A\""},
        {"a character too few", Mtrix("ESTOQUE"), OnLine(2, [](std::string& l) { l.pop_back(); }),
         "F:2: registro com 80 caracteres; detalhe E tem 81: "
         "\"E12345678000195 7891000000014000000000000012.5000                            000\""},
    });
}

// Each case changes one value and leaves the number of fields alone. The messages name the field
// and its place in the line, counted from 1 with the record type as field 1, which is also how
// SetField counts.
TEST(DamagedFiles, NeoGridFields) {
    // The wrong check digits differ from the right ones in the last digit. For 7891000000014 the
    // weights 1 and 3 over the first twelve digits sum to 46, so the check digit is 4 and an
    // ending in 2 is wrong. "20240631" has the form of a date but names no day, while "2024-06-"
    // has the right length and the wrong form, so their messages differ. A bar code that is no EAN
    // must equal the product code in field 4, which "P00X" does not.
    ExpectOneFault({
        {"a letter in a document number", NeoGrid("SELLOUT"), SetField(2, 10, "10A3"),
         "F:2: campo numero_documento (10º campo): não é só de dígitos: \"10A3\""},
        {"a fraction in centavos", NeoGrid("SELLOUT"), SetField(2, 8, "13.50"),
         "F:2: campo valor_total_item (8º campo): não é um número inteiro: \"13.50\""},
        {"a negative value", NeoGrid("SELLOUT"), SetField(2, 8, "-1350"),
         "F:2: campo valor_total_item (8º campo): número negativo num campo sem sinal: \"-1350\""},
        {"thousands separators in a quantity", NeoGrid("POSESTQ"), SetField(2, 7, "12.500,0"),
         "F:2: campo quantidade_estoque (7º campo): não é um número (dígitos, e os decimais depois de \".\" ou "
         "\",\"): \"12.500,0\""},
        {"a day that does not exist", NeoGrid("SELLOUT"), SetField(2, 11, "20240631"),
         "F:2: campo data_faturamento (11º campo): data inexistente (AAAAMMDD): \"20240631\""},
        {"a date left out", NeoGrid("SELLOUT"), SetField(2, 11, ""),
         "F:2: campo data_faturamento (11º campo): campo obrigatório vazio: \"\""},
        {"a period's end with hyphens", NeoGrid("SELLOUT"), SetField(1, 4, "2024-06-"),
         "F:1: campo data_final (4º campo): não é uma data AAAAMMDD: \"2024-06-\""},
        {"a company's CNPJ check digit", NeoGrid("CADSITE"), SetField(2, 2, "12345678000196"),
         "F:2: campo cnpj_empresa (2º campo): CNPJ com dígitos verificadores errados: \"12345678000196\""},
        {"a CNPJ as stored, check digit", NeoGrid("CADPROD"), SetField(1, 2, "12.345.678/0001-94"),
         "F:1: campo cnpj_distribuidor (2º campo): CNPJ com dígitos verificadores errados: \"12.345.678/0001-94\""},
        {"a customer's CPF check digit", NeoGrid("SELLOUT"), SetField(6, 15, "12345678900"),
         "F:6: campo cnpj_cliente (15º campo): CPF com dígitos verificadores errados: \"12345678900\""},
        {"a customer's document of 10 digits", NeoGrid("PDVS"), SetField(3, 2, "1234567890"),
         "F:3: campo cnpj_cliente (2º campo): não é um CNPJ (14 dígitos) nem um CPF (11 dígitos): \"1234567890\""},
        {"an EAN-13 check digit", NeoGrid("SELLOUT"), SetField(2, 4, "7891000000012"),
         "F:2: campo numero_cod_barras (4º campo): EAN-13 com dígito verificador errado: \"7891000000012\""},
        {"an EAN-14 check digit", "expected/integracao2/12_ACC_CADPROD_20240630.txt", SetField(2, 13, "17891000000033"),
         "F:2: campo numero_cod_barras (13º campo): EAN-14 com dígito verificador errado: \"17891000000033\""},
        {"a bar code that is no EAN nor the product's code", NeoGrid("CADPROD"), SetField(3, 13, "P00X"),
         "F:3: campo numero_cod_barras (13º campo): não é um EAN-13/EAN-14 nem o código do produto do campo "
         "codigo_interno (4º campo): \"P00X\""},
        {"a constant changed", NeoGrid("CADPROD"), SetField(2, 15, "CX"),
         "F:2: campo unidade_produto (15º campo): deveria ser \"UN\": \"CX\""},
        {"a transaction of no known kind", NeoGrid("SELLOUT"), SetField(2, 12, "X"),
         "F:2: campo tipo_transacao (12º campo): não é um dos valores V, B, T, C, DV: \"X\""},
        {"a batch where none goes", NeoGrid("SELLOUT"), SetField(2, 5, "L1"),
         "F:2: campo numero_lote (5º campo): deveria estar vazio: \"L1\""},
        {"a description past 60 characters", NeoGrid("CADPROD"), SetField(2, 5, std::string(61, 'D')),
         "F:2: campo descricao_produto (5º campo): mais de 60 caracteres (61): \"" + std::string(61, 'D') + "\""},
        {"no state", NeoGrid("CADSITE"), SetField(2, 4, "XX"),
         "F:2: campo uf (4º campo): não é a sigla de um estado (UF): \"XX\""},
        {"a postal code with a hyphen where digits go", NeoGrid("CADSITE"), SetField(2, 7, "13010-00"),
         "F:2: campo cep (7º campo): não é um CEP de 8 dígitos: \"13010-00\""},
        {"a product listed twice", NeoGrid("CADPROD"), CopyLine(2, 3),
         "F:3: campo codigo_interno (4º campo): repete o valor da linha 2: \"P001\""},
    });
}

// The texts written here are as long as what they replace, blanks included, so the record keeps
// its width and the fault is the field's own. Positions 62-75, for instance, take "P003" and ten
// blanks.
TEST(DamagedFiles, MtrixFields) {
    ExpectOneFault({
        {"the point one place off", Mtrix("VENDAS"), SetCharacters(2, 76, "0000000000000012.500"),
         "F:2: campo quantidade_vendida (posições 76-95): não é um valor no formato 000000000000000.0000 (ou com "
         "\"-\" no primeiro dígito): \"0000000000000012.500\""},
        {"a negative stock", Mtrix("ESTOQUE"), SetCharacters(2, 30, "-"),
         "F:2: campo quantidade_estoque (posições 30-49): número negativo num campo sem sinal: "
         "\"-00000000000012.5000\""},
        {"a day first that does not exist", Mtrix("ESTOQUE"), SetCharacters(1, 23, "31062024"),
         "F:1: campo DATA_ESTOQUE (posições 23-30): data inexistente (DDMMAAAA): \"31062024\""},
        {"a billing date in blanks", Mtrix("VENDAS"), SetCharacters(2, 34, "        "),
         "F:2: campo data_faturamento (posições 34-41): campo obrigatório em branco: \"        \""},
        {"a header's CNPJ check digit", Mtrix("VENDAS"), SetCharacters(1, 9, "12345678000196"),
         "F:1: campo cnpj (posições 9-22): CNPJ com dígitos verificadores errados: \"12345678000196\""},
        {"an identifier changed", Mtrix("VENDAS"), SetCharacters(1, 2, "VENDA12"),
         "F:1: campo identificador (posições 2-8): deveria ser \"VENDA11\": \"VENDA12\""},
        {"something in a reserved field", Mtrix("VENDAS"), SetCharacters(2, 124, "X"),
         "F:2: campo campo_reservado (posições 124-133): deveria estar em branco: \"X         \""},
        {"a bar code on the wrong side", Mtrix("VENDAS"), SetCharacters(2, 62, "P003          "),
         "F:2: campo codigo_produto (posições 62-75): valor alinhado à esquerda; o campo se alinha à direita: "
         "\"P003          \""},
        {"a postal code without its hyphen", Mtrix("VENDAS"), SetCharacters(2, 135, "13030300 "),
         "F:2: campo cep_cliente (posições 135-143): não é um CEP 99999-999: \"13030300 \""},
        {"a unit of no known kind", Mtrix("VENDAS"), SetCharacters(2, 174, "0003"),
         "F:2: campo tipo_unidade (posições 174-177): não é um dos valores 0001, 0002: \"0003\""},
        {"a customer's repeated CNPJ differs", Mtrix("CLIENTES"), SetCharacters(2, 273, "22333444000181    "),
         "F:2: campo cnpj_cliente (posições 273-290): difere do campo cnpj_cliente (posições 16-33): "
         "\"22333444000181    \""},
        {"a bar-code kind against its code's length", Mtrix("PRODUTOS"), SetCharacters(5, 79, "1"),
         "F:5: campo tipo_codigo_barras (posição 79): tipo 1 para um código de barras de 4 caracteres no campo "
         "numero_cod_barras (posições 65-78): \"1\""},
        {"an EAN kind for a code that is no EAN", Mtrix("PRODUTOS"),
         [](std::string& b) {
             // The code gets 13 characters, the length of an EAN-13, so that the length no longer
             // contradicts kind 1 and the letters are what is left to find. A trailing blank fills
             // the 14 positions.
             SetCharacters(5, 50, "P003XXXXXXXXX ")(b);
             // The bar code gets the same text as the product code, so the two still agree.
             SetCharacters(5, 65, "P003XXXXXXXXX ")(b);
             // Each edit is applied at once to the bytes the previous one left; none changes the
             // record's length, so the positions stay valid.
             SetCharacters(5, 79, "1")(b);
         },
         "F:5: campo tipo_codigo_barras (posição 79): tipo 1 (EAN-13) para um código que não é EAN no campo "
         "numero_cod_barras (posições 65-78): \"1\""},
        {"two products cut to one code", Mtrix("PRODUTOS"), SetCharacters(4, 50, "P001"),
         "F:4: campo codigo_interno_produto (posições 50-63): repete o valor da linha 3: \"P001          \""},
    });
}

}  // namespace

}  // namespace verificationtest
