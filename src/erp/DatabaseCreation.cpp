#include "DatabaseCreation.h"

#include <sqlite3.h>

#include "ErpError.h"
#include "PhysicalNames.h"
#include "SchemaCreation.h"
#include "SchemaNaming.h"
#include "SqliteStatement.h"
#include "TextUtil.h"

namespace erp {

namespace {

struct Database {
    sqlite3* db = nullptr;
    ~Database() { sqlite3_close(db); }
};

void InsertCredentials(sqlite3* db, const CreationOptions& options) {
    data::SqliteStatement role(db, "INSERT INTO " + data::QuoteIdentifier(PhysicalTableName("korax", "papel")) +
                                       " (nome_papel, senha_hash) VALUES ('KORAX_USER', ?1)");
    role.Bind(1, options.rolePasswordHash);
    role.Step();
    data::SqliteStatement admin(
        db, "INSERT INTO " + data::QuoteIdentifier(PhysicalTableName("korax", "usuario")) +
                " (nome_usuario, nome_completo, senha_hash, ativo) VALUES (?1, 'Administrador', ?2, 1)");
    admin.Bind(1, kAdminUser);
    admin.Bind(2, options.adminPasswordHash);
    admin.Step();
}

}  // namespace

std::optional<DemoSummary> CreateDatabase(const std::filesystem::path& database, const CreationOptions& options) {
    if (options.escala < 1 || options.escala > kMaxDemoScale)
        throw ErpError("A escala dos dados de demonstração vai de 1 a " + std::to_string(kMaxDemoScale) + ", não " +
                       std::to_string(options.escala));
    if (options.rolePasswordHash.empty() || options.adminPasswordHash.empty())
        throw ErpError("Banco " + database.string() + " sem as senhas do papel KORAX_USER e do usuário " + kAdminUser);

    Database handle;
    if (sqlite3_open_v2(database.c_str(), &handle.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
        throw ErpError("Não foi possível criar o banco " + database.string() + ": " + sqlite3_errmsg(handle.db));
    try {
        CreateSchema(handle.db);
        data::ExecuteSql(handle.db, "BEGIN");
        InsertCredentials(handle.db, options);
        data::ExecuteSql(handle.db, "COMMIT");
        std::optional<DemoSummary> summary;
        if (options.demo) {
            DemoOptions demo;
            demo.escala = options.escala;
            demo.pastaArquivos = options.demoFilesFolder.empty()
                                     ? std::filesystem::absolute(database).parent_path() / "arquivos"
                                     : options.demoFilesFolder;
            demo.usuario = kAdminUser;
            summary = GenerateDemoData(handle.db, demo);
        }
        // Sequences start past the keys already stored.
        data::ExecuteSql(handle.db, engine::CreateSequenceTableSql());
        for (const SequenceDefinition& sequence : Sequences())
            data::ExecuteSql(handle.db,
                             engine::CreateSequenceSql(std::string(sequence.schema) + "." + std::string(sequence.name),
                                                       FirstFreeKey(handle.db, sequence)));
        return summary;
    } catch (const std::exception& error) {
        throw ErpError("Falha ao criar o banco " + database.string() + ": " + error.what());
    }
}

}  // namespace erp
