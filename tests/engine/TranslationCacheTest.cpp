// Translations are kept per database and schema version, at most a bounded
// number of them, and never one holding a secret.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include "DataError.h"
#include "EngineTestSupport.h"
#include "ParameterList.h"
#include "TempDir.h"
#include "TranslationCache.h"

namespace enginetest {

namespace {

void Execute(const std::filesystem::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    sqlite3_open(file.string().c_str(), &db);
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

std::unique_ptr<data::EngineSession> Open(engine::OracleEngine& engine, const std::filesystem::path& file) {
    data::ParameterList parameters;
    parameters.Set("Database", file.string());
    parameters.Set("OpenMode", "Create");
    return engine.Open(parameters);
}

std::string Rows(data::EngineSession& session, const std::string& sql) {
    try {
        auto statement = session.Prepare(sql);
        std::string out;
        data::Value value;
        while (statement->Step()) {
            if (!out.empty()) out += ";";
            for (int i = 0; i < statement->ColumnCount(); ++i) {
                statement->ReadColumn(i, value);
                out += (i ? "|" : "") + statement->Column(i).name + "=" + Render(value);
            }
        }
        return out;
    } catch (const data::DataError& e) {
        return std::string("ERROR:") + e.what();
    }
}

class EmptyCatalog : public engine::SchemaCatalog {
public:
    std::vector<engine::CatalogColumn> Columns(const std::string&) override { return {}; }
};

}  // namespace

TEST(TranslationCache, KeptPerDatabaseAndSchemaVersion) {
    testsupport::TempDir dir;
    Execute(dir.File("um.db"), "CREATE TABLE t (a NUMBER, b NUMBER); INSERT INTO t VALUES (1, 2)");
    Execute(dir.File("dois.db"), "CREATE TABLE t (x NUMBER, y NUMBER, z NUMBER); INSERT INTO t VALUES (7, 8, 9)");
    engine::OracleEngine engine;  // one cache for every session it opens
    auto first = Open(engine, dir.File("um.db"));
    auto second = Open(engine, dir.File("dois.db"));
    EXPECT_EQ(Rows(*first, "select * from t"), "A=1|B=2");
    // regression: the second database's t was read with the first one's columns (ORA-00904)
    EXPECT_EQ(Rows(*second, "select * from t"), "X=7|Y=8|Z=9");
    // a column added in another connection is seen at once
    Execute(dir.File("um.db"), "ALTER TABLE t ADD COLUMN c NUMBER");
    EXPECT_EQ(Rows(*first, "select * from t"), "A=1|B=2|C=NULL");
    // and so is a changed type, which INSERT converts to
    Execute(dir.File("dois.db"), "DROP TABLE t; CREATE TABLE t (x VARCHAR2(2))");
    EXPECT_EQ(Rows(*second, "insert into t values ('abc')").substr(0, 15), "ERROR:ORA-12899");
}

TEST(TranslationCache, LeastRecentlyUsedGoesFirst) {
    const engine::RoutineRegistry registry;
    EmptyCatalog catalog;
    engine::TranslationCache cache(2);
    const engine::SchemaStamp schema{"erp.db", 1};
    const auto get = [&](const char* sql) { return cache.Get(sql, schema, registry, catalog); };
    const auto one = get("select 1 from dual");
    const auto two = get("select 2 from dual");
    // a kept translation is handed out again
    EXPECT_EQ(get("select 1 from dual"), one);
    // a third one pushes out the least recently used (2), never more than the capacity
    get("select 3 from dual");
    EXPECT_EQ(cache.Size(), 2u);
    EXPECT_EQ(get("select 1 from dual"), one);
    EXPECT_NE(get("select 2 from dual"), two);
    // another schema version is another translation
    EXPECT_NE(cache.Get("select 1 from dual", engine::SchemaStamp{"erp.db", 2}, registry, catalog), one);
}

TEST(TranslationCache, SecretsAreNeverKept) {
    const engine::RoutineRegistry registry;
    EmptyCatalog catalog;
    engine::TranslationCache cache;
    const auto role = cache.Get("SET ROLE KORAX_USER IDENTIFIED BY segredo", engine::SchemaStamp{}, registry, catalog);
    // the caller gets the secret to check it, the cache keeps nothing
    EXPECT_EQ(role->secret, "segredo");
    EXPECT_EQ(cache.Size(), 0u);
}

}  // namespace enginetest
