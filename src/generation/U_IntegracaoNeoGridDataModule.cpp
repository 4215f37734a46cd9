#include "U_IntegracaoNeoGridDataModule.h"

#include <algorithm>
#include <cmath>
#include <ctime>

#include "DataError.h"
#include "ExchangeFile.h"
#include "FailureText.h"
#include "GenerationError.h"
#include "IntegrationLock.h"
#include "LockWait.h"
#include "MtrixLayouts.h"
#include "ServerReconnection.h"
#include "Statements.h"
#include "TemporaryFiles.h"
#include "U_Global_Library.h"
#include "U_KORAX7.h"

namespace generation {

namespace {

data::Connection& MainConnection() {
    if (!session::Global_Library)
        throw data::DataError("Global_Library não existe (módulo não carregado ou já finalizado)");
    return session::Global_Library->DBXConnection();
}

void Prepare(data::Query& query, const std::string& sql) {
    query.SetSQLText(sql);
    // Detail queries are read once, front to back: memory stays flat.
    query.SetUnidirectional(true);
}

// Closes the queries of a file however the file ends.
class ClosesQueries {
public:
    explicit ClosesQueries(std::vector<data::Query*> queries) : queries_(std::move(queries)) {}
    ~ClosesQueries() {
        for (data::Query* query : queries_) {
            try {
                query->Close();
            } catch (...) {
                // Closing after a failure: the first failure is the one reported.
            }
        }
    }
    ClosesQueries(const ClosesQueries&) = delete;
    ClosesQueries& operator=(const ClosesQueries&) = delete;

private:
    std::vector<data::Query*> queries_;
};

// Runs a step that needs the database's write lock; a lock that another
// process holds past the module's wait is said as such.
template <typename Step>
void NoBancoLivre(const data::Connection& connection, Step step) {
    try {
        step();
    } catch (const data::EngineError& error) {
        if (error.Code() != data::kResourceBusy) throw;
        throw GenerationError("banco ocupado por outro processo: " + connection.DatabaseShown() +
                              "; o histórico e os arquivos da integração não foram gravados (" +
                              data::ErrorReason(error) + ")");
    }
}

// A failure as the run's line and history row say it: the reason without the
// statement's text, on one line.
std::string MotivoDaFalha(const std::exception_ptr& failure) {
    std::string reason;
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& error) {
        reason = data::ErrorReason(error);
    } catch (...) {
        reason = session::FailureText(failure);
    }
    std::replace_if(
        reason.begin(), reason.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
    return reason;
}

// The one key of a file's place, however its folder was written.
std::filesystem::path PlaceKey(const std::filesystem::path& path) {
    std::error_code ignored;
    return std::filesystem::weakly_canonical(std::filesystem::absolute(path), ignored);
}

}  // namespace

TF_IntegracaoNeoGridDataModule::TF_IntegracaoNeoGridDataModule(RunListener* listener)
    : connection_(MainConnection()),
      listener_(listener),
      clock_(data::LocalNow),
      Q_EmpresaSelecionada(connection_, "Q_EmpresaSelecionada"),
      Q_historico(connection_, "Q_historico"),
      Q_Cabecalho(connection_, "Q_Cabecalho"),
      Q_CabecalhoMovimento(connection_, "Q_CabecalhoMovimento"),
      Q_Fim(connection_, "Q_Fim"),
      Q_Produto(connection_, "Q_Produto"),
      Q_CDS(connection_, "Q_CDS"),
      Q_PosicaoEstoque(connection_, "Q_PosicaoEstoque"),
      Q_Vendas(connection_, "Q_Vendas"),
      Q_Clientes(connection_, "Q_Clientes"),
      Q_ResumoVendas(connection_, "Q_ResumoVendas"),
      Q_MTrixv11CabecalhoVenda(connection_, "Q_MTrixv11CabecalhoVenda"),
      Q_MTrixv11MovimentoVenda(connection_, "Q_MTrixv11MovimentoVenda"),
      Q_MTrixv11CabecalhoEstoque(connection_, "Q_MTrixv11CabecalhoEstoque"),
      Q_MTrixv11MovimentoEstoque(connection_, "Q_MTrixv11MovimentoEstoque"),
      Q_MTrixv11CabecalhoClientes(connection_, "Q_MTrixv11CabecalhoClientes"),
      Q_MTrixv11MovimentoClientes(connection_, "Q_MTrixv11MovimentoClientes"),
      Q_MTrixv11CabecalhoForcaVendas(connection_, "Q_MTrixv11CabecalhoForcaVendas"),
      Q_MTrixv11MovimentoForcaVendas(connection_, "Q_MTrixv11MovimentoForcaVendas"),
      Q_MTrixv11CabecalhoProduto(connection_, "Q_MTrixv11CabecalhoProduto"),
      Q_MTrixv11IdentificacaoProduto(connection_, "Q_MTrixv11IdentificacaoProduto"),
      Q_MTrixv11MovimentoProduto(connection_, "Q_MTrixv11MovimentoProduto") {
    Q_EmpresaSelecionada.SetSQLText(statements::Q_EmpresaSelecionada());
    // Departs from the ERP's design: the history is opened only to append a row, so its
    // statement selects none of the rows already there (the same columns, the same INSERT).
    Q_historico.SetSQLText(statements::Q_historico());
    Q_historico.SetCachedUpdates(true);
    Q_historico.AfterInsert = [this](data::Query& dataSet) { Q_historicoAfterInsert(dataSet); };
    Q_historico.AfterPost = [this](data::Query& dataSet) { Q_historicoAfterPost(dataSet); };
    Prepare(Q_Cabecalho, statements::Q_Cabecalho());
    Prepare(Q_CabecalhoMovimento, statements::Q_CabecalhoMovimento());
    Prepare(Q_Fim, statements::Q_Fim());
    Prepare(Q_Produto, statements::Q_Produto());
    Prepare(Q_CDS, statements::Q_CDS());
    Prepare(Q_PosicaoEstoque, statements::Q_PosicaoEstoque());
    Prepare(Q_Vendas, statements::Q_Vendas());
    Prepare(Q_Clientes, statements::Q_Clientes());
    Prepare(Q_ResumoVendas, statements::Q_ResumoVendas());
    Prepare(Q_MTrixv11CabecalhoVenda, statements::Q_MTrixv11CabecalhoVenda());
    Prepare(Q_MTrixv11MovimentoVenda, statements::Q_MTrixv11MovimentoVenda());
    Prepare(Q_MTrixv11CabecalhoEstoque, statements::Q_MTrixv11CabecalhoEstoque());
    Prepare(Q_MTrixv11MovimentoEstoque, statements::Q_MTrixv11MovimentoEstoque());
    Prepare(Q_MTrixv11CabecalhoClientes, statements::Q_MTrixv11CabecalhoClientes());
    Prepare(Q_MTrixv11MovimentoClientes, statements::Q_MTrixv11MovimentoClientes());
    Prepare(Q_MTrixv11CabecalhoForcaVendas, statements::Q_MTrixv11CabecalhoForcaVendas());
    Prepare(Q_MTrixv11MovimentoForcaVendas, statements::Q_MTrixv11MovimentoForcaVendas());
    Prepare(Q_MTrixv11CabecalhoProduto, statements::Q_MTrixv11CabecalhoProduto());
    Prepare(Q_MTrixv11IdentificacaoProduto, statements::Q_MTrixv11IdentificacaoProduto());
    Prepare(Q_MTrixv11MovimentoProduto, statements::Q_MTrixv11MovimentoProduto());
}

TF_IntegracaoNeoGridDataModule::~TF_IntegracaoNeoGridDataModule() = default;

void TF_IntegracaoNeoGridDataModule::BindId(data::Query& query, std::int32_t id) {
    query.ParamByName("id_integracao_neogrid").SetNumber(id);
}

void TF_IntegracaoNeoGridDataModule::BindDate(data::Query& query, const char* name, double date) {
    query.ParamByName(name).SetDate(std::trunc(date));
}

TF_IntegracaoNeoGridDataModule::Binder TF_IntegracaoNeoGridDataModule::ById(std::int32_t id) {
    return [id](data::Query& query) { BindId(query, id); };
}

TF_IntegracaoNeoGridDataModule::Binder TF_IntegracaoNeoGridDataModule::ByDate(std::int32_t id, const char* name,
                                                                              double date) {
    return [=](data::Query& query) {
        BindId(query, id);
        BindDate(query, name, date);
    };
}

TF_IntegracaoNeoGridDataModule::Binder TF_IntegracaoNeoGridDataModule::ByPeriod(std::int32_t id, double data_inicial,
                                                                                double data_final) {
    return [=](data::Query& query) {
        BindId(query, id);
        BindDate(query, "data_inicial", data_inicial);
        BindDate(query, "data_final", data_final);
    };
}

void TF_IntegracaoNeoGridDataModule::gerar_arquivos(std::int32_t id_integracao_neogrid, double data_inicial,
                                                    double data_final, bool Automatico, bool GerarResumo) {
    id_integracao_neogrid_ = id_integracao_neogrid;
    data_inicial_ = std::trunc(data_inicial);
    data_final_ = std::trunc(data_final);
    Automatico_ = Automatico;
    outcomes_.clear();
    Run run;
    run_ = &run;
    struct EndsRun {
        Run*& run;
        ~EndsRun() { run = nullptr; }
    } endsRun{run_};

    ClosesQueries closesSelection({&Q_EmpresaSelecionada});
    Q_EmpresaSelecionada.Close();
    BindId(Q_EmpresaSelecionada, id_integracao_neogrid_);
    BindDate(Q_EmpresaSelecionada, "data_final", data_final_);
    Q_EmpresaSelecionada.Open();
    // What the integrations' folders hold as the run begins: a file that another run puts in
    // place later, while this one waits for it or works on an earlier integration, is told
    // from this, never by the clocks.
    for (Q_EmpresaSelecionada.First(); !Q_EmpresaSelecionada.Eof(); Q_EmpresaSelecionada.Next()) {
        const std::string folder = Q_EmpresaSelecionada.FieldByName("integracao_neogrid_caminho").AsText();
        if (!run.foldersAtStart.contains(folder)) run.foldersAtStart.emplace(folder, FolderState::Read(folder));
    }
    for (Q_EmpresaSelecionada.First(); !Q_EmpresaSelecionada.Eof(); Q_EmpresaSelecionada.Next()) {
        IntegrationOutcome& outcome = run.outcomes.emplace_back();
        outcome.id = static_cast<std::int32_t>(Q_EmpresaSelecionada.FieldByName("id_integracao_neogrid").AsInteger());
        outcome.company = Q_EmpresaSelecionada.FieldByName("codigo_empresa").AsNumber();
        outcome.layout = Q_EmpresaSelecionada.FieldByName("layout_integracao").AsText();
        outcome.folder = Q_EmpresaSelecionada.FieldByName("integracao_neogrid_caminho").AsText();
        outcome.supplier = Q_EmpresaSelecionada.FieldByName("codigo_fornecedor").AsNumber();
        outcome.supplierName = Q_EmpresaSelecionada.FieldByName("razao_social_fornecedor").AsText();
        outcome.tag = Q_EmpresaSelecionada.FieldByName("sigla_nome_arquivo").AsText();
        outcome.periodStart = data_inicial_;
        outcome.periodEnd = data_final_;
        // The outcome carries this integration's message from its start to its row.
        try {
            // Departs from the ERP's design: a server that restarted is reached again.
            RetomarConexao(run);
            GerarIntegracao(run, outcome, GerarResumo);
        } catch (...) {
            outcome.mensagem = "Erro: " + MotivoDaFalha(std::current_exception());
        }
        // A success was recorded with its files; a failure gets its row here.
        if (!outcome.mensagem.empty()) {
            try {
                RetomarConexao(run);
            } catch (...) {
                // The row's own failure says that the server is gone.
            }
            GravarHistorico(outcome);
        }
        if (listener_) listener_->IntegrationFinished(outcome);
    }
    outcomes_ = std::move(run.outcomes);
    if (!Automatico_) MostrarMensagemFinal();
}

void TF_IntegracaoNeoGridDataModule::GerarIntegracao(Run& run, IntegrationOutcome& outcome, bool GerarResumo) {
    // Departs from the ERP's design: one run of an integration at a time, in any process of
    // this host, so that two runs never replace each other's files.
    // On a server the lock lies in the integration's folder, which every host writing it shares.
    FileSet files(run.foldersAtStart[outcome.folder]);
    const std::optional<data::DatabaseText> database = connection_.ReadDatabase();
    const bool databaseFile = database && database->IsFile();
    const IntegrationLock lock(databaseFile ? IntegrationLockFile(database->Text())
                                            : std::filesystem::path(outcome.folder) / ".integracao-neogrid.lock",
                               outcome.id, !databaseFile);
    // Holding the integration, whatever a killed run of it left is litter.
    if (outcome.folder.starts_with("/")) RemoveLeftoversOfDeadRuns(outcome.folder);

    run.files = &files;
    struct ForgetsFiles {
        Run& run;
        ~ForgetsFiles() {
            run.files = nullptr;
            run.written.clear();
            run.totals = {};
        }
    } forgetsFiles{run};
    EscreverArquivos(outcome, GerarResumo);
    ConcluirIntegracao(run, outcome, files);
}

void TF_IntegracaoNeoGridDataModule::EscreverArquivos(const IntegrationOutcome& outcome, bool GerarResumo) {
    const auto name = [this](const char* column) { return Q_EmpresaSelecionada.FieldByName(column).AsText(); };
    if (outcome.layout != "N") {
        gerar_arquivo_mtrix_vendas(outcome.id, outcome.folder, name("mtrix_arquivo_vendas"), data_inicial_,
                                   data_final_);
        gerar_arquivo_mtrix_estoque(outcome.id, outcome.folder, name("mtrix_arquivo_estoque"), data_inicial_,
                                    data_final_);
        gerar_arquivo_mtrix_clientes(outcome.id, outcome.folder, name("mtrix_arquivo_clientes"), data_inicial_,
                                     data_final_);
        gerar_arquivo_mtrix_forcavendas(outcome.id, outcome.folder, name("mtrix_arquivo_forcavendas"), data_inicial_,
                                        data_final_);
        gerar_arquivo_mtrix_produtos(outcome.id, outcome.folder, name("mtrix_arquivo_produtos"), data_inicial_,
                                     data_final_);
        return;
    }
    gerar_arquivo_produtos(outcome.id, outcome.folder, name("nome_arquivo_produtos"));
    gerar_arquivo_cds(outcome.id, outcome.folder, name("nome_arquivo_cds"));
    gerar_arquivo_estoque(outcome.id, outcome.folder, name("nome_arquivo_estoque"), data_inicial_, data_final_);
    gerar_arquivo_vendas(outcome.id, outcome.folder, name("nome_arquivo_vendas"), data_inicial_, data_final_);
    gerar_arquivo_clientes(outcome.id, outcome.folder, name("nome_arquivo_clientes"), data_inicial_, data_final_);
    if (GerarResumo)
        gerar_arquivo_vendas_resumo(outcome.id, outcome.folder, name("nome_arquivo_vendas_resumo"), data_inicial_,
                                    data_final_);
}

// Departs from the ERP's design: the files go in place only with their history row, all
// of an integration together, so that a failure never leaves a mixed set. The row is
// committed first and the files go in place only once the commit is known, so that
// they are never under their final names while its outcome is unknown.
void TF_IntegracaoNeoGridDataModule::ConcluirIntegracao(Run& run, IntegrationOutcome& outcome, FileSet& files) {
    const bool ownTransaction = !connection_.InTransaction();
    const auto undo = [&] {
        if (ownTransaction && connection_.InTransaction()) {
            try {
                connection_.Rollback();
            } catch (...) {
                // The first failure is the one reported.
            }
        }
        CancelarHistorico();
    };
    if (ownTransaction) NoBancoLivre(connection_, [&] { connection_.StartTransaction(); });
    try {
        InserirHistorico(outcome);
    } catch (...) {
        undo();
        throw;
    }
    // Known before the commit: the one thing a new session can look for.
    const std::int64_t historyId = Q_historico.FieldByName("id_historico_neogrid").AsInteger();
    {
        // TERM or INT waits for the commit's answer (a wait for it is cancelled), then
        // for the files to be in place: never the row without its files, nor a set half replaced.
        const SignalsHeld held;
        if (ownTransaction) {
            try {
                NoBancoLivre(connection_, [&] { connection_.Commit(); });
            } catch (...) {
                if (!connection_.Lost()) {
                    undo();
                    throw;
                }
                CancelarHistorico();
                AcertarConfirmacaoIncerta(run, historyId, connection_.ServerProcess(), files);
            }
        }
        try {
            files.Place();
        } catch (...) {
            if (!ownTransaction) {
                undo();
                throw;
            }
            // The row was committed for files that did not go in place: it goes, and the
            // failure gets a row of its own.
            CancelarHistorico();
            const std::string failure = session::FailureText(std::current_exception());
            try {
                connection_.ExecSQL("DELETE FROM korax_ven.historico_neogrid WHERE id_historico_neogrid = :1",
                                    {data::Value::Integer(historyId)});
            } catch (...) {
                throw GenerationError(failure + "; o histórico " + std::to_string(historyId) +
                                      " diz que a integração teve sucesso e não pôde ser apagado: " +
                                      session::FailureText(std::current_exception()));
            }
            throw;
        }
        files.Confirm();
    }
    Q_historico.CommitUpdates();
    for (const auto& file : files.Files()) run.writtenFiles[PlaceKey(file->Path())] = outcome.id;
    outcome.files = run.written;
    outcome.totals = run.totals;
}

void TF_IntegracaoNeoGridDataModule::AcertarConfirmacaoIncerta(Run& run, std::int64_t historyId,
                                                               long long serverProcess, FileSet& files) {
    const std::string row = "o histórico " + std::to_string(historyId);
    std::string unreachable;
    try {
        RetomarConexao(run);
        const data::Value key = data::Value::Integer(historyId);
        if (session::BuscaCampo("korax_ven.historico_neogrid", "id_historico_neogrid", "id_historico_neogrid", "", key))
            return;  // committed: the files go in place
        // A commit still waiting (for a synchronous standby) is not seen yet, and may still happen.
        if (serverProcess != 0 &&
            session::BuscaCampo("pg_catalog.pg_stat_activity", "pid", "pid", "", data::Value::Integer(serverProcess)))
            unreachable = "o processo " + std::to_string(serverProcess) +
                          " do servidor, que recebeu a confirmação, ainda existe e pode concluí-la";
    } catch (...) {
        unreachable = session::FailureText(std::current_exception());
    }
    if (unreachable.empty())
        throw GenerationError("a resposta à confirmação do histórico se perdeu e o servidor não tem " + row +
                              ": nada foi gravado e os arquivos novos da integração foram removidos");
    files.KeepUnderTemporaryNames();
    const std::filesystem::path folder =
        files.Files().empty() ? std::filesystem::path() : files.Files().front()->TemporaryPath().parent_path();
    throw GenerationError("não foi possível saber se " + row + " foi gravado (a resposta à confirmação se perdeu e " +
                          unreachable + "): os arquivos novos ficaram com nomes temporários " +
                          (folder / TemporaryNamesOfThisProcess()).string() +
                          "; verifique no servidor se korax_ven.historico_neogrid tem id_historico_neogrid = " +
                          std::to_string(historyId) +
                          ": se tiver, dê a cada arquivo o nome que segue o número do processo e do arquivo, sem .tmp;"
                          " se não tiver, apague-os (a próxima execução desta integração os apaga)");
}

void TF_IntegracaoNeoGridDataModule::RetomarConexao(Run& run) {
    if (!run.semServidor.empty()) throw GenerationError(run.semServidor);
    if (!connection_.Lost()) return;
    try {
        ReconnectWithinWait(connection_);
    } catch (const std::exception& error) {
        run.semServidor = error.what();
        throw;
    }
}

void TF_IntegracaoNeoGridDataModule::GravarArquivo(const char* tipo, std::int32_t id, const std::string& pasta,
                                                   const std::string& arquivo, std::initializer_list<FileStep> steps) {
    const std::filesystem::path path = ExchangeFilePath(pasta, arquivo);
    if (run_) {
        if (const auto earlier = run_->writtenFiles.find(PlaceKey(path)); earlier != run_->writtenFiles.end())
            throw GenerationError("o arquivo " + path.string() + " já foi gravado nesta execução pela integração " +
                                  std::to_string(earlier->second) + " e não será substituído");
        if (run_->files && run_->files->Holds(path))
            throw GenerationError("o arquivo " + path.string() + " já foi gravado por esta integração nesta execução");
    }
    std::string consulta;
    try {
        auto file = std::make_unique<ExchangeFile>(path);
        const std::int64_t records = EscreverLinhas(*file, id, arquivo, steps, consulta);
        GeneratedFile written{path, file->Lines(), tipo, records};
        if (run_ && run_->files) {
            run_->files->Add(std::move(file));
            run_->written.push_back(std::move(written));
        } else {
            file->Commit();
        }
    } catch (const std::exception& error) {
        // The data layer's errors already start with the statement's name; the
        // statement's text stays out of the line (a run's message is one line).
        std::string what = data::ErrorReason(error);
        if (!consulta.empty() && what.starts_with(consulta + ": ")) what.erase(0, consulta.size() + 2);
        throw GenerationError(std::string("arquivo ") + tipo + " (" + arquivo + ")" +
                              (consulta.empty() ? "" : ", consulta " + consulta) + ": " + what);
    }
}

std::int64_t TF_IntegracaoNeoGridDataModule::EscreverLinhas(ExchangeFile& file, std::int32_t id,
                                                            const std::string& arquivo,
                                                            std::initializer_list<FileStep> steps,
                                                            std::string& consulta) {
    std::vector<data::Query*> queries;
    for (const FileStep& step : steps) queries.push_back(&step.query);
    ClosesQueries closes(queries);

    RowProgress progress;
    if (listener_) progress = [&](std::int64_t) { listener_->Progress(id, arquivo, file.Lines()); };
    std::int64_t records = 0;
    for (const FileStep& step : steps) {
        consulta = step.query.Name();
        step.query.Close();
        if (step.bind) step.bind(step.query);
        step.query.Open();
        // The totals are summed as the records go out, only in a run.
        RecordTally tally;
        if (run_ && step.lines == Lines::SellOut) tally = SellOutTally(step.query, run_->totals);
        if (run_ && step.lines == Lines::MtrixSales) tally = MtrixSalesTally(step.query, run_->totals);
        const std::int64_t rows = step.layout
                                      ? gravar_linhas_posicionais(step.query, file, *step.layout, progress, tally)
                                      : gravar_linhas_delimitadas(step.query, file, progress, tally);
        if (step.lines == Lines::TitleAndRecords)
            records += std::max<std::int64_t>(rows - 1, 0);
        else if (step.lines != Lines::Envelope)
            records += rows;
        step.query.Close();
    }
    consulta.clear();
    return records;
}

void TF_IntegracaoNeoGridDataModule::gerar_arquivo_produtos(std::int32_t id, const std::string& pasta,
                                                            const std::string& arquivo) {
    GravarArquivo("CADPROD", id, pasta, arquivo,
                  {{Q_Cabecalho, ById(id)}, {Q_Produto, ById(id), nullptr, Lines::Records}, {Q_Fim, nullptr}});
}

void TF_IntegracaoNeoGridDataModule::gerar_arquivo_cds(std::int32_t id, const std::string& pasta,
                                                       const std::string& arquivo) {
    GravarArquivo("CADSITE", id, pasta, arquivo,
                  {{Q_Cabecalho, ById(id)}, {Q_CDS, ById(id), nullptr, Lines::Records}, {Q_Fim, nullptr}});
}

void TF_IntegracaoNeoGridDataModule::gerar_arquivo_estoque(std::int32_t id, const std::string& pasta,
                                                           const std::string& arquivo, double data_inicial,
                                                           double data_final) {
    GravarArquivo("POSESTQ", id, pasta, arquivo,
                  {{Q_CabecalhoMovimento, ByPeriod(id, data_inicial, data_final)},
                   {Q_PosicaoEstoque, ByDate(id, "data_inicial", data_inicial), nullptr, Lines::Records},
                   {Q_Fim, nullptr}});
}

void TF_IntegracaoNeoGridDataModule::gerar_arquivo_vendas(std::int32_t id, const std::string& pasta,
                                                          const std::string& arquivo, double data_inicial,
                                                          double data_final) {
    GravarArquivo("SELLOUT", id, pasta, arquivo,
                  {{Q_CabecalhoMovimento, ByPeriod(id, data_inicial, data_final)},
                   {Q_Vendas, ByPeriod(id, data_inicial, data_final), nullptr, Lines::SellOut},
                   {Q_Fim, nullptr}});
}

void TF_IntegracaoNeoGridDataModule::gerar_arquivo_clientes(std::int32_t id, const std::string& pasta,
                                                            const std::string& arquivo, double data_inicial,
                                                            double data_final) {
    GravarArquivo("PDVS", id, pasta, arquivo,
                  {{Q_Cabecalho, ById(id)},
                   {Q_Clientes, ByPeriod(id, data_inicial, data_final), nullptr, Lines::Records},
                   {Q_Fim, nullptr}});
}

void TF_IntegracaoNeoGridDataModule::gerar_arquivo_vendas_resumo(std::int32_t id, const std::string& pasta,
                                                                 const std::string& arquivo, double data_inicial,
                                                                 double data_final) {
    GravarArquivo("SELLOUTALL", id, pasta, arquivo,
                  {{Q_ResumoVendas, ByPeriod(id, data_inicial, data_final), nullptr, Lines::TitleAndRecords}});
}

void TF_IntegracaoNeoGridDataModule::gerar_arquivo_mtrix_vendas(std::int32_t id, const std::string& pasta,
                                                                const std::string& arquivo, double data_inicial,
                                                                double data_final) {
    GravarArquivo("VENDAS", id, pasta, arquivo,
                  {{Q_MTrixv11CabecalhoVenda, ById(id), &mtrix::CabecalhoVenda()},
                   {Q_MTrixv11MovimentoVenda, ByPeriod(id, data_inicial, data_final), &mtrix::MovimentoVenda(),
                    Lines::MtrixSales}});
}

void TF_IntegracaoNeoGridDataModule::gerar_arquivo_mtrix_estoque(std::int32_t id, const std::string& pasta,
                                                                 const std::string& arquivo, double data_inicial,
                                                                 double) {
    GravarArquivo("ESTOQUE", id, pasta, arquivo,
                  {{Q_MTrixv11CabecalhoEstoque, ByDate(id, "data_estoque", data_inicial), &mtrix::CabecalhoEstoque()},
                   {Q_MTrixv11MovimentoEstoque, ByDate(id, "data_inicial", data_inicial), &mtrix::MovimentoEstoque(),
                    Lines::Records}});
}

void TF_IntegracaoNeoGridDataModule::gerar_arquivo_mtrix_clientes(std::int32_t id, const std::string& pasta,
                                                                  const std::string& arquivo, double data_inicial,
                                                                  double data_final) {
    GravarArquivo("CLIENTES", id, pasta, arquivo,
                  {{Q_MTrixv11CabecalhoClientes, ById(id), &mtrix::CabecalhoClientes()},
                   {Q_MTrixv11MovimentoClientes, ByPeriod(id, data_inicial, data_final), &mtrix::MovimentoClientes(),
                    Lines::Records}});
}

void TF_IntegracaoNeoGridDataModule::gerar_arquivo_mtrix_forcavendas(std::int32_t id, const std::string& pasta,
                                                                     const std::string& arquivo, double,
                                                                     double data_final) {
    GravarArquivo("FORCAVENDAS", id, pasta, arquivo,
                  {{Q_MTrixv11CabecalhoForcaVendas, ById(id), &mtrix::CabecalhoForcaVendas()},
                   {Q_MTrixv11MovimentoForcaVendas, ByDate(id, "data_final", data_final),
                    &mtrix::MovimentoForcaVendas(), Lines::Records}});
}

void TF_IntegracaoNeoGridDataModule::gerar_arquivo_mtrix_produtos(std::int32_t id, const std::string& pasta,
                                                                  const std::string& arquivo, double data_inicial,
                                                                  double) {
    GravarArquivo("PRODUTOS", id, pasta, arquivo,
                  {{Q_MTrixv11CabecalhoProduto, ByDate(id, "data_inicial", data_inicial), &mtrix::CabecalhoProduto()},
                   {Q_MTrixv11IdentificacaoProduto, ById(id), &mtrix::IdentificacaoProduto()},
                   {Q_MTrixv11MovimentoProduto, ById(id), &mtrix::MovimentoProduto(), Lines::Records}});
}

void TF_IntegracaoNeoGridDataModule::InserirHistorico(const IntegrationOutcome& outcome) {
    Q_historico.Close();
    Q_historico.Open();
    Q_historico.Append();
    Q_historico.FieldByName("data_integracao").SetDateTime(clock_());
    Q_historico.FieldByName("id_integracao_neogrid").SetNumber(outcome.id);
    Q_historico.FieldByName("codigo_empresa").SetNumber(outcome.company);
    Q_historico.FieldByName("data_inicial").SetDateTime(data_inicial_);
    Q_historico.FieldByName("data_final").SetDateTime(data_final_);
    Q_historico.FieldByName("automatico").SetNumber(Automatico_ ? 1 : 0);
    Q_historico.FieldByName("caminho_arquivos").SetText(outcome.folder);
    if (outcome.mensagem.empty())
        Q_historico.FieldByName("mensagem_integracao").Clear();
    else
        Q_historico.FieldByName("mensagem_integracao").SetText(outcome.mensagem);
    Q_historico.Post();
}

void TF_IntegracaoNeoGridDataModule::CancelarHistorico() {
    try {
        if (Q_historico.Active()) {
            Q_historico.Cancel();
            Q_historico.CancelUpdates();
        }
    } catch (...) {
        // The row is already lost; the reason is reported by the caller.
    }
}

void TF_IntegracaoNeoGridDataModule::GravarHistorico(IntegrationOutcome& outcome) {
    try {
        InserirHistorico(outcome);
        Q_historico.CommitUpdates();
    } catch (...) {
        outcome.historyError = MotivoDaFalha(std::current_exception());
        CancelarHistorico();
    }
}

void TF_IntegracaoNeoGridDataModule::Q_historicoAfterInsert(data::Query& dataSet) {
    dataSet.FieldByName("id_historico_neogrid").SetNumber(session::ProximoSequencial("korax_ven.sq_historico_neogrid"));
}

void TF_IntegracaoNeoGridDataModule::Q_historicoAfterPost(data::Query& dataSet) {
    if (dataSet.ApplyUpdates(-1) > 0) {
        std::string errors;
        for (const std::string& error : dataSet.UpdateErrors()) errors += (errors.empty() ? "" : "; ") + error;
        throw GenerationError("histórico não gravado: " + errors);
    }
}

void TF_IntegracaoNeoGridDataModule::MostrarMensagemFinal() const {
    if (!listener_) return;
    // Departs from the ERP's design: a run that selected nothing wrote nothing, and says why.
    if (outcomes_.empty()) {
        listener_->ClosingMessage(MessageKind::Warning, "Nenhum arquivo foi gerado: " + MotivoSemSelecao() + ".");
        return;
    }
    std::string failures;
    for (const IntegrationOutcome& outcome : outcomes_) {
        const std::string integration = "Integração " + std::to_string(outcome.id) + ": ";
        if (!outcome.mensagem.empty()) failures += "\r" + integration + outcome.mensagem;
        if (!outcome.historyError.empty())
            failures += "\r" + integration + "histórico da execução não gravado: " + outcome.historyError;
    }
    if (failures.empty())
        listener_->ClosingMessage(MessageKind::Information, "Arquivos gerados com sucesso!");
    else
        listener_->ClosingMessage(MessageKind::Error, "Erro na geração dos Arquivos NeoGrid/Unilever!" + failures);
}

std::string TF_IntegracaoNeoGridDataModule::MotivoSemSelecao() const {
    if (id_integracao_neogrid_ == 0) return "nenhuma integração ativa tem produtos habilitados";
    const std::string integracao = "a integração " + std::to_string(id_integracao_neogrid_);
    const data::Value id = data::Value::Number(id_integracao_neogrid_);
    const auto ativo = session::BuscaCampo("korax_ven.integracao_neogrid", "ativo", "id_integracao_neogrid", "", id);
    if (!ativo) return integracao + " não está gravada";
    if (*ativo != "1") return integracao + " não está ativa (marque \"Integração Ativa\" e grave)";
    if (!session::BuscaCampo("korax_ven.produto_neogrid", "id_produto_neogrid", "id_integracao_neogrid", "", id))
        return integracao + " não tem produtos habilitados (adicione-os na aba \"Produtos Habilitados\")";
    return integracao + " não tem empresa cadastrada";
}

}  // namespace generation
