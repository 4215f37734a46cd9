#include "ServerDatabaseCreation.h"

#include <libpq-fe.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "DataError.h"
#include "ErpError.h"
#include "LockWait.h"
#include "PgCopy.h"
#include "PgSession.h"
#include "PgValues.h"
#include "PhysicalNames.h"
#include "PostgresFunctions.h"
#include "SchemaCreation.h"
#include "ServerSchema.h"
#include "SqliteStatement.h"
#include "TextUtil.h"
#include "Value.h"

namespace erp {

namespace {

namespace fs = std::filesystem;

// ORA-00054: a lock that another session holds past the module's wait.
constexpr int kResourceBusy = 54;

// A private folder for the embedded copy the server's rows are made from.
class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern = (fs::temp_directory_path() / "integracao-neogrid-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw ErpError("Não foi possível criar uma pasta temporária em " +
                                                     fs::temp_directory_path().string());
        path_ = pattern;
    }
    ~ScratchFolder() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    const fs::path& Path() const { return path_; }

private:
    fs::path path_;
};

bool HasRows(data::PgSession& session, const std::string& sql) {
    const data::PgResult result = session.Execute(sql);
    return PQntuples(result.get()) > 0;
}

// Refuses a database that already holds the ERP, or drops it with `replace`.
void ClearPlace(data::PgSession& session, const std::string& where, bool replace) {
    for (const auto& schema : ServerSchemas()) {
        if (!HasRows(session, "SELECT 1 FROM pg_catalog.pg_namespace WHERE nspname = '" + schema + "'")) continue;
        if (!replace)
            throw ErpError("O banco " + where + " já tem o esquema " + schema +
                           " do ERP; use --substituir para recriá-lo (apaga os esquemas do ERP e seus dados)");
        try {
            session.Execute("DROP SCHEMA " + ServerSchemaName(schema) + " CASCADE");
        } catch (const data::EngineError& error) {
            // The session waits for a lock as long as the module waits for any, then gives up.
            if (error.Code() != kResourceBusy) throw;
            throw ErpError("O banco " + where + " está em uso: outra sessão usa o esquema " + schema +
                           " do ERP e não o liberou em " + std::to_string(data::kLockWaitMilliseconds / 1000) +
                           " s; nada foi alterado (" + error.what() + ")");
        }
    }
}

// One table's rows from the embedded copy into the server's table.
void CopyTable(sqlite3* db, data::PgSession& session, const TableDefinition& table) {
    std::string columns, selected;
    for (const auto& column : table.columns) {
        columns += (columns.empty() ? "" : ", ") + ServerColumnName(column.name);
        selected += (selected.empty() ? "" : ", ") + data::QuoteIdentifier(column.name);
    }
    data::SqliteStatement rows(db, "SELECT " + selected + " FROM " +
                                       data::QuoteIdentifier(PhysicalTableName(table.schema, table.name)));
    data::PgCopy copy(session, ServerObjectName(table.schema, table.name), columns);
    sqlite3_stmt* stmt = rows.Handle();
    while (rows.Step()) {
        for (std::size_t i = 0; i < table.columns.size(); ++i) {
            const int c = static_cast<int>(i);
            const bool date = table.columns[i].type == "DATE";
            switch (sqlite3_column_type(stmt, c)) {
                case SQLITE_NULL: copy.Null(); break;
                case SQLITE_INTEGER:
                    copy.Value(date ? data::TimestampText(static_cast<double>(sqlite3_column_int64(stmt, c)))
                                    : std::to_string(sqlite3_column_int64(stmt, c)));
                    break;
                case SQLITE_FLOAT:
                    copy.Value(date ? data::TimestampText(sqlite3_column_double(stmt, c))
                                    : data::NumberToText(sqlite3_column_double(stmt, c)));
                    break;
                default:
                    copy.Value(std::string_view(reinterpret_cast<const char*>(sqlite3_column_text(stmt, c)),
                                                static_cast<std::size_t>(sqlite3_column_bytes(stmt, c))));
            }
        }
        copy.EndRow();
    }
    copy.Finish();
}

