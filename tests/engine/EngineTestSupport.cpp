/*
 * Runs the same Oracle-dialect statements on SQLite or PostgreSQL and compares their answers as
 * text. The fixture's constructor prepares a database and Reopen puts an engine and a session over
 * it, while Setup and the sequence helpers go around the engine straight to that database. Run
 * prepares, binds and steps a statement through the session and flattens its rows or its error
 * into one string, which ExpectAnswer checks. Table scripts are written once, in SQLite's
 * spelling, and a few regular expressions turn them into PostgreSQL's. The registry of routines is
 * shared with the engines, so it outlives each Reopen.
 */
#include "EngineTestSupport.h"

#include <sqlite3.h>

#include <cstdio>
#include <regex>
#include <set>
#include <stdexcept>

#include <gtest/gtest.h>
#include "DataError.h"
#include "Decimal.h"
#include "OdbcSourceEngine.h"
#include "OracleTypes.h"
#include "ParameterList.h"
#include "PgCluster.h"
#include "PgEngine.h"
#include "PgSession.h"
#include "PostgresFunctions.h"
#include "SchemaNaming.h"
#include "TextUtil.h"

namespace enginetest {

namespace {

// The test cluster's password of the ERP user's role.
constexpr const char* kPgPassword = "teste-korax";

}  // namespace

double FixedClock() { return data::EncodeDateTime(2024, 3, 5, 14, 30, 15); }

// Both PostgreSQL reaches share one target and differ only in the client Reopen builds. The
// database, the role and the installed functions must be there before Reopen, which logs on as
// that role.
EngineFixture::EngineFixture(Reach reach)
    : reach_(reach),
      target_(reach == Reach::Sqlite ? engine::Target::Sqlite : engine::Target::Postgres),
      registry_(std::make_shared<engine::RoutineRegistry>()) {
    if (target_ == engine::Target::Postgres) {
        auto& cluster = testsupport::PgClusterEnvironment::Cluster();
        // The database is this fixture's own, but roles belong to the whole cluster, so an earlier
        // fixture may have made the role already. CREATE ROLE has no IF NOT EXISTS, hence the DO
        // block that looks first.
        pgDatabase_ = cluster.CreateDatabase();
        // The ERP's user logs on to the server as itself, as on Oracle.
        cluster.Execute(pgDatabase_, std::string("DO $$BEGIN IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = "
                                                 "'korax$admin') THEN CREATE ROLE \"korax$admin\" LOGIN SUPERUSER "
                                                 "PASSWORD '") +
                                         kPgPassword + "'; END IF; END$$");
        // The engine's functions, installed as criar-banco installs them (a logon only checks them).
        data::ParameterList parameters;
        parameters.Set("Database", cluster.KeywordText(pgDatabase_));
        parameters.Set("User_Name", testsupport::PgCluster::kSuperuser);
        const auto installer = data::PgEngine().Open(parameters);
        // The cast to a reference throws std::bad_cast, rather than giving null, if Open returned
        // another kind of session. The installer's session ends with this block, before Reopen
        // logs on.
        engine::InstallPostgresFunctions(dynamic_cast<data::PgSession&>(*installer));
    }
    Reopen();
}

void EngineFixture::Reopen() {
    // The session goes before the engine that opened it is replaced below. At destruction the
    // order of the members does the same: session_ is declared last, so it is destroyed first.
    session_.reset();
    data::ParameterList parameters;
    parameters.Set("User_Name", "korax$admin");
    if (target_ == engine::Target::Postgres) {
        const auto& cluster = testsupport::PgClusterEnvironment::Cluster();
        if (reach_ == Reach::PostgresOdbc) {
            server_ = std::make_unique<engine::OdbcSourceEngine>(registry_);
            // Servername is a folder here, not a host: the driver reaches the server through the
            // Unix socket in it, and the port completes the socket's file name.
            parameters.Set("Database", "DRIVER={PostgreSQL Unicode};Servername=" + cluster.SocketDirectory().string() +
                                           ";Port=" + std::to_string(testsupport::PgCluster::kPort) +
                                           ";Database=" + pgDatabase_);
        } else {
            server_ = std::make_unique<engine::PostgresEngine>(registry_);
            parameters.Set("Database", cluster.KeywordText(pgDatabase_));
        }
        server_->SetClock(FixedClock);
        parameters.Set("Password", kPgPassword);
        session_ = server_->Open(parameters);
        return;
    }
    sqlite_ = std::make_unique<engine::OracleEngine>(registry_);
    sqlite_->SetClock(FixedClock);
    // Setup opens this same file through a connection of its own, so the name must stay the same
    // in both places.
    parameters.Set("Database", dir_.File("erp.db").string());
    parameters.Set("OpenMode", "Create");
    session_ = sqlite_->Open(parameters);
}

data::EngineSession& EngineFixture::Session() { return *session_; }

// The target is fixed at construction, so just one of the two engine pointers is ever set.
void EngineFixture::ClearCache() {
    if (sqlite_) sqlite_->ClearCache();
    if (server_) server_->ClearCache();
}

namespace {

// An upper-case word with the length, precision and scale that may follow
// it: a column's type as the tests write it ("NUMBER(15,2)", "DATE"), or
// another word, which the type map leaves as it stands.
const std::regex kTypeWord(R"(\b[A-Z][A-Z0-9_]*\b(\s*\(\s*\d+\s*(,\s*\d+\s*)?\))?)");

// Each type of `sql` as the server's type.
std::string ServerTypes(const std::string& sql) {
    // Copies the text between matches as it stands and maps each match. In "(id NUMBER(5))" the
    // lower-case id is no match, "(id " is copied, NUMBER(5) goes through the map as one piece,
    // and the last parenthesis is added by the return.
    std::string out;
    auto copied = sql.begin();
    for (auto word = std::sregex_iterator(sql.begin(), sql.end(), kTypeWord); word != std::sregex_iterator(); ++word) {
        out.append(copied, (*word)[0].first);
        out += engine::PostgresColumnType(word->str());
        copied = (*word)[0].second;
    }
    return out.append(copied, sql.end());
}

// The comments that keep the Oracle type of a column whose server type
// stands for another one too (an NVARCHAR2(n) is a varchar(n) as a
// VARCHAR2(n) is): the engine's catalogue reads them.
std::string TypeComments(const std::string& sql) {
    std::string comments;
    // The schema group is lazy, so the name splits at its first double underscore: korax__nota
    // gives korax and nota. This reads the script as written, before PostgresSetup puts a dot
    // there.
    const std::regex create(R"(CREATE TABLE\s+([a-z][a-z0-9_]*?)__([a-z0-9_]+)\s*\()", std::regex::icase);
    const std::regex column(R"(([A-Za-z_][A-Za-z0-9_]*)\s+([A-Z][A-Z0-9_]*\s*(\(\s*\d+\s*(,\s*\d+\s*)?\))?))");
    for (auto table = std::sregex_iterator(sql.begin(), sql.end(), create); table != std::sregex_iterator(); ++table) {
        // the column list: up to the parenthesis that closes the one opened
        auto end = (*table)[0].second;
        // The match has already taken the opening parenthesis, so depth starts at 1. For "id
        // NUMBER(5))" it goes 1, 2, 1, 0, and end stops just past the closing one. Without this
        // count the list would end at the parenthesis of NUMBER(5).
        for (int depth = 1; end != sql.end() && depth > 0; ++end) depth += *end == '(' ? 1 : *end == ')' ? -1 : 0;
        for (auto it = std::sregex_iterator((*table)[0].second, end, column); it != std::sregex_iterator(); ++it) {
            const std::string comment = engine::PostgresTypeComment((*it)[2].str());
            if (comment.empty()) continue;
            comments += "COMMENT ON COLUMN " + (*table)[1].str() + "." + (*table)[2].str() + "." + (*it)[1].str() +
                        " IS '" + comment + "';";
        }
    }
    return comments;
}

// SQLite's spelling of the ERP's tables in PostgreSQL's (see Setup).
std::string PostgresSetup(const std::string& sql) {
    // A set, because a script names the same schema many times and one CREATE SCHEMA is enough.
    std::set<std::string> schemas;
    const std::regex table(R"(\b([a-z][a-z0-9_]*?)__([a-z0-9_]+)\b)");
    for (auto it = std::sregex_iterator(sql.begin(), sql.end(), table); it != std::sregex_iterator(); ++it)
        schemas.insert((*it)[1].str());
    const std::string text = ServerTypes(std::regex_replace(sql, table, "$1.$2"));
    // Lets an INSERT put a plain number in a timestamp column: 1.5 becomes 1899-12-31 12:00.
    // PostgreSQL looks up a cast by the exact source type and does not chain two, so 10 (integer)
    // and 1.5 (numeric) need one each.
    std::string out =
        "CREATE FUNCTION pg_temp.days(d numeric) RETURNS timestamp LANGUAGE sql AS "
        "$$SELECT timestamp '1899-12-30' + d * interval '1 day'$$;"
        "CREATE CAST (numeric AS timestamp) WITH FUNCTION pg_temp.days(numeric) AS ASSIGNMENT;"
        "CREATE FUNCTION pg_temp.days(d integer) RETURNS timestamp LANGUAGE sql AS "
        "$$SELECT timestamp '1899-12-30' + d * interval '1 day'$$;"
        "CREATE CAST (integer AS timestamp) WITH FUNCTION pg_temp.days(integer) AS ASSIGNMENT;";
    for (const auto& schema : schemas) out += "CREATE SCHEMA IF NOT EXISTS " + schema + ";";
    // Schemas come before the tables in them, and comments after the columns they name. The casts
    // belong to the database, not the session, so they are dropped once the rows are in; otherwise
    // the statements under test would convert numbers to dates too. The added semicolon ends a
    // script that lacks one and is an empty statement after one that has it.
    return out + text + ";" + TypeComments(sql) + "DROP CAST (numeric AS timestamp); DROP CAST (integer AS timestamp);";
}

}  // namespace

void EngineFixture::Setup(const std::string& sql) {
    if (target_ == engine::Target::Postgres) {
        testsupport::PgClusterEnvironment::Cluster().Execute(pgDatabase_, PostgresSetup(sql));
        return;
    }
    sqlite3* db = nullptr;
    sqlite3_open(dir_.File("erp.db").string().c_str(), &db);
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    // SQLite allocates the message, so it is copied before being freed. The throw waits until the
    // connection is closed, or both would leak.
    const std::string message = error ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    if (rc != SQLITE_OK) throw std::runtime_error("SQLite recusou a preparação do teste: " + message);
}

void EngineFixture::CreateSequence(const std::string& dottedName, std::int64_t start) {
    if (target_ == engine::Target::Postgres) {
        // "korax.sq_x" gives the schema korax, created if need be. A name without a dot gives no
        // schema, and the sequence goes where the search path leads.
        const auto dot = dottedName.find('.');
        const std::string schema = dot == std::string::npos ? "" : dottedName.substr(0, dot);
        testsupport::PgClusterEnvironment::Cluster().Execute(
            pgDatabase_, (schema.empty() ? "" : "CREATE SCHEMA IF NOT EXISTS " + schema + ";") + "CREATE SEQUENCE " +
                             dottedName + " START " + std::to_string(start));
        return;
    }
    Setup(engine::CreateSequenceTableSql() + ";" + engine::CreateSequenceSql(dottedName, start));
}

void EngineFixture::DropSequences() {
    if (target_ == engine::Target::Postgres) {
        testsupport::PgClusterEnvironment::Cluster().Execute(
            pgDatabase_,
            "DO $$DECLARE s record; BEGIN FOR s IN SELECT sequence_schema, sequence_name FROM "
            "information_schema.sequences LOOP EXECUTE format('DROP SEQUENCE %I.%I', "
            "s.sequence_schema, s.sequence_name); END LOOP; END$$");
        return;
    }
    Setup(std::string("DROP TABLE ") + engine::kSequenceTable);
}

// engine_tests runs the tables on SQLite; engine_pg_tests, built from the
// same files, on PostgreSQL through libpq and through ODBC.
::testing::internal::ParamGenerator<Reach> AllTargets() {
#ifdef ENGINE_TESTS_ON_POSTGRES
    return PostgresClients();
#else
    return ::testing::Values(Reach::Sqlite);
#endif
}

::testing::internal::ParamGenerator<Reach> PostgresClients() {
    return ::testing::Values(Reach::PostgresLibpq, Reach::PostgresOdbc);
}

// GoogleTest puts this in the test's name and accepts letters, digits and underscores, with no two
// parameters alike.
std::string TargetName(const ::testing::TestParamInfo<Reach>& info) {
    switch (info.param) {
        case Reach::Sqlite: return "SQLite";
        case Reach::PostgresLibpq: return "PostgreSQL";
        case Reach::PostgresOdbc: return "PostgreSQL_ODBC";
    }
    return "?";
}

// A null and the text 'NULL' render alike, and a blob shows its kind but not its bytes, so a case
// that must tell these apart has to do it in its SQL.
std::string Render(const data::Value& value) {
    switch (value.Kind()) {
        case data::ValueKind::Null: return "NULL";
        case data::ValueKind::Integer: return std::to_string(value.AsInteger());
        // Decimal gives the number as Oracle shows it: 0.29 becomes ".29", with no leading zero.
        case data::ValueKind::Number: return engine::Decimal::FromDouble(value.AsNumber()).ToText();
        case data::ValueKind::Text: return value.AsText();
        case data::ValueKind::DateTime: {
            const auto t = data::DecodeDateTime(value.AsDateTime());
            char buffer[40];
            std::snprintf(buffer, sizeof buffer, "D:%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour,
                          t.minute, t.second);
            return buffer;
        }
        case data::ValueKind::Blob: return "BLOB";
    }
    return "?";
}

// Two rows of two columns give "1|a;2|b", and a statement without rows gives an empty string.
std::string EngineFixture::Run(const std::string& sql, const std::vector<std::pair<std::string, data::Value>>& params) {
    try {
        auto statement = session_->Prepare(sql);
        for (const auto& [name, value] : params) {
            bool bound = false;
            // The loop goes on after a match, so a name that the statement lists at several
            // positions is bound at each of them.
            for (int i = 0; i < statement->ParameterCount(); ++i) {
                if (data::EqualsIgnoreCase(statement->ParameterName(i), name)) {
                    statement->Bind(i, value);
                    bound = true;
                }
            }
            // A name the statement lacks ends the run with a text of its own, so a misspelt
            // parameter shows up in the comparison.
            if (!bound) return "TEST:parâmetro " + name + " não existe";
        }
        std::string out;
        data::Value value;
        while (statement->Step()) {
            if (!out.empty()) out += ";";
            for (int i = 0; i < statement->ColumnCount(); ++i) {
                statement->ReadColumn(i, value);
                out += (i ? "|" : "") + Render(value);
            }
        }
        return out;
    } catch (const data::DataError& e) {
        // Rows read before the error are dropped, so the answer is the error alone. Exceptions of
        // other types pass through to the test.
        return std::string("ERROR:") + e.what();
    }
}

}  // namespace enginetest

