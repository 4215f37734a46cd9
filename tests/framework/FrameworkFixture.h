#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QTableView>
#include <QTimer>

#include "Dialogs.h"
#include "TempDir.h"
#include "U_Global_Library.h"

namespace frameworktest {

// Answers the screens' questions from a script and remembers every box.
class ScriptedDialogs : public framework::Dialogs {
public:
    struct Box {
        std::string text;
        framework::MessageStyle style;
        framework::MessageButtons buttons;
    };

    int MessageBox(const std::string& text, framework::MessageStyle style, framework::MessageButtons buttons) override;
    std::optional<std::string> ChooseFolder(const std::string& caption, const std::string& folder) override;

    // Answers given in order; a box with only OK needs none.
    std::deque<int> answers;
    std::vector<Box> boxes;
};

// A real ERP database in a temporary folder, Global_Library connected to it
// as the administrator with company 1, and the dialogs answered by script.
// Besides the base rows it holds suppliers 101-105 and integration 1.
class FrameworkTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Makes the database file in `dir` that the session opens; a suite on
    // other data makes its own.
    virtual std::filesystem::path CreateDatabase();

    // Rows of a statement on the database, fields joined by '|'.
    std::vector<std::string> Rows(const std::string& sql);
    // Sets a prohibition of the administrator ("no_insert", "no_update", "no_delete");
    // a suite on another engine sets it there.
    virtual void Prohibit(const std::string& column);

    testsupport::TempDir dir;
    std::filesystem::path database;
    std::unique_ptr<session::TGlobal_Library> library;
    ScriptedDialogs dialogs;
};

// Runs `steps` inside the next modal loop (the one the code under test is
// about to start). A dialog the steps leave open is a failure and is closed,
// so that a failing test never hangs.
void WhenShown(std::function<void()> steps);

// Fails, and closes it, when a modal dialog shows while the guard lives.
class NoDialogShown {
public:
    NoDialogShown();

private:
    QTimer timer_;
};

// Clicks the title of a column, as the user does.
void ClickTitle(QTableView& view, int column);
// Clicks a cell of a grid.
void ClickCell(QTableView& view, int row, int column);

}  // namespace frameworktest
