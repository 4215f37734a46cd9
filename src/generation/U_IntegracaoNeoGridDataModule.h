#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "GenerationRun.h"
#include "Query.h"
#include "RecordWriters.h"
#include "RunListener.h"

namespace generation {

// The generation run: for a period and one integration (or every active one),
// writes the exchange files into the integration's folder and records one
// history row per integration. Lives for one run, on the connection it is
// given; the statements of the files are the catalogue's (FileCatalogue.h).
class TF_IntegracaoNeoGridDataModule {
public:
    // `listener` may be null: then nothing is shown and nobody is told.
    explicit TF_IntegracaoNeoGridDataModule(data::Connection& connection, RunListener* listener = nullptr);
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
    const std::vector<IntegrationOutcome>& Outcomes() const { return outcomes_; }

    // Why the selection of the last run held no integration: the integration
    // asked for is not recorded, not active or has no products, or none is
    // active with products.
    std::string WhyNothingSelected() const;

    // The workstation's clock that dates the history rows (local time by default).
    void SetClock(std::function<double()> clock) { clock_ = std::move(clock); }

    // One file each, written alone under `pasta` and put in place at once;
    // raises on any failure (naming the file and the statement), leaving no
    // file of that name behind. A run writes the same files through the
    // catalogue, each waiting with the integration's others to go in place.
    // NeoGrid:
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
    // Mtrix version 11:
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
    // The run (U_IntegracaoNeoGridDataModule.cpp).
    std::vector<SelectedIntegration> SelectIntegrations(const RunRequest& request);
    void GenerateIntegration(RunContext& run, const SelectedIntegration& selected, IntegrationOutcome& outcome);
    // A new session when the server's connection was lost (once per run).
    void Reconnect(RunContext& run);

    // The files (DataModuleFiles.cpp).
    void WriteFiles(const SelectedIntegration& selected, IntegrationFiles& into);
    // Writes one file of `kind`; in a run (`into` given) the file joins the
    // integration's others, else it is put in place at once.
    void WriteFile(const FileKind& kind, const FileRequest& request, IntegrationFiles* into);
    void WriteSingleFile(const char* kind, std::int32_t id, const std::string& pasta, const std::string& arquivo,
                         double data_inicial = 0, double data_final = 0);
    // Returns the number of records written (envelope lines left out).
    std::int64_t WriteLines(ExchangeFile& file, const FileKind& kind, const FileRequest& request,
                            IntegrationFiles* into, std::string& consulta);
    // Returns the records of one statement's rows.
    std::int64_t WriteStep(ExchangeFile& file, const FileStep& step, data::Query& query, const FileRequest& request,
                           IntegrationFiles* into, const RowProgress& progress);
    data::Query& Consulta(const FileStep& step);

    // History (DataModuleHistory.cpp). The history row of an integration and
    // its files go in together: the row is committed, then the files put in
    // place; they are never under their final names while the commit's
    // outcome is unknown.
    void FinishIntegration(RunContext& run, IntegrationOutcome& outcome, IntegrationFiles& files);
    // Commits the row in the run's own transaction.
    void CommitHistoryRow(RunContext& run, std::int64_t historyId, FileSet& files, const std::function<void()>& undo);
    void PlaceFiles(std::int64_t historyId, bool ownTransaction, FileSet& files, const std::function<void()>& undo);
    // The commit's answer was lost: a new session asks the server whether
    // the row `historyId` is there. Returns when it is; raises otherwise,
    // the files removed (the row is not there and `serverProcess`, which
    // received the commit, is gone) or left under their temporary names
    // (the server could not be asked, or that process may still commit).
    void SettleUncertainCommit(RunContext& run, std::int64_t historyId, long long serverProcess, FileSet& files);
    void InsertHistoryRow(const RunRequest& request, const IntegrationOutcome& outcome);
    void CancelHistoryRow();
    // The history row of a failed integration; a row that cannot be recorded
    // is reported in the outcome.
    void RecordFailure(const RunRequest& request, IntegrationOutcome& outcome);
    void Q_historicoAfterInsert(data::Query& dataSet);
    void Q_historicoAfterPost(data::Query& dataSet);

    // Messages (DataModuleMessages.cpp).
    void ShowClosingMessage() const;

    data::Connection& connection_;
    RunListener* listener_;
    std::function<double()> clock_;

    data::Query Q_EmpresaSelecionada, Q_historico;
    // The files' statements, by name, as the catalogue lists them.
    std::map<std::string, std::unique_ptr<data::Query>> fileQueries_;

    // The last run, kept for the caller: the integration it asked for and
    // the outcome of each integration.
    std::int32_t lastAsked_ = 0;
    std::vector<IntegrationOutcome> outcomes_;
};

}  // namespace generation
