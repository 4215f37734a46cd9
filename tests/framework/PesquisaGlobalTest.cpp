// The global search dialog: searches, a one-row result, title clicks after a
// search, the ways to accept and to cancel, a search the database rejects.
#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QTest>

#include "C_PesquisaGlobal7.h"
#include "C_PesquisaGlobalXE.h"
#include "DBGrid.h"
#include "DataError.h"
#include "FrameworkFixture.h"

namespace frameworktest {
namespace {

using framework::DBGrid;
using framework::TF_PesquisaGlobalXE;
using Style = TF_PesquisaGlobalXE::pgStyle;

// Open counts the columns from 1 and the grid from 0, so the name is field 2 in a call to Open and
// column 1 in the grid.
const char* const kFornecedores = "select codigo_fornecedor, razao_social, cidade from korax_mat.fornecedor";

// Keeps one dialog for the whole test, so the tests that open it several times also check what one
// use leaves behind for the next.
class PesquisaGlobalTest : public FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        dialog = std::make_unique<TF_PesquisaGlobalXE>();
    }
    void TearDown() override {
        // The dialog holds a query, so it is destroyed while the session and its connection still
        // exist.
        dialog.reset();
        FrameworkTest::TearDown();
    }

    // The texts of one column of the grid, top to bottom.
    std::vector<std::string> Column(int column) const {
        std::vector<std::string> out;
        for (int row = 0; row < dialog->DBGrid1->model()->rowCount(); ++row)
            out.push_back(dialog->DBGrid1->model()->index(row, column).data().toString().toStdString());
        return out;
    }
    // Chooses the letter case, types the text and presses Enter in it.
    void Search(QRadioButton* letterCase, const QString& text) {
        QTest::mouseClick(letterCase, Qt::LeftButton);
        dialog->Word_Search->setFocus();
        // Emptying the box first lets a test search several times in a row. With an empty text
        // nothing is typed afterwards, so Enter then searches for the empty text.
        dialog->Word_Search->selectAll();
        QTest::keyClick(dialog->Word_Search, Qt::Key_Delete);
        QTest::keyClicks(dialog->Word_Search, text);
        QTest::keyClick(dialog->Word_Search, Qt::Key_Return);
    }
    // The lines of the working statement that begin with `start`.
    std::vector<std::string> LinesStarting(const std::string& start) const {
        std::vector<std::string> out;
        for (const auto& line : dialog->query.SQL())
            if (line.starts_with(start)) out.push_back(line);
        return out;
    }

    std::unique_ptr<TF_PesquisaGlobalXE> dialog;
};

TEST_F(PesquisaGlobalTest, NamesUseTheDialogsWidth) {
    // These steps run during the call to Open at the end of the test, when the dialog is on screen
    // and its columns have their final widths. The Esc that ends them is what lets Open return.
    WhenShown([&] {
        DBGrid& grid = *dialog->DBGrid1;
        int widths = 0, widest = 0;
        for (int column = 0; column < grid.model()->columnCount(); ++column) {
            widths += grid.columnWidth(column);
            widest = std::max(widest, grid.columnWidth(column));
        }
        // The columns fill the grid; the names, the widest, take the room the others leave.
        EXPECT_EQ(widths, grid.viewport()->width());
        EXPECT_EQ(grid.columnWidth(1), widest);
        EXPECT_GT(grid.columnWidth(1), grid.viewport()->width() / 2);
        QTest::keyClick(dialog->DBGrid1, Qt::Key_Escape);
    });
    dialog->Open(kFornecedores, 1, 2, 1, Style::pgWordSearch, "");
}

