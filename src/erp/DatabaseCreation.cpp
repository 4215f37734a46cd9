#include "DatabaseCreation.h"

#include <sqlite3.h>

#include <cstdlib>

#include "DataError.h"
#include "PasswordHash.h"
#include "PhysicalNames.h"
#include "SchemaCreation.h"
#include "SchemaNaming.h"
#include "SqliteStatement.h"
#include "TextUtil.h"
#include "Settings.h"

namespace erp {

namespace {

std::string SecretFromEnvironmentOrFresh(const char* variable) {
    const char* value = std::getenv(variable);
    return value && *value ? std::string(value) : GenerateSecret();
}

void Exec(sqlite3* db, const std::string& sql) {
    char* error = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string message = error ? error : "erro desconhecido";
        sqlite3_free(error);
        throw data::DataError("Falha ao criar o banco: " + message);
    }
}

}  // namespace

CreationResult CreateDatabase(const std::filesystem::path& database, const CreationOptions& options) {
    if (std::filesystem::exists(database) && !options.replace)
        throw data::DataError("O banco " + database.string() + " já existe; use --substituir para recriá-lo");
    if (options.escala < 1) throw data::DataError("--escala deve ser um número inteiro a partir de 1");
    std::filesystem::remove(database);

    const std::string rolePassword = SecretFromEnvironmentOrFresh(kRolePasswordVariable);
    const std::string adminPassword = SecretFromEnvironmentOrFresh(kAdminPasswordVariable);

    CreationResult result;
    result.database = database;
    {
        sqlite3* opened = nullptr;
        const int rc = sqlite3_open_v2(database.c_str(), &opened, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        const data::SqliteConnection connection(opened);
        if (rc != SQLITE_OK)
            throw data::DataError("Não foi possível criar o banco " + database.string() + ": " +
                                  (opened ? sqlite3_errmsg(opened) : "sem memória"));
        CreateSchema(connection.get());
        Exec(connection.get(), "BEGIN");
        Exec(connection.get(), "INSERT INTO " + data::QuoteIdentifier(PhysicalTableName("korax", "papel")) +
                            " (nome_papel, senha_hash) VALUES ('KORAX_USER', " + data::Quoted(HashPassword(rolePassword), '\'') + ")");
        Exec(connection.get(), "INSERT INTO " + data::QuoteIdentifier(PhysicalTableName("korax", "usuario")) +
                            " (nome_usuario, nome_completo, senha_hash, ativo) VALUES (" + data::Quoted(kAdminUser, '\'') +
                            ", 'Administrador', " + data::Quoted(HashPassword(adminPassword), '\'') + ", 1)");
        Exec(connection.get(), "COMMIT");
        if (options.demo) {
            DemoOptions demo;
            demo.escala = options.escala;
            demo.pastaArquivos = std::filesystem::absolute(database).parent_path() / "arquivos";
            demo.usuario = kAdminUser;
            result.demo = GenerateDemoData(connection.get(), demo);
        }
        // Sequences start past the keys already stored.
        Exec(connection.get(), engine::CreateSequenceTableSql());
        for (const SequenceDefinition& sequence : Sequences())
            Exec(connection.get(), engine::CreateSequenceSql(std::string(sequence.schema) + "." + std::string(sequence.name),
                                                      FirstFreeKey(connection.get(), sequence)));
    }

    data::Settings settings;
    settings.Set(data::Settings::kSecretsSection, data::Settings::kRolePassword, rolePassword);
    settings.Set(data::Settings::kSecretsSection, data::Settings::kDefaultPassword, adminPassword);
    result.settingsFile = options.settingsFile.value_or(database.parent_path() / data::Settings::kFileName);
    settings.Save(result.settingsFile);
    return result;
}

}  // namespace erp
