#include <string>

#include "BrazilianDocuments.h"
#include "DemoNames.h"
#include "DemoWorld.h"
#include "TableInserter.h"

namespace erp::demo {

namespace {

struct Agent {
    int code;
    char type;    // G manager, S supervisor, V seller, T telesales, P agent
    int company;  // the company whose customers a seller serves
    bool active;
};

// Managers 1-2, supervisors 3-6, sellers 7-26 and 30, telesales 27-28, an agent 29.
std::vector<Agent> Agents() {
    std::vector<Agent> agents = {{1, 'G', 1, true}, {2, 'G', 2, true}, {3, 'S', 1, true},
                                 {4, 'S', 1, true}, {5, 'S', 1, true}, {6, 'S', 2, true}};
    for (int code = 7; code <= 20; ++code) agents.push_back({code, 'V', 1, true});
    for (int code = 21; code <= 26; ++code) agents.push_back({code, 'V', 2, true});
    agents.push_back({27, 'T', 1, true});
    agents.push_back({28, 'T', 2, true});
    agents.push_back({29, 'P', 1, true});
    agents.push_back({30, 'V', 1, false});
    return agents;
}

// Sales teams: team 1 has a manager and a supervisor; team 2 two supervisors
// and no manager; team 3 a manager only; teams 4 and 6 neither; team 5 both.
const std::vector<std::pair<int, std::vector<int>>>& Teams() {
    static const std::vector<std::pair<int, std::vector<int>>> teams = {
        {1, {1, 3, 7, 8, 9, 10, 11}},     {2, {4, 5, 12, 13, 14, 15}},
        {3, {1, 16, 17, 18, 19, 20, 29}}, {4, {27, 30}},
        {5, {2, 6, 21, 22, 23, 24, 28}},  {6, {25, 26}},
    };
    return teams;
}

std::string PersonName(DemoRandom& random) {
    return std::string(random.Pick(FirstNames())) + " " + std::string(random.Pick(Surnames())) + " " +
           std::string(random.Pick(Surnames()));
}

std::string Digits(DemoRandom& random, int count) {
    std::string digits;
    for (int i = 0; i < count; ++i) digits += static_cast<char>('0' + random.Between(0, 9));
    return digits;
}

void WriteSalesForce(sqlite3* db, DemoRandom& random, World& world) {
    TableInserter agents(db, "korax_fin", "representante",
                         {"codigo_representante", "razao_social", "tipo_agente", "ativo"});
    for (const auto& agent : Agents()) {
        agents.Insert({agent.code, PersonName(random), std::string(1, agent.type), agent.active ? 1 : 0});
        world.teamOfRepresentative[agent.code] = std::nullopt;
    }
    TableInserter members(db, "korax_ven", "equipe_venda_membro", {"id_equipe_venda", "codigo_representante"});
    for (const auto& [team, codes] : Teams()) {
        for (const int code : codes) {
            members.Insert({team, code});
            auto& teamOf = world.teamOfRepresentative[code];
            if (!teamOf) teamOf = team;
        }
    }
}

void WriteClassifications(sqlite3* db) {
    TableInserter types(db, "korax_fin", "tipo_cliente",
                        {"sequencial_tipo_cliente", "codigo_tipo_cliente", "descricao"});
    const char* names[] = {"SUPERMERCADO",   "MERCEARIA", "FARMÁCIA/DROGARIA", "PADARIA",
                           "BAR/LANCHONETE", "ATACAREJO", "CONSUMIDOR FINAL"};
    int key = 0;
    for (const char* name : names) {
        ++key;
        types.Insert({key, key * 10, name});
    }
    TableInserter sectors(db, "korax_ven", "setor_entrega", {"id_setor_entrega", "codigo_empresa", "descricao"});
    sectors.Insert({1, 1, "CENTRO"});
    sectors.Insert({2, 1, "ZONA NORTE"});
    sectors.Insert({3, 1, "ZONA SUL"});
    sectors.Insert({4, 1, "ROTA INTERIOR 01 - SUMARÉ/HORTOLÂNDIA"});
    sectors.Insert({5, 1, "ROTA INTERIOR 02"});
    sectors.Insert({6, 2, "RECIFE CENTRO"});
    sectors.Insert({7, 2, "BOA VIAGEM"});
    sectors.Insert({8, 2, "OLINDA/PAULISTA"});
    sectors.Insert({9, 2, "AGRESTE"});
}

// Contacts as people type them: some with separators, line breaks or tabs.
std::optional<std::string> Contact(DemoRandom& random, std::int64_t code) {
    const std::string first(random.Pick(FirstNames()));
    switch (code % 29) {
        case 3: return first + "; GERENTE";
        case 7: return first + "\r\nCOMPRAS";
        case 11: return " " + first + "\t(PROPRIETÁRIO) ";
        case 13: return std::nullopt;
        case 17: return std::nullopt;
        default: return first;
    }
}

}  // namespace

void WriteCustomers(sqlite3* db, DemoRandom& random, World& world) {
    WriteSalesForce(db, random, world);
    WriteClassifications(db);

    TableInserter customers(db, "korax_fin", "cliente",
                            {"codigo_cliente", "razao_social", "nome_fantazia", "tipo_pessoa", "cgc", "endereco",
                             "numero", "bairro", "cidade", "uf", "cep", "contato", "data_cadastro", "id_entidade",
                             "id_setor_entrega", "sequencial_tipo_cliente"});
    TableInserter entities(db, "korax_ven", "entidade",
                           {"id_entidade", "nome", "tipo_entidade", "ativa", "fone", "email"});

    const std::pair<int, int> customerCounts[] = {{1, 420}, {2, 240}};  // company, customers
    std::int64_t code = 10000;
    for (const auto& [company, count] : customerCounts) {
        const int region = company == 1 ? 0 : 1;
        std::vector<int> sellers;
        for (const auto& agent : Agents()) {
            if (agent.company == company && (agent.type == 'V' || agent.type == 'T' || agent.type == 'P')) {
                sellers.push_back(agent.code);
            }
        }
        for (int n = 0; n < count; ++n) {
            ++code;
            const City& city = random.Pick(CitiesOfRegion(region));
            const bool person = random.Chance(25);
            std::string name;
            std::optional<std::string> tradeName;
            std::string document;
            if (person) {
                name = PersonName(random);
                document = FormatCpf(CompleteCpf(Digits(random, 9)));
                if (random.Chance(50)) tradeName = "BAR E MERCEARIA " + std::string(random.Pick(FirstNames()));
            } else {
                const std::string store =
                    std::string(random.Pick(StoreKinds())) + " " + std::string(random.Pick(StoreNames()));
                name = store + (code % 37 == 0 ? " COMÉRCIO DE GÊNEROS ALIMENTÍCIOS, BEBIDAS E PRODUTOS DE LIMPEZA LTDA"
                                : random.Chance(70) ? " LTDA"
                                                    : " EIRELI");
                document = FormatCnpj(CompleteCnpj(Digits(random, 8) + "0001"));
                if (random.Chance(90)) tradeName = store;
            }
            std::string street(random.Pick(StreetNames()));
            if (code % 41 == 0) street += "; FUNDOS";
            if (code % 43 == 0) street += ", LOJA: 2";
            const std::string number = random.Chance(5) ? "S/N" : std::to_string(random.Between(1, 4999));
            const std::string cep = std::to_string(random.Between(city.cepFirst, city.cepLast)) + Digits(random, 3);
            const int firstSector = company == 1 ? 1 : 6;  // the company's own delivery sectors
            const int lastSector = company == 1 ? 5 : 9;
            const std::optional<int> sector =
                random.Chance(85) ? std::optional<int>(static_cast<int>(random.Between(firstSector, lastSector)))
                                  : std::nullopt;
            const std::optional<int> type =
                random.Chance(90) ? std::optional<int>(static_cast<int>(random.Between(1, 7))) : std::nullopt;
            const bool active = code % 17 != 0;
            const int representative = random.Pick(sellers);
            const std::string phone =
                "(" + std::string(city.areaCode) + ") 3" + Digits(random, 3) + "-" + Digits(random, 4);

            entities.Insert({kCustomerEntityBase + code, name, "C", active ? 1 : 0,
                             code % 19 == 0 ? data::SqlValue(nullptr) : data::SqlValue(phone), nullptr});
            customers.Insert({code, name, tradeName, person ? "F" : "J", document, street, number,
                              random.Pick(Districts()), city.name, city.uf, FormatCep(cep), Contact(random, code),
                              world.periodStart - static_cast<double>(random.Between(30, 4000)),
                              kCustomerEntityBase + code, sector, type});
            world.customersByCompany[company].push_back({code, std::string(city.uf), cep, representative});
        }
    }
}

}  // namespace erp::demo
