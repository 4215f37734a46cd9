// The Oracle session of the engine through unixODBC and the test driver that
// answers as Oracle: what Oracle receives is the module's text with its
// markers made "?", the role is taken by Oracle, and errors read as Oracle's.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DataError.h"
#include "ErpEngine.h"
#include "ErpTestDatabase.h"
#include "OdbcEngine.h"
#include "OracleServerSession.h"
#include "OracleTestDriver.h"
#include "ParameterList.h"
#include "TempDir.h"
#include "Value.h"

namespace {

// Drives engine::OracleServerSession over a real ODBC connection to a test driver that works on a
// database file and logs the statements it receives. The fixture creates the database and the log
// path, Open logs on and wraps the ODBC session, and Received reads the log back. The tests
// compare two things: the text that reached the driver, and the values or errors that came back
// through the session. The driver must be registered before the first Open, which the constructor
// sees to.
class OracleServerSessionTest : public ::testing::Test {
protected:
    OracleServerSessionTest() {
        testsupport::RegisterOracleTestDriver(dir.Path());
        // Google Test builds a new fixture for each test, so every test starts on its own
        // database; the sequence case can therefore expect 1 from its first NEXTVAL.
        database = sessiontest::CreateTestDatabase(dir.Path());
        log = dir.File("recebidos.log");
    }

    // Each call logs on anew as KORAX$ADMIN with its own routine registry and translation cache,
    // so nothing cached in one session reaches the next. A refused logon leaves this method as an
    // exception.
    std::unique_ptr<engine::OracleServerSession> Open(const std::string& password = sessiontest::kAdminPassword) {
        data::ParameterList parameters;
        // The fixed time is the test server's clock. The session itself is given data::LocalNow,
        // so the SYSDATE case can tell which of the two clocks answered.
        parameters.Set("Database", testsupport::OracleTestSource(database, log, "2024-07-01 09:15:00"));
        parameters.Set("User_Name", "KORAX$ADMIN");
        parameters.Set("Password", password);
        auto opened = data::OdbcEngine().Open(parameters);
        engine::SessionShared shared{std::make_shared<engine::RoutineRegistry>(),
                                     std::make_shared<engine::TranslationCache>(), data::LocalNow};
        // Ownership moves from the general session pointer to one of the derived type. The
        // static_cast is unchecked and relies on OdbcEngine::Open returning an OdbcSession.
        return std::make_unique<engine::OracleServerSession>(
            std::unique_ptr<data::OdbcSession>(static_cast<data::OdbcSession*>(opened.release())), std::move(shared),
            parameters.Value("Database"));
    }

    // The statements the driver received since the session opened.
    std::vector<std::string> Received() const { return testsupport::RecordedStatements(log); }

