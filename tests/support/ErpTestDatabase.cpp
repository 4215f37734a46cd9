/*
 * Prepares the SQLite database files the session tests run on. CreateTestDatabase has
 * CreateDatabaseWithSettings make the database and its settings file, then adds a few rows with
 * SqliteExec, directly in the file and not through a data::Connection. SetAdministratorLogon then
 * fills in a connection with the matching logon, which the caller opens.
 */
#include "ErpTestDatabase.h"
#include "TextUtil.h"

#include <sqlite3.h>

#include <stdexcept>

#include "Connection.h"
#include "DatabaseCreation.h"
#include "PasswordHash.h"
#include "PhysicalNames.h"
#include "Settings.h"

namespace sessiontest {

void SqliteExec(const std::filesystem::path& database, const std::string& sql) {
    sqlite3* db = nullptr;
    sqlite3_open(database.c_str(), &db);
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    // Copied before sqlite3_free releases it. The database is also closed before the throw, so a
    // refused statement leaves no open handle.
    const std::string message = error ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    if (rc != SQLITE_OK) throw std::runtime_error("preparação do teste recusada: " + message + "\n" + sql);
}

void SetAdministratorLogon(data::Connection& connection, const std::filesystem::path& database) {
    connection.SetDatabase(database.string());
    connection.SetUserName(erp::kAdminUser);
    connection.SetPassword(kAdminPassword);
}

std::filesystem::path CreateDatabaseWithSettings(const std::filesystem::path& database, const std::string& rolePassword,
                                                 const std::string& adminPassword) {
    erp::CreationOptions options;
    // The database receives only hashes, while the settings file keeps the passwords themselves;
    // both must come from the same strings for a logon to work.
    options.rolePasswordHash = erp::HashPassword(rolePassword);
    options.adminPasswordHash = erp::HashPassword(adminPassword);
    erp::CreateDatabase(database, options);
    session::Settings settings;
    settings.Set(session::Settings::kSecretsSection, session::Settings::kRolePassword, rolePassword);
    settings.Set(session::Settings::kSecretsSection, session::Settings::kDefaultPassword, adminPassword);
    settings.Save(database.parent_path() / session::Settings::kFileName);
    return database;
}

std::filesystem::path CreateTestDatabase(const std::filesystem::path& folder) {
    auto database = CreateDatabaseWithSettings(folder / "erp.db", kRolePassword, kAdminPassword);
    // Turns a schema and a table name into the one quoted name the table has in SQLite.
    const auto table = [](const char* schema, const char* name) {
        return data::QuoteIdentifier(erp::PhysicalTableName(schema, name));
    };
    // Tests rely on these exact keys and names, such as supplier 100 and entities 10 and 11.
    // Company 3 has a permission but no row of its own, and company 2 the reverse.
    SqliteExec(database, "insert into " + table("korax_fis", "empresa") +
                             " (codigo_empresa, razao_social, cgc) values (1, 'Alfa Distribuidora', '11222333000181'),"
                             " (2, 'Beta Comércio', '11444777000161');"
                             "insert into " +
                             table("korax", "usuario_empresa") +
                             " (nome_usuario, codigo_empresa) values ('KORAX$ADMIN', 1), ('KORAX$ADMIN', 3);"
                             "insert into " +
                             table("korax_mat", "fornecedor") +
                             " (codigo_fornecedor, razao_social) values (100, 'Unilever Brasil');"
                             "insert into " +
                             table("korax_ven", "entidade") +
                             " (id_entidade, nome, ativa) values (10, 'Ativa', 1), (11, 'Inativa', 0);");
    return database;
}

}  // namespace sessiontest
