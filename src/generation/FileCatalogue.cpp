/*
 * Builds the table of file kinds on the first call to FileKinds and answers lookups in it. Small
 * builders turn a statement, the dates it binds and its record rules into a step; Kind joins steps
 * into a file, and MakeKinds puts the NeoGrid kinds before the Mtrix ones. The order of steps is
 * the order of records in a file, and the order of kinds is the order of the run. KindsOf and
 * FindKind return pointers into this one table, which is not changed once built.
 */
#include "FileCatalogue.h"

#include "MtrixLayouts.h"
#include "Statements.h"

namespace generation {

namespace {

namespace ng = neogrid;
namespace mx = mtrix;
namespace sql = statements;

// The kinds copy these lists, which are filled during static initialisation, so the first call to
// FileKinds belongs after that, not in another source file's static initialiser.
const std::vector<DateParameter> kPeriod = {{"data_inicial", PeriodDay::Start}, {"data_final", PeriodDay::End}};
const std::vector<DateParameter> kStartDay = {{"data_inicial", PeriodDay::Start}};

FileKind Kind(const char* name, FileLayout layout, const char* contents, const char* nameColumn,
              std::vector<FileStep> steps, bool summary = false) {
    // The values follow the order of FileKind's members: after the steps come byteOrderMark (true)
    // and an empty records list, filled below.
    FileKind kind{name, layout, contents, nameColumn, summary, std::move(steps), true, {}};
    // Reads kind.steps because the parameter has been moved from. The steps' rules are joined in
    // file order: CADPROD gets header, detail and trailer, while SELLOUTALL gets two rules from
    // its single step.
    for (const FileStep& step : kind.steps)
        kind.records.insert(kind.records.end(), step.records.begin(), step.records.end());
    return kind;
}

// The NeoGrid envelope: a header with the file's date or with the period, a trailer.
FileStep Header() {
    // The rule leaves min and max at their default of 1, so a file must hold exactly one header;
    // the same goes for the other header and the trailer.
    return {"Q_Cabecalho", sql::Q_Cabecalho, true, {}, StepLines::Envelope, {{"cabeçalho H", &ng::Cabecalho()}}};
}

FileStep MovementHeader() {
    return {"Q_CabecalhoMovimento",
            sql::Q_CabecalhoMovimento,
            true,
            kPeriod,
            StepLines::Envelope,
            {{"cabeçalho H", &ng::CabecalhoMovimento()}}};
}

FileStep Trailer() {
    // The false means the integration's identifier is not bound: this statement takes no
    // parameters at all.
    return {"Q_Fim", sql::Q_Fim, false, {}, StepLines::Envelope, {{"registro de fim E", &ng::Fim()}}};
}

// With the default limits a file without details is still valid; CADSITE passes 1 and 1 to demand
// exactly one. The rule stores the layout's address, so the layout must live as long as the table.
FileStep Details(const char* statement, StatementText text, std::vector<DateParameter> dates, StepLines lines,
                 const DelimitedLayout& layout, int min = 0, int max = kAnyNumber) {
    return {statement, text, true, std::move(dates), lines, {{"detalhe V", &layout, nullptr, min, max}}};
}

// A Mtrix record: one header, or any number of details.
FileStep Positional(const char* statement, StatementText text, std::vector<DateParameter> dates, StepLines lines,
                    const char* description, const PositionalLayout& layout) {
    // The kind of lines decides the limits: an Envelope step must give exactly one record, and
    // other steps may give none or any number. The identification record of PRODUTOS is therefore
    // passed as Envelope too, although it is not a header.
    const bool many = lines != StepLines::Envelope;
    return {statement,        text,  true,
            std::move(dates), lines, {{description, nullptr, &layout, many ? 0 : 1, many ? kAnyNumber : 1}}};
}

std::vector<FileKind> NeoGridKinds() {
    // Five of these files are header, details and trailer. SELLOUTALL has no envelope: one
    // statement gives both the title and the totals, and the final true marks it as written only
    // on request.
    return {
        Kind("CADPROD", FileLayout::NeoGrid, "catálogo dos produtos habilitados", "nome_arquivo_produtos",
             {Header(), Details("Q_Produto", sql::Q_Produto, {}, StepLines::Records, ng::Produto()), Trailer()}),
        // One distribution site: the integration's company.
        Kind("CADSITE", FileLayout::NeoGrid, "o centro de distribuição (a empresa)", "nome_arquivo_cds",
             {Header(), Details("Q_CDS", sql::Q_CDS, {}, StepLines::Records, ng::CDS(), 1, 1), Trailer()}),
        Kind("POSESTQ", FileLayout::NeoGrid, "posição de estoque de cada produto na véspera do período",
             "nome_arquivo_estoque",
             {MovementHeader(),
              Details("Q_PosicaoEstoque", sql::Q_PosicaoEstoque, kStartDay, StepLines::Records, ng::PosicaoEstoque()),
              Trailer()}),
        Kind("SELLOUT", FileLayout::NeoGrid,
             "sell-out: cada item vendido, bonificado, transferido, cancelado ou devolvido", "nome_arquivo_vendas",
             {MovementHeader(), Details("Q_Vendas", sql::Q_Vendas, kPeriod, StepLines::SellOut, ng::Vendas()),
              Trailer()}),
        Kind(
            "PDVS", FileLayout::NeoGrid, "pontos de venda (clientes) com movimento no período", "nome_arquivo_clientes",
            {Header(), Details("Q_Clientes", sql::Q_Clientes, kPeriod, StepLines::Records, ng::Clientes()), Trailer()}),
        // A title, then one line per kind of operation: five at most.
        Kind("SELLOUTALL", FileLayout::NeoGrid, "resumo do sell-out por tipo de operação", "nome_arquivo_vendas_resumo",
             {{"Q_ResumoVendas",
               sql::Q_ResumoVendas,
               true,
               kPeriod,
               StepLines::TitleAndRecords,
               {{"título (Operação;Quantidade;Valor)", &ng::ResumoVendasTitulo()},
                {"total de uma operação", &ng::ResumoVendas(), nullptr, 0, 5}}}},
             true),
    };
}

std::vector<FileKind> MtrixKinds() {
    const auto header = [](const char* statement, StatementText text, std::vector<DateParameter> dates,
                           const PositionalLayout& layout) {
        return Positional(statement, text, std::move(dates), StepLines::Envelope, "cabeçalho H", layout);
    };
    // Date names must match the parameters of each statement, even within one file: the ESTOQUE
    // header takes the start day as data_estoque, its details take the same day as data_inicial.
    // FORCAVENDAS details bind the end day alone.
    return {
        Kind("VENDAS", FileLayout::Mtrix, "vendas e devoluções, item a item (Mtrix)", "mtrix_arquivo_vendas",
             {header("Q_MTrixv11CabecalhoVenda", sql::Q_MTrixv11CabecalhoVenda, {}, mx::CabecalhoVenda()),
              Positional("Q_MTrixv11MovimentoVenda", sql::Q_MTrixv11MovimentoVenda, kPeriod, StepLines::MtrixSales,
                         "detalhe D", mx::MovimentoVenda())}),
        Kind("ESTOQUE", FileLayout::Mtrix, "estoque de cada produto na véspera do período (Mtrix)",
             "mtrix_arquivo_estoque",
             {header("Q_MTrixv11CabecalhoEstoque", sql::Q_MTrixv11CabecalhoEstoque,
                     {{"data_estoque", PeriodDay::Start}}, mx::CabecalhoEstoque()),
              Positional("Q_MTrixv11MovimentoEstoque", sql::Q_MTrixv11MovimentoEstoque, kStartDay, StepLines::Records,
                         "detalhe E", mx::MovimentoEstoque())}),
        Kind("CLIENTES", FileLayout::Mtrix, "clientes com movimento e sua participação nas vendas (Mtrix)",
             "mtrix_arquivo_clientes",
             {header("Q_MTrixv11CabecalhoClientes", sql::Q_MTrixv11CabecalhoClientes, {}, mx::CabecalhoClientes()),
              Positional("Q_MTrixv11MovimentoClientes", sql::Q_MTrixv11MovimentoClientes, kPeriod, StepLines::Records,
                         "detalhe D", mx::MovimentoClientes())}),
        Kind("FORCAVENDAS", FileLayout::Mtrix,
             "gerente, supervisor e vendedor da última compra de cada cliente (Mtrix)", "mtrix_arquivo_forcavendas",
             {header("Q_MTrixv11CabecalhoForcaVendas", sql::Q_MTrixv11CabecalhoForcaVendas, {},
                     mx::CabecalhoForcaVendas()),
              Positional("Q_MTrixv11MovimentoForcaVendas", sql::Q_MTrixv11MovimentoForcaVendas,
                         {{"data_final", PeriodDay::End}}, StepLines::Records, "detalhe D",
                         mx::MovimentoForcaVendas())}),
        Kind("PRODUTOS", FileLayout::Mtrix, "catálogo dos produtos habilitados (Mtrix)", "mtrix_arquivo_produtos",
             {header("Q_MTrixv11CabecalhoProduto", sql::Q_MTrixv11CabecalhoProduto, kStartDay, mx::CabecalhoProduto()),
              Positional("Q_MTrixv11IdentificacaoProduto", sql::Q_MTrixv11IdentificacaoProduto, {}, StepLines::Envelope,
                         "identificação I", mx::IdentificacaoProduto()),
              Positional("Q_MTrixv11MovimentoProduto", sql::Q_MTrixv11MovimentoProduto, {}, StepLines::Records,
                         "detalhe V", mx::MovimentoProduto())}),
    };
}

std::vector<FileKind> MakeKinds() {
    std::vector<FileKind> kinds = NeoGridKinds();
    // The temporary vector lives until the loop ends, so its kinds can be moved out instead of
    // copied.
    for (FileKind& kind : MtrixKinds()) kinds.push_back(std::move(kind));
    return kinds;
}

}  // namespace

// The match is exact: an empty text, a lower-case "n" or any other code gives Mtrix, and no error
// is raised.
FileLayout ParseLayoutCode(std::string_view stored) { return stored == "N" ? FileLayout::NeoGrid : FileLayout::Mtrix; }

const char* LayoutName(FileLayout layout) { return layout == FileLayout::NeoGrid ? "NeoGrid" : "Mtrix"; }

// The last rule describes the data rows: Q_ResumoVendas lists its title first and its totals
// second, so the totals layout is returned. The result is null for a step without records and for
// a positional one.
const DelimitedLayout* FileStep::Delimited() const { return records.empty() ? nullptr : records.back().delimited; }

// Null for a delimited step, whose rules leave this pointer unset, so callers can tell the two
// sorts of step apart.
const PositionalLayout* FileStep::Positional() const { return records.empty() ? nullptr : records.back().positional; }

std::string FileKind::Title() const { return std::string(name) + " (" + LayoutName(layout) + ")"; }

const std::vector<FileKind>& FileKinds() {
    // A function-local static is built once, even when threads make the first call together, and
    // its elements keep their addresses afterwards.
    static const std::vector<FileKind> kinds = MakeKinds();
    return kinds;
}

// The summary kind is included, so a caller that writes files must check the summary flag itself.
std::vector<const FileKind*> KindsOf(FileLayout layout) {
    std::vector<const FileKind*> kinds;
    for (const FileKind& kind : FileKinds())
        if (kind.layout == layout) kinds.push_back(&kind);
    return kinds;
}

// The whole word must match, case included: "SELLOUT" does not find SELLOUTALL, and "VENDAS" asked
// of the NeoGrid layout gives null.
const FileKind* FindKind(FileLayout layout, std::string_view word) {
    for (const FileKind& kind : FileKinds())
        if (kind.layout == layout && word == kind.name) return &kind;
    return nullptr;
}

// The first match wins. No word is now used by both layouts; a Mtrix kind that reused a NeoGrid
// word could not be found here.
const FileKind* FindKind(std::string_view word) {
    for (const FileKind& kind : FileKinds())
        if (word == kind.name) return &kind;
    return nullptr;
}

}  // namespace generation
