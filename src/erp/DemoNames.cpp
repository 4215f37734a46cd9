#include "DemoNames.h"

namespace erp::demo {

const std::vector<City>& CitiesOfRegion(int region) {
    static const std::vector<City> saoPaulo = {
        {"CAMPINAS", "SP", 13000, 13139, "19"},
        {"SUMARÉ", "SP", 13170, 13182, "19"},
        {"HORTOLÂNDIA", "SP", 13183, 13189, "19"},
        {"AMERICANA", "SP", 13465, 13479, "19"},
        {"PIRACICABA", "SP", 13400, 13428, "19"},
        {"JUNDIAÍ", "SP", 13200, 13219, "11"},
        {"SANTA BÁRBARA D'OESTE", "SP", 13450, 13459, "19"},
        {"LIMEIRA", "SP", 13480, 13489, "19"},
        {"SOROCABA", "SP", 18000, 18109, "15"},
        {"INDAIATUBA", "SP", 13330, 13349, "19"},
    };
    static const std::vector<City> pernambuco = {
        {"RECIFE", "PE", 50000, 52999, "81"},
        {"OLINDA", "PE", 53000, 53149, "81"},
        {"JABOATÃO DOS GUARARAPES", "PE", 54000, 54099, "81"},
        {"PAULISTA", "PE", 53400, 53499, "81"},
        {"CARUARU", "PE", 55000, 55099, "81"},
        {"CAMARAGIBE", "PE", 54750, 54799, "81"},
    };
    return region == 0 ? saoPaulo : pernambuco;
}

const std::vector<std::string_view>& FirstNames() {
    static const std::vector<std::string_view> names = {
        "MARIA",   "JOSÉ",    "ANA",     "JOÃO",    "ANTÔNIO",   "FRANCISCA", "CARLOS",   "PAULO",
        "ADRIANA", "LUCAS",   "JULIANA", "MARCOS",  "FERNANDA",  "RAFAEL",    "PATRÍCIA", "LUIZ",
        "ALINE",   "PEDRO",   "SANDRA",  "RICARDO", "CAMILA",    "GABRIEL",   "LETÍCIA",  "EDUARDO",
        "SIMONE",  "RODRIGO", "VANESSA", "FÁBIO",   "CRISTIANE", "ANDRÉ",
    };
    return names;
}

const std::vector<std::string_view>& Surnames() {
    static const std::vector<std::string_view> names = {
        "SILVA",   "SANTOS",    "OLIVEIRA", "SOUZA",   "RODRIGUES", "FERREIRA", "ALVES",      "PEREIRA",
        "LIMA",    "GOMES",     "COSTA",    "RIBEIRO", "MARTINS",   "CARVALHO", "ALMEIDA",    "LOPES",
        "SOARES",  "FERNANDES", "VIEIRA",   "BARBOSA", "ROCHA",     "DIAS",     "NASCIMENTO", "ANDRADE",
        "MOREIRA", "NUNES",     "MARQUES",  "MACHADO", "MENDES",    "FREITAS",
    };
    return names;
}

const std::vector<std::string_view>& StreetNames() {
    static const std::vector<std::string_view> names = {
        "RUA XV DE NOVEMBRO",   "AV. BRASIL",
        "RUA SETE DE SETEMBRO", "RUA DAS FLORES",
        "AV. GETÚLIO VARGAS",   "RUA SÃO JOSÉ",
        "RUA BARÃO DE JAGUARA", "AV. JOÃO PESSOA",
        "RUA TIRADENTES",       "AV. DOS EMANCIPADORES",
        "RUA DOM PEDRO II",     "RUA SANTOS DUMONT",
        "AV. BOA VIAGEM",       "RUA DA AURORA",
        "RUA DO SOL",           "AV. CONSELHEIRO AGUIAR",
        "RUA MARECHAL DEODORO", "RUA PRINCESA ISABEL",
        "AV. CAXANGÁ",          "RUA DO IMPERADOR",
    };
    return names;
}

const std::vector<std::string_view>& Districts() {
    static const std::vector<std::string_view> names = {
        "CENTRO",          "JARDIM AMÉRICA",    "VILA NOVA",  "CAMBUÍ",       "TAQUARAL", "BOA VISTA", "SÃO BERNARDO",
        "JARDIM PROENÇA",  "VILA INDUSTRIAL",   "BOA VIAGEM", "CASA AMARELA", "MADALENA", "AFOGADOS",  "ESPINHEIRO",
        "JARDIM DO TREVO", "PARQUE INDUSTRIAL",
    };
    return names;
}

const std::vector<std::string_view>& StoreKinds() {
    static const std::vector<std::string_view> kinds = {
        "SUPERMERCADO", "MERCEARIA",   "MERCADINHO",          "DROGARIA",  "PADARIA E CONFEITARIA", "EMPÓRIO",
        "ATACAREJO",    "MINIMERCADO", "AÇOUGUE E MERCEARIA", "COMERCIAL",
    };
    return kinds;
}

const std::vector<std::string_view>& StoreNames() {
    static const std::vector<std::string_view> names = {
        "SANTA LUZIA",
        "BOM PREÇO",
        "SÃO JORGE",
        "NOSSA SENHORA APARECIDA",
        "DOIS IRMÃOS",
        "PRIMAVERA",
        "ESTRELA DO NORTE",
        "BOA ESPERANÇA",
        "PÃO DOURADO",
        "VITÓRIA",
        "DO POVO",
        "TRÊS PODERES",
        "NOVA ERA",
        "BELA VISTA",
        "REAL",
        "IDEAL",
        "FAMÍLIA",
        "CENTRAL",
        "UNIÃO",
        "PROGRESSO",
    };
    return names;
}

}  // namespace erp::demo
