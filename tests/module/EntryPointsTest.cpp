// The module library loaded with dlopen and driven through its entry points,
// as a host does.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include "EntryPoints.h"
#include "ErpTestDatabase.h"
#include "OracleTestDriver.h"
#include "TempDir.h"

namespace {

// Whether this process holds a file descriptor open on `file`.
bool HoldsOpen(const std::filesystem::path& file) {
    const auto target = std::filesystem::canonical(file);
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code error;
        const auto opened = std::filesystem::read_symlink(entry.path(), error);
        if (!error && opened == target) return true;
    }
    return false;
}

class EntryPointsTest : public ::testing::Test {
protected:
    using DBSyncXEFn = decltype(&::DBSyncXE);
    using SetEmpresaFn = decltype(&::SetEmpresa);
    using ConsoleFn = decltype(&::Ex_F_IntegracaoNeoGridUnilever);
    using LibExitFn = decltype(&::LibExit);
    using UltimoErroFn = decltype(&::UltimoErro);

    void SetUp() override {
        database = sessiontest::CreateTestDatabase(dir.Path());
        Load();
    }
    void TearDown() override { Unload(); }

    void Load() {
        exited = false;
        handle = dlopen(MODULE_LIBRARY, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(handle, nullptr) << dlerror();
        DBSyncXE = reinterpret_cast<DBSyncXEFn>(dlsym(handle, "DBSyncXE"));
        SetEmpresa = reinterpret_cast<SetEmpresaFn>(dlsym(handle, "SetEmpresa"));
        Ex_F_IntegracaoNeoGridUnilever = reinterpret_cast<ConsoleFn>(dlsym(handle, "Ex_F_IntegracaoNeoGridUnilever"));
        LibExit = reinterpret_cast<LibExitFn>(dlsym(handle, "LibExit"));
        UltimoErro = reinterpret_cast<UltimoErroFn>(dlsym(handle, "UltimoErro"));
        ASSERT_TRUE(DBSyncXE && SetEmpresa && Ex_F_IntegracaoNeoGridUnilever && LibExit && UltimoErro);
    }

    void Unload() {
        if (!handle) return;
        if (!exited) LibExit();
        dlclose(handle);
        handle = nullptr;
    }

    // Connects with `text`; "" when it worked, else the module's error text.
    std::string Connect(const std::string& text) {
        return DBSyncXE(0, 0, text.c_str()) == 0 ? std::string() : std::string(UltimoErro());
    }

    std::string Text(const std::string& companyLine, const char* eol = "\r\n") {
        return "SERVER NAME=" + database.string() + eol + "USER NAME=KORAX$ADMIN" + eol +
               "PASSWORD=" + sessiontest::kAdminPassword + eol + companyLine;
    }

    testsupport::TempDir dir;
    std::filesystem::path database;
    void* handle = nullptr;
    bool exited = false;
    DBSyncXEFn DBSyncXE = nullptr;
    SetEmpresaFn SetEmpresa = nullptr;
    ConsoleFn Ex_F_IntegracaoNeoGridUnilever = nullptr;
    LibExitFn LibExit = nullptr;
    UltimoErroFn UltimoErro = nullptr;
};

const QString kConsoleCaption = QStringLiteral("Console Integração NeoGrid - Mtrix");

// The module's windows that exist now, by object name or caption.
QPointer<QWidget> Window(const QString& nameOrCaption) {
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->objectName() == nameOrCaption || window->windowTitle() == nameOrCaption) return window;
    return nullptr;
}

// The module's screens on a display of Qt's offscreen platform.
class ConsoleEntryTest : public EntryPointsTest {
protected:
    void SetUp() override {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        EntryPointsTest::SetUp();
    }
};

TEST_F(EntryPointsTest, OnlyTheEntryPointsAreExported) {
    // internals of the module's own layers stay inside it
    EXPECT_EQ(dlsym(handle, "_ZN7session14Global_LibraryE"), nullptr);
    EXPECT_EQ(dlsym(handle, "_ZN4data4TrimESt17basic_string_viewIcSt11char_traitsIcEE"), nullptr);
}