// Each case runs one search by keyboard and compares the names shown, the focus and the value
// returned. Rows are expected in the order of the supplier codes, since no initial order is passed
// to Open.
TEST_F(PesquisaGlobalTest, Searches) {
    // The values index the array of radio buttons in the steps below, so both must keep the same
    // order.
    enum LetterCase { kMai, kMin, kIde };
    struct Case {
        const char* name;
        int field;     // DefaultField
        int operador;  // DefaultOperator
        int letterCase;
        const char* text;
        std::vector<std::string> rows;  // names shown after the search
        // No supplier used here has the code 0, so 0 is free to mean that the dialog is cancelled
        // and a null value expected.
        int chosen;                     // the code Enter in the grid then takes; 0: Esc
    };
    // A search that finds one row shows it and waits for Enter: a pick is stored at once, and a search
    // meant to narrow the list must not take a row the user has not seen.
    const Case cases[] = {
        {"begins with, upper case: any letter case",
         2,
         1,
         kMai,
         "ab",
         {"abacate Ltda", "Abelha Rainha", "ABRIL Cosméticos"},
         0},
        {"begins with, identical: only the lower-case name", 2, 1, kIde, "ab", {"abacate Ltda"}, 101},
        {"blanks around the text are trimmed", 2, 1, kMai, "  cabana  ", {"Cabana Alimentos"}, 104},
        {"ends with", 2, 2, kMai, "abc", {"Bebidas Abc"}, 105},
        {"contains", 2, 3, kMai, "aba", {"abacate Ltda", "Cabana Alimentos"}, 0},
        {"lower case", 2, 1, kMin, "ABE", {"Abelha Rainha"}, 102},
        {"equal", 2, 4, kMai, "bebidas abc", {"Bebidas Abc"}, 105},
        {"greater than", 2, 7, kIde, "C", {"Unilever Brasil", "abacate Ltda", "Cabana Alimentos"}, 0},
        {"empty text, begins with: every row with a value",
         3,
         1,
         kMai,
         "",
         {"abacate Ltda", "ABRIL Cosméticos", "Cabana Alimentos", "Bebidas Abc"},
         0},
        {"empty text, equal: none", 2, 4, kMai, "", {}, 0},
        {"a typed percent keeps its meaning", 2, 1, kMai, "%ra", {"Unilever Brasil", "Abelha Rainha"}, 0},
        {"a typed underscore too", 2, 1, kMai, "_b", {"abacate Ltda", "Abelha Rainha", "ABRIL Cosméticos"}, 0},
    };
    // Some expected lists need a second look. "%ra" becomes the pattern "%RA%", found in the
    // middle of "BRASIL" and "RAINHA". "_b" asks for a B as second letter. "Greater than C"
    // compares character codes, where lower-case letters follow upper-case ones, so "abacate Ltda"
    // is found and "Bebidas Abc" is not. The empty text on the city gives "%", which does not
    // match a null, so "Abelha Rainha" drops out.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> shown;
        bool open = false;
        QWidget* focusAfter = nullptr;
        // The results are copied to locals because they must be read while the dialog is open; its
        // query is closed once Open returns.
        WhenShown([&] {
            QRadioButton* radio[] = {dialog->RadioMaiuscula, dialog->RadioMinuscula, dialog->RadioIdentico};
            Search(radio[c.letterCase], QString::fromUtf8(c.text));
            open = dialog->isVisible();
            // If the search closed the dialog by itself, there is nothing left to press; open
            // stays false and fails the check after Open.
            if (!open) return;
            shown = Column(1);
            focusAfter = QApplication::focusWidget();
            QTest::keyClick(dialog->DBGrid1, c.chosen ? Qt::Key_Return : Qt::Key_Escape);
        });
        const data::Value chosen = dialog->Open(kFornecedores, 1, c.field, c.operador, Style::pgWordSearch, "");
        EXPECT_TRUE(open);
        EXPECT_EQ(shown, c.rows);
        EXPECT_EQ(focusAfter, dialog->DBGrid1);  // Enter in the text searched and went on to the grid
        if (c.chosen)
            EXPECT_EQ(chosen.AsInteger(), c.chosen);
        else
            EXPECT_TRUE(chosen.IsNull());
        EXPECT_FALSE(dialog->query.Active());  // closed between uses
    }
    // Even the search without a result must not have raised a message box.
    EXPECT_TRUE(dialogs.boxes.empty());
}

