#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <QTableView>

#include "C_PesquisaGlobalXE.h"
#include "FrameworkFixture.h"
#include "TempDir.h"
#include "U_Global_Library.h"
#include "U_IntegracaoNeoGridUnilever.h"

namespace consoletest {

// A copy of the demo database for each test, Global_Library connected to it
// as the administrator with company 1, the search dialog created as the
// module creates it, and the dialogs answered by script.
//
// The demo holds companies 1 and 2 (permitted) and 3 (not), integrations 1,
// 2 and 5 of company 1 and 3, 4 of company 2, suppliers 1-5 (the companies'
// own records) and 101-106 (106 with an inactive entity).
class ConsoleTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    // Rows of a statement on the database, fields joined by '|'.
    std::vector<std::string> Rows(const std::string& sql);
    // Runs a plain SQLite statement on the database file (fixtures only).
    void Exec(const std::string& sql);
    // Plain SQLite name of an ERP table.
    static std::string Table(const char* schema, const char* name);
    // Sets a prohibition of the administrator ("no_insert", "no_update", "no_delete").
    void Prohibit(const std::string& column);
    // Adds a setting to the database's settings file.
    void AddSetting(const std::string& section, const std::string& key, const std::string& value);

    // A console shown, as the module opens it.
    std::unique_ptr<console::TF_IntegracaoNeoGridUnilever> OpenConsole();

    testsupport::TempDir dir;
    std::filesystem::path database;
    std::unique_ptr<session::TGlobal_Library> library;
    std::unique_ptr<framework::TF_PesquisaGlobalXE> search;
    frameworktest::ScriptedDialogs dialogs;
};

// Presses Alt with `key` in `widget`'s window, as the user reaches a
// captioned button.
void PressAlt(QWidget* widget, Qt::Key key);

// The texts of one column of a grid, top to bottom.
std::vector<std::string> GridColumn(const QTableView& view, int column);
// The column titles of a grid.
std::vector<std::string> GridTitles(const QTableView& view);

// In the search dialog that is about to show: picks the row whose column
// `column` reads `value` and accepts it with Enter; with an empty value,
// cancels. `offered` receives that column's texts as the dialog offered them.
void PickWhenShown(int column, const std::string& value, std::vector<std::string>* offered = nullptr);

}  // namespace consoletest
