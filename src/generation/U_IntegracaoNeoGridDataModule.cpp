// The run: the integrations it selects, each generated in turn with its own
// outcome. The files are in DataModuleFiles.cpp, the history rows in
// DataModuleHistory.cpp, the closing message in DataModuleMessages.cpp.
#include "U_IntegracaoNeoGridDataModule.h"

#include <cmath>

#include "ClosesQueries.h"
#include "DataError.h"
#include "IntegrationLock.h"
#include "RunFailures.h"
#include "ServerReconnection.h"
#include "Statements.h"
#include "TemporaryFiles.h"

namespace generation {

TF_IntegracaoNeoGridDataModule::TF_IntegracaoNeoGridDataModule(data::Connection& connection, RunListener* listener)
    : connection_(connection),
      listener_(listener),
      clock_(data::LocalNow),
      Q_EmpresaSelecionada(connection_, "Q_EmpresaSelecionada"),
      Q_historico(connection_, "Q_historico") {
    Q_EmpresaSelecionada.SetSQLText(statements::Q_EmpresaSelecionada());
    // Departs from the ERP's design: the history is opened only to append a row, so its
    // statement selects none of the rows already there (the same columns, the same INSERT).
    Q_historico.SetSQLText(statements::Q_historico());
    Q_historico.SetCachedUpdates(true);
    Q_historico.AfterInsert = [this](data::Query& dataSet) { Q_historicoAfterInsert(dataSet); };
    Q_historico.AfterPost = [this](data::Query& dataSet) { Q_historicoAfterPost(dataSet); };
    for (const FileKind& kind : FileKinds())
        for (const FileStep& step : kind.steps) {
            if (fileQueries_.contains(step.statement)) continue;
            auto query = std::make_unique<data::Query>(connection_, step.statement);
            query->SetSQLText(step.text());
            // The files' queries are read once, front to back: memory stays flat.
            query->SetUnidirectional(true);
            fileQueries_.emplace(step.statement, std::move(query));
        }
}

TF_IntegracaoNeoGridDataModule::~TF_IntegracaoNeoGridDataModule() = default;

void TF_IntegracaoNeoGridDataModule::gerar_arquivos(std::int32_t id_integracao_neogrid, double data_inicial,
                                                    double data_final, bool Automatico, bool GerarResumo) {
    RunContext run;
    run.request = {id_integracao_neogrid, std::trunc(data_inicial), std::trunc(data_final), Automatico, GerarResumo};
    lastAsked_ = id_integracao_neogrid;
    outcomes_.clear();
    const std::vector<SelectedIntegration> selected = SelectIntegrations(run.request);
    // What the integrations' folders hold as the run begins: a file that another run puts in
    // place later, while this one waits for it or works on an earlier integration, is told
    // from this, never by the clocks.
    for (const SelectedIntegration& integration : selected) {
        const std::string& folder = integration.outcome.folder;
        if (!run.foldersAtStart.contains(folder)) run.foldersAtStart.emplace(folder, FolderState::Read(folder));
    }
    std::vector<IntegrationOutcome> outcomes;
    for (const SelectedIntegration& integration : selected) {
        // The outcome carries this integration's message from its start to its row.
        IntegrationOutcome& outcome = outcomes.emplace_back(integration.outcome);
        try {
            // Departs from the ERP's design: a server that restarted is reached again.
            Reconnect(run);
            GenerateIntegration(run, integration, outcome);
        } catch (...) {
            outcome.message = "Erro: " + MotivoDaFalha(std::current_exception());
        }
        // A success was recorded with its files; a failure gets its row here.
        if (!outcome.message.empty()) {
            try {
                Reconnect(run);
            } catch (...) {
                // The row's own failure says that the server is gone.
            }
            RecordFailure(run.request, outcome);
        }
        if (listener_) listener_->IntegrationFinished(outcome);
    }
    outcomes_ = std::move(outcomes);
    if (!Automatico) ShowClosingMessage();
}

std::vector<SelectedIntegration> TF_IntegracaoNeoGridDataModule::SelectIntegrations(const RunRequest& request) {
    const ClosesQueries closesSelection({&Q_EmpresaSelecionada});
    Q_EmpresaSelecionada.Close();
    Q_EmpresaSelecionada.ParamByName("id_integracao_neogrid").SetNumber(request.integration);
    Q_EmpresaSelecionada.ParamByName("data_final").SetDate(request.end);
    Q_EmpresaSelecionada.Open();
    const auto field = [this](const char* name) -> const data::Field& {
        return Q_EmpresaSelecionada.FieldByName(name);
    };
    std::vector<SelectedIntegration> selected;
    for (Q_EmpresaSelecionada.First(); !Q_EmpresaSelecionada.Eof(); Q_EmpresaSelecionada.Next()) {
        SelectedIntegration& integration = selected.emplace_back();
        IntegrationOutcome& outcome = integration.outcome;
        outcome.id = static_cast<std::int32_t>(field("id_integracao_neogrid").AsInteger());
        outcome.company = field("codigo_empresa").AsNumber();
        outcome.layout = field("layout_integracao").AsText();
        outcome.fileLayout = ParseLayoutCode(outcome.layout);
        outcome.folder = field("integracao_neogrid_caminho").AsText();
        outcome.supplier = field("codigo_fornecedor").AsNumber();
        outcome.supplierName = field("razao_social_fornecedor").AsText();
        outcome.tag = field("sigla_nome_arquivo").AsText();
        outcome.periodStart = request.start;
        outcome.periodEnd = request.end;
        for (const FileKind* kind : KindsOf(outcome.fileLayout))
            integration.fileNames.emplace(kind, field(kind->nameColumn).AsText());
    }
    return selected;
}

void TF_IntegracaoNeoGridDataModule::GenerateIntegration(RunContext& run, const SelectedIntegration& selected,
                                                         IntegrationOutcome& outcome) {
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

    IntegrationFiles into{run, files, {}, {}};
    WriteFiles(selected, into);
    FinishIntegration(run, outcome, into);
}

void TF_IntegracaoNeoGridDataModule::Reconnect(RunContext& run) {
    if (!run.serverUnreachable.empty()) throw GenerationError(run.serverUnreachable);
    if (!connection_.Lost()) return;
    try {
        ReconnectWithinWait(connection_);
    } catch (const std::exception& error) {
        run.serverUnreachable = error.what();
        throw;
    }
}

}  // namespace generation
