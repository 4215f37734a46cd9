// integracao-neogrid ddl: the module's own store as a script for a database administrator.
#include <ostream>

#include "Arguments.h"
#include "Commands.h"
#include "DdlScript.h"

namespace app {

int DdlCommand(const std::vector<std::string>& arguments, std::ostream& out, std::ostream&) {
    std::vector<std::string> args = arguments;
    RefuseUnknownOptions(args);
    if (args.size() != 1) throw UsageError("informe o banco de destino do script: oracle ou postgresql");
    if (args[0] == "oracle") {
        out << OracleStoreScript();
        return 0;
    }
    if (args[0] == "postgresql") {
        out << PostgresStoreScript();
        return 0;
    }
    throw UsageError("banco de destino desconhecido: '" + args[0] + "' (use oracle ou postgresql)");
}

}  // namespace app
