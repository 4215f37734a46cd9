#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "Value.h"

namespace data {
class Query;
}

namespace session {

// Small look-ups on the main connection, each through a query of its own that
// is released when the call ends. Table, column, condition and sequence texts
// come from the calling code and are placed into the statement; values are
// always bound.

// The first column of the first row of "SELECT column FROM table WHERE
// keyColumn = :1 [AND (condition)]" as text; nothing when no row matches.
std::optional<std::string> BuscaCampo(const std::string& tabela, const std::string& campoRetorno,
                                      const std::string& campoChave, const std::string& condicao,
                                      const data::Value& chave);

// The session's working company (0 when the ERP has none).
std::int32_t EmpresaAtual();

// The next value of a sequence; a missing one is "Sequence <name> não
// existe!", any other failure says what it is (a lock held past the wait, a
// refused right, a read-only database).
double ProximoSequencial(const std::string& sequencia);

// The database server's date and time (days since 1899-12-30).
double DataHoraServidor();

// True when the current row of an open, non-empty data set holds a change:
// a modified large object, or in edit a field whose text differs from its old
// text, or in insert a field that is not null.
bool RegistroAlterado(const data::Query* dataSet);

// The active flag of an ERP entity (0 when it does not exist).
std::int32_t EntidadeAtiva(double idEntidade);

}  // namespace session
