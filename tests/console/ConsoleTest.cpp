// The integration console: the company chooser and the list, the editor's
// round trips through "&Novo" and "&Altera".
#include <QAbstractItemView>
#include <QTest>
#include <QWheelEvent>
#include <functional>

#include "ConsoleFixture.h"
#include "U_IntegracaoNeoGridUnileverDetalhe.h"

namespace consoletest {
namespace {

using frameworktest::WhenShown;

// One console serves both halves: what it shows on opening, with company 1, and what the same grid
// shows after another choice in the chooser. The button and width checks therefore have to run
// before ChooseCompany.
TEST_F(ConsoleTest, ListsTheWorkingCompanysIntegrationsAndReloadsOnTheChosenOne) {
    auto console = OpenConsole();
    EXPECT_EQ(console->windowTitle().toStdString(), "Console Integração NeoGrid - Mtrix");
    // The titles are compared as one list, which fixes their order as well as their wording. The
    // checks below rely on that order when they address column 0 as the supplier's code and column
    // 5 as the check box.
    EXPECT_EQ(GridTitles(*console->cxGridDBTV),
              (std::vector<std::string>{"Código", "Fornecedor", "Integração", "Sigla", "Pasta dos Arquivos", "Ativo"}));
    EXPECT_EQ(GridColumn(*console->cxGridDBTV, 0), (std::vector<std::string>{"101", "103", "104"}));
    // The grid shows the layout in words, while the table keeps a short code: the editor's second
    // radio button, "Mtrix V.11", is stored as "Mv11".
    EXPECT_EQ(GridColumn(*console->cxGridDBTV, 2), (std::vector<std::string>{"NeoGrid", "Mtrix V.11", "NeoGrid"}));
    // Localiza's hint says what it does.
    EXPECT_EQ(console->btnLocaliza->toolTip().toStdString(), "Lê de novo a lista de integrações da empresa");
    EXPECT_EQ(console->DBLookupComboBox1->currentText().toStdString(), "( 01) DISTRIBUIDORA KORAX DE ALIMENTOS LTDA");
    EXPECT_TRUE(console->btnAltera->isEnabled());
    // This asks for visibility, not for the enabled state: the button exists as a member of the
    // form, but the user must not see it.
    EXPECT_FALSE(console->btnExclui->isVisible());
    // The columns fill the grid's width.
    int width = 0;
    // The sum is compared with the viewport, not with the grid itself, because the frame and any
    // scroll bar lie outside the viewport. An exact match means neither an empty strip on the
    // right nor a need to scroll sideways.
    for (int c = 0; c < console->cxGridDBTV->model()->columnCount(); ++c) width += console->cxGridDBTV->columnWidth(c);
    EXPECT_EQ(width, console->cxGridDBTV->viewport()->width());

    // Company 2 chosen in the drop-down: the list follows when it closes.
    ChooseCompany(*console, QStringLiteral("( 02)"));
    EXPECT_EQ(console->CodigoEmpresa(), 2);
    // Supplier 101 has an integration in both companies, so that row alone would prove nothing. It
    // is 105 in place of 103 and 104 that shows the list was read again.
    EXPECT_EQ(GridColumn(*console->cxGridDBTV, 0), (std::vector<std::string>{"101", "105"}));
    // Integration 4 is inactive: its box is clear.
    EXPECT_EQ(console->cxGridDBTV->model()->index(1, 5).data(Qt::CheckStateRole).toInt(), Qt::Unchecked);
}

TEST_F(ConsoleTest, TwoIntegrationsOfOneSupplierAreToldApartInTheList) {
    // The row repeats company 1 and supplier 101, so the supplier's columns come out the same in
    // both rows and only the folder, the tag or the layout can tell them apart. It goes in before
    // the console opens, so the first load already has it.
    Exec("insert into " + Table("korax_ven", "integracao_neogrid") +
         " (id_integracao_neogrid, codigo_empresa, codigo_fornecedor, layout_integracao, ativo, "
         "integracao_neogrid_caminho, sigla_nome_arquivo) values (90, 1, 101, 'N', 1, '" +
         (dir.Path() / "outra").string() + "/', 'OUTRA')");
    auto console = OpenConsole();
    const QAbstractItemModel& list = *console->cxGridDBTV->model();
    std::vector<std::string> shown;  // every text of each row of supplier 101
    for (int row = 0; row < list.rowCount(); ++row) {
        if (list.index(row, 0).data().toString() != QStringLiteral("101")) continue;
        std::string texts;
        // A bar follows each cell, so a search for "|OUTRA|" matches a whole cell only. The
        // folder, which ends in "outra/", can't be mistaken for the tag.
        for (int column = 0; column < list.columnCount(); ++column)
            texts += list.index(row, column).data().toString().toStdString() + "|";
        shown.push_back(texts);
    }
    // The size has to be asserted, not just expected, since shown[0] and shown[1] are read right
    // after it.
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_NE(shown[0], shown[1]);
    EXPECT_NE(shown[1].find("|OUTRA|"), std::string::npos) << shown[1];
}

// Each case opens a new console on company 1 and reaches company 2 by another route. Afterwards
// the chooser's text, CodigoEmpresa() and the list must all say company 2. A route that moved only
// the chooser would leave one company's name above the other's rows.
TEST_F(ConsoleTest, ChooserAndListNeverDisagreeWhateverWayTheCompanyChanges) {
    using console::TF_IntegracaoNeoGridUnilever;
    struct Case {
        const char* name;
        std::function<void(TF_IntegracaoNeoGridUnilever&)> choose;  // company 2, from company 1
    };
    const Case cases[] = {
        {"an arrow key in the closed chooser",
         [](TF_IntegracaoNeoGridUnilever& console) {
             console.DBLookupComboBox1->setFocus();
             // Down in a closed combo box moves to the next entry without opening the list. A
             // reload tied only to the closing of the drop-down would miss this change.
             QTest::keyClick(console.DBLookupComboBox1, Qt::Key_Down);
         }},
        {"an arrow key, then Enter moving on",
         [](TF_IntegracaoNeoGridUnilever& console) {
             console.DBLookupComboBox1->setFocus();
             QTest::keyClick(console.DBLookupComboBox1, Qt::Key_Down);
             QTest::keyClick(console.DBLookupComboBox1, Qt::Key_Return);
             // Enter has to pass the focus on to another control, and the company chosen with the
             // arrow must survive that move.
             EXPECT_NE(QApplication::focusWidget(), console.DBLookupComboBox1);
         }},
        {"the wheel over the chooser",
         [](TF_IntegracaoNeoGridUnilever& console) {
             const QPointF at = QRectF(console.DBLookupComboBox1->rect()).center();
             // An angle delta of -120 is one notch of an ordinary wheel turned towards the user,
             // which takes a combo box one entry down, from company 1 to company 2.
             QWheelEvent wheel(at, console.DBLookupComboBox1->mapToGlobal(at), {}, QPoint(0, -120), Qt::NoButton,
                               Qt::NoModifier, Qt::NoScrollPhase, false);
             QApplication::sendEvent(console.DBLookupComboBox1, &wheel);
         }},
        {"the drop-down by Alt+Down, an arrow and Enter",
         [](TF_IntegracaoNeoGridUnilever& console) {
             console.DBLookupComboBox1->setFocus();
             // Alt+Down opens the list, and from then on the keys go to the list's view instead of
             // the combo box.
             QTest::keyClick(console.DBLookupComboBox1, Qt::Key_Down, Qt::AltModifier);
             QAbstractItemView* list = console.DBLookupComboBox1->view();
             // A failed ASSERT leaves only this lambda. The checks in the loop below still run for
             // the case.
             ASSERT_TRUE(list->isVisible());
             QTest::keyClick(list, Qt::Key_Down);
             QTest::keyClick(list, Qt::Key_Return);
             // The event loop runs for a moment, so that work queued by the closing of the list is
             // done before the checks.
             QTest::qWait(20);
         }},
        {"the drop-down and the mouse",
         [](TF_IntegracaoNeoGridUnilever& console) { ChooseCompany(console, QStringLiteral("( 02)")); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto console = OpenConsole();
        // Without this starting point a case could pass with no change at all. It also shows that
        // the choice made in the case before does not carry over into a new console.
        ASSERT_EQ(console->CodigoEmpresa(), 1);
        c.choose(*console);
        EXPECT_TRUE(console->DBLookupComboBox1->currentText().startsWith(QStringLiteral("( 02)")))
            << console->DBLookupComboBox1->currentText().toStdString();
        EXPECT_EQ(console->CodigoEmpresa(), 2);
        EXPECT_EQ(GridColumn(*console->cxGridDBTV, 0), (std::vector<std::string>{"101", "105"}));
    }

    // "&Novo" takes the company the chooser shows.
    auto console = OpenConsole();
    console->DBLookupComboBox1->setFocus();
    QTest::keyClick(console->DBLookupComboBox1, Qt::Key_Down);
    // The steps are registered before the button is clicked, because Click() does not return until
    // the modal editor has closed. The same order holds wherever WhenShown is used in these tests.
    WhenShown([&] {
        auto* editor = qobject_cast<console::TF_IntegracaoNeoGridUnileverDetalhe*>(QApplication::activeModalWidget());
        ASSERT_NE(editor, nullptr);
        // The new row lives in the console's own MainTable while the editor is open, so its
        // company can be read from here.
        EXPECT_EQ(console->MainTable.FieldByName("CODIGO_EMPRESA").AsText(), "2");
        dialogs.answers.push_back(framework::mrNo);  // in case the untouched row is questioned: not stored
        PressAlt(editor, Qt::Key_S);
    });
    console->btnNovo->Click();
    // The spare No is dropped here whether or not a box used it up.
    dialogs.answers.clear();
    EXPECT_EQ(console->CodigoEmpresa(), 2);
}

TEST_F(ConsoleTest, CompanyNotPermittedOrNoneAtAll) {
    // The working company 1 is no longer permitted: the first permitted one by name.
    Exec("delete from " + Table("korax", "usuario_empresa") + " where codigo_empresa = 1");
    {
        // The block ends this console's life before the permissions change again, so the next one
        // opens with nothing left over from it.
        auto console = OpenConsole();
        EXPECT_EQ(console->CodigoEmpresa(), 2);
        EXPECT_EQ(GridColumn(*console->cxGridDBTV, 0), (std::vector<std::string>{"101", "105"}));
    }
    Exec("delete from " + Table("korax", "usuario_empresa"));
    auto console = OpenConsole();
    EXPECT_EQ(console->DBLookupComboBox1->count(), 0);
    // With an empty chooser the company code is 0, the list has no rows, and "&Altera" is off
    // because there is no row to open.
    EXPECT_EQ(console->CodigoEmpresa(), 0);
    EXPECT_EQ(console->cxGridDBTV->model()->rowCount(), 0);
    EXPECT_FALSE(console->btnAltera->isEnabled());
}

TEST_F(ConsoleTest, NewIntegrationStoredUnderTheChosenCompanyOrLeftWithoutATrace) {
    auto console = OpenConsole();
    // Not the session's company: the one chosen here.
    ChooseCompany(*console, QStringLiteral("( 02)"));
    // Each call draws a number from the sequence for good, so this must be called once only,
    // before the first new integration.
    const auto sequence = [&] { return Rows("select korax_ven.sq_integracao_neogrid.nextval from dual")[0]; };
    const std::string before = sequence();
    // Left with "&Sair" before anything was typed: nothing is asked, nothing remains.
    WhenShown([&] {
        auto* editor = qobject_cast<console::TF_IntegracaoNeoGridUnileverDetalhe*>(QApplication::activeModalWidget());
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->windowTitle().toStdString(), "Console Integração NeoGrid - Mtrix - Detalhes");
        EXPECT_TRUE(editor->DBCheckBox1->isChecked());
        EXPECT_EQ(editor->cxDBRadioGroupLayout->ItemIndex(), 0);
        PressAlt(editor, Qt::Key_S);
        EXPECT_FALSE(editor->isVisible());
    });
    console->btnNovo->Click();
    EXPECT_TRUE(dialogs.boxes.empty());
    // The five rows are the three of company 1 and the two of company 2 that the tests start with.
    EXPECT_EQ(Rows("select count(*) from korax_ven.integracao_neogrid")[0], "5");
    // Closing the editor must not throw the chooser back to the session's company 1.
    EXPECT_EQ(console->CodigoEmpresa(), 2);

    // Stored with "&Grava": the company chosen in the console, the typed values.
    const std::string limpeza = (dir.Path() / "limpeza").string() + "/";
    std::filesystem::create_directories(limpeza);
    WhenShown([&] {
        auto* editor = qobject_cast<console::TF_IntegracaoNeoGridUnileverDetalhe*>(QApplication::activeModalWidget());
        ASSERT_NE(editor, nullptr);
        editor->DBEditFornecedor->setFocus();
        QTest::keyClicks(editor->DBEditFornecedor, "102");
        QTest::keyClick(editor->DBEditFornecedor, Qt::Key_Return);  // Enter moves on, the name shows
        EXPECT_EQ(editor->DBText1->text().toStdString(), "LIMPEZA TOTAL INDÚSTRIA QUÍMICA LTDA");
        QTest::keyClicks(editor->DBEditCaminhoArquivo, QString::fromStdString(limpeza));
        QTest::keyClick(editor->DBEditCaminhoArquivo, Qt::Key_Return);
        QTest::keyClicks(editor->DBEditSiglaNomeArquivo, "LTQ");
        QTest::mouseClick(editor->cxDBRadioGroupLayout->Item(1), Qt::LeftButton);
        PressAlt(editor, Qt::Key_G);
        EXPECT_FALSE(editor->isVisible());
    });
    console->btnNovo->Click();
    // If the number drawn at the start was 10, the integration left with "&Sair" used up 11 and
    // the stored one gets 12, hence first + 2 below. A sequence does not take back a number that
    // went unused.
    const int first = std::stoi(before);
    EXPECT_EQ(Rows("select id_integracao_neogrid, codigo_empresa, codigo_fornecedor, layout_integracao, ativo, "
                   "integracao_neogrid_caminho, sigla_nome_arquivo from korax_ven.integracao_neogrid "
                   "where codigo_fornecedor = 102"),
              std::vector<std::string>{std::to_string(first + 2) + "|2|102|Mv11|1|" + limpeza + "|LTQ"});
    // Supplier 102 stands after 105, so the list does not go by supplier code and the new
    // integration comes last.
    EXPECT_EQ(GridColumn(*console->cxGridDBTV, 0), (std::vector<std::string>{"101", "105", "102"}));
}

// The console keeps the user's place: Enter on a row opens it as "&Altera"
// does, and once the editor closes the list shows the row edited (or the new
// one stored) selected, not its first row.
TEST_F(ConsoleTest, EnterOpensARowAndTheListKeepsTheUsersPlace) {
    auto console = OpenConsole();  // company 1: integrations of suppliers 101, 103, 104
    framework::DBTableView* grid = console->cxGridDBTV;
    // Answers with the supplier's code only if exactly one row is selected and it is the dataset's
    // current one. RecNo() counts from 1 and the view from 0, so record 2 must be view row 1.
    // Otherwise it returns a text that equals no code, and the failed check explains itself.
    const auto selected = [&] {
        const QModelIndexList rows = grid->selectionModel()->selectedRows();
        return rows.size() == 1 && rows[0].row() == console->MainTable.RecNo() - 1
                   ? console->MainTable.FieldByName("CODIGO_FORNECEDOR").AsText()
                   : std::string("(seleção fora da linha corrente)");
    };
    const auto inEditor = [](std::function<void(console::TF_IntegracaoNeoGridUnileverDetalhe&)> steps) {
        // The steps are captured by copy because they run after inEditor has returned, when its
        // parameter is gone. What the steps themselves capture by reference lives in the test
        // body, which outlasts them.
        WhenShown([steps] {
            auto* editor =
                qobject_cast<console::TF_IntegracaoNeoGridUnileverDetalhe*>(QApplication::activeModalWidget());
            ASSERT_NE(editor, nullptr);
            steps(*editor);
        });
    };
    // Back from the editor the console is active again, as the user finds it (the offscreen platform
    // needs to be told).
    const auto back = [&] {
        console->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(console.get()));
    };
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_Down);
    std::string opened;
    inEditor([&](console::TF_IntegracaoNeoGridUnileverDetalhe& editor) {
        opened = editor.DBEditFornecedor->text().toStdString();
        editor.DBEditSiglaNomeArquivo->setFocus();
        editor.DBEditSiglaNomeArquivo->selectAll();
        QTest::keyClicks(editor.DBEditSiglaNomeArquivo, "OUTRA");
        PressAlt(&editor, Qt::Key_G);
    });
    QTest::keyClick(grid, Qt::Key_Return);
    back();
    EXPECT_EQ(opened, "103");  // the row Enter was pressed on
    // Qt reports no focus widget while no window is active, so this check needs back() to have run
    // first.
    EXPECT_EQ(QApplication::focusWidget(), grid);
    EXPECT_EQ(selected(), "103");
    EXPECT_EQ(Rows("select sigla_nome_arquivo from korax_ven.integracao_neogrid where codigo_fornecedor = 103")[0],
              "OUTRA");

