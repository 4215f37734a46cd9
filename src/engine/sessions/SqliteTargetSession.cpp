#include "SqliteTargetSession.h"

#include "FunctionTable.h"
#include "LockWait.h"
#include "ParameterList.h"
#include "SchemaNaming.h"
#include "SqliteErrorRules.h"
#include "SqliteTargetStatement.h"
#include "TextUtil.h"

namespace engine {

namespace {

std::string FileOf(sqlite3* db) {
    const char* file = sqlite3_db_filename(db, "main");
    return file ? file : "";
}

// The connection set up as every session needs it; each step checked.
void SetUp(sqlite3* db) {
    const auto check = [&](int rc, const std::string& what) {
        if (rc != SQLITE_OK) throw SqliteErrorAsOracle(sqlite3_errmsg(db), "ao preparar a sessão (" + what + ")");
    };
    // Double quotes are identifiers only, never string literals.
    check(sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr), "aspas duplas em comandos");
    check(sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr), "aspas duplas em definições");
    check(sqlite3_busy_timeout(db, data::kLockWaitMilliseconds), "tempo de espera");
    check(sqlite3_exec(db, "PRAGMA foreign_keys = ON", nullptr, nullptr, nullptr), "PRAGMA foreign_keys");
    // Oracle's LIKE tells letter case apart.
    check(sqlite3_exec(db, "PRAGMA case_sensitive_like = ON", nullptr, nullptr, nullptr), "PRAGMA case_sensitive_like");
    check(sqlite3_exec(db, CreateSequenceTableSql().c_str(), nullptr, nullptr, nullptr), "tabela de sequências");
}

}  // namespace

SqliteTargetSession::SqliteTargetSession(data::SqliteConnection db, const SessionShared& shared, std::string user)
    : TranslatingSession(shared, Target::Sqlite, FileOf(db.get())),
      db_(std::move(db)),
      catalog_(db_.get()),
      schemaVersion_(db_.get(), "PRAGMA schema_version") {
    context_.db = db_.get();
    context_.registry = &Registry();
    context_.session = this;
    context_.clock = shared.clock;
    context_.statementClock = context_.clock();
    context_.state.user = std::move(user);
    RegisterOracleFunctions(context_);
    RegisterRoutines(context_);
}

std::string SqliteTargetSession::LastError() const { return sqlite3_errmsg(context_.db); }

// Changes with every change of any table's columns, in any connection.
std::int64_t SqliteTargetSession::SchemaVersion() {
    schemaVersion_.Reset();  // after a failed reading
    if (!schemaVersion_.Step()) throw data::EngineError("PRAGMA schema_version não deu resposta");
    const std::int64_t version = sqlite3_column_int64(schemaVersion_.Handle(), 0);
    schemaVersion_.Reset();  // no read lock held between statements
    return version;
}

bool SqliteTargetSession::SequenceExists(const std::string& name) { return engine::SequenceExists(context_.db, name); }

std::unique_ptr<data::EngineStatement> SqliteTargetSession::StatementFor(std::shared_ptr<const Translation> translation,
                                                                         const std::string& oracleSql) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(context_.db, translation->sql.c_str(), static_cast<int>(translation->sql.size()), &stmt,
                           nullptr) != SQLITE_OK) {
        const std::string message = sqlite3_errmsg(context_.db);
        sqlite3_finalize(stmt);
        throw SqliteErrorAsOracle(message, "ao preparar " + StatementExcerpt(oracleSql));
    }
    return std::make_unique<SqliteTargetStatement>(*this, context_, std::move(translation), stmt, oracleSql);
}

void SqliteTargetSession::Exec(const char* sql) {
    if (sqlite3_exec(context_.db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        throw SqliteErrorAsOracle(sqlite3_errmsg(context_.db), std::string("em ") + sql);
}

data::SqliteConnection OpenSqliteConnection(const data::ParameterList& parameters) {
    const std::string file = parameters.Value("Database");
    if (file.empty()) throw data::EngineError("Banco de dados não informado (parâmetro Database)");
    // A database that does not exist is an error, never a new empty file.
    // One connection is only ever used by one thread at a time (the module's
    // user-interface thread), so SQLite need not lock it on every call.
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX;
    if (data::EqualsIgnoreCase(parameters.Value("OpenMode"), "Create")) flags |= SQLITE_OPEN_CREATE;
    sqlite3* opened = nullptr;
    const int rc = sqlite3_open_v2(file.c_str(), &opened, flags, nullptr);
    data::SqliteConnection db(opened);  // closed on every path from here
    if (rc != SQLITE_OK)
        throw data::EngineError("Não foi possível abrir o banco " + file + ": " +
                                (db ? sqlite3_errmsg(db.get()) : "sem memória"));
    SetUp(db.get());
    return db;
}

}  // namespace engine
