#include "ServerSchema.h"

#include <set>

#include "OracleTypes.h"
#include "PostgresNaming.h"
#include "TextUtil.h"

namespace erp {

namespace {

std::string ColumnList(const std::vector<std::string_view>& columns) {
    std::string list;
    for (const auto column : columns) list += (list.empty() ? "" : ", ") + ServerColumnName(column);
    return list;
}

}  // namespace

std::string ServerObjectName(std::string_view schema, std::string_view name) {
    return engine::PostgresObjectName({data::UpperAscii(std::string(schema)), data::UpperAscii(std::string(name))});
}

std::string ServerSchemaName(std::string_view schema) { return engine::PostgresName(data::UpperAscii(schema)); }

std::string ServerColumnName(std::string_view column) {
    return engine::PostgresName(data::UpperAscii(std::string(column)));
}

std::vector<std::string> ServerSchemas() {
    std::set<std::string> schemas;
    for (const auto& table : Tables()) schemas.insert(std::string(table.schema));
    for (const auto& sequence : Sequences()) schemas.insert(std::string(sequence.schema));
    return {schemas.begin(), schemas.end()};
}

std::string CreateServerTableSql(const TableDefinition& table) {
    std::string sql = "CREATE TABLE " + ServerObjectName(table.schema, table.name) + " (";
    for (std::size_t i = 0; i < table.columns.size(); ++i) {
        const auto& column = table.columns[i];
        sql += (i ? ", " : "") + ServerColumnName(column.name) + " " + engine::PostgresColumnType(column.type);
        if (!column.nullable) sql += " NOT NULL";
    }
    return sql + ")";
}

std::string AddServerPrimaryKeySql(const TableDefinition& table) {
    return "ALTER TABLE " + ServerObjectName(table.schema, table.name) + " ADD PRIMARY KEY (" +
           ColumnList(table.primaryKey) + ")";
}

std::string CreateServerIndexSql(const IndexDefinition& index) {
    return "CREATE INDEX " + engine::PostgresName(data::UpperAscii(std::string(index.name))) + " ON " +
           ServerObjectName(index.schema, index.table) + " (" + ColumnList(index.columns) + ")";
}

std::string CreateServerSequenceSql(const SequenceDefinition& sequence, std::int64_t start) {
    return "CREATE SEQUENCE " + ServerObjectName(sequence.schema, sequence.name) + " START WITH " +
           std::to_string(start);
}

std::string ServerRoutinesSql() {
    // SQL-standard bodies, bound to their objects when created (criar-banco
    // creates them with the search path pg_catalog alone), so that no schema
    // on a caller's search path stands in for one.
    // SO_NUMERO: the digits of a text (or of a number as Oracle shows it), NULL when none.
    // PERMISSAO_EMPRESA: whether the ERP user who logged on may work with the
    // company; after the engine's SET ROLE logged on anew as KORAX_USER the
    // session keeps that user in neogrid.usuario.
    return R"sql(
CREATE FUNCTION korax.so_numero(t text) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE RETURN NULLIF(regexp_replace(t, '[^0-9]', '', 'g'), '');
CREATE FUNCTION korax.so_numero(n numeric) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE RETURN korax.so_numero(neogrid_oracle.text(n));
CREATE FUNCTION korax.permissao_empresa(empresa numeric) RETURNS numeric
LANGUAGE sql STABLE
RETURN CASE WHEN empresa IS NULL THEN 0
            WHEN EXISTS (SELECT 1 FROM korax.usuario_empresa u
                         WHERE u.nome_usuario = upper(coalesce(NULLIF(current_setting('neogrid.usuario', true), ''),
                                                               session_user::text))
                           AND u.codigo_empresa = empresa) THEN 1
            ELSE 0 END::numeric;
CREATE FUNCTION korax_mat.estoque_atual_almoxarifado(material numeric, almoxarifado numeric, dia timestamp)
RETURNS numeric LANGUAGE sql STABLE
RETURN CASE WHEN material IS NULL OR almoxarifado IS NULL OR dia IS NULL THEN NULL
            ELSE coalesce((SELECT sum(m.quantidade) FROM korax_mat.movimento_estoque m
                           WHERE m.codigo_material = material AND m.codigo_almoxarifado = almoxarifado
                             AND m.data_movimento < date_trunc('day', dia) + interval '1 day'), 0) END;
)sql";
}

std::string ServerUserRoleName() { return engine::PostgresName(data::UpperAscii(kServerUserRole)); }

std::string ServerGrantsSql() {
    const std::string user = ServerUserRoleName();
    const std::string admin = "\"" + std::string(kServerAdminRole) + "\"";
    std::string sql = "GRANT USAGE ON SCHEMA neogrid_oracle TO " + user + ", " + admin + ";";
    for (const auto& schema : ServerSchemas()) {
        const std::string name = ServerSchemaName(schema);
        sql += "GRANT USAGE ON SCHEMA " + name + " TO " + user + ";";
        sql += "GRANT " + std::string(kServerTableRights) + " ON ALL TABLES IN SCHEMA " + name + " TO " + user + ";";
        sql +=
            "GRANT " + std::string(kServerSequenceRights) + " ON ALL SEQUENCES IN SCHEMA " + name + " TO " + user + ";";
        sql += "GRANT EXECUTE ON ALL FUNCTIONS IN SCHEMA " + name + " TO " + user + ";";
    }
    // Before it takes the role, the administrator reads only what its logon
    // and the role's password check read.
    sql += "GRANT USAGE ON SCHEMA korax TO " + admin + ";";
    sql += "GRANT SELECT ON korax.usuario, korax.papel, korax.usuario_empresa TO " + admin + ";";
    return sql;
}

}  // namespace erp
