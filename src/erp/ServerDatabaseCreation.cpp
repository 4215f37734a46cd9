#include "ServerDatabaseCreation.h"

#include <libpq-fe.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "DataError.h"
#include "ErpError.h"
#include "LockWait.h"
#include "ParameterList.h"
#include "PgCopy.h"
#include "PgEngine.h"
#include "PgError.h"
#include "PgLogon.h"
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

// A private folder for the embedded copy the server's rows are made from.
class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern = (fs::temp_directory_path() / "integracao-neogrid-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            throw ErpError("Não foi possível criar uma pasta temporária em " + fs::temp_directory_path().string());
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
            if (error.Code() != data::kResourceBusy) throw;
            throw ErpError("O banco " + where + " está em uso: outra sessão usa o esquema " + schema +
                           " do ERP e não o liberou em " + std::to_string(data::kLockWaitMilliseconds / 1000) +
                           " s; nada foi alterado (" + error.what() + ")");
        }
    }
}

// An advisory lock key of criar-banco's own ("criarb" in ASCII): one
// creation at a time in a database, the others refused at once.
constexpr const char* kCreationLock = "99114105097114098";

// What the creating role needs, said before anything is made: the server's
// bare "permission denied" names neither the right nor the role.
void CheckCreator(data::PgSession& session, const std::string& where) {
    const data::PgResult result = session.Execute(
        "SELECT current_user, rolsuper OR rolcreaterole, "
        "pg_catalog.has_database_privilege(current_database(), 'CREATE'), current_database() "
        "FROM pg_catalog.pg_roles WHERE rolname = current_user");
    const std::string role = PQgetvalue(result.get(), 0, 0);
    if (std::string(PQgetvalue(result.get(), 0, 1)) != "t")
        throw ErpError("O papel " + role + " não pode criar papéis no servidor de " + where +
                       " (falta-lhe CREATEROLE): criar-banco cria os papéis " + kServerAdminRole + " e " +
                       kServerUserRole + "; use um papel com CREATEROLE (ALTER ROLE " + role +
                       " CREATEROLE) ou um superusuário");
    if (std::string(PQgetvalue(result.get(), 0, 2)) != "t")
        throw ErpError("O papel " + role + " não pode criar esquemas no banco " + where +
                       " (falta-lhe o privilégio CREATE no banco): GRANT CREATE ON DATABASE " +
                       data::QuoteIdentifier(PQgetvalue(result.get(), 0, 3)) + " TO " + data::QuoteIdentifier(role));
}

// Holds the database for this creation until the session ends.
void LockCreation(data::PgSession& session, const std::string& where) {
    const data::PgResult result =
        session.Execute(std::string("SELECT pg_catalog.pg_try_advisory_lock(") + kCreationLock + ")");
    if (std::string(PQgetvalue(result.get(), 0, 0)) != "t")
        throw ErpError("Outro criar-banco está criando o ERP no banco " + where +
                       " neste momento; espere que ele termine (e use --substituir para recriá-lo)");
}

// A unique name another session took while this one worked (a schema, a
// role of the cluster made by a creation in another database), in words.
[[noreturn]] void RethrowTakenName(const data::PgError& error, const std::string& where) {
    if (error.SqlState() != "23505") throw error;
    throw ErpError("Outra sessão criou, ao mesmo tempo que este criar-banco, um esquema ou papel do ERP em " + where +
                   "; nada foi criado; rode criar-banco de novo: " + error.what());
}

// One table's rows from the embedded copy into the server's table.
void CopyTable(sqlite3* db, data::PgSession& session, const TableDefinition& table) {
    std::string columns, selected;
    for (const auto& column : table.columns) {
        columns += (columns.empty() ? "" : ", ") + ServerColumnName(column.name);
        selected += (selected.empty() ? "" : ", ") + data::QuoteIdentifier(column.name);
    }
    data::SqliteStatement rows(
        db, "SELECT " + selected + " FROM " + data::QuoteIdentifier(PhysicalTableName(table.schema, table.name)));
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
    if (!verifier)
        throw ErpError("Não foi possível cifrar a senha do usuário " + std::string(role) + ": " + session.LastError());
    std::string text = verifier;
    PQfreemem(verifier);
    return text;
}

