// The files of a run or of one entry point: each kind's statements, as the
// catalogue lists them, written one after the other into one exchange file.
#include <algorithm>
#include <cmath>

#include "ClosesQueries.h"
#include "DataError.h"
#include "ExchangeFile.h"
#include "GenerationError.h"
#include "U_IntegracaoNeoGridDataModule.h"

namespace generation {

namespace {

// The integration, then the step's dates without their time of day.
void BindStep(data::Query& query, const FileStep& step, const FileRequest& request) {
    // Only the parameters that the step declares are bound. A date is a number whose fraction is
    // the time of day, so 45000.75 is bound as 45000.
    if (step.bindsIntegration) query.ParamByName("id_integracao_neogrid").SetNumber(request.integration);
    for (const DateParameter& date : step.dates)
        query.ParamByName(date.name).SetDate(std::trunc(date.day == PeriodDay::Start ? request.start : request.end));
}

}  // namespace

// Writes one file for each kind of the integration's layout, leaving out summaries unless the run
// asks for them. Each kind written must have an entry in selected.fileNames, since at() adds none.
void TF_IntegracaoNeoGridDataModule::WriteFiles(const SelectedIntegration& selected, IntegrationFiles& into) {
    const RunRequest& request = into.run.request;
    const IntegrationOutcome& integration = selected.outcome;
    for (const FileKind* kind : KindsOf(integration.fileLayout)) {
        if (kind->summary && !request.summary) continue;
        WriteFile(*kind, {integration.id, integration.folder, selected.fileNames.at(kind), request.start, request.end},
                  &into);
    }
}

// With `into`, the file belongs to a run: it joins the integration's set uncommitted, and
// FinishIntegration puts the whole set in place later. Without it, the file stands alone and is
// committed here.
void TF_IntegracaoNeoGridDataModule::WriteFile(const FileKind& kind, const FileRequest& request,
                                               IntegrationFiles* into) {
    const std::filesystem::path path = ExchangeFilePath(request.folder, request.name);
    if (into) {
        // Files of integrations already finished in this run are found by place, so two
        // integrations that share a folder and a file name cannot overwrite each other.
        if (const auto earlier = into->run.writtenFiles.find(PlaceKey(path)); earlier != into->run.writtenFiles.end())
            throw GenerationError("o arquivo " + path.string() + " já foi gravado nesta execução pela integração " +
                                  std::to_string(earlier->second) + " e não será substituído");
        // The integration's own files enter writtenFiles only when it finishes, so until then its
        // set has to be asked separately.
        if (into->files.Holds(path))
            throw GenerationError("o arquivo " + path.string() + " já foi gravado por esta integração nesta execução");
    }
    // Declared outside the try so that the handler can still read which statement was running when
    // the failure came.
    std::string consulta;
    try {
        // Until it is handed to the set, the file is owned here, and an exception on the way
        // destroys it.
        auto file = std::make_unique<ExchangeFile>(path);
        const std::int64_t records = WriteLines(*file, kind, request, into, consulta);
        // Filled in before the file is moved into the set, because the line count is read from it.
        GeneratedFile written{path, file->Lines(), kind.name, records};
        if (into) {
            into->files.Add(std::move(file));
            into->written.push_back(std::move(written));
        } else {
            file->Commit();
        }
    } catch (const std::exception& error) {
        // The data layer's errors already start with the statement's name; the
        // statement's text stays out of the line (a run's message is one line).
        std::string what = data::ErrorReason(error);
        // Keeps the statement's name from appearing twice. With Q_Vendas running, "Q_Vendas:
        // falha" is cut to "falha", the extra 2 being the colon and the blank, and the name comes
        // back once in the message below.
        if (!consulta.empty() && what.starts_with(consulta + ": ")) what.erase(0, consulta.size() + 2);
        throw GenerationError(std::string("arquivo ") + kind.name + " (" + request.name + ")" +
                              (consulta.empty() ? "" : ", consulta " + consulta) + ": " + what);
    }
}

// Runs the steps in catalogue order into the same file and returns the records they wrote.
// `consulta` holds the name of the statement at work, for WriteFile's error message.
std::int64_t TF_IntegracaoNeoGridDataModule::WriteLines(ExchangeFile& file, const FileKind& kind,
                                                        const FileRequest& request, IntegrationFiles* into,
                                                        std::string& consulta) {
    std::vector<data::Query*> queries;
    // The queries are gathered before the first one opens, so that the guard below covers every
    // step: if one fails, its query and the others are closed on the way out.
    for (const FileStep& step : kind.steps) queries.push_back(&Consulta(step));
    const ClosesQueries closes(queries);

    RowProgress progress;
    // The callback ignores the count it is given and reports the file's lines, which run on across
    // the steps instead of starting again with each statement. Without a listener, progress stays
    // empty.
    if (listener_)
        progress = [&](std::int64_t) { listener_->Progress(request.integration, request.name, file.Lines()); };
    std::int64_t records = 0;
    for (const FileStep& step : kind.steps) {
        data::Query& query = Consulta(step);
        consulta = query.Name();
        records += WriteStep(file, step, query, request, into, progress);
    }
    // Cleared once the steps are done, so that a later failure, such as one in Commit, is not
    // blamed on the last statement.
    consulta.clear();
    return records;
}

// Runs one statement and returns how many of the rows written count as records, which can be fewer
// than the lines that went to the file.
std::int64_t TF_IntegracaoNeoGridDataModule::WriteStep(ExchangeFile& file, const FileStep& step, data::Query& query,
                                                       const FileRequest& request, IntegrationFiles* into,
                                                       const RowProgress& progress) {
    // Close, bind, open, in this order: the rows then come from this request's integration and
    // dates, not from an earlier use of the same query.
    query.Close();
    BindStep(query, step, request);
    query.Open();
    // The totals are summed as the records go out, only in a run.
    RecordTally tally;
    // Made after Open because it looks its fields up by name. Steps of other kinds, and files
    // written outside a run, leave the tally empty.
    if (into && step.lines == StepLines::SellOut) tally = SellOutTally(query, into->totals);
    if (into && step.lines == StepLines::MtrixSales) tally = MtrixSalesTally(query, into->totals);
    // A step without a positional layout must have a delimited one, as the second branch
    // dereferences it directly.
    const std::int64_t rows = step.Positional()
                                  ? gravar_linhas_posicionais(query, file, *step.Positional(), progress, tally)
                                  : gravar_linhas_delimitadas(query, file, *step.Delimited(), progress, tally);
    // When the writing above throws, this line is skipped and the guard in WriteLines closes the
    // query.
    query.Close();
    switch (step.lines) {
        // Envelope lines go into the file but are not records.
        case StepLines::Envelope: return 0;
        // The title is one of the rows: 11 rows are 10 records. The floor of 0 keeps an empty
        // result from counting as -1.
        case StepLines::TitleAndRecords: return std::max<std::int64_t>(rows - 1, 0);
        default: return rows;
    }
}

// A step leads to the same query object at each call, so WriteLines can gather the queries first
// and look them up again in its loop.
data::Query& TF_IntegracaoNeoGridDataModule::Consulta(const FileStep& step) { return *fileQueries_.at(step.statement); }

// The common path of the entry points below. The null last argument means no totals, no check
// against a run's files, and a commit as soon as the file is complete. `kind` must be a name that
// FindKind knows, since its result is dereferenced.
void TF_IntegracaoNeoGridDataModule::WriteSingleFile(const char* kind, std::int32_t id, const std::string& pasta,
                                                     const std::string& arquivo, double data_inicial,
                                                     double data_final) {
    WriteFile(*FindKind(kind), {id, pasta, arquivo, data_inicial, data_final}, nullptr);
}

void TF_IntegracaoNeoGridDataModule::gerar_arquivo_produtos(std::int32_t id, const std::string& pasta,
                                                            const std::string& arquivo) {
    // No period is passed: the dates keep the defaults of WriteSingleFile.
    WriteSingleFile("CADPROD", id, pasta, arquivo);
}

void TF_IntegracaoNeoGridDataModule::gerar_arquivo_cds(std::int32_t id, const std::string& pasta,
                                                       const std::string& arquivo) {
    WriteSingleFile("CADSITE", id, pasta, arquivo);
}

void TF_IntegracaoNeoGridDataModule::gerar_arquivo_estoque(std::int32_t id, const std::string& pasta,
                                                           const std::string& arquivo, double data_inicial,
                                                           double data_final) {
    // The dates reach BindStep, which drops their time of day and binds them only in steps that
    // list date parameters.
    WriteSingleFile("POSESTQ", id, pasta, arquivo, data_inicial, data_final);
}

void TF_IntegracaoNeoGridDataModule::gerar_arquivo_vendas(std::int32_t id, const std::string& pasta,
                                                          const std::string& arquivo, double data_inicial,
                                                          double data_final) {
    WriteSingleFile("SELLOUT", id, pasta, arquivo, data_inicial, data_final);
}

void TF_IntegracaoNeoGridDataModule::gerar_arquivo_clientes(std::int32_t id, const std::string& pasta,
                                                            const std::string& arquivo, double data_inicial,
                                                            double data_final) {
    WriteSingleFile("PDVS", id, pasta, arquivo, data_inicial, data_final);
}

void TF_IntegracaoNeoGridDataModule::gerar_arquivo_vendas_resumo(std::int32_t id, const std::string& pasta,
                                                                 const std::string& arquivo, double data_inicial,
                                                                 double data_final) {
    // The run's summary switch plays no part here; WriteFiles alone consults it.
    WriteSingleFile("SELLOUTALL", id, pasta, arquivo, data_inicial, data_final);
}

void TF_IntegracaoNeoGridDataModule::gerar_arquivo_mtrix_vendas(std::int32_t id, const std::string& pasta,
                                                                const std::string& arquivo, double data_inicial,
                                                                double data_final) {
    // Written alone, this file adds to no control totals, since MtrixSalesTally is made only in a
    // run.
    WriteSingleFile("VENDAS", id, pasta, arquivo, data_inicial, data_final);
}

void TF_IntegracaoNeoGridDataModule::gerar_arquivo_mtrix_estoque(std::int32_t id, const std::string& pasta,
                                                                 const std::string& arquivo, double data_inicial,
                                                                 double data_final) {
    WriteSingleFile("ESTOQUE", id, pasta, arquivo, data_inicial, data_final);
}

void TF_IntegracaoNeoGridDataModule::gerar_arquivo_mtrix_clientes(std::int32_t id, const std::string& pasta,
                                                                  const std::string& arquivo, double data_inicial,
                                                                  double data_final) {
    WriteSingleFile("CLIENTES", id, pasta, arquivo, data_inicial, data_final);
}

void TF_IntegracaoNeoGridDataModule::gerar_arquivo_mtrix_forcavendas(std::int32_t id, const std::string& pasta,
                                                                     const std::string& arquivo, double data_inicial,
                                                                     double data_final) {
    WriteSingleFile("FORCAVENDAS", id, pasta, arquivo, data_inicial, data_final);
}

void TF_IntegracaoNeoGridDataModule::gerar_arquivo_mtrix_produtos(std::int32_t id, const std::string& pasta,
                                                                  const std::string& arquivo, double data_inicial,
                                                                  double data_final) {
    // Unlike gerar_arquivo_produtos, this one takes a period and passes it on; the steps of the
    // kind decide whether it is bound.
    WriteSingleFile("PRODUTOS", id, pasta, arquivo, data_inicial, data_final);
}

}  // namespace generation
