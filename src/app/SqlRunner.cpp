#include "SqlRunner.h"

#include <ostream>

#include "DataError.h"
#include "Query.h"
#include "SecretMask.h"
#include "SqlLexer.h"

namespace app {

namespace {

bool ReturnsRows(const std::string& statement) {
    const auto tokens = data::Tokenize(statement);
    const data::Token& first = tokens.front();
    return (first.kind == data::TokenKind::Identifier && (first.value == "SELECT" || first.value == "WITH")) ||
           (first.kind == data::TokenKind::Symbol && first.value == "(");
}

void PrintRows(data::Query& query, std::ostream& out) {
    for (int i = 0; i < query.FieldCount(); ++i) out << (i ? "|" : "") << query.Fields(i).Name();
    out << '\n';
    for (; !query.Eof(); query.Next()) {
        for (int i = 0; i < query.FieldCount(); ++i) out << (i ? "|" : "") << query.Fields(i).AsText();
        out << '\n';
    }
}

}  // namespace

int RunStatements(data::Connection& connection, const std::vector<std::string>& statements, std::ostream& out,
                  std::ostream& err) {
    data::Query query(connection, "sql");
    query.SetUnidirectional(true);  // results of any size stream through
    for (const auto& statement : statements) {
        try {
            query.SetSQLText(statement);
            if (!query.Params().empty())
                throw data::DataError("parâmetros (" + query.Params().front()->Name() +
                                      ") não são aceitos aqui; escreva os valores no comando");
            if (ReturnsRows(statement)) {
                query.Open();
                PrintRows(query, out);
                query.Close();
            } else {
                query.ExecSQL();
            }
        } catch (const std::exception& error) {
            out.flush();
            err << "Erro: " << MaskSecrets(error.what(), statement) << '\n';
            return 1;
        }
    }
    return 0;
}

}  // namespace app
