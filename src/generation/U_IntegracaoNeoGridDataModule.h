#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "FileSet.h"
#include "Query.h"
#include "RecordWriters.h"
#include "RunListener.h"

namespace generation {

// The generation run: for a period and one integration (or every active one),
// writes the exchange files into the integration's folder and records one
// history row per integration. Lives for one run, on the module's main
// connection (Global_Library.DBXConnection).
class TF_IntegracaoNeoGridDataModule {
public:
    // `listener` may be null: then nothing is shown and nobody is told.
    explicit TF_IntegracaoNeoGridDataModule(RunListener* listener = nullptr);
    ~TF_IntegracaoNeoGridDataModule();
    TF_IntegracaoNeoGridDataModule(const TF_IntegracaoNeoGridDataModule&) = delete;
    TF_IntegracaoNeoGridDataModule& operator=(const TF_IntegracaoNeoGridDataModule&) = delete;

    // 0 processes every active integration that has products. Dates are days
    // since 1899-12-30; their time of day is ignored. `Automatico`: no closing
    // message, the history marked automatic. `GerarResumo`: NeoGrid also gets
    // the sell-out summary.
    void gerar_arquivos(std::int32_t id_integracao_neogrid, double data_inicial, double data_final, bool Automatico,
                        bool GerarResumo);

    // The outcome of every integration of the last run, in order.
    const std::vector<IntegrationOutcome>& Resultados() const { return outcomes_; }

    // Why the selection of the last run held no integration: the integration
    // asked for is not recorded, not active or has no products, or none is
    // active with products.
    std::string MotivoSemSelecao() const;

    // The workstation's clock that dates the history rows (local time by default).
    void SetClock(std::function<double()> clock) { clock_ = std::move(clock); }

    // NeoGrid writers: each writes one file under `pasta` and raises on any
    // failure (naming the file and the statement), leaving no file of that
    // name behind. Called by a run, the file waits with the integration's
    // others to be put in place with them; called alone, it is put in place
    // at once.
    void gerar_arquivo_produtos(std::int32_t id, const std::string& pasta, const std::string& arquivo);
    void gerar_arquivo_cds(std::int32_t id, const std::string& pasta, const std::string& arquivo);
    void gerar_arquivo_estoque(std::int32_t id, const std::string& pasta, const std::string& arquivo,
                               double data_inicial, double data_final);
    void gerar_arquivo_vendas(std::int32_t id, const std::string& pasta, const std::string& arquivo,
                              double data_inicial, double data_final);
    void gerar_arquivo_clientes(std::int32_t id, const std::string& pasta, const std::string& arquivo,
                                double data_inicial, double data_final);
    void gerar_arquivo_vendas_resumo(std::int32_t id, const std::string& pasta, const std::string& arquivo,
                                     double data_inicial, double data_final);

    // Mtrix version 11 writers, the same way.
    void gerar_arquivo_mtrix_vendas(std::int32_t id, const std::string& pasta, const std::string& arquivo,
                                    double data_inicial, double data_final);
    void gerar_arquivo_mtrix_estoque(std::int32_t id, const std::string& pasta, const std::string& arquivo,
                                     double data_inicial, double data_final);
    void gerar_arquivo_mtrix_clientes(std::int32_t id, const std::string& pasta, const std::string& arquivo,
                                      double data_inicial, double data_final);
    void gerar_arquivo_mtrix_forcavendas(std::int32_t id, const std::string& pasta, const std::string& arquivo,
                                         double data_inicial, double data_final);
    void gerar_arquivo_mtrix_produtos(std::int32_t id, const std::string& pasta, const std::string& arquivo,
                                      double data_inicial, double data_final);

private:
    // One query of a file, how its parameters are bound, for a positional
    // file its record (a delimited file has none), and what its lines are.
    using Binder = std::function<void(data::Query&)>;
    enum class Lines {
        Envelope,         // headers, trailer: not records
        Records,          // the file's records
        TitleAndRecords,  // a title line, then the records
        SellOut,          // records that the control totals sum: NeoGrid SELLOUT
        MtrixSales,       // the same of Mtrix VENDAS
    };
    struct FileStep {
        data::Query& query;
        Binder bind;
        const PositionalLayout* layout = nullptr;
        Lines lines = Lines::Envelope;
    };

