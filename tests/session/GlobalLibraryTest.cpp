// The session holder: set-up after each connect, company selection, refusals.
#include <gtest/gtest.h>

#include <memory>

#include "DataError.h"
#include "ErpEngine.h"
#include "ErpTestDatabase.h"
#include "FormatSettings.h"
#include "Query.h"
#include "SessionError.h"
#include "Settings.h"
#include "TempDir.h"
#include "U_Global_Library.h"
#include "U_KORAX7.h"

namespace {

// Passes everything to the ERP engine and remembers the sessions opened and
// the statements prepared.
class RecordingEngine : public data::Engine {
public:
    // Counts the attempt before delegating, so an open that the ERP engine refuses is counted too.
    // The returned session wraps the real one and appends to the same list, so the record runs on
    // across reconnects.
    std::unique_ptr<data::EngineSession> Open(const data::ParameterList& parameters) override {
        ++opens;
        return std::make_unique<Session>(inner_->Open(parameters), statements);
    }

    int opens = 0;
    // Shared with each session handed out, because sessions do the appending and may be held by a
    // connection while the test reads the list.
    std::shared_ptr<std::vector<std::string>> statements = std::make_shared<std::vector<std::string>>();

private:
    // Forwards each call to the real session, so refusals and errors stay those of the ERP engine;
    // preparing a statement is the one call that leaves a trace.
    class Session : public data::EngineSession {
    public:
        Session(std::unique_ptr<data::EngineSession> inner, std::shared_ptr<std::vector<std::string>> log)
            : inner_(std::move(inner)), log_(std::move(log)) {}
        std::unique_ptr<data::EngineStatement> Prepare(const std::string& sql) override {
            // Logged before the real engine sees it, so a statement refused while being prepared
            // is on record as well. Only the SQL text is kept: values bound to parameters such as
            // :empresa do not appear.
            log_->push_back(sql);
            return inner_->Prepare(sql);
        }
        void BeginTransaction() override { inner_->BeginTransaction(); }
        void Commit() override { inner_->Commit(); }
        void Rollback() override { inner_->Rollback(); }
        std::string LastError() const override { return inner_->LastError(); }

    private:
        std::unique_ptr<data::EngineSession> inner_;
        std::shared_ptr<std::vector<std::string>> log_;
    };
    std::shared_ptr<data::Engine> inner_ = erp::CreateErpEngine();
};

// A library on a recording engine, with a database of its own for each test and the
// administrator's logon already filled in but not yet connected. Global_Library is a plain pointer
// to the library the fixture owns, so it is cleared in TearDown, before the members are destroyed.
class GlobalLibraryTest : public ::testing::Test {
protected:
    void SetUp() override {
        database = sessiontest::CreateTestDatabase(dir.Path());
        engine = std::make_shared<RecordingEngine>();
        library = std::make_unique<session::TGlobal_Library>(engine, dir.Path());
        session::Global_Library = library.get();
        data::Connection& connection = library->DBXConnection();
        sessiontest::SetAdministratorLogon(connection, database);
    }
    void TearDown() override { session::Global_Library = nullptr; }

    // The statements of the session set-up, the role password masked.
    std::vector<std::string> SetUpStatements() const {
        // Works on a copy of each statement, leaving the engine's log as it was. Only texts
        // starting with SET ROLE or BEGIN are returned, in the order prepared, so the select of
        // SessionCompany never shows up in the comparisons.
        std::vector<std::string> out;
        for (auto statement : *engine->statements) {
            if (statement.find(sessiontest::kRolePassword) != std::string::npos)
                statement.replace(statement.find(sessiontest::kRolePassword),
                                  std::string(sessiontest::kRolePassword).size(), "***");
            if (statement.starts_with("SET ROLE") || statement.starts_with("BEGIN")) out.push_back(statement);
        }
        return out;
    }

    // Asks the database session which company it holds, rather than the library, so it proves that
    // the selection really reached the ERP.
    double SessionCompany() {
        data::Query query(library->DBXConnection(), "Empresa");
        query.SetSQLText("select KORAX.PKG_KORAX.Get_Empresa EMPRESA from dual");
        query.Open();
        return query.FieldByName("EMPRESA").AsNumber();
    }