// The statement is rebuilt by replacing lines, so repeated searches and title clicks must leave
// one condition and one order in it.
TEST_F(PesquisaGlobalTest, TitleClickAfterSearchesKeepsTheOneCondition) {
    WhenShown([&] {
        Search(dialog->RadioMaiuscula, "a");
        // "a" and "ab" find the same three suppliers, so the row count cannot tell the two
        // searches apart; the statement's lines are checked as well.
        EXPECT_EQ(Column(1).size(), 3u);
        Search(dialog->RadioMaiuscula, "ab");  // replaces the first condition
        EXPECT_EQ(LinesStarting("WHERE"),
                  std::vector<std::string>{"WHERE Upper(\"RAZAO_SOCIAL\") LIKE :valor_pesquisa"});
        // Sorting by city puts the null of "Abelha Rainha" last. The title click must sort the
        // rows found and not bring back the whole list.
        ClickTitle(*dialog->DBGrid1, 2);
        EXPECT_EQ(Column(2), (std::vector<std::string>{"Natal", "Recife", ""}));  // still the three found
        ClickTitle(*dialog->DBGrid1, 1);
        ClickTitle(*dialog->DBGrid1, 1);  // the same order again, one ORDER BY line
        // The order follows character codes: "AB" comes before "Ab", and a lower-case "a" comes
        // after both.
        EXPECT_EQ(Column(1), (std::vector<std::string>{"ABRIL Cosméticos", "Abelha Rainha", "abacate Ltda"}));
        // The caller's statement stays whole inside the parentheses, and the condition and the
        // order come after it. They therefore use the names of the result's columns, not those of
        // the underlying table.
        const std::vector<std::string> expected{"SELECT * FROM (",
                                                kFornecedores,
                                                ")",
                                                "/* Clausula WHERE */",
                                                "WHERE Upper(\"RAZAO_SOCIAL\") LIKE :valor_pesquisa",
                                                "/* Clausula ORDER BY */",
                                                "ORDER BY \"RAZAO_SOCIAL\""};
        EXPECT_EQ(dialog->query.SQL(), expected);
        dialog->DBGrid1->setFocus();
        QTest::keyClick(dialog->DBGrid1, Qt::Key_Return);  // Enter in the grid takes the current row
    });
    // After the last sort the current row is the first one, "ABRIL Cosméticos", whose code is 103.
    EXPECT_EQ(dialog->Open(kFornecedores, 1, 2, 1, Style::pgWordSearch, "").AsInteger(), 103);
}