    // What one call of gerar_arquivos owns from its start to its end.
    struct Run {
        // Each integration's folder as the run found it when it began.
        std::map<std::string, FolderState> foldersAtStart;
        std::vector<IntegrationOutcome> outcomes;
        // Files put in place in this run, by the integration that wrote them.
        std::map<std::filesystem::path, std::int32_t> writtenFiles;
        // The files of the integration being generated, not yet in place,
        // what they are, and the control totals of their records.
        FileSet* files = nullptr;
        std::vector<GeneratedFile> written;
        ControlTotals totals;
        // Why the server could not be reached again once its connection was
        // lost; the run then tries no more.
        std::string semServidor;
    };

    void GerarIntegracao(Run& run, IntegrationOutcome& outcome, bool GerarResumo);
    void EscreverArquivos(const IntegrationOutcome& outcome, bool GerarResumo);
    void GravarArquivo(const char* tipo, std::int32_t id, const std::string& pasta, const std::string& arquivo,
                       std::initializer_list<FileStep> steps);
    // Returns the number of records written (Lines::Envelope lines left out).
    std::int64_t EscreverLinhas(ExchangeFile& file, std::int32_t id, const std::string& arquivo,
                                std::initializer_list<FileStep> steps, std::string& consulta);
    // The history row of an integration and its files go in together: the row
    // is committed, then the files put in place; they are never under their
    // final names while the commit's outcome is unknown.
    void ConcluirIntegracao(Run& run, IntegrationOutcome& outcome, FileSet& files);
    // The commit's answer was lost: a new session asks the server whether
    // the row `historyId` is there. Returns when it is; raises otherwise,
    // the files removed (the row is not there and `serverProcess`, which
    // received the commit, is gone) or left under their temporary names
    // (the server could not be asked, or that process may still commit).
    void AcertarConfirmacaoIncerta(Run& run, std::int64_t historyId, long long serverProcess, FileSet& files);
    // A new session when the server's connection was lost (once per run).
    void RetomarConexao(Run& run);
    void InserirHistorico(const IntegrationOutcome& outcome);
    void CancelarHistorico();
    // The history row of a failed integration; a row that cannot be recorded
    // is reported in the outcome.
    void GravarHistorico(IntegrationOutcome& outcome);
    void Q_historicoAfterInsert(data::Query& dataSet);
    void Q_historicoAfterPost(data::Query& dataSet);
    void MostrarMensagemFinal() const;

    static void BindId(data::Query& query, std::int32_t id);
    static void BindDate(data::Query& query, const char* name, double date);
    // The integration alone; with one date; with the period.
    static Binder ById(std::int32_t id);
    static Binder ByDate(std::int32_t id, const char* name, double date);
    static Binder ByPeriod(std::int32_t id, double data_inicial, double data_final);

    data::Connection& connection_;
    RunListener* listener_;
    std::function<double()> clock_;

    data::Query Q_EmpresaSelecionada, Q_historico;
    data::Query Q_Cabecalho, Q_CabecalhoMovimento, Q_Fim;
    data::Query Q_Produto, Q_CDS;
    data::Query Q_PosicaoEstoque, Q_Vendas, Q_Clientes, Q_ResumoVendas;
    data::Query Q_MTrixv11CabecalhoVenda, Q_MTrixv11MovimentoVenda;
    data::Query Q_MTrixv11CabecalhoEstoque, Q_MTrixv11MovimentoEstoque;
    data::Query Q_MTrixv11CabecalhoClientes, Q_MTrixv11MovimentoClientes;
    data::Query Q_MTrixv11CabecalhoForcaVendas, Q_MTrixv11MovimentoForcaVendas;
    data::Query Q_MTrixv11CabecalhoProduto, Q_MTrixv11IdentificacaoProduto, Q_MTrixv11MovimentoProduto;

    // The run arguments; the run in progress (null between runs).
    std::int32_t id_integracao_neogrid_ = 0;
    double data_inicial_ = 0, data_final_ = 0;
    bool Automatico_ = false;
    Run* run_ = nullptr;
    // The outcomes of the last run, kept for the caller.
    std::vector<IntegrationOutcome> outcomes_;
};

}  // namespace generation
