/*
 * Runs Oracle SQL on a SQLite database. Opening sets up the connection, builds a session with its
 * registered functions and then runs the logon check, if there is one. Preparing takes a
 * translation from the cache under the current schema version, or makes a private one for SET
 * ROLE, and wraps it in a statement object that is bound, stepped and read. Statements refer to
 * the session's context and connection, so they must be destroyed before the session. Errors from
 * preparing and stepping SQLite statements go through one mapping that gives known messages an
 * Oracle code.
 */
#include "OracleEngine.h"

#include <string.h>

#include "FunctionTable.h"
#include "LockWait.h"
#include "OracleError.h"
#include "ParameterList.h"
#include "SchemaNaming.h"
#include "SessionContext.h"
#include "SqlLexer.h"
#include "SqliteEngine.h"
#include "SqliteStatement.h"
#include "SqliteValues.h"
#include "TextUtil.h"
#include "TranslationCache.h"

namespace engine {

namespace {

// Searching backwards from position 0 can only match at the very start, so the rest of a long
// message is not scanned.
bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// SQLite's refusals in Oracle's words; messages of the engine's own functions
// already carry their ORA code.
data::EngineError MapError(const std::string& message, const std::string& context) {
    // A non-zero code means the text is already in Oracle's form; it is passed on unchanged so
    // that it does not get a second code in front.
    if (const int code = OracleCodeOf(message)) return data::EngineError(message, code);
    const auto after = [&](const char* prefix) { return message.substr(std::string(prefix).size()); };
    struct Rule {
        const char* prefix;
        int code;
        const char* text;
    };
    static const Rule kRules[] = {
        {"no such table: ", 942, "table or view does not exist: "},
        {"no such column: ", 904, "invalid identifier: "},
        {"ambiguous column name: ", 918, "column ambiguously defined: "},
        {"no such function: ", 904, "invalid identifier: "},
        {"misuse of aggregate", 934, "group function is not allowed here: "},
        {"aggregate functions are not allowed", 934, "group function is not allowed here: "},
        {"misuse of window function", 30483, "window functions are not allowed here: "},
        {"UNIQUE constraint failed: ", 1, "unique constraint violated: "},
        {"NOT NULL constraint failed: ", 1400, "cannot insert NULL into "},
        {"FOREIGN KEY constraint failed", 2291, "integrity constraint violated: "},
        {"CHECK constraint failed: ", 2290, "check constraint violated: "},
        {"sub-select returns ", 913, "too many values: "},
        // another process holds the database past the module's lock wait
        {"database is locked", 54, "resource busy and acquire with NOWAIT specified or timeout expired: "},
        // SQLite's own nesting limits, reached below the engine's
        {"Expression tree is too large", 3095, "expression level is too deep: "},
        {"parser stack overflow", 3095, "expression level is too deep: "},
        // SQLite's other limits, reached by statements the engine let through
        {"string or blob too big", 1489, "result of string concatenation is too long: "},
        {"too many columns", 1792, "maximum number of columns in a table or view is 1000: "},
        {"statement too long", 24373, "invalid length specified for statement: "},
    };
    // Texts that SQLite words with a number first ("1st ORDER BY term out of range").
    static const Rule kInnerRules[] = {
        {"ORDER BY term out of range", 1785, "ORDER BY item must be the number of a SELECT-list expression: "},
    };
    // These are looked for anywhere in the text, and the whole message is kept as detail, so the
    // position of the offending term that SQLite names is not lost.
    for (const auto& rule : kInnerRules)
        if (message.find(rule.prefix) != std::string::npos)
            return data::EngineError(OracleMessage(rule.code, rule.text + message) + " (" + context + ")", rule.code);
    // The first matching prefix wins, so a more specific prefix would have to stand before a
    // shorter one that also fits.
    for (const auto& rule : kRules) {
        if (StartsWith(message, rule.prefix)) {
            // A prefix ending in a space is followed by the detail, so it is cut off: "no such
            // table: EMP" becomes "table or view does not exist: EMP" with code 942. Other
            // prefixes, such as "database is locked", leave the whole message as detail.
            const std::string detail = std::string(rule.prefix).back() == ' ' ? after(rule.prefix) : message;
            return data::EngineError(OracleMessage(rule.code, rule.text + detail) + " (" + context + ")", rule.code);
        }
    }
    // No rule fits, so SQLite's own text is kept behind the context and no Oracle code is given.
    return data::EngineError(context + ": " + message);
}

// Puts a statement on one line for error messages. Each tab or line-break character becomes one
// space, and a text over 200 bytes is cut to 200 plus three dots, so 500 bytes give 203 while
// exactly 200 stay whole.
std::string Shorten(const std::string& sql) {
    std::string flat;
    for (char c : sql) flat += (c == '\n' || c == '\r' || c == '\t') ? ' ' : c;
    return flat.size() > 200 ? flat.substr(0, 200) + "..." : flat;
}

// Raises SQLite's last error on `db` in Oracle's words, with what was being done.
[[noreturn]] void Fail(sqlite3* db, const std::string& context) { throw MapError(sqlite3_errmsg(db), context); }

// Answers the translator's questions about table columns straight from the database. The
// connection is borrowed from the session, and nothing is kept between calls, so each answer
// reflects the schema at that moment.
class SqliteCatalog : public SchemaCatalog {
public:
    explicit SqliteCatalog(sqlite3* db) : db_(db) {}