// A role of the cluster that already exists serves another ERP database too:
// its password is never changed here. The given one must log on as it, or
// the creation is refused (the other database would be locked out, or this
// one's settings would hold a password the server refuses).
void CheckExistingPassword(data::PgSession& session, const std::string& where, const char* role,
                           const std::string& password, const char* variable) {
    data::ParameterList parameters;
    // The database of `session` again, as the role.
    data::PgLogonTarget target = data::LogonTargetOf(session.Handle());
    target.user = role;
    parameters.Set("Database", target.KeywordText());
    parameters.Set("User_Name", role);
    parameters.Set("Password", password);
    try {
        data::PgEngine().Open(parameters);
    } catch (const data::PgError& error) {
        if (error.SqlState() == "28P01")
            throw ErpError("O papel " + std::string(role) + " já existe no servidor de " + where +
                           " com outra senha (a de outro banco do ERP neste servidor): criar-banco não a troca, "
                           "o que trancaria o outro banco; crie este com a mesma senha (" +
                           variable + ")");
        throw ErpError("Não foi possível conferir a senha do papel " + std::string(role) +
                       ", que já existe no servidor de " + where + ": " + error.what());
    }
}

// KORAX$ADMIN logs on; KORAX_USER is a login of its own, whose rights only a
// logon with the role's password reaches (the engine's SET ROLE logs on
// anew): the administrator is no member of it, so that its password alone
// opens no ERP table.
void CreateRoles(data::PgSession& session, const std::string& where, const std::string& adminPassword,
                 const std::string& rolePassword) {
    struct RoleToMake {
        const char* name;
        const std::string& password;
        const char* variable;
    };
    const RoleToMake roles[] = {{kServerAdminRole, adminPassword, "INTEGRACAO_NEOGRID_SENHA_ADMIN"},
                                {kServerUserRole, rolePassword, "INTEGRACAO_NEOGRID_SENHA_PAPEL"}};
    for (const auto& role : roles) {
        const std::string name = data::QuoteIdentifier(role.name);
        const data::PgResult found = session.Execute("SELECT rolcanlogin FROM pg_catalog.pg_roles WHERE rolname = '" +
                                                     std::string(role.name) + "'");
        // NOINHERIT: the administrator has only its own few grants.
        if (PQntuples(found.get()) == 0) {
            session.Execute("CREATE ROLE " + name + " LOGIN NOINHERIT PASSWORD '" +
                            PasswordVerifier(session, role.password, role.name) + "'");
            continue;
        }
        if (std::string(PQgetvalue(found.get(), 0, 0)) == "t") {
            CheckExistingPassword(session, where, role.name, role.password, role.variable);
            session.Execute("ALTER ROLE " + name + " LOGIN NOINHERIT");
        } else {
            // A role KORAX_USER of an older ERP, taken by membership: it becomes a login.
            session.Execute("ALTER ROLE " + name + " LOGIN NOINHERIT PASSWORD '" +
                            PasswordVerifier(session, role.password, role.name) + "'");
        }
    }
    if (HasRows(session, std::string("SELECT 1 FROM pg_catalog.pg_auth_members m "
                                     "JOIN pg_catalog.pg_roles r ON r.oid = m.roleid "
                                     "JOIN pg_catalog.pg_roles a ON a.oid = m.member "
                                     "WHERE r.rolname = '") +
                             kServerUserRole + "' AND a.rolname = '" + kServerAdminRole + "'"))
        session.Execute("REVOKE " + data::QuoteIdentifier(kServerUserRole) + " FROM " +
                        data::QuoteIdentifier(kServerAdminRole));
}

