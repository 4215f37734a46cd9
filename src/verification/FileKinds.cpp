#include "FileKinds.h"

#include <algorithm>

#include "MtrixLayouts.h"

namespace verification {

namespace {

bool AllDigits(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::vector<FileKind> MakeKinds() {
    namespace ng = generation::neogrid;
    namespace mx = generation::mtrix;
    const RecordRule header{"cabeçalho H", &ng::Cabecalho()};
    const RecordRule movementHeader{"cabeçalho H", &ng::CabecalhoMovimento()};
    const RecordRule trailer{"registro de fim E", &ng::Fim()};
    const auto details = [](const generation::DelimitedLayout& layout, int min = 0, int max = kAny) {
        return RecordRule{"detalhe V", &layout, nullptr, min, max};
    };
    const auto positional = [](const char* description, const generation::PositionalLayout& layout, int min = 1,
                               int max = 1) {
        return RecordRule{description, nullptr, &layout, min, max};
    };
    return {
        {"CADPROD", FileLayout::NeoGrid, true, {header, details(ng::Produto()), trailer}},
        // One distribution site: the integration's company.
        {"CADSITE", FileLayout::NeoGrid, true, {header, details(ng::CDS(), 1, 1), trailer}},
        {"POSESTQ", FileLayout::NeoGrid, true, {movementHeader, details(ng::PosicaoEstoque()), trailer}},
        {"SELLOUT", FileLayout::NeoGrid, true, {movementHeader, details(ng::Vendas()), trailer}},
        {"PDVS", FileLayout::NeoGrid, true, {header, details(ng::Clientes()), trailer}},
        // A title, then one line per kind of operation: five at most.
        {"SELLOUTALL",
         FileLayout::NeoGrid,
         true,
         {{"título (Operação;Quantidade;Valor)", &ng::ResumoVendasTitulo()},
          {"total de uma operação", &ng::ResumoVendas(), nullptr, 0, 5}}},
        {"VENDAS",
         FileLayout::Mtrix,
         true,
         {positional("cabeçalho H", mx::CabecalhoVenda()), positional("detalhe D", mx::MovimentoVenda(), 0, kAny)}},
        {"ESTOQUE",
         FileLayout::Mtrix,
         true,
         {positional("cabeçalho H", mx::CabecalhoEstoque()), positional("detalhe E", mx::MovimentoEstoque(), 0, kAny)}},
        {"CLIENTES",
         FileLayout::Mtrix,
         true,
         {positional("cabeçalho H", mx::CabecalhoClientes()),
          positional("detalhe D", mx::MovimentoClientes(), 0, kAny)}},
        {"FORCAVENDAS",
         FileLayout::Mtrix,
         true,
         {positional("cabeçalho H", mx::CabecalhoForcaVendas()),
          positional("detalhe D", mx::MovimentoForcaVendas(), 0, kAny)}},
        {"PRODUTOS",
         FileLayout::Mtrix,
         true,
         {positional("cabeçalho H", mx::CabecalhoProduto()), positional("identificação I", mx::IdentificacaoProduto()),
          positional("detalhe V", mx::MovimentoProduto(), 0, kAny)}},
    };
}

const FileKind* Find(FileLayout layout, std::string_view word) {
    for (const FileKind& kind : FileKinds())
        if (kind.layout == layout && word == kind.name) return &kind;
    return nullptr;
}

// NN_ACC_KIND_AAAAMMDD.txt: the company code in two digits, the period's end.
const FileKind* NeoGridKind(std::string_view name) {
    constexpr std::string_view kTag = "_ACC_";
    constexpr std::size_t kDateAndExtension = 1 + 8 + 4;  // _AAAAMMDD.txt
    if (name.size() < 2 + kTag.size() + kDateAndExtension || !AllDigits(name.substr(0, 2)) ||
        name.substr(2, kTag.size()) != kTag || !name.ends_with(".txt"))
        return nullptr;
    const std::string_view tail = name.substr(name.size() - kDateAndExtension);
    if (tail.front() != '_' || !AllDigits(tail.substr(1, 8))) return nullptr;
    return Find(FileLayout::NeoGrid, name.substr(2 + kTag.size(), name.size() - 2 - kTag.size() - kDateAndExtension));
}

// KIND, the integration's acronym (maybe none), DDMMAAAAHHMISS and SSSSS, .TXT.
const FileKind* MtrixKind(std::string_view name) {
    constexpr std::size_t kClockAndExtension = 14 + 5 + 4;
    if (name.size() < kClockAndExtension || !name.ends_with(".TXT") ||
        !AllDigits(name.substr(name.size() - kClockAndExtension, 19)))
        return nullptr;
    const std::string_view front = name.substr(0, name.size() - kClockAndExtension);
    for (const FileKind& kind : FileKinds())
        if (kind.layout == FileLayout::Mtrix && front.starts_with(kind.name)) return &kind;
    return nullptr;
}

}  // namespace

std::string FileKind::Title() const {
    return std::string(name) + (layout == FileLayout::NeoGrid ? " (NeoGrid)" : " (Mtrix)");
}

const std::vector<FileKind>& FileKinds() {
    static const std::vector<FileKind> kinds = MakeKinds();
    return kinds;
}

const FileKind* KindOfFile(std::string_view fileName) {
    if (const FileKind* kind = NeoGridKind(fileName)) return kind;
    return MtrixKind(fileName);
}

std::string KnownNames() {
    std::string neogrid, mtrix;
    for (const FileKind& kind : FileKinds()) {
        std::string& list = kind.layout == FileLayout::NeoGrid ? neogrid : mtrix;
        list += (list.empty() ? "" : "|") + std::string(kind.name);
    }
    return "NN_ACC_{" + neogrid + "}_AAAAMMDD.txt (NeoGrid) ou {" + mtrix +
           "}<sigla><DDMMAAAAHHMISS><SSSSS>.TXT (Mtrix)";
}

}  // namespace verification