    std::vector<CatalogColumn> Columns(const std::string& table) override {
        data::SqliteStatement stmt(db_, "PRAGMA table_info(" + data::QuoteIdentifier(table) + ")");
        std::vector<CatalogColumn> columns;
        while (stmt.Step()) {
            // In a table_info row, column 1 is the column's name and column 2 its declared type; a
            // null type becomes an empty string.
            const auto* type = reinterpret_cast<const char*>(sqlite3_column_text(stmt.Handle(), 2));
            columns.push_back({reinterpret_cast<const char*>(sqlite3_column_text(stmt.Handle(), 1)), type ? type : ""});
        }
        if (columns.empty()) ThrowOracle(942, "table or view does not exist: " + table);
        return columns;
    }

private:
    sqlite3* db_;
};

class OracleSession;

// SET ROLE runs through the registry's role check, not SQLite. Its password
// lives only in this statement's own translation (never in the cache of
// translations) and is wiped once checked, so it runs once.
class SetRoleStatement : public data::EngineStatement {
public:
    // Takes a translation of its own, not a shared constant one, because wiping the password has
    // to change it.
    SetRoleStatement(SessionContext& context, Translation t) : context_(context), t_(std::move(t)) {}
    ~SetRoleStatement() override { WipeSecret(); }
    int ParameterCount() const override { return 0; }
    std::string ParameterName(int) const override { return {}; }
    void Bind(int index, const data::Value&) override {
        throw data::EngineError("SET ROLE não tem parâmetro " + std::to_string(index + 1));
    }
    // Asks the registry's checker about the role and adds it to the session state only when
    // neither refusal applies. Without a checker the result stays UnknownRole, so the role is
    // refused with ORA-01924. Success returns false because the statement has no rows.
    bool Step() override {
        const RoleChecker& checker = context_.registry->Roles();
        RoleCheck result = RoleCheck::UnknownRole;
        try {
            if (checker) result = checker(context_.state, *context_.session, t_.role, t_.secret);
        } catch (...) {
            // A checker that throws must not leave the password here until the destructor runs, so
            // it is wiped before the exception goes on.
            WipeSecret();
            throw;
        }
        WipeSecret();
        if (result == RoleCheck::UnknownRole) ThrowOracle(1924, "role '" + t_.role + "' not granted or does not exist");
        if (result == RoleCheck::WrongPassword)
            ThrowOracle(1979, "missing or invalid password for role '" + t_.role + "'");
        context_.state.roles.push_back(t_.role);
        return false;
    }
    void Reset() override {}
    int ColumnCount() const override { return 0; }
    data::ColumnInfo Column(int index) const override {
        throw data::EngineError("SET ROLE não tem coluna " + std::to_string(index + 1));
    }
    void ReadColumn(int index, data::Value&) const override {
        throw data::EngineError("SET ROLE não tem coluna " + std::to_string(index + 1));
    }
    std::int64_t AffectedRows() const override { return 0; }

private:
    // explicit_bzero is used because a compiler may drop an ordinary memset on memory that is not
    // read again. It covers the capacity, not just the length, since bytes past the end may remain
    // from a longer value. The destructor calls this again after Step, which merely clears the
    // buffer once more.
    void WipeSecret() {
        explicit_bzero(t_.secret.data(), t_.secret.capacity());
        t_.secret.clear();
    }

