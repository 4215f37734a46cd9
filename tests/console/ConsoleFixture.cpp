/*
 * Gives each console test its own copy of a demo database that is built once per suite, and offers
 * helpers that work the console's widgets with keys as a user does. One macro chooses the engine:
 * an SQLite file copied on disk, or a PostgreSQL database copied on the server. CreateDatabase
 * must run before Exec, because it records which copy the statements go to.
 */
#include "ConsoleFixture.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHeaderView>
#include <QTest>

#include "DatabaseCreation.h"
#include "ErpEngine.h"
#include "ErpTestDatabase.h"
#include "PasswordHash.h"
#include "PhysicalNames.h"
#include "Query.h"
#include "Settings.h"
#include "TextUtil.h"

#ifdef CONSOLE_TESTS_ON_POSTGRES
#include "ParameterList.h"
#include "PgCluster.h"
#include "PgEngine.h"
#include "PgSession.h"
#include "ServerDatabaseCreation.h"
#include "ServerSchema.h"
#endif

namespace consoletest {

namespace {

// The demo database is made once; each test works on its own copy.
testsupport::TempDir* demoFolder = nullptr;

#ifdef CONSOLE_TESTS_ON_POSTGRES
// On the server: the demo is a database that each test's database copies (TEMPLATE).
std::string demoDatabase;
// The running test's copy, set by CreateDatabase; Exec sends its statements here.
std::string testDatabase;

testsupport::PgCluster& Cluster() { return testsupport::PgClusterEnvironment::Cluster(); }

std::string SuperuserText(const std::string& name) {
    return Cluster().KeywordText(name) + " user=" + testsupport::PgCluster::kSuperuser;
}
#else
std::filesystem::path DemoDatabase() { return demoFolder->Path() / "erp.db"; }
#endif

}  // namespace

void ConsoleTest::SetUpTestSuite() {
    // Needed on the server too, where it holds the demo's files. TearDownTestSuite frees it.
    demoFolder = new testsupport::TempDir();
    erp::CreationOptions options;
    options.rolePasswordHash = erp::HashPassword(sessiontest::kRolePassword);
    options.adminPasswordHash = erp::HashPassword(sessiontest::kAdminPassword);
    options.demo = true;
#ifdef CONSOLE_TESTS_ON_POSTGRES
    options.demoFilesFolder = demoFolder->Path() / "arquivos";
    demoDatabase = Cluster().CreateDatabase();
    data::ParameterList parameters;
    parameters.Set("Database", SuperuserText(demoDatabase));
    // PostgreSQL refuses to copy a template while other sessions are connected to it, so this
    // session must not outlive the function: the first test copies the demo after it.
    const auto session = data::PgEngine().Open(parameters);
    // The cast to a reference throws if the engine returns another kind of session.
    erp::CreateServerDatabase(dynamic_cast<data::PgSession&>(*session), demoDatabase, options,
                              sessiontest::kAdminPassword, sessiontest::kRolePassword, false);
#else
    erp::CreateDatabase(DemoDatabase(), options);
#endif
}

void ConsoleTest::TearDownTestSuite() {
    delete demoFolder;
    demoFolder = nullptr;
}

std::filesystem::path ConsoleTest::CreateDatabase() {
#ifdef CONSOLE_TESTS_ON_POSTGRES
    // Static, so names go on counting across tests: the first copy ends in _1, the next in _2, and
    // no name comes twice from the same demo.
    static int copies = 0;
    testDatabase = demoDatabase + "_" + std::to_string(++copies);
    // Run from the "postgres" database, as the new one does not exist yet and the demo should have
    // no connection.
    Cluster().Execute("postgres", "CREATE DATABASE " + testDatabase + " TEMPLATE " + demoDatabase);
    // Not a file here: the path type only carries the connection text, as the return type demands.
    std::filesystem::path copy = SuperuserText(testDatabase);
#else
    auto copy = dir.Path() / "erp.db";
    std::filesystem::copy_file(DemoDatabase(), copy);
#endif
    session::Settings settings;
    settings.Set(session::Settings::kSecretsSection, session::Settings::kRolePassword, sessiontest::kRolePassword);
    settings.Save(dir.Path() / session::Settings::kFileName);
    // The demo integrations write into a folder of this test.
    std::filesystem::create_directories(dir.Path() / "saida");
    // Must come before Exec, which opens this file on SQLite.
    database = copy;
    // No "where": every integration is pointed at the test's folder, so none keeps the demo's
    // path.
    Exec("update " + Table("korax_ven", "integracao_neogrid") + " set integracao_neogrid_caminho = '" +
         (dir.Path() / "saida").string() + "/'");
    return copy;
}

void ConsoleTest::SetUp() {
    frameworktest::FrameworkTest::SetUp();
    // Created after the base fixture is set up. The global pointer only borrows the dialog;
    // `search` owns it.
    search = std::make_unique<framework::TF_PesquisaGlobalXE>();
    framework::F_PesquisaGlobalXE = search.get();
}

void ConsoleTest::TearDown() {
    // The reverse of SetUp: the global is cleared before its dialog is destroyed, so it never
    // points to a deleted one.
    framework::F_PesquisaGlobalXE = nullptr;
    search.reset();
    frameworktest::FrameworkTest::TearDown();
}

void ConsoleTest::Exec(const std::string& sql) {
#ifdef CONSOLE_TESTS_ON_POSTGRES
    Cluster().Execute(testDatabase, sql);
#else
    sessiontest::SqliteExec(database, sql);
#endif
}

void ConsoleTest::Prohibit(const std::string& column) {
    // `column` goes into the statement as it stands, so it must be a plain column name of the user
    // table.
    Exec("update " + Table("korax", "usuario") + " set " + column + " = 1 where nome_usuario = 'KORAX$ADMIN'");
}

// The result is ready to be put into SQL text: callers must not quote it again.
std::string ConsoleTest::Table(const char* schema, const char* name) {
#ifdef CONSOLE_TESTS_ON_POSTGRES
    return erp::ServerObjectName(schema, name);
#else
    return data::QuoteIdentifier(erp::PhysicalTableName(schema, name));
#endif
}

void ConsoleTest::AddSetting(const std::string& section, const std::string& key, const std::string& value) {
    const auto file = dir.Path() / session::Settings::kFileName;
    // Loaded first so that the save keeps what is already there, such as the role password written
    // by CreateDatabase.
    session::Settings settings = session::Settings::Load(file);
    settings.Set(section, key, value);
    settings.Save(file);
}

std::unique_ptr<console::TF_IntegracaoNeoGridUnilever> ConsoleTest::OpenConsole() {
    auto console = framework::CreateForm<console::TF_IntegracaoNeoGridUnilever>();
    console->show();
    // EXPECT and not ASSERT, which cannot be used in a function that returns a value; the console
    // is returned even if this fails.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(console.get()));
    return console;
}

void ChooseCompany(console::TF_IntegracaoNeoGridUnilever& console, const QString& start) {
    console.DBLookupComboBox1->setFocus();
    console.DBLookupComboBox1->showPopup();
    QAbstractItemView* popup = console.DBLookupComboBox1->view();
    // Gives -1 when no entry starts so. The ASSERT below then ends this function only, and the
    // calling test goes on.
    const int row = console.DBLookupComboBox1->findText(start, Qt::MatchStartsWith);
    ASSERT_GE(row, 0) << start.toStdString();
    popup->setCurrentIndex(popup->model()->index(row, 0));
    QTest::keyClick(popup, Qt::Key_Return);
    // Runs the event loop for 20 ms so that the list can close.
    QTest::qWait(20);
}

void PressAlt(QWidget* widget, Qt::Key key) {
    // Back from a dialog of its own, the window is active again as the user
    // finds it; the offscreen platform needs to be told.
    QWidget* window = widget->window();
    window->activateWindow();
    // Not fatal: the key is still sent.
    if (!QTest::qWaitForWindowActive(window)) ADD_FAILURE() << "janela inativa";
    QTest::keyClick(widget, key, Qt::AltModifier);
}

std::vector<std::string> GridColumn(const QTableView& view, int column) {
    std::vector<std::string> out;
    for (int row = 0; row < view.model()->rowCount(); ++row)
        out.push_back(view.model()->index(row, column).data().toString().toStdString());
    return out;
}

std::vector<std::string> GridTitles(const QTableView& view) {
    std::vector<std::string> out;
    for (int column = 0; column < view.model()->columnCount(); ++column)
        out.push_back(view.model()->headerData(column, Qt::Horizontal).toString().toStdString());
    return out;
}

void PickWhenShown(int column, const std::string& value, std::vector<std::string>* offered) {
    // Captured by value because the lambda may run after this function has returned. `offered` is
    // copied only as a pointer, so the caller's vector must live until the dialog has been
    // handled.
    frameworktest::WhenShown([=] {
        auto* dialog = framework::F_PesquisaGlobalXE;
        ASSERT_TRUE(dialog && dialog->isVisible());
        const std::vector<std::string> texts = GridColumn(*dialog->DBGrid1, column);
        // Filled before the choice, so a cancelled search reports its rows too.
        if (offered) *offered = texts;
        if (value.empty()) {
            QTest::keyClick(dialog->DBGrid1, Qt::Key_Escape);
            return;
        }
        // With equal texts, the topmost row is taken.
        const auto row = std::find(texts.begin(), texts.end(), value);
        if (row == texts.end()) {
            ADD_FAILURE() << "a pesquisa não oferece " << value;
            // The dialog is closed on failure as well, so that it does not stay open in front of
            // the rest of the test.
            QTest::keyClick(dialog->DBGrid1, Qt::Key_Escape);
            return;
        }
        frameworktest::ClickCell(*dialog->DBGrid1, static_cast<int>(row - texts.begin()), column);
        dialog->DBGrid1->setFocus();  // Enter takes the row in the grid only
        QTest::keyClick(dialog->DBGrid1, Qt::Key_Return);
    });
}

}  // namespace consoletest
