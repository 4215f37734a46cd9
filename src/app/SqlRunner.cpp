#include "SqlRunner.h"

#include <ostream>

#include "DataError.h"
#include "Query.h"
#include "SecretMask.h"
#include "SqlLexer.h"
#include "TerminalText.h"

namespace app {

namespace {

enum class TransactionControl { None, Commit, Rollback };

// COMMIT or ROLLBACK, with or without WORK.
TransactionControl ControlOf(const std::vector<data::Token>& tokens) {
    const auto word = [&](std::size_t i) {
        return i < tokens.size() && tokens[i].kind == data::TokenKind::Identifier ? tokens[i].value : std::string();
    };
    const std::size_t end = word(1) == "WORK" ? 2 : 1;
    if (tokens.size() != end + 1) return TransactionControl::None;  // the End token follows
    if (word(0) == "COMMIT") return TransactionControl::Commit;
    if (word(0) == "ROLLBACK") return TransactionControl::Rollback;
    return TransactionControl::None;
}

bool ReturnsRows(const std::vector<data::Token>& tokens) {
    const data::Token& first = tokens.front();
    return (first.kind == data::TokenKind::Identifier && (first.value == "SELECT" || first.value == "WITH")) ||
           (first.kind == data::TokenKind::Symbol && first.value == "(");
}

// Oracle shows a number between -1 and 1 without the zero before the point.
std::string FieldText(const data::Field& field) {
    std::string text = field.AsText();
    if (field.GetValue().Kind() != data::ValueKind::Number) return text;
    if (text.starts_with("0.")) text.erase(0, 1);
    if (text.starts_with("-0.")) text.erase(1, 1);
    return text;
}

void PrintRows(data::Query& query, std::ostream& out) {
    // One line per row: a value's line breaks and other control characters are shown escaped.
    for (int i = 0; i < query.FieldCount(); ++i) out << (i ? "|" : "") << TerminalSafe(query.Fields(i).Name());
    out << '\n';
    for (; !query.Eof(); query.Next()) {
        for (int i = 0; i < query.FieldCount(); ++i) out << (i ? "|" : "") << TerminalSafe(FieldText(query.Fields(i)));
        out << '\n';
    }
}

void Run(data::Connection& connection, data::Query& query, const std::string& statement, std::ostream& out) {
    std::vector<data::Token> tokens;
    try {
        tokens = data::Tokenize(statement);
    } catch (const data::DataError&) {
        tokens.push_back({});  // the engine reports what the lexer refuses
    }
    switch (ControlOf(tokens)) {
        case TransactionControl::Commit:
            connection.Commit();
            connection.StartTransaction();
            return;
        case TransactionControl::Rollback:
            connection.Rollback();
            connection.StartTransaction();
            return;
        case TransactionControl::None: break;
    }
    query.SetSQLText(statement);
    if (!query.Params().empty())
        throw data::DataError("parâmetros (" + query.Params().front()->Name() +
                              ") não são aceitos aqui; escreva os valores no comando");
    if (ReturnsRows(tokens)) {
        query.Open();
        PrintRows(query, out);
        query.Close();
    } else {
        query.ExecSQL();
    }
}

// The error as the user reads it: no secret of the statement, and a lock
// held by another process named as such ("database is locked" is SQLite's
// text for it).
std::string Describe(const std::exception& error, const std::string& statement, const data::Connection& connection) {
    std::string message = MaskSecrets(error.what(), statement);
    if (message.find("database is locked") != std::string::npos)
        message = "banco ocupado por outro processo: " + connection.DatabaseShown() + "; nada foi gravado\n" + message;
    return message;
}

}  // namespace

int RunStatements(data::Connection& connection, const StatementSource& next, std::ostream& out, std::ostream& err) {
    data::Query query(connection, "sql");
    query.SetUnidirectional(true);  // results of any size stream through
    std::string statement;
    try {
        // One transaction for the call: a script of thousands of inserts
        // waits for the disk once, and a failure leaves nothing half done.
        connection.StartTransaction();
        while (true) {
            statement.clear();
            std::optional<std::string> each = next();
            if (!each) break;
            statement = std::move(*each);
            Run(connection, query, statement, out);
        }
        statement.clear();
        connection.Commit();
        return 0;
    } catch (const std::exception& error) {
        out.flush();
        err << "Erro: " << TerminalSafe(Describe(error, statement, connection), LineBreaks::Kept) << '\n';
        if (connection.InTransaction()) {
            try {
                connection.Rollback();
            } catch (const std::exception&) {
                // Closing the connection ends the transaction anyway.
            }
        }
        return 1;
    }
}

}  // namespace app
