#include "PostgresCatalog.h"

#include "OracleError.h"
#include "OracleTypes.h"
#include "PostgresServerLookups.h"
#include "SchemaNaming.h"
#include "TextUtil.h"

namespace engine {

namespace {

class ServerCatalog : public SchemaCatalog {
public:
    explicit ServerCatalog(std::function<data::EngineSession&()> session) : session_(std::move(session)) {}

    std::vector<CatalogColumn> Columns(const std::string& sqliteTable) override {
        const auto rows = ServerRows(session_(),
                                     "SELECT a.attname::text, pg_catalog.format_type(a.atttypid, a.atttypmod), "
                                     "pg_catalog.col_description(a.attrelid, a.attnum) "
                                     "FROM pg_catalog.pg_attribute a WHERE a.attrelid = pg_catalog.to_regclass(:1) "
                                     "AND a.attnum > 0 AND NOT a.attisdropped ORDER BY a.attnum",
                                     {data::Value::Text(ServerObjectOf(OracleTableName(sqliteTable)))});
        // Named as on SQLite: the engine's name of the Oracle table.
        if (rows.empty()) ThrowOracle(942, "table or view does not exist: " + sqliteTable);
        std::vector<CatalogColumn> columns;
        for (const auto& row : rows) {
            std::string name = row[0].AsText();
            // A name PostgreSQL keeps lower-case is Oracle's upper-case one.
            if (name == data::LowerAscii(name)) name = data::UpperAscii(name);
            const std::string comment = row[2].Kind() == data::ValueKind::Text ? row[2].AsText() : std::string();
            columns.push_back({name, OracleColumnType(row[1].AsText(), comment)});
        }
        return columns;
    }

private:
    std::function<data::EngineSession&()> session_;
};

}  // namespace

std::unique_ptr<SchemaCatalog> PostgresCatalog(data::EngineSession& session) {
    return std::make_unique<ServerCatalog>([&session]() -> data::EngineSession& { return session; });
}

std::unique_ptr<SchemaCatalog> PostgresCatalog(std::function<data::EngineSession&()> session) {
    return std::make_unique<ServerCatalog>(std::move(session));
}

}  // namespace engine
