/*
 * Opens an ODBC data source, asks its driver which product answered, and wraps the open connection
 * in that product's session. The product is known only after the logon, so Connect opens first and
 * chooses second. When the product is refused, the exception destroys the connection just opened.
 */
#include "OdbcSourceEngine.h"

#include "OdbcEngine.h"
#include "OdbcSession.h"
#include "OracleOdbcSession.h"
#include "ParameterList.h"
#include "PostgresOdbcClient.h"
#include "PostgresServerLookups.h"
#include "PostgresTargetSession.h"
#include "VisibleText.h"

namespace engine {

data::OdbcDbms SupportedOdbcProduct(std::string_view dbmsName, const std::string& shownSource) {
    const data::OdbcDbms product = data::DbmsOfName(dbmsName);
    if (product == data::OdbcDbms::PostgreSQL || product == data::OdbcDbms::Oracle) return product;
    // A driver may report no name at all, which gets its own wording instead of empty quotes.
    const std::string named = dbmsName.empty()
                                  ? std::string("de um produto que o driver não informa")
                                  : "do produto \"" + data::VisibleText(dbmsName, data::kControlByteRules) + "\"";
    throw data::EngineError("A fonte de dados ODBC " + shownSource + " é " + named +
                            ", que o módulo não suporta: por ODBC ele trabalha com Oracle e PostgreSQL");
}

OdbcSourceEngine::OdbcSourceEngine(std::shared_ptr<const RoutineRegistry> registry)
    : TranslatingEngine(std::move(registry)) {}

std::unique_ptr<TranslatingSession> OdbcSourceEngine::Connect(const data::ParameterList& given) {
    data::ParameterList parameters = given;
    // Oracle reads an unquoted user name case-blind too: one name serves either product.
    if (!given.Value("User_Name").empty()) parameters.Set("User_Name", ServerRoleName(given.Value("User_Name")));
    auto opened = data::OdbcEngine().Open(parameters);
    // `source` points into `*opened`, so it is read before either branch moves `opened` away.
    const auto& source = dynamic_cast<const data::OdbcSession&>(*opened);
    const data::OdbcDbms product = SupportedOdbcProduct(source.DbmsName(), "odbc:" + source.ShownSource());
    // Blanked only once Open has used it, so neither session's parameter lines carry the password.
    parameters.Set("Password", "");
    if (product == data::OdbcDbms::Oracle) return MakeOracleSession(std::move(opened), Shared(), parameters);
    // The user name comes from `given`, as the caller wrote it, not in ServerRoleName's form.
    return PostgresTargetSession::Start(std::make_unique<PostgresOdbcClient>(std::move(opened), std::move(parameters)),
                                        Shared(), given.Value("User_Name"));
}

}  // namespace engine
