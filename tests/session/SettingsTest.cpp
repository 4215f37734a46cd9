/*
 * Checks how Settings finds, reads and writes an INI file whose values may be passwords. A test
 * writes a file by hand with a chosen mode, or lets Save make it, then loads it and asks for
 * values with Find, which may give nothing, or Require, which throws. Refusals are recognised by
 * pieces of the SessionError message, so rewording a message can break a test. Each test has its
 * own temporary folder, but the last one also changes the environment and current folder of the
 * whole process.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>

#include "SessionError.h"
#include "Settings.h"
#include "TempDir.h"

using session::Settings;

namespace {

// Expects `action` to throw a SessionError whose message contains every part.
template <typename Action>
void ExpectSessionError(Action action, const std::vector<std::string>& parts) {
    // An exception of another type is not caught here and fails the test by itself. The list of
    // parts must not be empty, as its first entry is used in the failure text.
    try {
        action();
        ADD_FAILURE() << "nenhum erro; esperado: " << parts.front();
    } catch (const session::SessionError& error) {
        const std::string message = error.what();
        for (const auto& part : parts) EXPECT_NE(message.find(part), std::string::npos) << message;
    }
}

// The mode is set by chmod after writing because the mode of a newly created file is cut by the
// umask. The temporary stream is closed at the end of its statement, so the text is already in the
// file by then.
std::filesystem::path Write(const std::filesystem::path& file, const std::string& text, mode_t mode) {
    std::ofstream(file) << text;
    chmod(file.c_str(), mode);
    return file;
}

// The mask drops the file type bits, which st_mode also carries, so the result compares directly
// with 0600.
mode_t ModeOf(const std::filesystem::path& file) {
    struct stat info {};
    stat(file.c_str(), &info);
    return info.st_mode & 07777;
}

}  // namespace

TEST(SettingsTest, SecretsOnlyInAFileClosedToOthers) {
    testsupport::TempDir dir;
    const std::string withSecret = "; senhas do módulo\n[segredos]\nsenha_papel = ABC123\n";
    // open to the group or to others: refused, with the fix in the message
    for (mode_t mode : {0644, 0640, 0604}) {
        // The three modes cover both readers together (0644), the group alone (0640) and others
        // alone (0604); each is enough for a refusal.
        const auto file = Write(dir.File("aberto.ini"), withSecret, mode);
        ExpectSessionError([&] { Settings::Load(file); }, {file.string(), "chmod 600"});
    }
    const auto closed = Write(dir.File("fechado.ini"), withSecret, 0600);
    // The file spells the names in lower case: sections and names are found whatever their case.
    EXPECT_EQ(Settings::Load(closed).Require("SEGREDOS", "Senha_Papel"), "ABC123");
    // no secret in it: any mode will do
    const auto plain = Write(dir.File("publico.ini"), "[segredos]\nsenha_papel=\n[banco]\nusuario=korax$admin\n", 0644);
    // The file is open to all, yet it loads: a password name with an empty value does not count as
    // a secret. Require below treats that same empty value as not defined.
    const Settings settings = Settings::Load(plain);
    EXPECT_EQ(settings.Find("banco", "usuario"), "korax$admin");
    ExpectSessionError([&] { settings.Require(Settings::kSecretsSection, Settings::kRolePassword); },
                       {"[segredos] senha_papel não definida", plain.string()});
}

TEST(SettingsTest, MalformedLineNamesFileAndLine) {
    testsupport::TempDir dir;
    const auto file = Write(dir.File("x.ini"), "[segredos]\n\nsenha_papel\n", 0600);
    // Blank lines count: the faulty line comes after the section and an empty line, so it is
    // number 3.
    ExpectSessionError([&] { Settings::Load(file); }, {file.string(), "linha 3", "nome=valor"});
}

TEST(SettingsTest, SaveWritesMode0600AndReadsBack) {
    testsupport::TempDir dir;
    Settings settings;
    settings.Set(Settings::kSecretsSection, Settings::kRolePassword, "R0LE");
    // Holds an equals sign, so reading has to split the line at the first one only:
    // senha_padrao=p=w must give "p=w".
    settings.Set(Settings::kSecretsSection, Settings::kDefaultPassword, "p=w");
    settings.Set("banco", "usuario", "korax$admin");
    const auto file = dir.File(Settings::kFileName);
    settings.Save(file);
    EXPECT_EQ(ModeOf(file), 0600u);
    const Settings back = Settings::Load(file);
    EXPECT_EQ(back.Require(Settings::kSecretsSection, Settings::kDefaultPassword), "p=w");
    EXPECT_EQ(back.Find("banco", "usuario"), "korax$admin");
}

TEST(SettingsTest, EveryPasswordComesBackAsSaved) {
    testsupport::TempDir dir;
    struct Case {
        const char* why;
        std::string password;
    };
    // Each password holds something a plain INI reader could drop or misread. Written bare, "  a b
    // " would come back as "a b" under the rule for hand-written values tested below.
    const Case cases[] = {
        {"plain", "ABC123"},
        {"blanks around it", "  a b  "},
        {"a tab at the end", "senha\t"},
        {"a quote of SQL", "d'água"},
        {"a comment opener of SQL", "p/*q"},
        {"double quotes around it", "\"entre aspas\""},
        {"a double quote first only", "\"meia"},
        {"equals and semicolons", "=a;b#c"},
    };
    for (const auto& c : cases) {
        Settings settings;
        settings.Set(Settings::kSecretsSection, Settings::kRolePassword, c.password);
        // The same name on each round, so from the second case on Save also has to replace an
        // existing file.
        const auto file = dir.File(Settings::kFileName);
        settings.Save(file);
        EXPECT_EQ(Settings::Load(file).Require(Settings::kSecretsSection, Settings::kRolePassword), c.password)
            << c.why;
    }
    // a hand-written file: blanks around a bare value are dropped, quotes keep them
    const auto file =
        Write(dir.File("manual.ini"), "[segredos]\r\nsenha_papel = \" x \" \r\nsenha_padrao =  y  \r\n", 0600);
    // The blank and the carriage return after the closing quote are dropped; the blanks inside the
    // quotes stay.
    EXPECT_EQ(Settings::Load(file).Find(Settings::kSecretsSection, Settings::kRolePassword), " x ");
    EXPECT_EQ(Settings::Load(file).Find(Settings::kSecretsSection, Settings::kDefaultPassword), "y");
    // a line break cannot be kept in the file: refused without showing the value
    Settings broken;
    // Written as it is, this value would spill onto a second line without an equals sign.
    broken.Set(Settings::kSecretsSection, Settings::kRolePassword, "linha1\nSEGREDO");
    ExpectSessionError([&] { broken.Save(dir.File("quebrado.ini")); }, {"[segredos] senha_papel", "quebra de linha"});
    EXPECT_FALSE(std::filesystem::exists(dir.File("quebrado.ini")));
}

TEST(SettingsTest, OnlyARegularFileIsRead) {
    testsupport::TempDir dir;
    // The target is valid and closed to others, so the refusal below can only come from the link.
    const auto real = Write(dir.File("real.ini"), "[segredos]\nsenha_papel=ABC\n", 0600);
    std::filesystem::create_symlink(real, dir.File("link.ini"));
    ExpectSessionError([&] { Settings::Load(dir.File("link.ini")); }, {"link.ini", "link simbólico"});
    std::filesystem::create_directory(dir.File("pasta.ini"));
    ExpectSessionError([&] { Settings::Load(dir.File("pasta.ini")); }, {"pasta.ini", "não é um arquivo comum"});
    ExpectSessionError([&] { Settings::Load(dir.File("falta.ini")); }, {"falta.ini"});
}

TEST(SettingsTest, SaveMakesItsTemporaryFileUnderAFreshName) {
    // A predictable temporary name could have been placed beforehand as a
    // link to a file elsewhere, which would then receive the secrets.
    testsupport::TempDir dir;
    const auto file = dir.File(Settings::kFileName);
    const auto elsewhere = dir.File("alheio.txt");
    // The link points to a file that does not exist: opening it for writing would create
    // alheio.txt, which is what the check after Save looks for.
    std::filesystem::create_symlink(elsewhere, file.string() + ".tmp");
    Settings settings;
    settings.Set(Settings::kSecretsSection, Settings::kRolePassword, "SEGREDO1");
    settings.Save(file);
    EXPECT_FALSE(std::filesystem::exists(elsewhere));
    EXPECT_EQ(Settings::Load(file).Find(Settings::kSecretsSection, Settings::kRolePassword), "SEGREDO1");
    EXPECT_EQ(ModeOf(file), 0600u);
    // nothing else was left in the folder
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) names.push_back(entry.path().filename());
    // A directory is listed in no fixed order. The planted link is listed too, though its target
    // is missing.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{Settings::kFileName, std::string(Settings::kFileName) + ".tmp"}));
}

TEST(SettingsTest, LocatedByOptionThenEnvironmentThenDatabaseThenLibraryFolder) {
    testsupport::TempDir dir;
    const auto databaseFolder = dir.Path() / "banco", libraryFolder = dir.Path() / "lib";
    std::filesystem::create_directories(databaseFolder);
    std::filesystem::create_directories(libraryFolder);
    // erp.db is never created; only the folder in its path matters to the search.
    const auto database = data::DatabaseText::Read((databaseFolder / "erp.db").string());
    const auto explicitFile = Write(dir.File("opcao.ini"), "", 0600);
    const auto environmentFile = Write(dir.File("ambiente.ini"), "", 0600);
    const auto besideDatabase = Write(databaseFolder / Settings::kFileName, "", 0600);
    const auto besideLibrary = Write(libraryFolder / Settings::kFileName, "", 0600);

    // A value inherited from the shell would win over both folders, as the setenv step below
    // shows, and spoil the checks before it.
    unsetenv(Settings::kEnvironmentVariable);
    EXPECT_EQ(Settings::Locate(explicitFile, database, libraryFolder), explicitFile);
    EXPECT_EQ(Settings::Locate(std::nullopt, database, libraryFolder), besideDatabase);
    setenv(Settings::kEnvironmentVariable, environmentFile.c_str(), 1);
    EXPECT_EQ(Settings::Locate(std::nullopt, database, libraryFolder), environmentFile);
    unsetenv(Settings::kEnvironmentVariable);
    // a database named without a folder: the current folder
    const auto previous = std::filesystem::current_path();
    // This changes the folder for the whole process, so it is put back below. The paths are
    // compared in canonical form because the one found may be relative.
    std::filesystem::current_path(databaseFolder);
    EXPECT_EQ(
        std::filesystem::canonical(*Settings::Locate(std::nullopt, data::DatabaseText::Read("erp.db"), libraryFolder)),
        std::filesystem::canonical(besideDatabase));
    std::filesystem::current_path(previous);
    // Removing the candidates one at a time moves the search to the next place. When none is left
    // the answer is empty, not an error; only a file named explicitly must exist.
    std::filesystem::remove(besideDatabase);
    EXPECT_EQ(Settings::Locate(std::nullopt, database, libraryFolder), besideLibrary);
    std::filesystem::remove(besideLibrary);
    EXPECT_EQ(Settings::Locate(std::nullopt, database, libraryFolder), std::nullopt);
    ExpectSessionError([&] { Settings::Locate(dir.File("falta.ini"), database, libraryFolder); },
                       {"falta.ini", "--config"});
}