    SessionContext& context_;
    Translation t_;
};

// Whether the text is a SET ROLE; text the lexer refuses is left to the
// translation, which reports it.
bool IsSetRole(const std::string& sql) {
    try {
        const auto tokens = data::Tokenize(sql);
        // The token kind is compared as well as the text, so a string literal 'SET' does not
        // count. The bounds test comes first, so an empty or one-word text gives false. The words
        // must match in upper case exactly as the lexer delivers them.
        const auto isWord = [&](std::size_t i, const char* word) {
            return i < tokens.size() && tokens[i].kind == data::TokenKind::Identifier && tokens[i].value == word;
        };
        return isWord(0, "SET") && isWord(1, "ROLE");
    } catch (const data::DataError&) {
        return false;
    }
}

// Joins a compiled SQLite statement to the translation it came from. The translation is read-only
// and may be shared with other statements, while the SQLite handle belongs to this object, which
// finalizes it. The context is only a reference into the session.
class OracleStatement : public data::EngineStatement {
public:
    OracleStatement(SessionContext& context, std::shared_ptr<const Translation> t, sqlite3_stmt* stmt,
                    std::string oracleSql)
        : context_(context), t_(std::move(t)), stmt_(stmt), oracleSql_(std::move(oracleSql)) {
        for (std::size_t i = 0; i < t_->columns.size(); ++i) {
            const int index = static_cast<int>(i);
            // SQLite reports a declared type only for a result column that comes directly from a
            // table column. For an expression such as UPPER(NAME) it gives null, and the
            // translation's type, here Text, is used instead. Numbers and the remaining types stay
            // Unknown.
            const char* declared = sqlite3_column_decltype(stmt_, index);
            data::FieldType type = declared ? data::FieldTypeOfDeclared(declared) : data::FieldType::Unknown;
            if (type == data::FieldType::Unknown) {
                switch (t_->columns[i].type) {
                    case ValueType::Date: type = data::FieldType::DateTime; break;
                    case ValueType::Text: type = data::FieldType::Text; break;
                    default: break;
                }
            }
            // Both lists get one entry for each translated column, so they share their index with
            // t_->columns.
            types_.push_back(type);
            const std::string upper = declared ? data::UpperAscii(declared) : std::string();
            // Looking for a part of the upper-cased type also catches variants: "nclob" becomes
            // "NCLOB", which contains "CLOB".
            largeObjects_.push_back(upper.find("CLOB") != std::string::npos || upper.find("BLOB") != std::string::npos);
        }
    }
    ~OracleStatement() override { sqlite3_finalize(stmt_); }

    int ParameterCount() const override { return static_cast<int>(t_->parameters.size()); }

    std::string ParameterName(int index) const override {
        CheckParameter(index);
        return t_->parameters[static_cast<std::size_t>(index)];
    }

    // Indexes count from 0 here but from 1 in SQLite, so index 0 goes to SQLite's parameter 1. The
    // translated SQL must therefore number its parameters in the order of t_->parameters.
    void Bind(int index, const data::Value& value) override {
        CheckParameter(index);
        // Oracle has no empty string: '' is NULL.
        if (data::BindSqliteValue(stmt_, index + 1, value, true) != SQLITE_OK)
            throw data::EngineError("Falha ao associar o parâmetro " + ParameterName(index) + ": " +
                                    sqlite3_errmsg(context_.db));
    }

