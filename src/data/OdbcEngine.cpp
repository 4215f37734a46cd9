#include "OdbcEngine.h"

#include <sql.h>
#include <sqlext.h>

#include "LockWait.h"
#include "OdbcConnectionText.h"
#include "OdbcError.h"
#include "OdbcSession.h"
#include "OdbcText.h"
#include "ParameterList.h"
#include "TextUtil.h"

namespace data {

namespace {

// The settings PostgreSQL's driver (psqlodbc) needs for the engine's
// promises; other drivers leave keywords they do not know aside.
const std::vector<OdbcConnectionText::Attribute> kDriverDefaults = {
    {"UseDeclareFetch", "1"}, {"Fetch", std::to_string(OdbcEngine::kDriverFetchRows)},
    {"Protocol", "7.4-2"},    {"CommLog", "0"},
    {"Debug", "0"},
};

bool RefusedLogon(const std::vector<OdbcDiagnostic>& diagnostics) {
    for (const auto& diagnostic : diagnostics)
        if (diagnostic.sqlState.starts_with("28") ||
            diagnostic.message.find("authentication failed") != std::string::npos ||
            diagnostic.message.find("ORA-01017") != std::string::npos)
            return true;
    return false;
}

// What a refusal of the driver manager means for whoever set the source up.
std::string HintOf(const std::vector<OdbcDiagnostic>& diagnostics) {
    for (const auto& diagnostic : diagnostics) {
        if (diagnostic.sqlState == "IM002")
            return "; a fonte de dados (DSN) não está em odbc.ini, ou o driver (DRIVER=) não está em odbcinst.ini "
                   "(veja odbcinst -q -s e odbcinst -q -d)";
        if (diagnostic.sqlState == "01000" && diagnostic.message.find("Can't open lib") != std::string::npos)
            return "; a biblioteca do driver registrada em odbcinst.ini não pôde ser carregada";
    }
    return {};
}

}  // namespace

std::unique_ptr<EngineSession> OdbcEngine::Open(const ParameterList& parameters) {
    const OdbcConnectionText source = OdbcConnectionText::Read(parameters.Value("Database"));
    std::vector<OdbcConnectionText::Attribute> replacing;
    if (const std::string user = parameters.Value("User_Name"); !user.empty()) replacing.push_back({"UID", user});
    if (const std::string password = parameters.Value("Password"); !password.empty())
        replacing.push_back({"PWD", password});
    OdbcWideText connectText = WideOf(source.With(replacing, kDriverDefaults));

    SQLHANDLE raw = nullptr;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &raw)))
        throw EngineError("Não foi possível iniciar o gerenciador de drivers ODBC (unixODBC)");
    OdbcHandle environment(SQL_HANDLE_ENV, raw);
    SQLSetEnvAttr(raw, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_DBC, environment.get(), &raw)))
        throw ErrorOfDiagnostics(DiagnosticsOf(SQL_HANDLE_ENV, environment.get()), OdbcDbms::Other);
    OdbcHandle connection(SQL_HANDLE_DBC, raw);
    // ODBC passes a whole-number attribute in its pointer argument.
    SQLSetConnectAttr(raw, SQL_ATTR_LOGIN_TIMEOUT,
                      reinterpret_cast<SQLPOINTER>(kLoginTimeoutSeconds),  // NOLINT(performance-no-int-to-ptr)
                      0);

    const SQLRETURN connected =
        SQLDriverConnectW(raw, nullptr, connectText.data(), static_cast<SQLSMALLINT>(connectText.size()), nullptr, 0,
                          nullptr, SQL_DRIVER_NOPROMPT);
    // The text with the password goes as soon as the driver has it.
    std::fill(connectText.begin(), connectText.end(), SQLWCHAR{0});
    if (!SQL_SUCCEEDED(connected)) {
        const std::vector<OdbcDiagnostic> diagnostics = DiagnosticsOf(SQL_HANDLE_DBC, raw);
        const OdbcError cause = ErrorOfDiagnostics(diagnostics, OdbcDbms::Other);
        std::string message = "Não foi possível conectar à fonte de dados ODBC " + source.Shown() + ": " +
                              cause.what() + HintOf(diagnostics);
        if (RefusedLogon(diagnostics))
            throw OdbcError("ORA-01017: invalid username/password; logon denied: " + message, 1017, cause.SqlState(),
                            cause.NativeCode());
        throw OdbcError(message, 0, cause.SqlState(), cause.NativeCode());
    }
    connection.MarkConnected();
    auto session = std::make_unique<OdbcSession>(std::move(environment), std::move(connection), source.Shown());
    switch (session->Dbms()) {
        case OdbcDbms::PostgreSQL:
            // A lock another session holds is waited for as long as the module waits for any (then ORA-00054).
            session->Execute("SET lock_timeout TO " + std::to_string(kLockWaitMilliseconds));
            break;
        case OdbcDbms::Oracle:
            // Oracle has no session-wide lock wait: the Oracle dialect bounds each
            // locking statement itself (FOR UPDATE WAIT), which the engine layer adds.
            break;
        case OdbcDbms::Other: break;
    }
    return session;
}

}  // namespace data
