// The history rows of a run: a failed integration's row, and a successful
// integration's row committed together with its files going in place.
#include "FailureText.h"
#include "GenerationError.h"
#include "RunFailures.h"
#include "TemporaryFiles.h"
#include "U_IntegracaoNeoGridDataModule.h"
#include "U_KORAX7.h"

namespace generation {

// Departs from the ERP's design: the files go in place only with their history row, all
// of an integration together, so that a failure never leaves a mixed set. The row is
// committed first and the files go in place only once the commit is known, so that
// they are never under their final names while its outcome is unknown.
void TF_IntegracaoNeoGridDataModule::FinishIntegration(RunContext& run, IntegrationOutcome& outcome,
                                                       IntegrationFiles& files) {
    const bool ownTransaction = !connection_.InTransaction();
    const std::function<void()> undo = [&] {
        if (ownTransaction && connection_.InTransaction()) {
            try {
                connection_.Rollback();
            } catch (...) {
                // The first failure is the one reported.
            }
        }
        CancelHistoryRow();
    };
    if (ownTransaction) NoBancoLivre(connection_, [&] { connection_.StartTransaction(); });
    try {
        InsertHistoryRow(run.request, outcome);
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
        if (ownTransaction) CommitHistoryRow(run, historyId, files.files, undo);
        PlaceFiles(historyId, ownTransaction, files.files, undo);
        files.files.Confirm();
    }
    Q_historico.CommitUpdates();
    for (const auto& file : files.files.Files()) run.writtenFiles[PlaceKey(file->Path())] = outcome.id;
    outcome.files = files.written;
    outcome.totals = files.totals;
}

void TF_IntegracaoNeoGridDataModule::CommitHistoryRow(RunContext& run, std::int64_t historyId, FileSet& files,
                                                      const std::function<void()>& undo) {
    try {
        NoBancoLivre(connection_, [&] { connection_.Commit(); });
    } catch (...) {
        if (!connection_.Lost()) {
            undo();
            throw;
        }
        CancelHistoryRow();
        SettleUncertainCommit(run, historyId, connection_.ServerProcess(), files);
    }
}

void TF_IntegracaoNeoGridDataModule::PlaceFiles(std::int64_t historyId, bool ownTransaction, FileSet& files,
                                                const std::function<void()>& undo) {
    try {
        files.Place();
    } catch (...) {
        if (!ownTransaction) {
            undo();
            throw;
        }
        // The row was committed for files that did not go in place: it goes, and the
        // failure gets a row of its own.
        CancelHistoryRow();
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
}

void TF_IntegracaoNeoGridDataModule::SettleUncertainCommit(RunContext& run, std::int64_t historyId,
                                                           long long serverProcess, FileSet& files) {
    const std::string row = "o histórico " + std::to_string(historyId);
    std::string unreachable;
    try {
        Reconnect(run);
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

void TF_IntegracaoNeoGridDataModule::InsertHistoryRow(const RunRequest& request, const IntegrationOutcome& outcome) {
    Q_historico.Close();
    Q_historico.Open();
    Q_historico.Append();
    Q_historico.FieldByName("data_integracao").SetDateTime(clock_());
    Q_historico.FieldByName("id_integracao_neogrid").SetNumber(outcome.id);
    Q_historico.FieldByName("codigo_empresa").SetNumber(outcome.company);
    Q_historico.FieldByName("data_inicial").SetDateTime(request.start);
    Q_historico.FieldByName("data_final").SetDateTime(request.end);
    Q_historico.FieldByName("automatico").SetNumber(request.automatic ? 1 : 0);
    Q_historico.FieldByName("caminho_arquivos").SetText(outcome.folder);
    if (outcome.message.empty())
        Q_historico.FieldByName("mensagem_integracao").Clear();
    else
        Q_historico.FieldByName("mensagem_integracao").SetText(outcome.message);
    Q_historico.Post();
}

void TF_IntegracaoNeoGridDataModule::CancelHistoryRow() {
    try {
        if (Q_historico.Active()) {
            Q_historico.Cancel();
            Q_historico.CancelUpdates();
        }
    } catch (...) {
        // The row is already lost; the reason is reported by the caller.
    }
}

void TF_IntegracaoNeoGridDataModule::RecordFailure(const RunRequest& request, IntegrationOutcome& outcome) {
    try {
        InsertHistoryRow(request, outcome);
        Q_historico.CommitUpdates();
    } catch (...) {
        outcome.historyError = MotivoDaFalha(std::current_exception());
        CancelHistoryRow();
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

}  // namespace generation