std::optional<DemoSummary> Fill(data::PgSession& session, const std::string& where, const CreationOptions& options,
                                const std::string& adminPassword, const std::string& rolePassword, bool replace) {
    CheckCreator(session, where);
    LockCreation(session, where);
    // A database that already holds the ERP is refused before the demo is built.
    if (!replace) ClearPlace(session, where, false);
    // The rows are made by the embedded database's own code, then loaded.
    std::optional<ScratchFolder> scratch;
    const fs::path copyFile = (options.workFolder.empty() ? scratch.emplace().Path() : options.workFolder) / "erp.db";
    std::optional<DemoSummary> summary = CreateDatabase(copyFile, options);
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(copyFile.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
    const data::SqliteConnection db(raw);
    if (rc != SQLITE_OK)
        throw ErpError("Não foi possível abrir a cópia " + copyFile.string() + ": " + sqlite3_errmsg(raw));

    session.BeginTransaction();
    // A one-off load in one transaction: the indexes are built in memory, and
    // nothing is lost by not waiting for each flush until the commit.
    session.Execute("SET LOCAL maintenance_work_mem = '256MB'; SET LOCAL synchronous_commit = off");
    try {
        ClearPlace(session, where, replace);
        // Also leaves the search path pg_catalog alone, where the ERP's
        // routines below bind their bodies too.
        engine::InstallPostgresFunctions(session);
        try {
            for (const auto& schema : ServerSchemas()) session.Execute("CREATE SCHEMA " + ServerSchemaName(schema));
        } catch (const data::PgError& error) {
            RethrowTakenName(error, where);
        }
        for (const auto& table : Tables()) {
            session.Execute(CreateServerTableSql(table));
            CopyTable(db.get(), session, table);
            session.Execute(AddServerPrimaryKeySql(table));
        }
        for (const auto& index : Indexes()) session.Execute(CreateServerIndexSql(index));
        for (const auto& sequence : Sequences())
            session.Execute(CreateServerSequenceSql(sequence, FirstFreeKey(db.get(), sequence)));
        session.Execute(ServerRoutinesSql());
        try {
            CreateRoles(session, where, adminPassword, rolePassword);
        } catch (const data::PgError& error) {
            RethrowTakenName(error, where);
        }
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
                                                const std::string& rolePassword, bool replace) {
    try {
        return Fill(session, where, options, adminPassword, rolePassword, replace);
    } catch (const ErpError&) {
        throw;
    } catch (const std::exception& error) {
        throw ErpError("Falha ao criar o banco do ERP em " + where + ": " + error.what());
    }
}

void UpdateServerFunctions(data::PgSession& session, const std::string& where) {
    const data::PgResult owner = session.Execute(
        "SELECT pg_catalog.pg_get_userbyid(n.nspowner), current_user, "
        "n.nspowner = (SELECT oid FROM pg_catalog.pg_roles WHERE rolname = current_user) "
        "OR (SELECT rolsuper FROM pg_catalog.pg_roles WHERE rolname = current_user) "
        "FROM pg_catalog.pg_namespace n WHERE n.nspname = 'korax'");
    if (PQntuples(owner.get()) == 0)
        throw ErpError("O banco " + where +
                       " não tem o ERP: crie-o com integracao-neogrid criar-banco (sem "
                       "--atualizar-funcoes)");
    if (std::string(PQgetvalue(owner.get(), 0, 2)) != "t")
        throw ErpError("O papel " + std::string(PQgetvalue(owner.get(), 0, 1)) + " não é o dono do ERP do banco " +
                       where + " (" + PQgetvalue(owner.get(), 0, 0) +
                       ") nem superusuário: rode criar-banco --atualizar-funcoes como o dono do ERP");
    try {
        engine::InstallPostgresFunctions(session);
    } catch (const data::EngineError& error) {
        throw ErpError(error.what());
    }
}

}  // namespace erp