// The same dialog serves all the cases in turn, so each way of leaving, closing the window
// included, must also leave it fit to be opened again.
TEST_F(PesquisaGlobalTest, WaysToAcceptAndToCancel) {
    struct Case {
        const char* name;
        std::function<void(TF_PesquisaGlobalXE&)> act;  // after the third row was clicked
        int chosen;                                     // 0: null
    };
    const Case cases[] = {
        {"Enter in the grid", [](TF_PesquisaGlobalXE& d) { QTest::keyClick(d.DBGrid1, Qt::Key_Return); }, 102},
        {"double click",
         [](TF_PesquisaGlobalXE& d) {
             // Double-clicks the cell that was already clicked, the third row's name, so the
             // expected code stays the same as for Enter.
             QTest::mouseDClick(d.DBGrid1->viewport(), Qt::LeftButton, {},
                                d.DBGrid1->visualRect(d.DBGrid1->model()->index(2, 1)).center());
         },
         102},
        {"OK button", [](TF_PesquisaGlobalXE& d) { QTest::mouseClick(d.B_OK, Qt::LeftButton); }, 102},
        {"Esc", [](TF_PesquisaGlobalXE& d) { QTest::keyClick(d.DBGrid1, Qt::Key_Escape); }, 0},
        {"Esc in the search text",
         [](TF_PesquisaGlobalXE& d) {
             // The row clicked before stays selected while the focus moves to the text; Esc must
             // give null in spite of it.
             d.Word_Search->setFocus();
             QTest::keyClick(d.Word_Search, Qt::Key_Escape);
         },
         0},
        {"Cancela button", [](TF_PesquisaGlobalXE& d) { QTest::mouseClick(d.B_Cancela, Qt::LeftButton); }, 0},
        {"closing the window", [](TF_PesquisaGlobalXE& d) { d.close(); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WhenShown([&] {
            // Row 2 is the third: the base supplier, 101, then 102. A single click must select
            // without accepting, or the cancelling cases would return 102.
            ClickCell(*dialog->DBGrid1, 2, 1);
            c.act(*dialog);
        });
        const data::Value chosen = dialog->Open(kFornecedores, 1, 2, 1, Style::pgWordSearch, "");
        if (c.chosen)
            EXPECT_EQ(chosen.AsInteger(), c.chosen);
        else
            EXPECT_TRUE(chosen.IsNull());
    }
}

// An error raised during a search must reach the user as a message and leave the dialog usable,
// instead of ending the modal loop.
TEST_F(PesquisaGlobalTest, RejectedSearchIsShownAndTheDialogRecovers) {
    WhenShown([&] {
        // A pasted text too long for the database's LIKE.
        QApplication::clipboard()->setText(QString(30000, QChar(0x00C9)));
        dialog->Word_Search->setFocus();
        // Pasting brings the whole text in one step, where typing would take 30000 key events.
        QTest::keyClick(dialog->Word_Search, Qt::Key_V, Qt::ControlModifier);
        // Confirms that the box did not shorten the text. Each of these characters takes two bytes
        // in UTF-8, so the pattern has 60000 bytes, above SQLite's default limit of 50000 for
        // LIKE.
        ASSERT_EQ(dialog->Word_Search->text().size(), 30000);
        QTest::keyClick(dialog->Word_Search, Qt::Key_Return);
        // A failed ASSERT leaves just this lambda; WhenShown then reports the dialog as left open
        // and closes it, so the test still ends.
        ASSERT_EQ(dialogs.boxes.size(), 1u);
        EXPECT_EQ(dialogs.boxes[0].style, framework::MessageStyle::Error);
        EXPECT_NE(dialogs.boxes[0].text.find("LIKE or GLOB pattern too complex"), std::string::npos);
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(dialog->DBGrid1->model()->rowCount(), 0);  // an empty grid
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);  // the hourglass is gone
        Search(dialog->RadioMaiuscula, "abr");               // and searching again works
        QTest::keyClick(dialog->DBGrid1, Qt::Key_Return);
    });
    // Operator 3 is "contains", and "abr" occurs in one name only, so Enter takes 103.
    EXPECT_EQ(dialog->Open(kFornecedores, 1, 2, 3, Style::pgWordSearch, "").AsInteger(), 103);
}

// A column with the alias RowId is hidden without being asked for, and is also missing from the
// list of columns to search.
TEST_F(PesquisaGlobalTest, RowIdIsNeitherShownNorOffered) {
    WhenShown([&] {
        EXPECT_TRUE(dialog->DBGrid1->isColumnHidden(0));
        QStringList offered;
        for (int i = 0; i < dialog->ComboBox1->count(); ++i) offered << dialog->ComboBox1->itemText(i);
        EXPECT_EQ(offered.join(QStringLiteral(",")).toStdString(), "RAZAO_SOCIAL,CIDADE");
        // The default field is still 2 although the list now starts with the name. The number
        // counts the statement's columns, hidden ones included; counted within the list it would
        // have given CIDADE.
        EXPECT_EQ(dialog->ComboBox1->currentText().toStdString(), "RAZAO_SOCIAL");
        Search(dialog->RadioMaiuscula, "abe");
        QTest::keyClick(dialog->DBGrid1, Qt::Key_Return);
    });
    const data::Value chosen =
        dialog->Open("select codigo_fornecedor \"RowId\", razao_social, cidade from korax_mat.fornecedor", 1, 2, 1,
                     Style::pgWordSearch, "");
    EXPECT_EQ(chosen.AsInteger(), 102);  // the hidden column still gives the result
}

// Single mode shows the rows without the search controls, so the keyboard focus starts in the grid
// and the order comes from Open's last text.
TEST_F(PesquisaGlobalTest, SingleModeIsAListOnly) {
    WhenShown([&] {
        EXPECT_FALSE(dialog->Panel1->isVisible());
        EXPECT_FALSE(dialog->B_Localiza->isVisible());
        EXPECT_EQ(QApplication::focusWidget(), dialog->DBGrid1);
        EXPECT_EQ(Column(1).front(), "ABRIL Cosméticos");  // the initial order
        QTest::keyClick(dialog->DBGrid1, Qt::Key_F3);      // no search here
        EXPECT_EQ(LinesStarting("WHERE").size(), 0u);
        // Moves from "ABRIL Cosméticos" to the second row in character-code order, "Abelha
        // Rainha".
        QTest::keyClick(dialog->DBGrid1, Qt::Key_Down);
        QTest::keyClick(dialog->DBGrid1, Qt::Key_Return);
    });
    // Column 2 is the result here, so the value is a name and not a code. The blanks around the
    // order column must not matter.
    EXPECT_EQ(dialog->Open(kFornecedores, 2, 0, 0, Style::pgSingle, " RAZAO_SOCIAL ").AsText(), "Abelha Rainha");
    EXPECT_TRUE(dialogs.boxes.empty());
}

// Opens the dialog twice: the text has to be cleared between the uses, while the chosen letter
// case has to survive.
TEST_F(PesquisaGlobalTest, EachUseStartsWithAnEmptyTextAndKeyboardSearchesEvenWhenEmpty) {
    WhenShown([&] {
        EXPECT_FALSE(dialog->B_Localiza->isEnabled());
        Search(dialog->RadioIdentico, "Cab");
        QTest::keyClick(dialog->DBGrid1, Qt::Key_Return);
    });
    EXPECT_EQ(dialog->Open(kFornecedores, 1, 2, 1, Style::pgWordSearch, "").AsInteger(), 104);

    WhenShown([&] {
        // The text of the previous use would not match the whole list shown.
        EXPECT_EQ(dialog->Word_Search->text(), "");
        // The base supplier and the five added by the fixture.
        EXPECT_EQ(Column(1).size(), 6u);
        EXPECT_TRUE(dialog->RadioIdentico->isChecked());  // the letter case stays as it was left
        EXPECT_FALSE(dialog->B_Localiza->isEnabled());
        // The button follows the text at each change: on with the first character, off again when
        // it is deleted.
        QTest::keyClicks(dialog->Word_Search, "x");
        EXPECT_TRUE(dialog->B_Localiza->isEnabled());
        QTest::keyClick(dialog->Word_Search, Qt::Key_Backspace);
        EXPECT_FALSE(dialog->B_Localiza->isEnabled());
        QTest::keyClick(dialog->Word_Search, Qt::Key_F3);  // searches although the button is off
        EXPECT_EQ(Column(1).size(), 6u);                   // every name begins with the empty text
        QTest::keyClick(dialog->DBGrid1, Qt::Key_Escape);
    });
    EXPECT_TRUE(dialog->Open(kFornecedores, 1, 2, 1, Style::pgWordSearch, "").IsNull());
}

// The lists of the search (column, operator) by keyboard: Alt+Down opens,
// Down moves, Enter chooses and closes the list, a second Enter goes on to
// the next control; none of it takes a row.
TEST_F(PesquisaGlobalTest, EnterInAListChoosesInThatListOnly) {
    struct Case {
        const char* name;
        // Pointers to members let the table name a list without having the dialog at hand; the
        // steps apply them to the real one.
        QComboBox* TF_PesquisaGlobalXE::*list;
        const char* chosen;
        // The lambdas state QWidget* as their return type because otherwise they would return the
        // control's own type and not convert to this function pointer.
        QWidget* (*next)(TF_PesquisaGlobalXE&);
    };
    // The starting points are the name, field 2, and the first operator, so one step down reaches
    // CIDADE and Finalizado.
    const Case cases[] = {
        {"the column", &TF_PesquisaGlobalXE::ComboBox1, "CIDADE",
         [](TF_PesquisaGlobalXE& d) -> QWidget* { return d.ComboBox2; }},
        {"the operator", &TF_PesquisaGlobalXE::ComboBox2, "Finalizado",
         [](TF_PesquisaGlobalXE& d) -> QWidget* { return d.Word_Search; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool open = false;
        std::string chosenText;
        QWidget* after = nullptr;
        WhenShown([&] {
            QComboBox* list = (*dialog).*c.list;
            list->setFocus();
            QTest::keyClick(list, Qt::Key_Down, Qt::AltModifier);
            QAbstractItemView* popup = list->view();
            ASSERT_TRUE(popup->isVisible());
            // The open list is a popup with its own keyboard handling, so the keys go to its view
            // and not to the combo box.
            QTest::keyClick(popup, Qt::Key_Down);
            QTest::keyClick(popup, Qt::Key_Return);
            // Gives the event loop time to finish closing the popup before its state is read.
            QTest::qWait(20);
            EXPECT_FALSE(popup->isVisible());
            chosenText = list->currentText().toStdString();
            // Back from its list, the dialog has the keyboard again (the offscreen platform needs telling).
            dialog->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
            // Asks the dialog which of its controls has the focus. The first Enter must have
            // stayed in the list and not moved on.
            EXPECT_EQ(dialog->focusWidget(), list);
            QTest::keyClick(list, Qt::Key_Return);
            open = dialog->isVisible();
            after = dialog->focusWidget();
            if (open) QTest::keyClick(after, Qt::Key_Escape);
        });
        EXPECT_TRUE(dialog->Open(kFornecedores, 1, 2, 1, Style::pgWordSearch, "").IsNull());
        EXPECT_TRUE(open);
        EXPECT_EQ(chosenText, c.chosen);
        EXPECT_EQ(after, c.next(*dialog));
    }
}

// Enter in the grid takes a row only of a list that the search as shown
// found: any change of the text, the column, the operator or the letter case
// empties the list until the next search; a search that finds nothing says so.
TEST_F(PesquisaGlobalTest, TheListAlwaysMatchesTheSearchShown) {
    struct Case {
        const char* name;
        std::function<void(TF_PesquisaGlobalXE&)> change;
    };
    // The search runs on the name, index 1 of the column list, so index 2 is a real change to the
    // city; likewise index 3 differs from the operator set by Open.
    const Case cases[] = {
        {"text typed", [](TF_PesquisaGlobalXE& d) { QTest::keyClicks(d.Word_Search, "x"); }},
        {"column", [](TF_PesquisaGlobalXE& d) { d.ComboBox1->setCurrentIndex(2); }},
        {"operator", [](TF_PesquisaGlobalXE& d) { d.ComboBox2->setCurrentIndex(3); }},
        {"letter case", [](TF_PesquisaGlobalXE& d) { QTest::mouseClick(d.RadioIdentico, Qt::LeftButton); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The start value -1 cannot be a row count, so steps that stop early fail the comparison
        // with 0.
        int rowsAfter = -1;
        std::string said;
        WhenShown([&] {
            Search(dialog->RadioMaiuscula, "ab");  // three rows
            ASSERT_EQ(Column(1).size(), 3u);
            EXPECT_EQ(dialog->LabelResultado->text().toStdString(), "");
            c.change(*dialog);
            rowsAfter = dialog->DBGrid1->model()->rowCount();
            said = dialog->LabelResultado->text().toStdString();
            dialog->DBGrid1->setFocus();
            // With no row to take, this Enter has to close the dialog with a null result; one
            // still open would be reported by WhenShown.
            QTest::keyClick(dialog->DBGrid1, Qt::Key_Return);
        });
        EXPECT_TRUE(dialog->Open(kFornecedores, 1, 2, 1, Style::pgWordSearch, "").IsNull());
        EXPECT_EQ(rowsAfter, 0);
        EXPECT_EQ(said, "Tecle Enter para pesquisar");
    }

    // A search without a result needs its own message, distinct from the prompt shown when the
    // criteria have changed.
    std::string said;
    WhenShown([&] {
        Search(dialog->RadioMaiuscula, "nada assim");
        said = dialog->LabelResultado->text().toStdString();
        QTest::keyClick(dialog->DBGrid1, Qt::Key_Escape);
    });
    dialog->Open(kFornecedores, 1, 2, 1, Style::pgWordSearch, "");
    EXPECT_EQ(said, "Nenhum registro encontrado");
}

// Here the caller names the column to hide. The alias is "Chave" and the list says "chave", so the
// names are compared without regard to letter case.
TEST_F(PesquisaGlobalTest, HiddenFieldsAreNeitherShownNorOfferedButGiveTheResult) {
    WhenShown([&] {
        EXPECT_TRUE(dialog->DBGrid1->isColumnHidden(0));
        EXPECT_FALSE(dialog->DBGrid1->isColumnHidden(1));
        QStringList offered;
        for (int i = 0; i < dialog->ComboBox1->count(); ++i) offered << dialog->ComboBox1->itemText(i);
        EXPECT_EQ(offered.join(QStringLiteral(",")).toStdString(), "RAZAO_SOCIAL,CIDADE");
        EXPECT_EQ(dialog->ComboBox1->currentText().toStdString(), "RAZAO_SOCIAL");
        // The third row is supplier 102; its code is returned although the column that holds it is
        // hidden.
        ClickCell(*dialog->DBGrid1, 2, 1);
        QTest::keyClick(dialog->DBGrid1, Qt::Key_Return);
    });
    EXPECT_EQ(dialog
                  ->Open("select codigo_fornecedor \"Chave\", razao_social, cidade from korax_mat.fornecedor", 1, 2, 1,
                         Style::pgWordSearch, "", {"chave"})
                  .AsInteger(),
              102);
}

TEST_F(PesquisaGlobalTest, RefusedStatementFailsBeforeShowing) {
    // The guard covers both calls below: its timer can fire only if one of them starts an event
    // loop.
    NoDialogShown guard;
    // The unknown column is refused by the database and arrives as an EngineError. The missing
    // result column below is the dialog's own finding, since the statement has 3 columns and 4 was
    // asked for.
    EXPECT_THROW(dialog->Open("select nao_existe from korax_mat.fornecedor", 1, 1, 1, Style::pgWordSearch, ""),
                 data::EngineError);
    try {
        dialog->Open(kFornecedores, 4, 1, 1, Style::pgWordSearch, "");
        ADD_FAILURE() << "coluna de resultado inexistente aceita";
    } catch (const data::DataError& error) {
        EXPECT_STREQ(error.what(), "Pesquisa: o resultado não tem a coluna 4");
    }
    // A failed Open must not leave its query active, or the next use would start from it.
    EXPECT_FALSE(dialog->query.Active());
}

// Predicado can be tested without opening the dialog: it takes the operator's caption and the
// typed text, and returns the comparison and the value to bind separately.
TEST_F(PesquisaGlobalTest, PredicadoBindsTheValue) {
    struct Case {
        const char* operador;
        const char* valor;
        const char* comparacao;
        const char* bound;
    };
    // The first case shows trimming and the wildcard together: the blank and the tab go, then "%"
    // is added, giving "ab%". In "a_b" the typed underscore stays as it is.
    const Case cases[] = {
        {"Iniciado", " ab\t", "LIKE :valor_pesquisa", "ab%"},
        {"Finalizado", "ab", "LIKE :valor_pesquisa", "%ab"},
        {"Contendo", "a_b", "LIKE :valor_pesquisa", "%a_b%"},
        {"=", "x' or '1'='1", "= :valor_pesquisa",
         "x' or '1'='1"},  // travels as a value, never as text of the statement
        {"<", "5", "< :valor_pesquisa", "5"},
        {"<=", "5", "<= :valor_pesquisa", "5"},
        {">", "5", "> :valor_pesquisa", "5"},
        {">=", "5", ">= :valor_pesquisa", "5"},
        {"<>", "5", "<> :valor_pesquisa", "5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.operador);
        const auto predicado = dialog->Predicado(c.operador, c.valor);
        EXPECT_EQ(predicado.Comparacao, c.comparacao);
        EXPECT_EQ(predicado.Valor, c.bound);
    }
    // A caption outside the known operators is an error and does not fall back to a default
    // comparison.
    EXPECT_THROW(dialog->Predicado("Parecido", "x"), data::DataError);
}

// The column's real name is Nome "Social". Inside a quoted SQL identifier each quote is written
// twice, both in the statement passed to Open and in the condition the dialog builds.
TEST_F(PesquisaGlobalTest, QuotesInAFieldNameAreDoubled) {
    WhenShown([&] {
        Search(dialog->RadioMaiuscula, "abr");
        EXPECT_EQ(LinesStarting("WHERE"),
                  std::vector<std::string>{"WHERE Upper(\"Nome \"\"Social\"\"\") LIKE :valor_pesquisa"});
        QTest::keyClick(dialog->DBGrid1, Qt::Key_Return);
    });
    const data::Value chosen =
        dialog->Open("select codigo_fornecedor, razao_social \"Nome \"\"Social\"\"\" from korax_mat.fornecedor", 1, 2,
                     1, Style::pgWordSearch, "");
    EXPECT_EQ(chosen.AsInteger(), 103);
}

TEST_F(PesquisaGlobalTest, TwinDialogBehavesAlike) {
    // The fixture's dialog is not needed here, so the twin is the only search dialog alive.
    dialog.reset();
    framework::TF_PesquisaGlobal7 twin;
    WhenShown([&] {
        // No letter case is chosen first, so this also checks the initial setting: the lower-case
        // text must find "Bebidas Abc".
        QTest::keyClicks(twin.Word_Search, "bebidas");
        QTest::keyClick(twin.Word_Search, Qt::Key_Return);
        QTest::keyClick(twin.DBGrid1, Qt::Key_Return);
    });
    EXPECT_EQ(twin.Open(kFornecedores, 1, 2, 1, framework::TF_PesquisaGlobal7::pgWordSearch, "").AsInteger(), 105);
}

}  // namespace
}  // namespace frameworktest