TEST_F(EntryPointsTest, ConnectionTextAsTheHostWritesIt) {
    // Each case connects in a fresh load of the module; company 2 is one the
    // user may not work with, so a refusal naming it proves it was passed on.
    // The rows that expect company 0 connect to a database that permits the
    // administrator no company: there only company 0 connects.
    struct Case {
        const char* why;
        std::string text;
        std::string error;  // "" = connects
    };
    const std::string db = database.string();
    const std::string pw = sessiontest::kAdminPassword;
    std::filesystem::create_directory(dir.File("sem-empresa"));
    const auto noCompany =
        sessiontest::CreateDatabaseWithSettings(dir.File("sem-empresa") / "erp.db", "PAPEL2", "admin2");
    const auto onNoCompany = [&](const std::string& companyLine) {
        return "SERVER NAME=" + noCompany.string() + "\r\nUSER NAME=KORAX$ADMIN\r\nPASSWORD=admin2\r\n" + companyLine;
    };
    const Case cases[] = {
        {"CR LF lines, company 1", Text("DEFAULT COMPANY=1"), ""},
        {"LF lines", Text("DEFAULT COMPANY=1", "\n"), ""},
        {"CR lines", Text("DEFAULT COMPANY=1", "\r"), ""},
        {"names in lower case", "server name=" + db + "\nuser name=KORAX$ADMIN\npassword=" + pw, ""},
        {"company passed on", Text("DEFAULT COMPANY=2"), "empresa 2 não permitida"},
        {"no company: company 0", onNoCompany(""), ""},
        {"letters: company 0", onNoCompany("DEFAULT COMPANY=abc"), ""},
        {"a company where none is permitted is refused", onNoCompany("DEFAULT COMPANY=1"), "empresa 1 não permitida"},
        {"a blank before '=' is part of the name", "SERVER NAME =" + db + "\nUSER NAME=KORAX$ADMIN\nPASSWORD=" + pw,
         "Banco de dados não informado"},
        {"the first of two user names counts", Text("USER NAME=outro"), ""},
        {"the first of two user names counts, wrong one first", "USER NAME=outro\n" + Text("DEFAULT COMPANY=1"),
         "ORA-01017"},
        {"a database that does not exist",
         "SERVER NAME=" + (dir.Path() / "outro.db").string() + "\nUSER NAME=KORAX$ADMIN\nPASSWORD=" + pw, "outro.db"},
    };
    for (const auto& c : cases) {
        Unload();  // a fresh load of the module for each case
        Load();
        const std::string error = Connect(c.text);
        if (c.error.empty())
            EXPECT_EQ(error, "") << c.why;
        else
            EXPECT_NE(error.find(c.error), std::string::npos) << c.why << ": " << error;
    }
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "outro.db"));
}

TEST_F(EntryPointsTest, SetEmpresaAndFailuresReachTheHostAsStatus) {
    EXPECT_EQ(Connect(Text("DEFAULT COMPANY=1")), "");
    EXPECT_EQ(SetEmpresa(3), 0);
    EXPECT_STREQ(UltimoErro(), "");
    EXPECT_NE(SetEmpresa(2), 0);
    EXPECT_NE(std::string(UltimoErro()).find("empresa 2 não permitida"), std::string::npos);
    EXPECT_NE(DBSyncXE(0, 0, nullptr), 0);  // a null text is a failure, not a crash
    EXPECT_NE(std::string(UltimoErro()).find("nulo"), std::string::npos);
}

TEST_F(EntryPointsTest, WrongPasswordsReachTheHostWithoutTheRolePassword) {
    EXPECT_NE(
        Connect("SERVER NAME=" + database.string() + "\nUSER NAME=KORAX$ADMIN\nPASSWORD=errada").find("ORA-01017"),
        std::string::npos);
    std::ofstream(dir.File("integracao-neogrid.ini")) << "[segredos]\nsenha_papel=OUTRA99\n";
    const std::string error = Connect(Text("DEFAULT COMPANY=1"));
    EXPECT_NE(error.find("ORA-01979"), std::string::npos) << error;
    EXPECT_EQ(error.find("OUTRA99"), std::string::npos) << error;
}