    // Sessions are locals of the test bodies, so they close before this directory object is
    // destroyed.
    testsupport::TempDir dir;
    std::filesystem::path database, log;
};

struct MarkerCase {
    const char* name;
    const char* statement;
    // One value for each distinct parameter, in the order of the names in parameters, not one for
    // each marker.
    std::vector<data::Value> values;
    const char* received;
    std::vector<std::string> parameters;
    data::Value answer;
};

TEST_F(OracleServerSessionTest, StatementsArriveAsWrittenWithTheirMarkersMadeQuestionMarks) {
    const std::vector<MarkerCase> cases = {
        // a name written twice is one parameter, bound at both places
        {"NameWrittenTwice",
         "select :a + :A n from dual",
         {data::Value::Integer(20)},
         "select ? + ? n from dual",
         {"a"},
         data::Value::Integer(40)},
        // a marker inside a literal, a quoted name or a comment is text
        {"MarkersInsideLiterals",
         "select ':x' || :y /* :z */ \":w\" from dual",
         {data::Value::Text("!")},
         "select ':x' || ? /* :z */ \":w\" from dual",
         {"y"},
         data::Value::Text(":x!")},
        // NEXTVAL and SYSDATE are Oracle's, written as the module writes them
        {"SequenceAsWritten",
         "select korax_ven.sq_historico_neogrid.nextval n from dual",
         {},
         "select korax_ven.sq_historico_neogrid.nextval n from dual",
         {},
         data::Value::Integer(1)},
        {"SysdateIsTheServers",
         "select to_char(sysdate, 'YYYYMMDDHH24MISS') d from dual",
         {},
         "select to_char(sysdate, 'YYYYMMDDHH24MISS') d from dual",
         {},
         data::Value::Text("20240701091500")},
    };
    auto session = Open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Counted before Prepare, so that the check below covers whatever preparing, binding and
        // stepping send together.
        const std::size_t before = Received().size();
        auto statement = session->Prepare(c.statement);
        std::vector<std::string> names;
        names.reserve(static_cast<std::size_t>(statement->ParameterCount()));
        for (int i = 0; i < statement->ParameterCount(); ++i) names.push_back(statement->ParameterName(i));
        EXPECT_EQ(names, c.parameters);
        // Binding is by index of the distinct name: for ":a + :A" the single value 20 fills both
        // question marks and the answer is 40.
        for (std::size_t i = 0; i < c.values.size(); ++i) statement->Bind(static_cast<int>(i), c.values[i]);
        ASSERT_TRUE(statement->Step());
        data::Value answer;
        statement->ReadColumn(0, answer);
        // Compared as text, so a number may come back as another kind of value as long as it reads
        // the same.
        EXPECT_EQ(answer.AsText(), c.answer.AsText());
        const auto received = Received();
        // Exactly one statement may reach the driver per case; an extra probe or a second
        // execution would fail here.
        ASSERT_EQ(received.size(), before + 1);
        EXPECT_EQ(received.back(), c.received);
    }
}

TEST_F(OracleServerSessionTest, PlSqlBlocksOfTheErpRunAsWritten) {
    auto session = Open();
    auto block = session->Prepare("BEGIN KORAX.PKG_KORAX.SET_EMPRESA(:empresa); END;");
    ASSERT_EQ(block->ParameterCount(), 1);
    EXPECT_EQ(block->ParameterName(0), "empresa");
    block->Bind(0, data::Value::Integer(1));
    // A block yields no rows, so Step runs it and returns false at once.
    EXPECT_FALSE(block->Step());
    EXPECT_EQ(Received().back(), "BEGIN KORAX.PKG_KORAX.SET_EMPRESA(?); END;");
}

// Values come back as the embedded engine gives them for the same statement:
// through the driver's column arrays, and whole (SQLGetData) where a value is
// longer than an array's slot.
TEST_F(OracleServerSessionTest, ValuesComeBackAsTheEngineGivesThem) {
    // The long text is one x and 2,999 times ã, which makes 3,000 characters but 5,999 bytes in
    // UTF-8.
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"ExactDecimal", "select 0.29 * 100 v from dual"},
        {"RepeatingDecimal", "select 1 / 3 v from dual"},
        {"NegativeFraction", "select -1234.5678 v from dual"},
        {"Date", "select to_date('2024-06-30 13:45:10', 'YYYY-MM-DD HH24:MI:SS') v from dual"},
        {"Accents", "select 'Devoluções ção' v from dual"},
        {"LongerThanTheSlot", "select rpad('x', 3000, 'ã') v from dual"},
        {"EmptyTextIsNull", "select '' v from dual"},
        {"NullNumber", "select to_number(null) v from dual"},
    };
    auto session = Open();
    erp::ErpEngine embedded;
    data::ParameterList parameters;
    parameters.Set("Database", database.string());
    parameters.Set("User_Name", "KORAX$ADMIN");
    parameters.Set("Password", sessiontest::kAdminPassword);
    // Both sessions read the same database file, so a difference between them comes from the path
    // the value takes, not from the data.
    auto direct = embedded.Open(parameters);
    // Requires exactly one row and returns its first column. It uses EXPECT because ASSERT cannot
    // be used in a function that returns a value.
    const auto value = [](data::EngineSession& on, const char* sql) {
        auto statement = on.Prepare(sql);
        EXPECT_TRUE(statement->Step()) << sql;
        std::vector<data::Value> row(static_cast<std::size_t>(statement->ColumnCount()));
        statement->ReadRow(row);
        EXPECT_FALSE(statement->Step()) << sql;
        return row.at(0);
    };
    for (const auto& [name, sql] : cases) {
        SCOPED_TRACE(name);
        const data::Value expected = value(*direct, sql);
        const data::Value through = value(*session, sql);
        // NULL is compared apart from the text, so that a NULL turned into empty text cannot pass
        // unnoticed.
        EXPECT_EQ(through.IsNull(), expected.IsNull());
        EXPECT_EQ(through.AsText(), expected.AsText());
    }
}