    // Members are destroyed in reverse order: the library goes first, then the engine, and the
    // folder with the database files last.
    testsupport::TempDir dir;
    std::filesystem::path database;
    std::shared_ptr<RecordingEngine> engine;
    std::unique_ptr<session::TGlobal_Library> library;
};

TEST_F(GlobalLibraryTest, CreatedAndReleasedWithoutConnecting) {
    library.reset();
    session::Global_Library = nullptr;
    EXPECT_EQ(engine->opens, 0);
    EXPECT_TRUE(engine->statements->empty());
}

TEST_F(GlobalLibraryTest, SetUpRunsInOrderOnEveryConnect) {
    library->DBXConnection().Params().Set("DEFAULT COMPANY", "1");
    library->DBXConnection().Open();
    const std::vector<std::string> expected = {"SET ROLE KORAX_USER IDENTIFIED BY \"***\"",
                                               "BEGIN KORAX.SET_NLS_PARAMETERS; END;",
                                               "BEGIN KORAX.PKG_KORAX.SET_EMPRESA(:empresa); END;"};
    // The company is a bound parameter, so these texts are the same for company 1 and company 3;
    // the number itself is checked through SessionCompany.
    EXPECT_EQ(SetUpStatements(), expected);
    EXPECT_EQ(SessionCompany(), 1);

    library->SetEmpresa(3);
    EXPECT_EQ(session::EmpresaAtual(), 3);
    library->DBXConnection().Close();
    library->DBXConnection().Open();  // a reconnect selects "DEFAULT COMPANY" again, not 3
    EXPECT_EQ(SessionCompany(), 1);
    // The log is never reset, so the whole sequence is compared: three statements of the first
    // connect, one of SetEmpresa(3) and three of the reconnect, seven in all.
    std::vector<std::string> twice = expected;
    twice.push_back(expected.back());  // SetEmpresa(3)
    twice.insert(twice.end(), expected.begin(), expected.end());
    EXPECT_EQ(SetUpStatements(), twice);
}

TEST_F(GlobalLibraryTest, DefaultCompanyReadWithTheLocaleDecimalSeparator) {
    // Set before connecting, since the text of DEFAULT COMPANY is converted during the set-up.
    // With a comma, "1,5" becomes 1.5, while "1.5" is no number and selects 0.
    session::ModuleFormatSettings().decimalSeparator = ',';
    struct Case {
        const char* why;
        std::optional<std::string> text;
        std::string outcome;  // the company selected, or a part of the refusal
    };
    const Case cases[] = {
        {"absent", std::nullopt, "0"},
        {"empty", "", "0"},
        {"letters", "abc", "0"},
        {"the other separator", "1.5", "0"},
        {"the locale's separator: the fraction is passed and the ERP refuses it", "1,5", "empresa 1.5 não permitida"},
        {"a company the user may not work with", "2", "empresa 2 não permitida"},
    };
    for (const auto& c : cases) {
        data::Connection& connection = library->DBXConnection();
        // The set-up runs only when connecting, so each case starts from a closed connection;
        // after a refused case it is closed already.
        connection.Close();
        if (c.text)
            connection.Params().Set("DEFAULT COMPANY", *c.text);
        else
            connection.Params().Remove("DEFAULT COMPANY");
        try {
            connection.Open();
            EXPECT_EQ(data::NumberToText(SessionCompany()), c.outcome) << c.why;
        } catch (const data::DataError& error) {
            EXPECT_NE(std::string(error.what()).find(c.outcome), std::string::npos) << c.why << ": " << error.what();
            // A refusal during the set-up comes after the logon succeeded, so the connection must
            // have been closed again instead of staying open without a company.
            EXPECT_FALSE(connection.Connected()) << c.why;
        }
    }
}

TEST_F(GlobalLibraryTest, RefusalsReachTheCallerWithoutTheRolePassword) {
    // a wrong user password
    library->DBXConnection().SetPassword("errada");
    try {
        library->DBXConnection().Open();
        ADD_FAILURE() << "senha errada aceita";
    } catch (const data::EngineError& error) {
        // Oracle's code for an invalid user name or password (ORA-01017).
        EXPECT_EQ(error.Code(), 1017);
    }
    // a wrong role password: Oracle's refusal, and neither password in the text
    library->DBXConnection().SetPassword(sessiontest::kAdminPassword);
    // Loaded, changed and saved back, so the other settings stay. The existing library must pick
    // up the new value at its next connect, as it is not created again.
    session::Settings settings = session::Settings::Load(dir.File(session::Settings::kFileName));
    settings.Set(session::Settings::kSecretsSection, session::Settings::kRolePassword, "ERRADA99");
    settings.Save(dir.File(session::Settings::kFileName));
    try {
        library->DBXConnection().Open();
        ADD_FAILURE() << "senha do papel errada aceita";
    } catch (const data::EngineError& error) {
        const std::string message = error.what();
        // Oracle's code for a missing or invalid role password (ORA-01979). The logon passed this
        // time, so the failure comes from SET ROLE, whose text carries the password.
        EXPECT_EQ(error.Code(), 1979) << message;
        EXPECT_EQ(message.find("ERRADA99"), std::string::npos) << message;
        EXPECT_EQ(message.find(sessiontest::kRolePassword), std::string::npos) << message;
    }
    EXPECT_FALSE(library->DBXConnection().Connected());
    // no role password at all: the setting is named
    settings.Set(session::Settings::kSecretsSection, session::Settings::kRolePassword, "");
    settings.Save(dir.File(session::Settings::kFileName));
    try {
        library->DBXConnection().Open();
        // The exception type changes here: an empty setting is reported by the session layer as a
        // SessionError, not as a refusal by the engine.
        ADD_FAILURE() << "conexão sem senha do papel";
    } catch (const session::SessionError& error) {
        EXPECT_NE(std::string(error.what()).find("[segredos] senha_papel"), std::string::npos) << error.what();
    }
}

// The password travels through the settings file and then inside the quoted text of SET ROLE, so
// each case holds characters that either step could trim, end early or misread; "x:senha", for
// one, must not be taken for a parameter like :empresa.
TEST_F(GlobalLibraryTest, AnyRolePasswordOfTheSettingsEnablesTheRole) {
    struct Case {
        const char* why;
        std::string password;
    };
    const Case cases[] = {
        {"blanks around it", "  papel com brancos  "},
        {"a quote of SQL", "d'água"},
        {"a comment opener of SQL", "a/*b"},
        {"a line comment of SQL", "a -- b"},
        {"a double quote", "a\"b"},
        {"a word like a parameter", "x:senha"},
        {"a semicolon", "a;b"},
    };
    int number = 0;
    for (const auto& c : cases) {
        // A folder for each case, banco1 to banco7, because the settings file has a fixed name
        // within its folder and would otherwise be shared.
        const auto folder = dir.Path() / ("banco" + std::to_string(++number));
        std::filesystem::create_directory(folder);
        const auto other = sessiontest::CreateDatabaseWithSettings(folder / "erp.db", c.password, "admin");
        session::TGlobal_Library otherLibrary(erp::CreateErpEngine(), folder);
        data::Connection& connection = otherLibrary.DBXConnection();
        connection.SetDatabase(other.string());
        connection.SetUserName("KORAX$ADMIN");
        connection.SetPassword("admin");
        try {
            connection.Open();
        } catch (const std::exception& error) {
            // Reported without leaving the loop, so one refused password does not hide the results
            // of the remaining cases.
            ADD_FAILURE() << c.why << ": " << error.what();
        }
        EXPECT_TRUE(connection.Connected()) << c.why;
    }
}

TEST_F(GlobalLibraryTest, SecondConnectionTakesTheMainParametersAndIsNeverConnected) {
    library->DBXConnection().Params().Set("DEFAULT COMPANY", "1");
    library->DBXConnection().Open();
    EXPECT_FALSE(library->SQLconectionThreads().Connected());
    data::Connection& threads = library->SQLconectionThreads();
    // The handler is called directly, as the connection is never opened here; the main
    // connection's parameters must be set by then, since this is when they are taken over.
    library->SQLconectionThreadsBeforeConnect(threads);
    EXPECT_EQ(threads.Params().Value("Database"), database.string());
    EXPECT_EQ(threads.Params().Value("DEFAULT COMPANY"), "1");
    EXPECT_EQ(threads.Params().Value("EnableBCD"), "False");
    EXPECT_FALSE(threads.Params().Has("RowsetSize"));  // its own lines were replaced
    // The single open is the main connection's.
    EXPECT_EQ(engine->opens, 1);
}

}  // namespace
