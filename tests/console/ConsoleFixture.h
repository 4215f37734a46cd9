#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <QTableView>

#include "C_PesquisaGlobalXE.h"
#include "FrameworkFixture.h"
#include "U_IntegracaoNeoGridUnilever.h"

namespace consoletest {

// The framework's fixture on a copy of the demo database for each test (its
// integrations writing into the test's folder), with the search dialog
// created as the module creates it.
//
// The demo holds companies 1 and 2 (permitted) and 3 (not), integrations 1,
// 2 and 5 of company 1 and 3, 4 of company 2, suppliers 1-5 (the companies'
// own records) and 101-106 (106 with an inactive entity).
class ConsoleTest : public frameworktest::FrameworkTest {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    std::filesystem::path CreateDatabase() override;
    void SetUp() override;
    void TearDown() override;

    // Runs a plain statement on the database, outside the module (fixtures only).
    void Exec(const std::string& sql);
    void Prohibit(const std::string& column) override;
    // The plain name of an ERP table on the database's engine.
    static std::string Table(const char* schema, const char* name);
    // Adds a setting to the database's settings file.
    void AddSetting(const std::string& section, const std::string& key, const std::string& value);

    // A console shown, as the module opens it.
    std::unique_ptr<console::TF_IntegracaoNeoGridUnilever> OpenConsole();

    std::unique_ptr<framework::TF_PesquisaGlobalXE> search;
};

// Chooses in the console's company drop-down the entry that starts with
// `start`, as the user does, and lets the list close.
void ChooseCompany(console::TF_IntegracaoNeoGridUnilever& console, const QString& start);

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