struct RoleCase {
    const char* name;
    const char* password;
    int code;  // 0: the role is taken
};

TEST_F(OracleServerSessionTest, SetRoleGoesToOracleAsWrittenAndItsPasswordIntoNoMessage) {
    const std::vector<RoleCase> cases = {
        {"RightPassword", sessiontest::kRolePassword, 0},
        {"WrongPassword", "senha-errada-123", 1979},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new session for each row keeps a role taken, or an error left behind, out of the next
        // case.
        auto session = Open();
        const std::string statement = std::string("SET ROLE KORAX_USER IDENTIFIED BY \"") + c.password + "\"";
        try {
            // The error may come from Prepare or from Step; both are inside the try.
            EXPECT_FALSE(session->Prepare(statement)->Step());
            // Reached only when the role was taken, so a wrong password that is accepted fails
            // here with 1979 against 0.
            EXPECT_EQ(c.code, 0);
        } catch (const data::EngineError& error) {
            EXPECT_EQ(error.Code(), c.code) << error.what();
            EXPECT_TRUE(std::string(error.what()).starts_with("ORA-01979")) << error.what();
            EXPECT_EQ(std::string(error.what()).find(c.password), std::string::npos) << error.what();
            // The last error is kept by the session apart from the exception, so the password has
            // to be absent from both.
            EXPECT_EQ(session->LastError().find(c.password), std::string::npos);
        }
        // Checked after either outcome: the statement reaches the driver with its password in
        // place, even when the role is then refused.
        EXPECT_EQ(Received().back(), statement);
    }
}

struct ErrorCase {
    const char* name;
    const char* statement;
    int code;
    const char* starts;
};

TEST_F(OracleServerSessionTest, ErrorsReadAsOraclesFromTheNativeCode) {
    const std::vector<ErrorCase> cases = {
        {"MissingTable", "select * from korax_ven.nao_existe", 942, "ORA-00942: "},
        {"DivisionByZero", "select 1 / 0 n from dual", 1476, "ORA-01476: "},
        {"MissingSequence", "select korax_ven.sq_nao_existe.nextval n from dual", 2289, "ORA-02289: "},
    };
    // One session serves all the cases, so each error must also leave it able to run the next
    // statement.
    auto session = Open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            auto statement = session->Prepare(c.statement);
            // Reads to the end, because an error may be raised while preparing, on the first row
            // or on a later one.
            while (statement->Step()) {
            }
            ADD_FAILURE() << "aceito: " << c.statement;
        } catch (const data::EngineError& error) {
            // The numeric code has no leading zeros, while the message pads it to five digits: 942
            // reads ORA-00942.
            EXPECT_EQ(error.Code(), c.code) << error.what();
            EXPECT_TRUE(std::string(error.what()).starts_with(c.starts)) << error.what();
        }
    }
}

TEST_F(OracleServerSessionTest, AWrongPasswordIsRefusedAtLogonWithoutShowingIt) {
    try {
        // Only the password differs from a normal logon, and the session returned is dropped at
        // once if the logon succeeds.
        Open("senha-do-usuario-errada");
        ADD_FAILURE() << "logon aceito";
    } catch (const data::EngineError& error) {
        EXPECT_EQ(error.Code(), 1017) << error.what();
        // Searched for anywhere in the message, since this check does not require the code to come
        // first.
        EXPECT_NE(std::string(error.what()).find("ORA-01017"), std::string::npos) << error.what();
        EXPECT_EQ(std::string(error.what()).find("senha-do-usuario-errada"), std::string::npos) << error.what();
    }
}

}  // namespace
