#include "PostgresServerLookups.h"

#include <algorithm>
#include <cctype>

#include "Engine.h"
#include "PostgresNaming.h"
#include "TextUtil.h"

namespace engine {

std::vector<std::vector<data::Value>> ServerRows(data::EngineSession& session, const std::string& sql,
                                                 const std::vector<data::Value>& values) {
    const auto statement = session.Prepare(sql);
    for (std::size_t i = 0; i < values.size(); ++i) statement->Bind(static_cast<int>(i), values[i]);
    std::vector<std::vector<data::Value>> rows;
    while (statement->Step()) {
        rows.emplace_back(static_cast<std::size_t>(statement->ColumnCount()));
        statement->ReadRow(rows.back());
    }
    return rows;
}

std::string ServerObjectOf(const std::string& dottedName) {
    std::vector<std::string> parts;
    std::size_t from = 0;
    for (std::size_t dot; (dot = dottedName.find('.', from)) != std::string::npos; from = dot + 1)
        parts.push_back(dottedName.substr(from, dot - from));
    parts.push_back(dottedName.substr(from));
    return PostgresObjectName(parts);
}

std::string ServerRoleName(std::string_view user) {
    user = data::Trim(user);
    if (user.size() >= 2 && user.front() == '"' && user.back() == '"')
        return std::string(user.substr(1, user.size() - 2));
    const bool plain = std::all_of(user.begin(), user.end(),
                                   [](unsigned char c) { return std::isalnum(c) || c == '_' || c == '$' || c == '#'; });
    return plain ? data::LowerAscii(std::string(user)) : std::string(user);
}

std::string WhereOf(data::EngineSession& session) {
    return ServerRows(session,
                      "SELECT coalesce(inet_server_addr()::text, '') || ':' || "
                      "current_setting('port') || '/' || current_database()")
        .at(0)
        .at(0)
        .AsText();
}

}  // namespace engine