    // Moves to the next row and returns true, or returns false at the end. Any other result code
    // resets the statement and throws the mapped error.
    bool Step() override {
        // The clock is read on the first step only. Reset or a failed step clears the flag, so the
        // next run reads a new time.
        if (!started_) {
            // SYSDATE stays the same for the whole execution of a statement.
            context_.statementClock = context_.clock();
            started_ = true;
        }
        int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_ROW && t_->kind == StatementKind::Call) {
            // A routine call gives no rows; an error after its first one still counts.
            while ((rc = sqlite3_step(stmt_)) == SQLITE_ROW) {
            }
            if (rc == SQLITE_DONE) return false;
        }
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) {
            // SQLite keeps the count of the connection's last INSERT, UPDATE or DELETE, so a
            // select or routine call would otherwise report the rows of an earlier statement.
            changes_ = t_->kind == StatementKind::Select || t_->kind == StatementKind::Call
                           ? 0
                           : sqlite3_changes64(context_.db);
            return false;
        }
        // The message is copied first because its storage belongs to the connection and later
        // calls may overwrite it. The reset ends the failed run but keeps the bound values.
        const std::string message = sqlite3_errmsg(context_.db);
        sqlite3_reset(stmt_);
        started_ = false;
        throw MapError(message, "ao executar " + Shorten(oracleSql_));
    }

    // sqlite3_reset leaves the bound values in place, so they are cleared separately; a parameter
    // not bound again is NULL in the next run. The return code is ignored because it only repeats
    // the error of the last step.
    void Reset() override {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
        started_ = false;
    }

    int ColumnCount() const override { return static_cast<int>(t_->columns.size()); }

    data::ColumnInfo Column(int index) const override {
        CheckColumn(index);
        data::ColumnInfo info;
        info.name = t_->columns[static_cast<std::size_t>(index)].heading;
        info.type = types_[static_cast<std::size_t>(index)];
        info.largeObject = largeObjects_[static_cast<std::size_t>(index)];
        // Both names are null for an expression, so only a column that can be traced to a table
        // gets an origin and a NOT NULL flag. These functions exist only when SQLite is built with
        // SQLITE_ENABLE_COLUMN_METADATA.
        const char* table = sqlite3_column_table_name(stmt_, index);
        const char* column = sqlite3_column_origin_name(stmt_, index);
        if (table && column) {
            info.originTable = OracleTableName(table);
            info.originColumn = column;
            int notNull = 0;
            if (sqlite3_table_column_metadata(context_.db, sqlite3_column_database_name(stmt_, index), table, column,
                                              nullptr, nullptr, &notNull, nullptr, nullptr) == SQLITE_OK)
                info.notNull = notNull != 0;
        }
        return info;
    }

    void ReadColumn(int index, data::Value& into) const override {
        CheckColumn(index);
        data::ReadSqliteColumn(stmt_, index, types_[static_cast<std::size_t>(index)] == data::FieldType::DateTime, true,
                               into);
    }

    // Reads as many columns as the row has entries, without the range check that ReadColumn makes,
    // so the caller must give it at most ColumnCount() entries. The values are overwritten in
    // place.
    void ReadRow(std::vector<data::Value>& row) const override {
        for (std::size_t i = 0; i < row.size(); ++i)
            data::ReadSqliteColumn(stmt_, static_cast<int>(i), types_[i] == data::FieldType::DateTime, true, row[i]);
    }

    std::int64_t AffectedRows() const override { return changes_; }

private:
    // Accepts 0 up to ParameterCount() - 1. The message counts from 1, so with two parameters
    // index 2 is reported as parameter 3.
    void CheckParameter(int index) const {
        if (index < 0 || index >= ParameterCount())
            throw data::EngineError("Parâmetro " + std::to_string(index + 1) + " inexistente em " +
                                    Shorten(oracleSql_));
    }
    void CheckColumn(int index) const {
        if (index < 0 || index >= ColumnCount())
            throw data::EngineError("Coluna " + std::to_string(index + 1) + " inexistente em " + Shorten(oracleSql_));
    }

    SessionContext& context_;
    std::shared_ptr<const Translation> t_;
    sqlite3_stmt* stmt_;
    std::string oracleSql_;
    std::vector<data::FieldType> types_;
    std::vector<bool> largeObjects_;
    bool started_ = false;
    // Set when a run reaches its end; until then it holds 0 or the count of the previous run.
    std::int64_t changes_ = 0;
};

