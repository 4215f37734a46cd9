#include "OracleTypes.h"

#include <cctype>

#include "TextUtil.h"

namespace engine {

namespace {

// An Oracle type and the PostgreSQL type its columns are created with.
struct CreatedAs {
    std::string_view oracle;
    std::string_view postgres;
    bool keepsModifier;  // the length, precision and scale carry over: VARCHAR2(n) is varchar(n)
};

constexpr CreatedAs kCreatedAs[] = {
    {"NUMBER", "numeric", true},
    {"VARCHAR2", "varchar", true},   // bytes: the engine checks them before the server counts characters
    {"NVARCHAR2", "varchar", true},  // characters
    {"NCHAR", "char", true},
    {"DATE", "timestamp(0)", false},  // whole seconds, as Oracle's DATE
    {"CLOB", "text", false},
    {"BLOB", "bytea", false},
};

// A PostgreSQL type, as format_type writes it, and the Oracle type it is
// read as. `prefix`: the name may go on with a modifier or time zone.
struct ReadAs {
    std::string_view postgres;
    bool prefix;
    std::string_view oracle;
    bool keepsModifier;
};

// "character varying" before "character", which it starts with.
constexpr ReadAs kReadAs[] = {
    {"numeric", true, "NUMBER", true},
    {"integer", false, "INTEGER", false},
    {"bigint", false, "INTEGER", false},
    {"smallint", false, "INTEGER", false},
    {"double precision", false, "FLOAT", false},
    {"real", false, "FLOAT", false},
    {"character varying", true, "VARCHAR2", true},
    {"character", true, "CHAR", true},
    {"timestamp", true, "DATE", false},
    {"date", false, "DATE", false},
    {"text", false, "CLOB", false},
    {"bytea", false, "BLOB", false},
};

// Oracle types whose PostgreSQL type reads back as another Oracle type
// (NVARCHAR2(n) as VARCHAR2(n)): the column keeps its own in its comment.
constexpr std::string_view kNamedByComment[] = {"NVARCHAR2", "NCHAR"};

// The type's name, up to its modifier ("NUMBER" of "NUMBER(15,2)").
std::string_view NameOf(std::string_view type) {
    std::size_t end = 0;
    while (end < type.size() && (std::isalnum(static_cast<unsigned char>(type[end])) || type[end] == '_')) ++end;
    return type.substr(0, end);
}

// The modifier of a PostgreSQL type: from its parenthesis on.
std::string_view ModifierOf(std::string_view type) {
    const auto open = type.find('(');
    return open == std::string_view::npos ? std::string_view() : type.substr(open);
}

}  // namespace

std::string PostgresColumnType(std::string_view oracleType) {
    const std::string_view name = NameOf(oracleType);
    for (const auto& row : kCreatedAs)
        if (data::EqualsIgnoreCase(name, row.oracle))
            return std::string(row.postgres) + std::string(row.keepsModifier ? oracleType.substr(name.size()) : "");
    return std::string(oracleType);
}

std::string OracleColumnType(std::string_view postgresType, std::string_view comment) {
    std::string declared(postgresType);
    for (const auto& row : kReadAs) {
        if (row.prefix ? postgresType.substr(0, row.postgres.size()) != row.postgres : postgresType != row.postgres)
            continue;
        declared = std::string(row.oracle) + std::string(row.keepsModifier ? ModifierOf(postgresType) : "");
        break;
    }
    // The comment names the national type of the same length: NVARCHAR2(n) on varchar(n).
    std::string named = data::UpperAscii(comment);
    for (const auto national : kNamedByComment)
        if (NameOf(named) == national && named == "N" + declared && named.find('(') != std::string::npos) return named;
    return declared;
}

std::string PostgresTypeComment(std::string_view oracleType) {
    const std::string_view name = NameOf(oracleType);
    for (const auto national : kNamedByComment)
        if (data::EqualsIgnoreCase(name, national)) return data::UpperAscii(oracleType);
    return {};
}

}  // namespace engine