namespace enginetest {

namespace {

// Both sqlStart and expected are starts of texts, and an entry applies when both fit. "select
// length('a" also begins the chr(195) statement, but that one expects "2|2", not "3", so the two
// entries stay apart.
struct KnownDifference {
    const char* sqlStart;
    const char* expected;
    const char* reason;
};

// The cases whose answer on PostgreSQL is not yet the one expected of every
// target. Each is a defect of the PostgreSQL target, named with its cause.
const KnownDifference kPostgresDifferences[] = {
    {"select length('a", "3", "o texto do PostgreSQL não guarda o caractere NUL"},
    {"select length(rpad('x', 10, chr(128)))", "10|4", "o PostgreSQL só guarda UTF-8 válido"},
    {"select length('a' || chr(195))", "2|2", "o PostgreSQL só guarda UTF-8 válido"},
    {"select length(chr(50083) || chr(128))", "2", "o PostgreSQL só guarda UTF-8 válido"},
    {"select length(substr(chr(128)", "2|1", "o PostgreSQL só guarda UTF-8 válido"},
    {"select length(upper(chr(233)))", "1|2", "o PostgreSQL só guarda UTF-8 válido"},
};

// An error matches by its start, so "ERROR:ORA-00942" accepts any wording after the code; rows
// must match in full.
bool Matches(const std::string& got, const std::string& expected) {
    if (expected.rfind("ERROR:", 0) == 0) return got.substr(0, expected.size()) == expected;
    return got == expected;
}

}  // namespace

void ExpectAnswer(const EngineFixture& fixture, const std::string& sql, const std::string& got,
                  const std::string& expected) {
    if (fixture.Target() == engine::Target::Postgres) {
        for (const auto& known : kPostgresDifferences) {
            if (sql.rfind(known.sqlStart, 0) != 0 || expected.rfind(known.expected, 0) != 0) continue;
            // The check is turned round here: agreeing with Oracle's answer is the failure, which
            // forces an outdated entry off the list.
            EXPECT_FALSE(Matches(got, expected))
                << "diferença conhecida que deixou de existir; tire-a da lista: " << sql.substr(0, 120);
            std::printf("DIFERENÇA CONHECIDA NO POSTGRESQL (%s): %s\n  esperado: %s\n  deu: %s\n", known.reason,
                        sql.substr(0, 120).c_str(), expected.c_str(), got.substr(0, 200).c_str());
            // The first entry that fits decides, and the ordinary comparison below is skipped.
            return;
        }
    }
    // The same rule as Matches, written with EXPECT_EQ so that a failure prints both texts.
    if (expected.rfind("ERROR:", 0) == 0)
        EXPECT_EQ(got.substr(0, expected.size()), expected) << sql.substr(0, 400) << "\n  deu: " << got;
    else
        EXPECT_EQ(got, expected) << sql.substr(0, 400);
}

// A failed expectation does not stop the loop, so the remaining cases still run. They share one
// database in list order, and a case sees what earlier ones changed.
void ExpectCases(EngineFixture& fixture, const std::vector<StatementCase>& cases) {
    for (const auto& c : cases) ExpectAnswer(fixture, c.sql, fixture.Run(c.sql), c.expected);
}

}  // namespace enginetest