// A host's server name that holds a password is refused before any
// connection, and the module's text never repeats the password.
TEST_F(EntryPointsTest, AServerNameWithAPasswordIsRefusedMasked) {
    struct Case {
        const char* why;
        std::string serverName;
        const char* expected;
    };
    const Case cases[] = {
        {"a URI with the password", "postgresql://korax%24admin:SENHA-DO-HOST@db.local/erp",
         "postgresql://korax%24admin:***@db.local/erp traz uma senha"},
        {"keywords with password=", "host=db.local dbname=erp password='SENHA-DO-HOST'", "password=*** traz uma senha"},
        {"a 5,000-character name", "/dados/" + std::string(5000, 'x') + "SENHA-DO-HOST", "longo demais"},
    };
    for (const auto& c : cases) {
        const std::string error =
            Connect("SERVER NAME=" + c.serverName + "\r\nUSER NAME=KORAX$ADMIN\r\nPASSWORD=x\r\n");
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.why << ": " << error;
        EXPECT_EQ(error.find("SENHA-DO-HOST"), std::string::npos) << c.why << ": " << error;
        EXPECT_LT(error.size(), 700u) << c.why;
    }
}

TEST_F(EntryPointsTest, LibExitReleasesEverything) {
    EXPECT_EQ(Connect(Text("DEFAULT COMPANY=1")), "");
    EXPECT_EQ(LibExit(), 0);
    exited = true;
    EXPECT_NE(SetEmpresa(1), 0);  // nothing left to work with after LibExit
    EXPECT_NE(std::string(UltimoErro()).find("LibExit"), std::string::npos);
}

TEST_F(EntryPointsTest, ASecondConnectChecksTheNewParameters) {
    // Each case connects anew over a working connection. The second database
    // permits the administrator no company, so SetEmpresa(1) tells which
    // database the session is on.
    std::filesystem::create_directory(dir.File("outro"));
    const auto other = sessiontest::CreateDatabaseWithSettings(dir.File("outro") / "erp.db", "PAPEL2", "admin2");
    const std::string pw = sessiontest::kAdminPassword;
    struct Case {
        const char* why;
        std::string text;
        std::string error;  // "" = connects
        bool onFirstDatabase;
    };
    const Case cases[] = {
        {"the same text again", Text("DEFAULT COMPANY=1"), "", true},
        {"a wrong password", "SERVER NAME=" + database.string() + "\nUSER NAME=KORAX$ADMIN\nPASSWORD=errada",
         "ORA-01017", false},
        {"a database file that does not exist",
         "SERVER NAME=" + dir.File("falta.db").string() + "\nUSER NAME=KORAX$ADMIN\nPASSWORD=" + pw, "falta.db", false},
        {"a company the user may not use", Text("DEFAULT COMPANY=2"), "empresa 2 não permitida", false},
        {"another database", "SERVER NAME=" + other.string() + "\nUSER NAME=KORAX$ADMIN\nPASSWORD=admin2", "", false},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(Connect(Text("DEFAULT COMPANY=1")), "") << c.why;
        const std::string error = Connect(c.text);
        if (c.error.empty())
            EXPECT_EQ(error, "") << c.why;
        else
            EXPECT_NE(error.find(c.error), std::string::npos) << c.why << ": " << error;
        EXPECT_EQ(SetEmpresa(1) == 0, c.onFirstDatabase) << c.why << ": " << UltimoErro();
    }
    EXPECT_FALSE(std::filesystem::exists(dir.File("falta.db")));
}

TEST_F(EntryPointsTest, EntryPointsFromSeveralThreadsRunOneAtATime) {
    ASSERT_EQ(Connect(Text("DEFAULT COMPANY=1")), "");
    // two threads choosing companies on the one session
    std::atomic<int> failures{0};
    const auto choose = [&](double company) {
        for (int i = 0; i < 100; ++i) failures += SetEmpresa(company) != 0;
    };
    std::thread first(choose, 1.0), second(choose, 3.0);
    first.join();
    second.join();
    EXPECT_EQ(failures, 0);
    // LibExit while another thread connects again and again
    std::atomic<int> connects{0};
    std::thread connecting([&] {
        const std::string text = Text("DEFAULT COMPANY=1");
        for (int i = 0; i < 20; ++i, ++connects) DBSyncXE(0, 0, text.c_str());
    });
    while (connects == 0) std::this_thread::yield();
    EXPECT_EQ(LibExit(), 0);
    exited = true;
    connecting.join();
    EXPECT_NE(SetEmpresa(1), 0);
    EXPECT_NE(std::string(UltimoErro()).find("LibExit"), std::string::npos) << UltimoErro();
}

