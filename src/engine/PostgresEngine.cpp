#include "PostgresEngine.h"

#include <libpq-fe.h>
#include <string.h>

#include <algorithm>
#include <cctype>

#include "LockWait.h"
#include "OracleError.h"
#include "OracleTypes.h"
#include "ParameterList.h"
#include "PgEngine.h"
#include "PgError.h"
#include "PgParameters.h"
#include "PgSession.h"
#include "PgStatement.h"
#include "PostgresFunctions.h"
#include "PostgresPrinter.h"
#include "SchemaNaming.h"
#include "SqlLexer.h"
#include "TextUtil.h"

namespace engine {

namespace {

std::string Shorten(const std::string& sql) {
    std::string flat;
    for (char c : sql) flat += (c == '\n' || c == '\r' || c == '\t') ? ' ' : c;
    return flat.size() > 200 ? flat.substr(0, 200) + "..." : flat;
}

// A server refusal in the engine's words: the engine's own functions raise
// "ORA-nnnnn: ..." (SQLSTATE NGORA), which keeps its code as the SQLite
// side's functions do; any other keeps the data layer's Oracle mapping and
// gains the statement it came from.
[[noreturn]] void Rethrow(const data::PgError& e, const std::string& oracleSql) {
    if (e.SqlState() == "NGORA") {
        std::string message = e.what();
        const std::string suffix = " (SQLSTATE NGORA)";
        if (message.size() >= suffix.size() &&
            message.compare(message.size() - suffix.size(), suffix.size(), suffix) == 0)
            message.resize(message.size() - suffix.size());
        throw data::EngineError(message, OracleCodeOf(message));
    }
    // Conditions the data layer leaves without an Oracle code.
    struct Rule {
        const char* sqlState;
        const char* starts;
        int code;
        const char* text;
    };
    static const Rule kRules[] = {
        {"42P20", "window functions are not allowed", 30483, "window functions are not allowed here"},
        {"42803", "aggregate functions are not allowed", 934, "group function is not allowed here"},
        {"55000", "currval of sequence", 8002, "sequence CURRVAL is not yet defined in this session"},
        {"22008", "timestamp out of range", 1841, "(full) year must be between -4713 and +9999, and not be 0"},
        {"42P10", "ORDER BY position", 1785, "ORDER BY item must be the number of a SELECT-list expression"},
    };
    for (const auto& rule : kRules)
        if (e.Code() == 0 && e.SqlState() == rule.sqlState && std::string(e.what()).rfind(rule.starts, 0) == 0)
            throw data::PgError(
                OracleMessage(rule.code, rule.text) + ": " + e.what() + " (ao executar " + Shorten(oracleSql) + ")",
                rule.code, e.SqlState());
    throw data::PgError(std::string(e.what()) + " (ao executar " + Shorten(oracleSql) + ")", e.Code(), e.SqlState());
}

// Oracle has no empty string: '' read or bound is NULL.
void EmptyTextIsNull(data::Value& value) {
    if (value.Kind() == data::ValueKind::Text && value.TextRef().empty()) value.SetNull();
}

std::string LowerAscii(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

std::vector<std::string> SplitDotted(const std::string& dotted) {
    std::vector<std::string> parts;
    std::size_t from = 0;
    for (std::size_t dot; (dot = dotted.find('.', from)) != std::string::npos; from = dot + 1)
        parts.push_back(dotted.substr(from, dot - from));
    parts.push_back(dotted.substr(from));
    return parts;
}

// Runs a plain server statement with `values` and returns its rows.
std::vector<std::vector<data::Value>> Rows(data::PgSession& session, const std::string& sql,
                                           const std::vector<data::Value>& values = {}) {
    data::PgStatement statement(session, data::PrepareForPostgres(sql));
    for (std::size_t i = 0; i < values.size(); ++i) statement.Bind(static_cast<int>(i), values[i]);
    std::vector<std::vector<data::Value>> rows;
    while (statement.Step()) {
        rows.emplace_back(static_cast<std::size_t>(statement.ColumnCount()));
        statement.ReadRow(rows.back());
    }
    return rows;
}

class PgCatalog : public SchemaCatalog {
public:
    explicit PgCatalog(data::PgSession& session) : session_(session) {}

    std::vector<CatalogColumn> Columns(const std::string& sqliteTable) override {
        const std::string oracleName = OracleTableName(sqliteTable);
        const auto rows = Rows(session_,
                               "SELECT a.attname::text, pg_catalog.format_type(a.atttypid, a.atttypmod), "
                               "pg_catalog.col_description(a.attrelid, a.attnum) "
                               "FROM pg_catalog.pg_attribute a WHERE a.attrelid = pg_catalog.to_regclass(:1) "
                               "AND a.attnum > 0 AND NOT a.attisdropped ORDER BY a.attnum",
                               {data::Value::Text(PostgresObjectName(SplitDotted(oracleName)))});
        // Named as on SQLite: the engine's name of the Oracle table.
        if (rows.empty()) ThrowOracle(942, "table or view does not exist: " + sqliteTable);
        std::vector<CatalogColumn> columns;
        for (const auto& row : rows) {
            std::string name = row[0].AsText();
            // A name PostgreSQL keeps lower-case is Oracle's upper-case one.
            if (name == LowerAscii(name)) name = data::UpperAscii(name);
            const std::string comment = row[2].Kind() == data::ValueKind::Text ? row[2].AsText() : std::string();
            columns.push_back({name, OracleColumnType(row[1].AsText(), comment)});
        }
        return columns;
    }

private:
    data::PgSession& session_;
};

class PostgresSession;

// SET ROLE: the registry's role check, then the server's role of that name:
// a login role is logged on to anew with the password (the server checks it,
// and its rights are reached no other way); a role without a login is taken
// with the server's own SET ROLE when the user may. The password lives only
// in this statement's translation and is wiped once used.
class SetRoleStatement : public data::EngineStatement {
public:
    SetRoleStatement(PostgresSession& session, Translation t) : session_(session), t_(std::move(t)) {}
    ~SetRoleStatement() override { WipeSecret(); }
    int ParameterCount() const override { return 0; }
    std::string ParameterName(int) const override { return {}; }
    void Bind(int index, const data::Value&) override {
        throw data::EngineError("SET ROLE não tem parâmetro " + std::to_string(index + 1));
    }
    bool Step() override;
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
    void WipeSecret() {
        explicit_bzero(t_.secret.data(), t_.secret.capacity());
        t_.secret.clear();
    }

    PostgresSession& session_;
    Translation t_;
};

bool IsSetRole(const std::string& sql) {
    try {
        const auto tokens = data::Tokenize(sql);
        const auto isWord = [&](std::size_t i, const char* word) {
            return i < tokens.size() && tokens[i].kind == data::TokenKind::Identifier && tokens[i].value == word;
        };
        return isWord(0, "SET") && isWord(1, "ROLE");
    } catch (const data::DataError&) {
        return false;
    }
}

class PostgresSession : public data::EngineSession {
public:
    PostgresSession(std::unique_ptr<data::EngineSession> pg, std::shared_ptr<const RoutineRegistry> registry,
                    std::shared_ptr<TranslationCache> cache, std::function<double()> clock, std::string user,
                    std::string database, data::ParameterList logon)
        : owned_(std::move(pg)),
          logon_(std::move(logon)),
          pg_(dynamic_cast<data::PgSession&>(*owned_)),
          registry_(std::move(registry)),
          cache_(std::move(cache)),
          clock_(std::move(clock)),
          catalog_(pg_) {
        schema_.database = std::move(database);
        schema_.target = Target::Postgres;
        state_.user = std::move(user);
    }

    std::unique_ptr<data::EngineStatement> Prepare(const std::string& sql) override;

    void BeginTransaction() override { pg_.BeginTransaction(); }
    void Commit() override { pg_.Commit(); }
    void Rollback() override { pg_.Rollback(); }
    std::string LastError() const override { return pg_.LastError(); }
    bool Lost() const override { return pg_.Lost(); }
    long long ServerProcess() const override { return pg_.ServerProcess(); }

    data::PgSession& Server() { return pg_; }
    SessionState& State() { return state_; }
    // Continues as the server's login role `role`, logged on anew to the same
    // database with `password`; the session's settings and state stay.
    void LogOnAs(const std::string& role, const std::string& password);
    const RoutineRegistry& Registry() const { return *registry_; }
    double Clock() const { return clock_(); }

private:
    void CheckSequences(const Translation& t) {
        for (const auto& sequence : t.sequences) {
            const auto rows = Rows(pg_,
                                   "SELECT 1 FROM pg_catalog.pg_class WHERE oid = pg_catalog.to_regclass(:1) "
                                   "AND relkind = 'S'",
                                   {data::Value::Text(PostgresObjectName(SplitDotted(sequence)))});
            if (rows.empty()) ThrowOracle(2289, "sequence does not exist: " + sequence);
        }
    }

    std::unique_ptr<data::EngineSession> owned_;  // first in, last out
    data::ParameterList logon_;                   // the session's parameter lines, without the password
    data::PgSession& pg_;
    std::shared_ptr<const RoutineRegistry> registry_;
    std::shared_ptr<TranslationCache> cache_;
    std::function<double()> clock_;
    PgCatalog catalog_;
    SchemaStamp schema_;
    SessionState state_;
};

bool SetRoleStatement::Step() {
    try {
        const RoleChecker& checker = session_.Registry().Roles();
        const RoleCheck result =
            checker ? checker(session_.State(), session_, t_.role, t_.secret) : RoleCheck::UnknownRole;
        if (result == RoleCheck::UnknownRole) ThrowOracle(1924, "role '" + t_.role + "' not granted or does not exist");
        if (result == RoleCheck::WrongPassword)
            ThrowOracle(1979, "missing or invalid password for role '" + t_.role + "'");
        const std::string name = LowerAscii(t_.role);
        const auto rows = Rows(session_.Server(),
                               "SELECT rolcanlogin, pg_catalog.pg_has_role(current_user, oid, 'MEMBER') "
                               "FROM pg_catalog.pg_roles WHERE rolname = :1",
                               {data::Value::Text(name)});
        if (!rows.empty() && rows[0][0].AsInteger() == 1)
            session_.LogOnAs(name, t_.secret);
        else if (!rows.empty() && rows[0][1].AsInteger() == 1)
            session_.Server().Execute("SET ROLE " + data::QuoteIdentifier(name));
    } catch (...) {
        WipeSecret();
        throw;
    }
    WipeSecret();
    session_.State().roles.push_back(t_.role);
    return false;
}

// Where a session's translations hold: the server, its port and the database's name.
const char* const kWhereSql =
    "SELECT coalesce(inet_server_addr()::text, '') || ':' || "
    "current_setting('port') || '/' || current_database()";

std::string WhereOf(data::PgSession& session) { return Rows(session, kWhereSql).at(0).at(0).AsText(); }

class PostgresStatement : public data::EngineStatement {
public:
    PostgresStatement(PostgresSession& session, std::shared_ptr<const Translation> t, std::string oracleSql)
        : session_(session), t_(std::move(t)), oracleSql_(std::move(oracleSql)), bound_(t_->parameters.size()) {
        if (t_->sql.empty()) return;  // a PL/SQL call runs in the engine alone
        data::PgStatementText text;
        text.sql = t_->sql;
        text.names = t_->parameters;
        int total = static_cast<int>(t_->parameters.size());
        total = std::max(total, t_->clockParameter);
        for (const auto& call : t_->clientCalls) total = std::max(total, call.parameter);
        for (int i = static_cast<int>(text.names.size()); i < total; ++i)
            text.names.push_back("neogrid_" + std::to_string(i + 1));
        text.readsThroughCursor = t_->kind == StatementKind::Select;
        statement_ = std::make_unique<data::PgStatement>(session_.Server(), std::move(text));
    }

    int ParameterCount() const override { return static_cast<int>(t_->parameters.size()); }

    std::string ParameterName(int index) const override {
        CheckParameter(index);
        return t_->parameters[static_cast<std::size_t>(index)];
    }

    void Bind(int index, const data::Value& value) override {
        CheckParameter(index);
        data::Value v = value;
        EmptyTextIsNull(v);
        bound_[static_cast<std::size_t>(index)] = v;
        if (statement_) Guard([&] { statement_->Bind(index, v); });
    }

    bool Step() override {
        if (!started_) {
            started_ = true;
            // SYSDATE stays the same for the whole execution of a statement.
            clock_ = data::Value::Date(session_.Clock());
            if (statement_ && t_->clockParameter) Guard([&] { statement_->Bind(t_->clockParameter - 1, clock_); });
            for (const auto& call : t_->clientCalls) RunClientCall(call);
        }
        if (!statement_) return false;
        bool row = false;
        Guard([&] { row = statement_->Step(); });
        return row;
    }

    void Reset() override {
        if (statement_) statement_->Reset();
        std::fill(bound_.begin(), bound_.end(), data::Value());
        started_ = false;
    }

    int ColumnCount() const override { return static_cast<int>(t_->columns.size()); }

    data::ColumnInfo Column(int index) const override {
        CheckColumn(index);
        data::ColumnInfo info;
        Guard([&] { info = statement_->Column(index); });
        const TranslatedColumn& column = t_->columns[static_cast<std::size_t>(index)];
        info.name = column.heading;
        info.originTable = data::UpperAscii(info.originTable);
        // A computed column's type is decided by the values read, as on
        // SQLite, unless the translation knows it is a date or text.
        if (info.originTable.empty())
            info.type = column.type == ValueType::Date   ? data::FieldType::DateTime
                        : column.type == ValueType::Text ? data::FieldType::Text
                                                         : data::FieldType::Unknown;
        return info;
    }

    void ReadColumn(int index, data::Value& into) const override {
        CheckColumn(index);
        statement_->ReadColumn(index, into);
        EmptyTextIsNull(into);
    }

    void ReadRow(std::vector<data::Value>& row) const override {
        statement_->ReadRow(row);
        for (auto& value : row) EmptyTextIsNull(value);
    }

    std::int64_t AffectedRows() const override { return statement_ ? statement_->AffectedRows() : 0; }

private:
    template <class F>
    void Guard(F&& run) const {
        try {
            run();
        } catch (const data::PgError& e) {
            Rethrow(e, oracleSql_);
        }
    }

    // The value of the statement's parameter `index` (from 1) for a client call.
    const data::Value& ParameterValue(int index) const {
        if (index == t_->clockParameter) return clock_;
        return bound_.at(static_cast<std::size_t>(index - 1));
    }

    // Computes the call's arguments on the server, runs the routine here and
    // hands its result to the statement.
    void RunClientCall(const ClientCall& call) {
        std::vector<data::Value> args;
        if (!call.argumentsSql.empty()) {
            std::vector<data::Value> values;
            for (int index : call.argumentParameters) values.push_back(ParameterValue(index));
            data::PgStatementText text;
            text.sql = call.argumentsSql;
            for (std::size_t i = 0; i < values.size(); ++i) text.names.push_back("a" + std::to_string(i + 1));
            data::PgStatement arguments(session_.Server(), std::move(text));
            Guard([&] {
                for (std::size_t i = 0; i < values.size(); ++i) arguments.Bind(static_cast<int>(i), values[i]);
                if (!arguments.Step()) throw data::EngineError("Os argumentos de " + call.routine + " não deram linha");
                args.resize(static_cast<std::size_t>(arguments.ColumnCount()));
                arguments.ReadRow(args);
            });
            for (auto& arg : args) EmptyTextIsNull(arg);
        }
        const Routine* routine = session_.Registry().Find(call.routine);
        if (!routine) ThrowOracle(904, "\"" + call.routine + "\": invalid identifier");
        RoutineContext context{session_.State(), session_};
        data::Value result = (*routine)(context, args);
        EmptyTextIsNull(result);
        if (call.parameter && statement_) Guard([&] { statement_->Bind(call.parameter - 1, result); });
    }

    void CheckParameter(int index) const {
        if (index < 0 || index >= ParameterCount())
            throw data::EngineError("Parâmetro " + std::to_string(index + 1) + " inexistente em " +
                                    Shorten(oracleSql_));
    }
    void CheckColumn(int index) const {
        if (index < 0 || index >= ColumnCount())
            throw data::EngineError("Coluna " + std::to_string(index + 1) + " inexistente em " + Shorten(oracleSql_));
    }

    PostgresSession& session_;
    std::shared_ptr<const Translation> t_;
    std::string oracleSql_;
    std::vector<data::Value> bound_;
    data::Value clock_;
    std::unique_ptr<data::PgStatement> statement_;  // none for a PL/SQL call
    bool started_ = false;
};

std::unique_ptr<data::EngineStatement> PostgresSession::Prepare(const std::string& sql) {
    if (IsSetRole(sql))
        return std::make_unique<SetRoleStatement>(*this, Translate(sql, *registry_, catalog_, Target::Postgres));
    const auto translation = cache_->Get(sql, schema_, *registry_, catalog_);
    CheckSequences(*translation);
    return std::make_unique<PostgresStatement>(*this, translation, sql);
}

// The server's settings the printed statements rely on: dates without time
// zone shifts, '.' and ',' in number models whatever the server's locale.
// A row another session holds is waited for as long as the module waits
// for a busy database, then reported (ORA-00054), never waited on forever.
// No JIT: the module's large joins call the engine's functions on every
// row, and compiling them costs more than it saves (1.6 of 6.6 s for the
// sell-out file at escala 10).
const std::string kSessionSettings =
    "SET TimeZone TO 'UTC'; SET lc_numeric TO 'C'; SET jit TO off; SET lock_timeout TO " +
    std::to_string(data::kLockWaitMilliseconds);

void PostgresSession::LogOnAs(const std::string& role, const std::string& password) {
    // The old connection's transaction ends with it: refused once it wrote.
    const bool inTransaction = PQtransactionStatus(pg_.Handle()) == PQTRANS_INTRANS;
    if (inTransaction && !Rows(pg_, "SELECT 1 WHERE pg_catalog.pg_current_xact_id_if_assigned() IS NOT NULL").empty())
        throw data::EngineError("SET ROLE " + data::UpperAscii(role) +
                                " depois de alterações na mesma transação: confirme-as ou desfaça-as antes "
                                "(o papel toma uma conexão nova ao servidor)");
    // The role's own password, for the role's own logon on the session's server:
    // not the administrator's password bound to its target (Password_For).
    data::ParameterList parameters = logon_;
    parameters.Set("User_Name", role);
    parameters.Set("Password", password);
    parameters.Remove("Password_For");
    parameters.Remove("Password_Hint");
    std::unique_ptr<data::EngineSession> opened;
    try {
        opened = data::PgEngine().Open(parameters);
    } catch (const data::PgError& e) {
        if (e.Code() != 1017) throw;
        ThrowOracle(1979, "missing or invalid password for role '" + data::UpperAscii(role) +
                              "': o servidor recusou o logon do papel: " + e.what());
    }
    auto& fresh = dynamic_cast<data::PgSession&>(*opened);
    fresh.Execute(kSessionSettings);
    // A text naming several servers could lead elsewhere: the role must work where the session works.
    const std::string where = WhereOf(fresh);
    if (where != schema_.database)
        throw data::EngineError("SET ROLE " + data::UpperAscii(role) + ": o logon do papel chegou a " + where +
                                ", não ao banco da sessão (" + schema_.database + ")");
    // Who logged on stays known to the server's routines (KORAX.PERMISSAO_EMPRESA).
    const auto user = Rows(pg_,
                           "SELECT pg_catalog.upper(coalesce(NULLIF(pg_catalog.current_setting('neogrid.usuario', "
                           "true), ''), session_user::text))");
    Rows(fresh, "SELECT pg_catalog.set_config('neogrid.usuario', :1, false)", {user.at(0).at(0)});
    pg_.TakeOver(fresh);
    if (inTransaction) pg_.BeginTransaction();
}

}  // namespace

const std::string& PostgresSessionSettings() { return kSessionSettings; }

std::unique_ptr<SchemaCatalog> PostgresCatalog(data::PgSession& session) {
    return std::make_unique<PgCatalog>(session);
}

PostgresEngine::PostgresEngine(std::shared_ptr<const RoutineRegistry> registry)
    : registry_(registry ? std::move(registry) : std::make_shared<const RoutineRegistry>()),
      cache_(std::make_shared<TranslationCache>()),
      clock_(data::LocalNow) {}

namespace {

// A user name as Oracle reads it, made the server's role name: unquoted it
// is case-blind (Oracle's upper case, PostgreSQL's lower case), between
// double quotes it is kept as written.
std::string ServerUserName(std::string_view user) {
    user = data::Trim(user);
    if (user.size() >= 2 && user.front() == '"' && user.back() == '"')
        return std::string(user.substr(1, user.size() - 2));
    const bool plain = std::all_of(user.begin(), user.end(),
                                   [](unsigned char c) { return std::isalnum(c) || c == '_' || c == '$' || c == '#'; });
    return plain ? LowerAscii(std::string(user)) : std::string(user);
}

}  // namespace

std::unique_ptr<data::EngineSession> PostgresEngine::Open(const data::ParameterList& given) {
    data::ParameterList parameters = given;
    if (!given.Value("User_Name").empty()) parameters.Set("User_Name", ServerUserName(given.Value("User_Name")));
    auto opened = data::PgEngine().Open(parameters);
    auto& pg = dynamic_cast<data::PgSession&>(*opened);
    pg.Execute(kSessionSettings);
    // Only criar-banco installs the functions; a logon trusts them only in the ERP owner's schema.
    CheckPostgresFunctions(pg);
    // Translations hold for one database.
    const std::string where = WhereOf(pg);
    parameters.Set("Password", "");
    auto session = std::make_unique<PostgresSession>(std::move(opened), registry_, cache_, clock_,
                                                     given.Value("User_Name"), where, std::move(parameters));
    if (const LogonChecker& logon = registry_->Logon())
        logon(session->State(), *session, given.Value("User_Name"), given.Value("Password"));
    return session;
}

}  // namespace engine
