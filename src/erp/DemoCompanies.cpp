#include <string>

#include "BrazilianDocuments.h"
#include "DemoCatalog.h"
#include "DemoWorld.h"
#include "TableInserter.h"

namespace erp::demo {

namespace {

struct Establishment {
    int supplierCode;  // the supplier record that mirrors it
    int companyCode;   // 0 when it is not a company of the ERP
    std::string_view name;
    std::string_view tradeName;
    std::string_view cnpjRoot;
    std::string_view branch;
    std::string_view street;
    std::string_view number;
    std::string_view district;
    std::string_view city;
    std::string_view uf;
    std::string_view cep;
    std::string_view phone;
    std::optional<int> takesPartInNeoGrid;
    int warehouse;
};

// Companies 1 and 3 and the supplier record 4 share one CNPJ root (one firm,
// three establishments); company 2 and the supplier record 5 share another.
const std::vector<Establishment>& Establishments() {
    static const std::vector<Establishment> establishments = {
        {1, 1, "DISTRIBUIDORA KORAX DE ALIMENTOS LTDA", "KORAX CAMPINAS", "12345678", "0001", "AV. JOHN BOYD DUNLOP",
         "3900", "JARDIM IPAUSSURAMA", "CAMPINAS", "SP", "13060-803", "(19) 3222-1100", 1, 1},
        {2, 2, "KORAX NORDESTE DISTRIBUIÇÃO DE ALIMENTOS E PRODUTOS DE HIGIENE E LIMPEZA LTDA", "KORAX NORDESTE",
         "23456789", "0001", "RODOVIA BR-101 SUL", "KM 82", "PRAZERES", "JABOATÃO DOS GUARARAPES", "PE", "54345-160",
         "(81) 3461-2200", 0, 3},
        {3, 3, "DISTRIBUIDORA KORAX DE ALIMENTOS LTDA", "KORAX SOROCABA", "12345678", "0002", "AV. IPANEMA", "1500",
         "JARDIM SANTA ROSÁLIA", "SOROCABA", "SP", "18071-801", "(15) 3331-4400", std::nullopt, 4},
        {4, 0, "DISTRIBUIDORA KORAX DE ALIMENTOS LTDA - CD PIRACICABA", "KORAX PIRACICABA", "12345678", "0003",
         "AV. COMENDADOR LUCIANO GUIDOTTI", "2200", "LAGOA SECA", "PIRACICABA", "SP", "13425-000", "(19) 3411-7700",
         std::nullopt, 0},
        {5, 0, "KORAX NORDESTE DISTRIBUIÇÃO DE ALIMENTOS E PRODUTOS DE HIGIENE E LIMPEZA LTDA - CARUARU",
         "KORAX CARUARU", "23456789", "0002", "AV. AGAMENON MAGALHÃES", "444", "MAURÍCIO DE NASSAU", "CARUARU", "PE",
         "55014-000", "(81) 3721-3300", std::nullopt, 0},
    };
    return establishments;
}

std::string EstablishmentCnpj(const Establishment& e) {
    return FormatCnpj(CompleteCnpj(std::string(e.cnpjRoot) + std::string(e.branch)));
}

void WriteFixedLists(sqlite3* db) {
    TableInserter units(db, "korax_mat", "unidade_medida", {"codigo_unidade_medida", "descricao"});
    units.Insert({"UN", "UNIDADE"});
    units.Insert({"CX", "CAIXA"});
    units.Insert({"FD", "FARDO"});
    units.Insert({"PC", "PACOTE"});
    units.Insert({"KG", "QUILOGRAMA"});
    units.Insert({"kg", "QUILOGRAMA A GRANEL"});

    TableInserter families(db, "korax_mat", "familia", {"codigo_familia", "nome"});
    for (const auto& family : Families()) families.Insert({family.code, family.name});

    TableInserter orderCategories(db, "korax_ven", "categoria_pedido",
                                  {"sequencial_categoria_pedido", "descricao", "operacao"});
    orderCategories.Insert({kSaleCash, "VENDA À VISTA", "V"});
    orderCategories.Insert({kSaleCredit, "VENDA A PRAZO", "V"});
    orderCategories.Insert({kBonus, "BONIFICAÇÃO", "B"});
    orderCategories.Insert({kTransfer, "TRANSFERÊNCIA ENTRE FILIAIS", "O"});
    orderCategories.Insert({kShowroom, "REMESSA PARA DEMONSTRAÇÃO", "R"});

    TableInserter entryCategories(db, "korax_mat", "categoria_nota_entrada",
                                  {"sequencial_categoria_entrada", "descricao", "tipo_entrada"});
    entryCategories.Insert({kPurchase, "COMPRA PARA REVENDA", "C"});
    entryCategories.Insert({kCustomerReturn, "DEVOLUÇÃO DE VENDA", "D"});
    entryCategories.Insert({kTransferIn, "TRANSFERÊNCIA RECEBIDA", "T"});
}

}  // namespace

void WriteCompaniesAndSuppliers(sqlite3* db, World& world) {
    WriteFixedLists(db);

    TableInserter companies(db, "korax_fis", "empresa",
                            {"codigo_empresa", "razao_social", "nome_fantasia", "cgc", "inscricao_estadual", "endereco",
                             "numero", "bairro", "cidade", "uf", "cep", "fone", "utiliza_integracao_neogrid"});
    TableInserter suppliers(
        db, "korax_mat", "fornecedor",
        {"codigo_fornecedor", "razao_social", "nome_fantasia", "cgc", "id_entidade", "cidade", "uf"});
    TableInserter entities(db, "korax_ven", "entidade",
                           {"id_entidade", "nome", "tipo_entidade", "ativa", "fone", "email"});
    TableInserter warehouses(db, "korax_mat", "almoxarifado", {"codigo_almoxarifado", "codigo_empresa", "descricao"});
    TableInserter parameters(db, "korax_ven", "parametros",
                             {"codigo_empresa", "almoxarifado_padrao", "serie_nota_fiscal"});

    for (const auto& e : Establishments()) {
        const std::string cnpj = EstablishmentCnpj(e);
        entities.Insert({e.supplierCode, e.name, "F", 1, e.phone, nullptr});
        suppliers.Insert({e.supplierCode, e.name, e.tradeName, cnpj, e.supplierCode, e.city, e.uf});
        if (e.companyCode == 0) continue;
        companies.Insert({e.companyCode, e.name, e.tradeName, cnpj, "ISENTO", e.street, e.number, e.district, e.city,
                          e.uf, e.cep, e.phone, e.takesPartInNeoGrid});
        warehouses.Insert({e.warehouse, e.companyCode, "DEPÓSITO " + std::string(e.city)});
        parameters.Insert({e.companyCode, e.warehouse, "1"});
    }
    // A second warehouse of company 1, for damaged goods; never the default.
    warehouses.Insert({2, 1, "AVARIAS E TROCAS"});

    for (const auto& m : Manufacturers()) {
        const std::string cnpj = FormatCnpj(CompleteCnpj(std::string(m.cnpjRoot) + "0001"));
        entities.Insert({m.code, m.name, "F", m.active ? 1 : 0, "(11) 4000-" + std::to_string(1000 + m.code),
                         "comercial@" + std::to_string(m.code) + ".fornecedor.com.br"});
        suppliers.Insert({m.code, m.name, m.tradeName, cnpj, m.code, m.city, m.uf});
    }

    // Companies 1 and 2 trade. Each transfers goods to a branch of its own
    // firm, registered as a customer: company 1 to company 3, company 2 to the
    // establishment of supplier record 5.
    TableInserter customers(db, "korax_fin", "cliente",
                            {"codigo_cliente", "razao_social", "nome_fantazia", "tipo_pessoa", "cgc", "endereco",
                             "numero", "bairro", "cidade", "uf", "cep", "contato", "data_cadastro", "id_entidade"});
    const std::pair<std::int64_t, const Establishment*> branches[] = {{90001, &Establishments()[2]},
                                                                      {90002, &Establishments()[4]}};
    for (const auto& [code, e] : branches) {
        entities.Insert({kCustomerEntityBase + code, e->name, "C", 1, e->phone, nullptr});
        customers.Insert({code, e->name, e->tradeName, "J", EstablishmentCnpj(*e), e->street, e->number, e->district,
                          e->city, e->uf, e->cep, "EXPEDIÇÃO", world.periodStart - 2000, kCustomerEntityBase + code});
    }
    world.companies = {{1, "SP", 1, 90001, "18071801", 27}, {2, "PE", 3, 90002, "55014000", 28}};
}

}  // namespace erp::demo
