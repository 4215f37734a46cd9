#include "PostgresEngine.h"

#include <algorithm>
#include <cctype>

#include "ParameterList.h"
#include "PgEngine.h"
#include "PgSession.h"
#include "PostgresFunctions.h"
#include "PostgresServerLookups.h"
#include "PostgresTargetSession.h"
#include "TextUtil.h"

namespace engine {

namespace {

// A user name as Oracle reads it, made the server's role name: unquoted it
// is case-blind (Oracle's upper case, PostgreSQL's lower case), between
// double quotes it is kept as written.
std::string ServerUserName(std::string_view user) {
    user = data::Trim(user);
    if (user.size() >= 2 && user.front() == '"' && user.back() == '"')
        return std::string(user.substr(1, user.size() - 2));
    const bool plain = std::all_of(user.begin(), user.end(),
                                   [](unsigned char c) { return std::isalnum(c) || c == '_' || c == '$' || c == '#'; });
    return plain ? data::LowerAscii(std::string(user)) : std::string(user);
}

}  // namespace

PostgresEngine::PostgresEngine(std::shared_ptr<const RoutineRegistry> registry)
    : TranslatingEngine(std::move(registry)) {}

std::unique_ptr<TranslatingSession> PostgresEngine::Connect(const data::ParameterList& given) {
    data::ParameterList parameters = given;
    if (!given.Value("User_Name").empty()) parameters.Set("User_Name", ServerUserName(given.Value("User_Name")));
    auto opened = data::PgEngine().Open(parameters);
    auto& pg = dynamic_cast<data::PgSession&>(*opened);
    pg.Execute(PostgresSessionSettings());
    // Only criar-banco installs the functions; a logon trusts them only in the ERP owner's schema.
    CheckPostgresFunctions(pg);
    // Translations hold for one database.
    const std::string where = WhereOf(pg);
    parameters.Set("Password", "");
    return std::make_unique<PostgresTargetSession>(std::move(opened), Shared(), given.Value("User_Name"), where,
                                                   std::move(parameters));
}

}  // namespace engine
