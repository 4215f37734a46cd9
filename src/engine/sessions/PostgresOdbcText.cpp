#include "PostgresOdbcText.h"

#include <algorithm>

#include "DataError.h"

namespace engine {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool IsNameCharacter(char c) {
    return IsDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '$' ||
           static_cast<unsigned char>(c) >= 0x80;
}

// Where a quoted text that opens at `open` ends, just past its closing
// quote; a doubled quote is one of the text.
std::size_t QuotedEnd(const std::string& sql, std::size_t open) {
    const char quote = sql[open];
    for (std::size_t i = open + 1; i < sql.size(); ++i) {
        if (sql[i] != quote) continue;
        if (i + 1 < sql.size() && sql[i + 1] == quote) {
            ++i;
            continue;
        }
        return i + 1;
    }
    return sql.size();
}

}  // namespace

data::OdbcStatementText OdbcTextOfServerText(const data::PgStatementText& text, const std::vector<std::string>& types) {
    const std::string& sql = text.sql;
    data::OdbcStatementText out;
    out.names = text.names;
    out.sql.reserve(sql.size());
    for (std::size_t i = 0; i < sql.size();) {
        const char c = sql[i];
        if (c == '\'' || c == '"') {
            const std::size_t end = QuotedEnd(sql, i);
            out.sql.append(sql, i, end - i);
            i = end;
            continue;
        }
        const bool marker =
            c == '$' && i + 1 < sql.size() && IsDigit(sql[i + 1]) && (i == 0 || !IsNameCharacter(sql[i - 1]));
        if (!marker) {
            out.sql += c;
            ++i;
            continue;
        }
        std::size_t end = i + 1;
        std::size_t number = 0;
        for (; end < sql.size() && IsDigit(sql[end]); ++end)
            number = std::min<std::size_t>(number * 10 + static_cast<std::size_t>(sql[end] - '0'), 1000000);
        if (number == 0 || number > text.names.size())
            throw data::DataError("Parâmetro $" + std::to_string(number) + " fora dos " +
                                  std::to_string(text.names.size()) + " parâmetros do comando: " + sql);
        out.markers.push_back(number - 1);
        const bool typed = number - 1 < types.size() && !types[number - 1].empty();
        out.sql += typed ? "CAST(? AS " + types[number - 1] + ")" : std::string("?");
        i = end;
    }
    return out;
}

}  // namespace engine