TEST_F(EntryPointsTest, UnloadingWithoutLibExitReleasesTheDatabase) {
    ASSERT_EQ(Connect(Text("DEFAULT COMPANY=1")), "");
    EXPECT_TRUE(HoldsOpen(database));
    dlclose(handle);  // a careless host: no LibExit
    handle = nullptr;
    EXPECT_EQ(dlopen(MODULE_LIBRARY, RTLD_NOW | RTLD_NOLOAD), nullptr);  // really unloaded
    EXPECT_FALSE(HoldsOpen(database));
    // loaded again, the module starts afresh
    Load();
    EXPECT_EQ(Connect(Text("DEFAULT COMPANY=1")), "");
}

}  // namespace

namespace {

// The ERP on Oracle: the settings name the Oracle ODBC driver, here the test
// driver that answers as Oracle, whose net service names are ERP files.
class OracleEntryTest : public EntryPointsTest {
protected:
    void SetUp() override {
        EntryPointsTest::SetUp();
        testsupport::RegisterOracleTestDriver(dir.Path());
        const auto settings = dir.File("oracle.ini");
        std::ofstream(settings) << "[oracle]\ndriver_odbc=" << testsupport::kOracleTestDriverName
                                << "\n[segredos]\nsenha_papel=" << sessiontest::kRolePassword << "\n";
        std::filesystem::permissions(settings,
                                     std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
        setenv("INTEGRACAO_NEOGRID_CONFIG", settings.c_str(), 1);
        setenv("ORACLE_TESTE_REGISTRO", dir.File("recebidos.log").c_str(), 1);
    }
    void TearDown() override {
        EntryPointsTest::TearDown();
        unsetenv("INTEGRACAO_NEOGRID_CONFIG");
        unsetenv("ORACLE_TESTE_REGISTRO");
    }
    std::string ConnectTo(const std::string& serverName, const std::string& password = sessiontest::kAdminPassword) {
        return Connect("SERVER NAME=" + serverName + "\r\nUSER NAME=KORAX$ADMIN\r\nPASSWORD=" + password +
                       "\r\nDEFAULT COMPANY=1\r\n");
    }
    std::vector<std::string> Received() const { return testsupport::RecordedStatements(dir.File("recebidos.log")); }
};

TEST_F(OracleEntryTest, TheSessionIsSetUpWithOraclesOwnStatements) {
    ASSERT_EQ(ConnectTo(database.string()), "");
    EXPECT_EQ(SetEmpresa(1), 0) << UltimoErro();
    const std::vector<std::string> expected = {
        "SET ROLE KORAX_USER IDENTIFIED BY \"" + std::string(sessiontest::kRolePassword) + "\"",
        "BEGIN KORAX.SET_NLS_PARAMETERS; END;", "BEGIN KORAX.PKG_KORAX.SET_EMPRESA(?); END;",
        "BEGIN KORAX.PKG_KORAX.SET_EMPRESA(?); END;"};
    EXPECT_EQ(Received(), expected);
}

TEST_F(OracleEntryTest, TheServerNameReachesOracleAsItIsOrIsRefused) {
    struct Case {
        const char* why;
        std::string serverName;
        std::string password;
        std::vector<std::string> expected;  // empty: connects
        bool statementsRun;                 // the driver received the session's set-up
    };
    const std::string pw = sessiontest::kAdminPassword;
    const Case cases[] = {
        {"a net service name", database.string(), pw, {}, true},
        {"EZConnect's host:port/service, never a file",
         "oracle.empresa.local:1521/ERP",
         pw,
         {"ORA-12154", "oracle.empresa.local:1521/ERP"},
         false},
        {"a wrong password", database.string(), "errada-123", {"ORA-01017"}, false},
        {"a stray ';'", database.string() + ";UID=SYS", pw, {"SERVER NAME do Oracle inválido", "';' ou chaves"}, false},
        {"braces", "{ERP}", pw, {"SERVER NAME do Oracle inválido", "';' ou chaves"}, false},
        {"a control character", "ERP\x1B[2J", pw, {"SERVER NAME do Oracle inválido", "ERP\\x1B[2J", "controle"}, false},
    };
    for (const auto& c : cases) {
        std::filesystem::remove(dir.File("recebidos.log"));
        const std::string error = ConnectTo(c.serverName, c.password);
        for (const auto& part : c.expected) EXPECT_NE(error.find(part), std::string::npos) << c.why << ": " << error;
        if (c.expected.empty()) {
            EXPECT_EQ(error, "") << c.why;
        }
        EXPECT_EQ(error.find(c.password), std::string::npos) << c.why << ": " << error;
        EXPECT_EQ(!Received().empty(), c.statementsRun) << c.why;
    }
}

TEST_F(ConsoleEntryTest, WithoutAHostApplicationTheModuleMakesItsOwn) {
    ASSERT_EQ(Connect(Text("DEFAULT COMPANY=1")), "");
    ASSERT_EQ(QApplication::instance(), nullptr);
    ASSERT_EQ(Ex_F_IntegracaoNeoGridUnilever(0, false), 0) << UltimoErro();
    ASSERT_NE(qobject_cast<QApplication*>(QApplication::instance()), nullptr);
    const QPointer<QWidget> console = Window(kConsoleCaption);
    const QPointer<QWidget> search7 = Window(QStringLiteral("F_PesquisaGlobal7"));
    const QPointer<QWidget> searchXE = Window(QStringLiteral("F_PesquisaGlobalXE"));
    ASSERT_TRUE(console && search7 && searchXE);
    EXPECT_TRUE(console->isVisible());  // not modal: the call returned with the console open
    EXPECT_FALSE(search7->isVisible());
    EXPECT_EQ(LibExit(), 0) << UltimoErro();
    exited = true;
    EXPECT_TRUE(console.isNull() && search7.isNull() && searchXE.isNull());
    EXPECT_EQ(QApplication::instance(), nullptr);  // the module's own application went with LibExit
}

TEST_F(ConsoleEntryTest, OnTheHostsApplicationBothModes) {
    int argc = 1;
    char name[] = "hospedeiro";
    char* argv[] = {name, nullptr};
    QApplication host(argc, argv);
    ASSERT_EQ(Connect(Text("DEFAULT COMPANY=1")), "");

    // modal: the call returns once the console is closed, and the console is gone
    QString shown;
    QTimer::singleShot(0, [&] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            shown = modal->windowTitle();
            modal->close();
        }
    });
    ASSERT_EQ(Ex_F_IntegracaoNeoGridUnilever(0, true), 0) << UltimoErro();
    EXPECT_EQ(shown, kConsoleCaption);
    EXPECT_TRUE(Window(kConsoleCaption).isNull());