    // Left with "&Sair": the row stays selected too.
    QTest::keyClick(grid, Qt::Key_Down);
    inEditor([&](console::TF_IntegracaoNeoGridUnileverDetalhe& editor) { PressAlt(&editor, Qt::Key_S); });
    QTest::keyClick(grid, Qt::Key_Return);
    back();
    // This also proves the place was kept after the first edit: Down from 103 leads to 104, while
    // Down from the first row would have led to 103 again.
    EXPECT_EQ(selected(), "104");

    // A new integration left without storing: the row that was selected.
    inEditor([&](console::TF_IntegracaoNeoGridUnileverDetalhe& editor) { PressAlt(&editor, Qt::Key_S); });
    PressAlt(grid, Qt::Key_N);
    back();
    EXPECT_EQ(selected(), "104");

    // A new integration stored: it is the row selected.
    QTest::keyClick(grid, Qt::Key_Home);
    const std::string folder = (dir.Path() / "saida").string();
    inEditor([&](console::TF_IntegracaoNeoGridUnileverDetalhe& editor) {
        editor.DBEditFornecedor->setFocus();
        QTest::keyClicks(editor.DBEditFornecedor, "102");
        QTest::keyClick(editor.DBEditFornecedor, Qt::Key_Return);
        QTest::keyClicks(editor.DBEditCaminhoArquivo, QString::fromStdString(folder));
        QTest::keyClick(editor.DBEditCaminhoArquivo, Qt::Key_Return);
        QTest::keyClicks(editor.DBEditSiglaNomeArquivo, "NOVA");
        PressAlt(&editor, Qt::Key_G);
    });
    PressAlt(grid, Qt::Key_N);
    EXPECT_EQ(console->MainTable.RecordCount(), 4);
    // Home had moved the selection to the first row, so ending up on 102 can only come from
    // storing the new integration.
    EXPECT_EQ(selected(), "102");
    // The streamed text is evaluated only when the check fails, so boxes[0] is not touched while
    // the list is empty.
    EXPECT_TRUE(dialogs.boxes.empty()) << dialogs.boxes[0].text;
}

TEST_F(ConsoleTest, ChangingAnIntegrationStoresOrAsksWhenLeft) {
    auto console = OpenConsole();
    console->MainTable.SetRecNo(2);  // integration 2
    // An answer of 0 means that no question is expected and none is queued. The key is judged by
    // its first letter: "G" stores, anything else leaves with "&Sair".
    const auto edit = [&](const char* sigla, int answer, const char* key) {
        WhenShown([&] {
            auto* editor =
                qobject_cast<console::TF_IntegracaoNeoGridUnileverDetalhe*>(QApplication::activeModalWidget());
            ASSERT_NE(editor, nullptr);
            EXPECT_EQ(editor->DBEditFornecedor->text().toStdString(), "103");
            editor->DBEditSiglaNomeArquivo->setFocus();
            editor->DBEditSiglaNomeArquivo->selectAll();
            QTest::keyClicks(editor->DBEditSiglaNomeArquivo, sigla);
            // The answer has to be waiting before the key is pressed, as the question comes up
            // inside PressAlt.
            if (answer) dialogs.answers.push_back(answer);
            PressAlt(editor, key[0] == 'G' ? Qt::Key_G : Qt::Key_S);
        });
        // A table view takes its mouse events on the viewport, and visualRect() gives positions in
        // the viewport's coordinates. View row 1 is record 2, the one set current before.
        QTest::mouseDClick(console->cxGridDBTV->viewport(), Qt::LeftButton, {},
                           console->cxGridDBTV->visualRect(console->cxGridDBTV->model()->index(1, 1)).center());
    };
    const auto sigla = [&] {
        return Rows("select sigla_nome_arquivo from korax_ven.integracao_neogrid where id_integracao_neogrid = 2")[0];
    };
    const std::string original = sigla();
    edit("XYZ", 0, "G");
    EXPECT_EQ(sigla(), "XYZ");
    console->MainTable.SetRecNo(2);
    edit("ABC", framework::mrNo, "S");
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(dialogs.boxes[0].text, "Dados alterados. Deseja gravar o registro?");
    // "XYZ" is the value stored by the first round, so the "ABC" typed in the second one was
    // dropped.
    EXPECT_EQ(sigla(), "XYZ");
    // The refused change must be cancelled in the console's dataset too, not left there as an open
    // edit.
    EXPECT_EQ(console->MainTable.State(), data::DataSetState::Browse);
}

}  // namespace
}  // namespace consoletest