// Owns one connection and all that depends on it: the catalog, the schema version query and the
// context handed to functions and statements. The registry and the translation cache are shared
// with the engine, so they outlive whichever of the two goes first.
class OracleSession : public data::EngineSession {
public:
    OracleSession(data::SqliteConnection db, std::shared_ptr<const RoutineRegistry> registry,
                  std::shared_ptr<TranslationCache> cache, std::function<double()> clock, std::string user)
        : db_(std::move(db)),
          registry_(std::move(registry)),
          cache_(std::move(cache)),
          catalog_(db_.get()),
          schemaVersion_(db_.get(), "PRAGMA schema_version") {
        const char* file = sqlite3_db_filename(db_.get(), "main");
        // A temporary or in-memory database has no file name, which leaves this empty.
        schema_.database = file ? file : "";
        // The context has to be filled before the two registration calls below, which receive it.
        // It keeps plain pointers to the connection, the registry and this object, so the session
        // must stay at one address while it is in use.
        context_.db = db_.get();
        context_.registry = registry_.get();
        context_.session = this;
        context_.clock = std::move(clock);
        // Gives the statement time a value before any statement has taken its first step.
        context_.statementClock = context_.clock();
        context_.state.user = std::move(user);
        RegisterOracleFunctions(context_);
        RegisterRoutines(context_);
    }

    std::unique_ptr<data::EngineStatement> Prepare(const std::string& sql) override {
        if (IsSetRole(sql)) return std::make_unique<SetRoleStatement>(context_, Translate(sql, *registry_, catalog_));
        // Read again before each cache lookup, so the stamp handed over describes the tables as
        // they are now and not as they were when the session opened.
        schema_.version = SchemaVersion();
        const auto translation = cache_->Get(sql, schema_, *registry_, catalog_);
        // Checked on each Prepare and not just when translating, since a cached translation may
        // name a sequence that has been removed in the meantime.
        for (const auto& sequence : translation->sequences)
            if (!SequenceExists(context_.db, sequence)) ThrowOracle(2289, "sequence does not exist: " + sequence);
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(context_.db, translation->sql.c_str(), static_cast<int>(translation->sql.size()), &stmt,
                               nullptr) != SQLITE_OK) {
            // Copied before the finalize call, which may change the connection's last error.
            // Finalizing a null statement does nothing, so this also holds when SQLite produced
            // none.
            const std::string message = sqlite3_errmsg(context_.db);
            sqlite3_finalize(stmt);
            throw MapError(message, "ao preparar " + Shorten(sql));
        }
        // From here the statement object owns the handle and finalizes it in its destructor.
        return std::make_unique<OracleStatement>(context_, translation, stmt, sql);
    }

    // A transaction takes the write lock as it starts, waiting for it as the
    // module waits: a read lock taken first could not wait to become a write
    // lock (SQLite refuses at once rather than risk a deadlock), and NEXTVAL
    // writes from inside a select.
    void BeginTransaction() override { Exec("BEGIN IMMEDIATE"); }
    void Commit() override { Exec("COMMIT"); }
    void Rollback() override { Exec("ROLLBACK"); }
    std::string LastError() const override { return sqlite3_errmsg(context_.db); }

    // Lets Open hand the session's state to the logon check.
    SessionState& State() { return context_.state; }