    // not modal: it lives on the host's loop, hidden when closed, until LibExit
    ASSERT_EQ(Ex_F_IntegracaoNeoGridUnilever(0, false), 0) << UltimoErro();
    const QPointer<QWidget> console = Window(kConsoleCaption);
    ASSERT_FALSE(console.isNull());
    EXPECT_TRUE(console->isVisible());
    console->close();
    ASSERT_FALSE(console.isNull());
    EXPECT_FALSE(console->isVisible());
    const QPointer<QWidget> search7 = Window(QStringLiteral("F_PesquisaGlobal7"));
    EXPECT_FALSE(search7.isNull());
    EXPECT_EQ(LibExit(), 0) << UltimoErro();
    exited = true;
    EXPECT_TRUE(console.isNull());
    EXPECT_TRUE(search7.isNull());
    EXPECT_EQ(QApplication::instance(), &host);  // the host's application stays
}

TEST_F(ConsoleEntryTest, OpeningFailuresReachTheHost) {
    // no display at all: an error, not the end of the process
    unsetenv("QT_QPA_PLATFORM");
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    ASSERT_EQ(Connect(Text("DEFAULT COMPANY=1")), "");
    EXPECT_NE(Ex_F_IntegracaoNeoGridUnilever(0, false), 0);
    EXPECT_NE(std::string(UltimoErro()).find("nenhuma tela disponível"), std::string::npos) << UltimoErro();
    EXPECT_EQ(QApplication::instance(), nullptr);

    // a session that is not connected: the server's clock cannot be read
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    Unload();
    Load();
    for (const bool modal : {false, true}) {
        EXPECT_NE(Ex_F_IntegracaoNeoGridUnilever(0, modal), 0) << modal;
        EXPECT_STRNE(UltimoErro(), "") << modal;
        EXPECT_TRUE(Window(kConsoleCaption).isNull()) << "nenhum console fica, modal " << modal;
    }
}

}  // namespace
