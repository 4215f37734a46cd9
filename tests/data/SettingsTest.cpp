#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>

#include "DataFixture.h"
#include "Settings.h"

using data::Settings;

namespace {

std::filesystem::path Write(const std::filesystem::path& file, const std::string& text, mode_t mode) {
    std::ofstream(file) << text;
    chmod(file.c_str(), mode);
    return file;
}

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
        const auto file = Write(dir.File("aberto.ini"), withSecret, mode);
        ExpectDataError([&] { Settings::Load(file); }, {file.string(), "chmod 600"});
    }
    const auto closed = Write(dir.File("fechado.ini"), withSecret, 0600);
    EXPECT_EQ(Settings::Load(closed).Require("SEGREDOS", "Senha_Papel"), "ABC123");
    // no secret in it: any mode will do
    const auto plain = Write(dir.File("publico.ini"), "[segredos]\nsenha_papel=\n[banco]\nusuario=korax$admin\n", 0644);
    const Settings settings = Settings::Load(plain);
    EXPECT_EQ(settings.Find("banco", "usuario"), "korax$admin");
    ExpectDataError([&] { settings.Require(Settings::kSecretsSection, Settings::kRolePassword); },
                    {"[segredos] senha_papel não definida", plain.string()});
}

TEST(SettingsTest, MalformedLineNamesFileAndLine) {
    testsupport::TempDir dir;
    const auto file = Write(dir.File("x.ini"), "[segredos]\n\nsenha_papel\n", 0600);
    ExpectDataError([&] { Settings::Load(file); }, {file.string(), "linha 3", "nome=valor"});
}

TEST(SettingsTest, SaveWritesMode0600AndReadsBack) {
    testsupport::TempDir dir;
    Settings settings;
    settings.Set(Settings::kSecretsSection, Settings::kRolePassword, "R0LE");
    settings.Set(Settings::kSecretsSection, Settings::kDefaultPassword, "p=w");
    settings.Set("banco", "usuario", "korax$admin");
    const auto file = dir.File(Settings::kFileName);
    settings.Save(file);
    EXPECT_EQ(ModeOf(file), 0600u);
    const Settings back = Settings::Load(file);
    EXPECT_EQ(back.Require(Settings::kSecretsSection, Settings::kDefaultPassword), "p=w");
    EXPECT_EQ(back.Find("banco", "usuario"), "korax$admin");
}

TEST(SettingsTest, LocatedByOptionThenEnvironmentThenDatabaseThenLibraryFolder) {
    testsupport::TempDir dir;
    const auto databaseFolder = dir.Path() / "banco", libraryFolder = dir.Path() / "lib";
    std::filesystem::create_directories(databaseFolder);
    std::filesystem::create_directories(libraryFolder);
    const auto database = databaseFolder / "erp.db";
    const auto explicitFile = Write(dir.File("opcao.ini"), "", 0600);
    const auto environmentFile = Write(dir.File("ambiente.ini"), "", 0600);
    const auto besideDatabase = Write(databaseFolder / Settings::kFileName, "", 0600);
    const auto besideLibrary = Write(libraryFolder / Settings::kFileName, "", 0600);

    unsetenv(Settings::kEnvironmentVariable);
    EXPECT_EQ(Settings::Locate(explicitFile, database, libraryFolder), explicitFile);
    EXPECT_EQ(Settings::Locate(std::nullopt, database, libraryFolder), besideDatabase);
    setenv(Settings::kEnvironmentVariable, environmentFile.c_str(), 1);
    EXPECT_EQ(Settings::Locate(std::nullopt, database, libraryFolder), environmentFile);
    unsetenv(Settings::kEnvironmentVariable);
    // a database named without a folder: the current folder
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(databaseFolder);
    EXPECT_EQ(std::filesystem::canonical(*Settings::Locate(std::nullopt, "erp.db", libraryFolder)),
              std::filesystem::canonical(besideDatabase));
    std::filesystem::current_path(previous);
    std::filesystem::remove(besideDatabase);
    EXPECT_EQ(Settings::Locate(std::nullopt, database, libraryFolder), besideLibrary);
    std::filesystem::remove(besideLibrary);
    EXPECT_EQ(Settings::Locate(std::nullopt, database, libraryFolder), std::nullopt);
    ExpectDataError([&] { Settings::Locate(dir.File("falta.ini"), database, libraryFolder); },
                    {"falta.ini", "--config"});
}
