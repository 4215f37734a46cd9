/*
 * Runs small look-ups against the ERP database and tells whether the current row of a data set has
 * been changed. The look-ups take their connection from MainConnection, so they work only while
 * Global_Library exists, and each builds a query of its own on it. ProximoSequencial alone handles
 * a transaction and rewords failures; the others let errors of the data layer through to the
 * caller. RegistroAlterado needs no connection, as it only reads the data set it is handed.
 */
#include "U_KORAX7.h"

#include <cctype>

#include "DataError.h"
#include "LockWait.h"
#include "Query.h"
#include "U_Global_Library.h"

namespace session {

namespace {

data::Connection& MainConnection() {
    if (!Global_Library) throw data::DataError("Global_Library não existe (módulo não carregado ou já finalizado)");
    return Global_Library->DBXConnection();
}

// Codes 0 to 32 count as blanks. The cast to unsigned char matters where char is signed: the bytes
// of an accented UTF-8 letter would be negative there and be cut off too. A text of blanks only
// ends as an empty one, because begin stops at end.
std::string TrimBlanksAndControls(const std::string& text) {
    std::size_t begin = 0, end = text.size();
    while (begin < end && static_cast<unsigned char>(text[begin]) <= ' ') ++begin;
    while (end > begin && static_cast<unsigned char>(text[end - 1]) <= ' ') --end;
    return text.substr(begin, end - begin);
}

// ORA-02289, ORA-01031 and ORA-16000: the sequence is missing, its use is
// not granted, the database takes no writes.
constexpr int kSequenceDoesNotExist = 2289;
constexpr int kInsufficientPrivileges = 1031;
constexpr int kReadOnlyDatabase = 16000;

}  // namespace

std::optional<std::string> BuscaCampo(const std::string& tabela, const std::string& campoRetorno,
                                      const std::string& campoChave, const std::string& condicao,
                                      const data::Value& chave) {
    data::Query query(MainConnection(), "BuscaCampo");
    std::vector<std::string> sql = {"SELECT " + campoRetorno + " FROM " + tabela + " WHERE " + campoChave + " = :1"};
    // The parentheses keep an OR inside the condition from escaping the key test: "A = 1 OR B = 2"
    // without them would also match rows of other keys.
    if (!condicao.empty()) sql.push_back("AND (" + condicao + ")");
    query.SetSQL(sql);
    query.ParamByName("1").SetValue(chave);
    query.Open();
    // nullopt stands for "no row" only; whatever the column of a found row holds goes through
    // AsText. Rows after the first are not looked at.
    if (query.IsEmpty()) return std::nullopt;
    return query.Fields(0).AsText();
}

std::int32_t EmpresaAtual() {
    data::Query query(MainConnection(), "EmpresaAtual");
    query.SetSQLText("select KORAX.PKG_KORAX.Get_Empresa EMPRESA from dual");
    query.Open();
    return static_cast<std::int32_t>(query.FieldByName("EMPRESA").AsInteger());
}

double ProximoSequencial(const std::string& sequencia) {
    const std::string name = TrimBlanksAndControls(sequencia);
    // Outside the try, so that the message about an unloaded module reaches the caller as it is.
    data::Connection& connection = MainConnection();
    // NEXTVAL writes: in a transaction of its own when none is open, so that
    // it waits for a lock that another process holds instead of failing.
    const bool ownTransaction = !connection.InTransaction();
    try {
        // A transaction that is already open belongs to the caller and is neither committed nor
        // rolled back here. A failing start is inside the try and is reworded like a failing
        // query.
        if (ownTransaction) connection.StartTransaction();
        data::Query query(connection, "ProximoSequencial");
        query.SetSQLText("SELECT " + name + ".NEXTVAL SEQUENCIAL FROM DUAL");
        query.Open();
        const double value = query.FieldByName("SEQUENCIAL").AsNumber();
        // The value is read first, then the cursor is closed, so that it does not stay open across
        // the commit.
        query.Close();
        if (ownTransaction) connection.Commit();
        return value;
    } catch (const data::EngineError& error) {
        // The query is already destroyed when the handler runs. InTransaction is asked again
        // because the failure may have come from StartTransaction itself, with nothing to roll
        // back.
        if (ownTransaction && connection.InTransaction()) connection.Rollback();
        // Departs from the ERP's design: a lock held past the wait is told apart from a missing
        // sequence, which the ERP's routine reports for any failure.
        if (error.Code() == data::kResourceBusy)
            throw data::EngineError("banco ocupado por outro processo: " + connection.DatabaseShown() + " (sequência " +
                                        name + "): " + error.what(),
                                    error.Code());
        // Departs from the ERP's design as well: only a missing sequence is
        // reported as one; a refused right or a read-only database says so.
        if (error.Code() == kSequenceDoesNotExist) throw data::DataError("Sequence " + name + " não existe!");
        if (error.Code() == kInsufficientPrivileges)
            throw data::EngineError("Sem permissão para usar a sequência " + name + " (o usuário " +
                                        connection.UserName() + " precisa do papel KORAX_USER): " + error.what(),
                                    error.Code());
        if (error.Code() == kReadOnlyDatabase)
            throw data::EngineError("O banco está aberto só para leitura: a sequência " + name +
                                        " não pode dar o próximo valor: " + error.what(),
                                    error.Code());
        // The engine's code travels on in the new error, so callers can still branch on it.
        throw data::EngineError("Falha ao tirar o próximo valor da sequência " + name + ": " + error.what(),
                                error.Code());
    } catch (const std::exception& error) {
        // Handlers are tried in order, so this one gets only what is not an EngineError and has no
        // engine code to pass on.
        if (ownTransaction && connection.InTransaction()) connection.Rollback();
        throw data::DataError("Falha ao tirar o próximo valor da sequência " + name + ": " + error.what());
    }
}

double DataHoraServidor() {
    data::Query query(MainConnection(), "DataHoraServidor");
    // The quotes keep the alias in mixed case; Oracle folds an unquoted one to upper case.
    query.SetSQLText("SELECT SYSDATE \"Data\" FROM DUAL");
    query.Open();
    const double now = query.FieldByName("Data").AsDateTime();
    query.Close();
    return now;
}

bool RegistroAlterado(const data::Query* dataSet) {
    if (!dataSet || !dataSet->Active() || dataSet->IsEmpty()) return false;
    for (int i = 0; i < dataSet->FieldCount(); ++i) {
        const data::Field& field = dataSet->Fields(i);
        if (field.Info().largeObject || field.Type() == data::FieldType::Blob) {
            // Large objects are compared by value and in whatever state the data set is; the tests
            // by text or null are for the other fields.
            if (field.GetValue() != field.OldValue()) return true;
        } else if (dataSet->State() == data::DataSetState::Edit) {
            if (field.GetValue().AsText() != field.OldValue().AsText()) return true;
        } else if (dataSet->State() == data::DataSetState::Insert) {
            if (!field.IsNull()) return true;
        }
    }
    return false;
}

std::int32_t EntidadeAtiva(double idEntidade) {
    data::Query query(MainConnection(), "EntidadeAtiva");
    query.SetSQL({"select ativa", "from korax_ven.entidade", "where id_entidade = :id_entidade"});
    query.ParamByName("id_entidade").SetNumber(idEntidade);
    query.Open();
    // There is no test for an empty result: an unknown entity reads as 0, the same as one stored
    // with 0.
    return static_cast<std::int32_t>(query.FieldByName("ativa").AsInteger());
}

}  // namespace session