// The SCRAM verifier of a password, made by libpq as the server's
// password_encryption asks: the password itself never reaches the server.
std::string PasswordVerifier(data::PgSession& session, const std::string& password, const char* role) {
    char* verifier = PQencryptPasswordConn(session.Handle(), password.c_str(), role, nullptr);
    if (!verifier) throw ErpError("Não foi possível cifrar a senha do usuário " + std::string(role) + ": " +
                                  session.LastError());
    std::string text = verifier;
    PQfreemem(verifier);
    return text;
}

void CreateRoles(data::PgSession& session, const std::string& adminPassword) {
    const std::string admin = "\"" + std::string(kServerAdminRole) + "\"";
    const std::string user = "\"" + std::string(kServerUserRole) + "\"";
    const std::string verifier = PasswordVerifier(session, adminPassword, kServerAdminRole);
    const bool adminExists = HasRows(
        session, "SELECT 1 FROM pg_catalog.pg_roles WHERE rolname = '" + std::string(kServerAdminRole) + "'");
    // NOINHERIT: the administrator works on the ERP's tables only once it took KORAX_USER.
    session.Execute((adminExists ? "ALTER ROLE " : "CREATE ROLE ") + admin + " LOGIN NOINHERIT PASSWORD '" +
                    verifier + "'");
    if (!HasRows(session, "SELECT 1 FROM pg_catalog.pg_roles WHERE rolname = '" + std::string(kServerUserRole) + "'"))
        session.Execute("CREATE ROLE " + user + " NOLOGIN");
    session.Execute("GRANT " + user + " TO " + admin);
}

std::optional<DemoSummary> Fill(data::PgSession& session, const std::string& where, const CreationOptions& options,
                                const std::string& adminPassword, bool replace) {
    // A database that already holds the ERP is refused before the demo is built.
    if (!replace) ClearPlace(session, where, false);
    // The rows are made by the embedded database's own code, then loaded.
    std::optional<ScratchFolder> scratch;
    const fs::path copyFile = (options.workFolder.empty() ? scratch.emplace().Path() : options.workFolder) / "erp.db";
    std::optional<DemoSummary> summary = CreateDatabase(copyFile, options);
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(copyFile.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
    const data::SqliteConnection db(raw);
    if (rc != SQLITE_OK) throw ErpError("Não foi possível abrir a cópia " + copyFile.string() + ": " + sqlite3_errmsg(raw));

    engine::InstallPostgresFunctions(session);
    session.BeginTransaction();
    // A one-off load in one transaction: the indexes are built in memory, and
    // nothing is lost by not waiting for each flush until the commit.
    session.Execute("SET LOCAL maintenance_work_mem = '256MB'; SET LOCAL synchronous_commit = off");
    try {
        ClearPlace(session, where, replace);
        for (const auto& schema : ServerSchemas())
            session.Execute("CREATE SCHEMA " + ServerSchemaName(schema));
        for (const auto& table : Tables()) {
            session.Execute(CreateServerTableSql(table));
            CopyTable(db.get(), session, table);
            session.Execute(AddServerPrimaryKeySql(table));
        }
        for (const auto& index : Indexes()) session.Execute(CreateServerIndexSql(index));
        for (const auto& sequence : Sequences())
            session.Execute(CreateServerSequenceSql(sequence, FirstFreeKey(db.get(), sequence)));
        session.Execute(ServerRoutinesSql());
        CreateRoles(session, adminPassword);
        session.Execute(ServerGrantsSql());
        session.Commit();
    } catch (...) {
        session.ExecuteQuietly("ROLLBACK");
        throw;
    }
    // The planner's statistics, as a live ERP database has them.
    session.Execute("ANALYZE");
    return summary;
}

}  // namespace

std::optional<DemoSummary> CreateServerDatabase(data::PgSession& session, const std::string& where,
                                                const CreationOptions& options, const std::string& adminPassword,
                                                bool replace) {
    try {
        return Fill(session, where, options, adminPassword, replace);
    } catch (const ErpError&) {
        throw;
    } catch (const std::exception& error) {
        throw ErpError("Falha ao criar o banco do ERP em " + where + ": " + error.what());
    }
}

}  // namespace erp