private:
    // The command itself becomes the error context: when the lock wait runs out on BEGIN
    // IMMEDIATE, the error has code 54 and ends in "(em BEGIN IMMEDIATE)".
    void Exec(const char* sql) {
        if (sqlite3_exec(context_.db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
            throw MapError(sqlite3_errmsg(context_.db), std::string("em ") + sql);
    }

    // Changes with every change of any table's columns, in any connection.
    std::int64_t SchemaVersion() {
        schemaVersion_.Reset();  // after a failed reading
        if (!schemaVersion_.Step()) throw data::EngineError("PRAGMA schema_version não deu resposta");
        const std::int64_t version = sqlite3_column_int64(schemaVersion_.Handle(), 0);
        schemaVersion_.Reset();  // no read lock held between statements
        return version;
    }

    data::SqliteConnection db_;  // first in, last out: everything below uses it
    std::shared_ptr<const RoutineRegistry> registry_;
    std::shared_ptr<TranslationCache> cache_;
    SqliteCatalog catalog_;
    data::SqliteStatement schemaVersion_;
    // The file name is set once in the constructor; the version is refreshed on each Prepare that
    // uses the cache.
    SchemaStamp schema_;
    SessionContext context_;
};

// The connection set up as every session needs it; each step checked.
void SetUp(sqlite3* db) {
    // Turns a failed step into an exception whose context names that step, so the steps after it
    // do not run.
    const auto check = [&](int rc, const std::string& what) {
        if (rc != SQLITE_OK) Fail(db, "ao preparar a sessão (" + what + ")");
    };
    // Double quotes are identifiers only, never string literals.
    check(sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr), "aspas duplas em comandos");
    check(sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr), "aspas duplas em definições");
    // Set before the sequence table is created, so that this step too waits for a lock held by
    // another process.
    check(sqlite3_busy_timeout(db, data::kLockWaitMilliseconds), "tempo de espera");
    // SQLite keeps this setting for each connection and not in the file, so it has to be turned on
    // at each opening. It has no effect inside a transaction, so it must run before one begins.
    check(sqlite3_exec(db, "PRAGMA foreign_keys = ON", nullptr, nullptr, nullptr), "PRAGMA foreign_keys");
    // Oracle's LIKE tells letter case apart.
    check(sqlite3_exec(db, "PRAGMA case_sensitive_like = ON", nullptr, nullptr, nullptr), "PRAGMA case_sensitive_like");
    // Runs at each opening, so its text has to accept a database that already has the table.
    check(sqlite3_exec(db, CreateSequenceTableSql().c_str(), nullptr, nullptr, nullptr), "tabela de sequências");
}

}  // namespace

double LocalClock() { return data::LocalNow(); }

// A null registry is replaced by an empty one, so Open and the sessions can use the pointer
// without testing it. The cache is made once here and shared by the sessions this engine opens.
OracleEngine::OracleEngine(std::shared_ptr<const RoutineRegistry> registry)
    : registry_(registry ? std::move(registry) : std::make_shared<const RoutineRegistry>()),
      cache_(std::make_shared<TranslationCache>()),
      clock_(LocalClock) {}

std::unique_ptr<data::EngineSession> OracleEngine::Open(const data::ParameterList& parameters) {
    const std::string file = parameters.Value("Database");
    if (file.empty()) throw data::EngineError("Banco de dados não informado (parâmetro Database)");
    // A database that does not exist is an error, never a new empty file.
    // One connection is only ever used by one thread at a time (the module's
    // user-interface thread), so SQLite need not lock it on every call.
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX;
    if (data::EqualsIgnoreCase(parameters.Value("OpenMode"), "Create")) flags |= SQLITE_OPEN_CREATE;
    sqlite3* opened = nullptr;
    const int rc = sqlite3_open_v2(file.c_str(), &opened, flags, nullptr);
    // SQLite usually hands back a handle even when opening fails, so ownership is taken before the
    // result is looked at. The handle is null only when memory ran out, which is why the message
    // below tests it.
    data::SqliteConnection db(opened);  // closed on every path from here
    if (rc != SQLITE_OK)
        throw data::EngineError("Não foi possível abrir o banco " + file + ": " +
                                (db ? sqlite3_errmsg(db.get()) : "sem memória"));
    // Done before the session is built, so the logon check already finds the foreign key, LIKE and
    // sequence settings in force.
    SetUp(db.get());
    auto session =
        std::make_unique<OracleSession>(std::move(db), registry_, cache_, clock_, parameters.Value("User_Name"));
    // Runs last, on a complete session, so the check can use it and fill in its state. Its only
    // way to refuse is to throw, since no result is looked at; the session is then destroyed and
    // its connection closed.
    if (const LogonChecker& logon = registry_->Logon())
        logon(session->State(), *session, parameters.Value("User_Name"), parameters.Value("Password"));
    return session;
}

}  // namespace engine
