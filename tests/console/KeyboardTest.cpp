// The screens by keyboard alone: every acting control has a key (an Alt
// letter unique on its screen, Insert and Delete in the lists, F3 on a
// picker's field), Tab visits the controls in a sensible order and then the
// tool-bar buttons, Esc leaves
// the editor and the period dialog, and a focused check box shows it.
#include <QAbstractButton>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QTest>
#include <map>

#include "ConsoleFixture.h"
#include "U_IntegracaoNeoGridUnileverDetalhe.h"
#include "U_IntegracaoNeoGridUnileverPeriodoSelecionado.h"

namespace consoletest {
namespace {

using console::TF_IntegracaoNeoGridUnileverDetalhe;
using console::TF_IntegracaoNeoGridUnileverPeriodoSelecionado;
using frameworktest::WhenShown;

// The letter after a single '&' of a caption, upper case; none without one.
std::optional<QChar> AltLetter(const QString& caption) {
    // Stopping one short of the end means a trailing '&' yields no letter and caption[i + 1] stays
    // in range. For "A&&B &Novo" the pair at 1 and 2 is skipped, and the '&' at 5 gives N.
    for (int i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != QLatin1Char('&')) continue;
        if (caption[i + 1] != QLatin1Char('&')) return caption[i + 1].toUpper();
        ++i;  // "&&" is a plain ampersand
    }
    return std::nullopt;
}

// Who holds each Alt letter on what `window` shows now: buttons, labels
// that lead to a control, page tabs. A letter held twice appears twice.
std::multimap<char, std::string> AltLetters(QWidget* window) {
    // A multimap, since a plain map would drop the second holder of a letter and hide the very
    // clash the test looks for.
    std::multimap<char, std::string> letters;
    const auto add = [&](const QString& caption, const QString& owner) {
        if (const auto letter = AltLetter(caption)) letters.emplace(letter->toLatin1(), owner.toStdString());
    };
    // The search goes through all descendants, and isVisible leaves out those on pages not shown.
    // A window with tabs therefore has to be read once per page.
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>())
        if (button->isVisible()) add(button->text(), button->objectName());
    for (QLabel* label : window->findChildren<QLabel*>())
        if (label->isVisible() && label->buddy()) add(label->text(), label->objectName());
    // A single tab is not a widget and has no object name, so its caption, '&' included,
    // identifies it, as in "aba &Filiais".
    for (QTabBar* tabs : window->findChildren<QTabBar*>())
        if (tabs->isVisible())
            for (int i = 0; i < tabs->count(); ++i) add(tabs->tabText(i), QStringLiteral("aba ") + tabs->tabText(i));
    return letters;
}

// Asks the window, not the application, so the answer holds even while the window is not the
// active one.
QWidget* Focused(QWidget* window) { return window->focusWidget(); }

// Falls back from object name to button caption to class name. The expected Tab chains depend on
// this order: "framework::DBTableView" there is a class name, so giving that list an object name
// would change the chain.
std::string Name(QWidget* widget) {
    if (!widget) return "(nenhum)";
    const QString name = widget->objectName();
    if (!name.isEmpty()) return name.toStdString();
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) return button->text().toStdString();
    return widget->metaObject()->className();
}

// Fixture for tests that drive the screens with keys. InEditor opens console and editor and runs a
// test's steps while the editor is up; the free functions above turn captions, focus and controls
// into values that can be compared and printed.
class KeyboardTest : public ConsoleTest {
protected:
    // The integration editor opened from the console by its keys, on the
    // first integration (Alt+A) or a new one (Alt+N), with `steps` run in it;
    // left with "&Sair" if still open. The console stays for `console`.
    void InEditor(bool nova, const std::function<void(TF_IntegracaoNeoGridUnileverDetalhe&)>& steps) {
        // A further call replaces the console of the previous one, so pointers into the old
        // console end here.
        console = OpenConsole();
        // Registered before the key press below, which opens the modal editor that the steps need.
        WhenShown([&] {
            auto* editor = qobject_cast<TF_IntegracaoNeoGridUnileverDetalhe*>(QApplication::activeModalWidget());
            ASSERT_NE(editor, nullptr);
            steps(*editor);
            // Steps that leave changes behind must have queued an answer for the question this
            // raises.
            if (editor->isVisible()) editor->B_Sair->Click();
        });
        PressAlt(console.get(), nova ? Qt::Key_N : Qt::Key_A);
    }

    // Outlives the editor, so a test can still examine the console after InEditor returns. The
    // member shares its name with the namespace; `console::` still finds the namespace, because a
    // lookup before "::" ignores variables.
    std::unique_ptr<console::TF_IntegracaoNeoGridUnilever> console;
};

TEST_F(KeyboardTest, AltLettersAreUniqueOnEveryScreenAndNameItsActingControls) {
    // Set before any screen is opened; the letters expected below hold with this setting on.
    AddSetting("telas", "mostrar_nova_exportacao", "1");
    using Letters = std::multimap<char, std::string>;
    // The keys must match the names under which the screens are gathered below. Each list is
    // complete, so a new button with an Alt letter has to be added here as well.
    const std::map<std::string, Letters> expected = {
        {"console",
         {{'A', "btnAltera"}, {'E', "lblEmpresa"}, {'L', "btnLocaliza"}, {'N', "btnNovo"}, {'S', "btnSair"}}},
        {"editor, Produtos Habilitados",
         {{'F', "aba &Filiais"},
          {'G', "B_Grava"},
          {'H', "aba &Histórico"},
          {'N', "B_Novo"},
          {'P', "aba &Produtos Habilitados"},
          {'S', "B_Sair"}}},
        {"editor, Filiais",
         {{'F', "aba &Filiais"},
          {'G', "B_Grava"},
          {'H', "aba &Histórico"},
          {'N', "B_Novo"},
          {'P', "aba &Produtos Habilitados"},
          {'S', "B_Sair"}}},
        {"editor, Histórico",
         {{'E', "bAdicionaIntegracao"},
          {'F', "aba &Filiais"},
          {'G', "B_Grava"},
          {'H', "aba &Histórico"},
          {'N', "B_Novo"},
          {'P', "aba &Produtos Habilitados"},
          {'S', "B_Sair"}}},
        {"período", {{'C', "b_cancelar"}, {'G', "B_Sair"}}},
        {"pesquisa",
         {{'C', "B_Cancela"},
          {'I', "RadioIdentico"},
          {'L', "B_Localiza"},
          {'M', "RadioMaiuscula"},
          {'N', "RadioMinuscula"},
          {'O', "B_OK"}}},
    };

    std::map<std::string, Letters> seen;
    InEditor(false, [&](TF_IntegracaoNeoGridUnileverDetalhe& editor) {
        const std::pair<QWidget*, const char*> pages[] = {{editor.tbProdutos, "editor, Produtos Habilitados"},
                                                          {editor.TabSheet1, "editor, Filiais"},
                                                          {editor.TabSheet2, "editor, Histórico"}};
        for (const auto& [page, name] : pages) {
            // The page has to be current before its letters are read, since the controls of the
            // others are not visible. That is why E shows up for Histórico alone.
            editor.PageControl1->setCurrentWidget(page);
            seen[name] = AltLetters(&editor);
        }
        // Each dialog's reader is registered before the click that opens it, and ends with Esc so
        // that the click handler can return.
        WhenShown([&] {
            seen["pesquisa"] = AltLetters(framework::F_PesquisaGlobalXE);
            QTest::keyClick(framework::F_PesquisaGlobalXE->Word_Search, Qt::Key_Escape);
        });
        editor.bFornecedorClick(editor.bFornecedor);
        WhenShown([&] {
            QWidget* dialog = QApplication::activeModalWidget();
            seen["período"] = AltLetters(dialog);
            QTest::keyClick(dialog, Qt::Key_Escape);
        });
        editor.bAdicionaIntegracaoClick(editor.bAdicionaIntegracao);
    });
    // Read once the editor has closed; the console is still held by the fixture.
    seen["console"] = AltLetters(console.get());

    for (const auto& [screen, letters] : expected) {
        SCOPED_TRACE(screen);
        // Indexing `seen` creates an empty entry for a screen that was never gathered, so a
        // missing screen fails this comparison instead of being passed over.
        EXPECT_EQ(seen[screen], letters);
        // Adds the culprit's name to the failure: if two controls held N, both would be reported,
        // each with a count of 2.
        for (const auto& [letter, owner] : seen[screen])
            EXPECT_EQ(seen[screen].count(letter), 1u) << "Alt+" << letter << " repetida: " << owner;
    }
}

TEST_F(KeyboardTest, ConsoleChooserIsReachedByTabAndByItsLabel) {
    console = OpenConsole();
    EXPECT_EQ(Focused(console.get()), console->DBLookupComboBox1) << Name(Focused(console.get()));
    // Starts at the last stop of the chain, so that Tab has to wrap round to the chooser.
    console->btnSair->setFocus();
    QTest::keyClick(console->btnSair, Qt::Key_Tab);
    EXPECT_EQ(Focused(console.get()), console->DBLookupComboBox1) << Name(Focused(console.get()));
    QTest::keyClick(console->DBLookupComboBox1, Qt::Key_Tab);
    EXPECT_EQ(Focused(console.get()), console->cxGridDBTV) << Name(Focused(console.get()));
    // Alt+E belongs to the label lblEmpresa, which passes the focus to the control it is tied to.
    PressAlt(console->cxGridDBTV, Qt::Key_E);
    EXPECT_EQ(Focused(console.get()), console->DBLookupComboBox1) << Name(Focused(console.get()));
}

// The names of the controls Tab visits from `start` until it comes back to it.
std::vector<std::string> TabChain(QWidget* window, QWidget* start) {
    // `start` itself is left out of the result: the chain ends when the focus returns to it.
    std::vector<std::string> chain;
    start->setFocus(Qt::TabFocusReason);
    // The limit ends the walk if the focus gets caught in a loop that does not include `start`.
    // The marker added after it then makes the comparison fail with a readable chain.
    for (int step = 0; step < 30; ++step) {
        // Sent to the control that has the focus now, which changes with each step.
        QTest::keyClick(Focused(window), Qt::Key_Tab);
        if (Focused(window) == start) return chain;
        chain.push_back(Name(Focused(window)));
    }
    chain.push_back("(não voltou ao início)");
    return chain;
}

// Tab visits the screen's fields, then its tool-bar buttons left to right,
// then the first field again; a focused button shows its focus, and Space or
// Enter presses it.
TEST_F(KeyboardTest, TabGoesThroughTheFieldsThenTheToolBarButtons) {
    AddSetting("telas", "mostrar_nova_exportacao", "1");
    std::map<std::string, std::vector<std::string>> seen;
    // This console serves just the walk on the next line; InEditor then opens another in its
    // place.
    console = OpenConsole();
    seen["console"] = TabChain(console.get(), console->DBLookupComboBox1);
    InEditor(false, [&](TF_IntegracaoNeoGridUnileverDetalhe& editor) {
        seen["editor"] = TabChain(&editor, editor.DBEditFornecedor);
        // The callback is queued first, because the click on bFornecedor returns after the picker
        // has closed.
        WhenShown([&] {
            auto* picker = framework::F_PesquisaGlobalXE;
            QTest::keyClicks(picker->Word_Search, "a");  // "&Localizar" is on with a text to search
            seen["pesquisa"] = TabChain(picker, picker->ComboBox1);
            QTest::keyClick(picker->Word_Search, Qt::Key_Escape);
        });
        editor.bFornecedorClick(editor.bFornecedor);
        WhenShown([&] {
            QWidget* dialog = QApplication::activeModalWidget();
            // The dialog is known here merely as a QWidget, so the first date is looked up by its
            // object name.
            seen["período"] = TabChain(dialog, dialog->findChild<QWidget*>(QStringLiteral("cxDateEditInicial")));
            QTest::keyClick(dialog, Qt::Key_Escape);
        });
        editor.bAdicionaIntegracaoClick(editor.bAdicionaIntegracao);
    });
    // The start of each walk is missing from its list. "qt_tabwidget_tabbar" is the name Qt itself
    // gives a tab widget's bar. In the search dialog RadioMaiuscula is a Tab stop, while
    // RadioMinuscula and RadioIdentico are not.
    const std::map<std::string, std::vector<std::string>> expected = {
        {"console", {"cxGridDBTV", "btnNovo", "btnAltera", "btnLocaliza", "btnSair"}},
        {"editor",
         {"bFornecedor", "DBEditCaminhoArquivo", "bCaminho", "DBEditSiglaNomeArquivo", "DBCheckBox1", "NeoGrid",
          "qt_tabwidget_tabbar", "framework::DBTableView", "B_Adiciona", "B_Exclui", "B_Novo", "B_Grava", "B_Sair"}},
        {"período", {"cxDateEditFinal", "ChckBxResumoVendas", "B_Sair", "b_cancelar"}},
        {"pesquisa", {"ComboBox2", "Word_Search", "DBGrid1", "RadioMaiuscula", "B_OK", "B_Cancela", "B_Localiza"}},
    };
    for (const auto& [screen, chain] : expected) EXPECT_EQ(seen[screen], chain) << screen;
}

TEST_F(KeyboardTest, AFocusedToolBarButtonShowsItsFocusAndSpaceOrEnterPressesIt) {
    for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Return}) {
        SCOPED_TRACE(QKeySequence(key).toString().toStdString());
        auto dialog = framework::CreateForm<TF_IntegracaoNeoGridUnileverPeriodoSelecionado>();
        dialog->vid_integracao_neogrid = 1;
        // Starts as true, so that finding it false at the end proves the cancel button reset it.
        dialog->v_confirmar = true;
        // Recorded inside the callback and checked after ShowModal; it stays false if the callback
        // stops early.
        bool focusShown = false;
        WhenShown([&] {
            // Taken before the button gets the focus, as the picture to compare with.
            const QImage alone = dialog->b_cancelar->grab().toImage();
            QTest::keyClick(dialog->cxDateEditInicial, Qt::Key_Backtab);  // the last of the chain
            ASSERT_EQ(Focused(dialog.get()), dialog->b_cancelar) << Name(Focused(dialog.get()));
            // The same button is drawn again with the focus on it; any difference in the pixels
            // counts as showing it.
            focusShown = dialog->b_cancelar->grab().toImage() != alone;
            QTest::keyClick(dialog->b_cancelar, key);
            EXPECT_FALSE(dialog->isVisible());
        });
        // Returns when the callback's key press has closed the dialog, so the checks below see the
        // final state.
        dialog->ShowModal();
        EXPECT_TRUE(focusShown);
        EXPECT_FALSE(dialog->v_confirmar);  // "&Cancelar" was pressed
        EXPECT_TRUE(dialogs.boxes.empty());
    }
}

TEST_F(KeyboardTest, TabVisitsTheEditorsControlsEachButtonAfterWhatItActsOn) {
    InEditor(false, [&](TF_IntegracaoNeoGridUnileverDetalhe& editor) {
        // Compares the controls themselves, where the previous walk compares their names, so a
        // control that shares its class name with another cannot stand in for it.
        QWidget* layout = editor.cxDBRadioGroupLayout->Item(0);  // NeoGrid, the layout of integration 1
        QWidget* tabs = editor.PageControl1->tabBar();
        const std::vector<QWidget*> expected = {editor.bFornecedor,
                                                editor.DBEditCaminhoArquivo,
                                                editor.bCaminho,
                                                editor.DBEditSiglaNomeArquivo,
                                                editor.DBCheckBox1,
                                                layout,
                                                tabs,
                                                editor.cxGridProdutos,
                                                editor.B_Adiciona,
                                                editor.B_Exclui,
                                                editor.B_Novo,
                                                editor.B_Grava,
                                                editor.B_Sair,
                                                editor.DBEditFornecedor};
        // The editor opens with the focus on the supplier's code, so the list of expected stops
        // begins with the control after it and ends with the wrap back to it.
        EXPECT_EQ(Focused(&editor), editor.DBEditFornecedor) << Name(Focused(&editor));
        for (QWidget* next : expected) {
            // Tab goes to the control that really has the focus, so after one wrong stop the
            // following messages show the path actually taken.
            QTest::keyClick(Focused(&editor), Qt::Key_Tab);
            EXPECT_EQ(Focused(&editor), next) << "esperado " << Name(next) << ", está em " << Name(Focused(&editor));
        }
        // On the other pages, the list and then its buttons.
        const std::pair<QWidget*, std::vector<QWidget*>> pages[] = {
            {editor.TabSheet1, {editor.cxGridFiliais, editor.b_adicionaFilial, editor.b_ExcluiFilial}},
            {editor.TabSheet2, {editor.cxGridHistorico}}};
        for (const auto& [page, controls] : pages) {
            editor.PageControl1->setCurrentWidget(page);
            // Each page is entered from the tab bar, which precedes the page's content in the
            // chain.
            tabs->setFocus();
            for (QWidget* next : controls) {
                QTest::keyClick(Focused(&editor), Qt::Key_Tab);
                EXPECT_EQ(Focused(&editor), next)
                    << "esperado " << Name(next) << ", está em " << Name(Focused(&editor));
            }
        }
    });
}

TEST_F(KeyboardTest, EnterMovesFromFieldToFieldAndPressesAFocusedButton) {
    InEditor(false, [&](TF_IntegracaoNeoGridUnileverDetalhe& editor) {
        // From the supplier's code to the folder, past the picker's button.
        QTest::keyClick(editor.DBEditFornecedor, Qt::Key_Return);
        // Enter skips bFornecedor, where Tab would stop. That is why the button is reached
        // backwards below.
        EXPECT_EQ(Focused(&editor), editor.DBEditCaminhoArquivo) << Name(Focused(&editor));
        // On the picker's button, reached by Shift+Tab, Enter presses it.
        QTest::keyClick(editor.DBEditCaminhoArquivo, Qt::Key_Backtab);
        ASSERT_EQ(Focused(&editor), editor.bFornecedor) << Name(Focused(&editor));
        // Queued before Enter, since the picker opens during that key press.
        PickWhenShown(0, "105");
        QTest::keyClick(editor.bFornecedor, Qt::Key_Return);
        EXPECT_EQ(editor.DBEditFornecedor->text().toStdString(), "105");
        dialogs.answers.push_back(framework::mrNo);  // leaving: not stored
    });
}

// Chooses what it is asked for, and tells where it started.
class FolderDialogs : public frameworktest::ScriptedDialogs {
public:
    // Notes the starting folder and answers with `chosen`, which a test sets beforehand. When it
    // is empty, the result still holds a value, an empty string, and the tests use that as a
    // cancelled choice.
    std::optional<std::string> ChooseFolder(const std::string& /*caption*/, const std::string& folder) override {
        asked.push_back(folder);
        return chosen;
    }
    std::string chosen;
    std::vector<std::string> asked;
};

TEST_F(KeyboardTest, F3OrF2OnAPickersFieldOpensItsPicker) {
    FolderDialogs folders;
    // From here on the boxes and answers are those of `folders`, not of the fixture's `dialogs`.
    // The object is local, so the fixture's dialogs must be put back before the test ends, or a
    // pointer to a destroyed object would remain.
    framework::SetDialogs(&folders);
    for (const Qt::Key key : {Qt::Key_F3, Qt::Key_F2}) {
        SCOPED_TRACE(QKeySequence(key).toString().toStdString());
        folders.asked.clear();
        // Each key gets its own folder, and below its own supplier, so the second round cannot
        // pass on values from the first.
        folders.chosen = (dir.Path() / (key == Qt::Key_F3 ? "f3" : "f2")).string();
        InEditor(false, [&](TF_IntegracaoNeoGridUnileverDetalhe& editor) {
            PickWhenShown(0, key == Qt::Key_F3 ? "105" : "102");
            QTest::keyClick(editor.DBEditFornecedor, key);
            EXPECT_EQ(editor.DBEditFornecedor->text().toStdString(), key == Qt::Key_F3 ? "105" : "102");
            EXPECT_FALSE(editor.DBText1->text().isEmpty());
            EXPECT_EQ(Focused(&editor), editor.DBEditFornecedor);

            QTest::keyClick(editor.DBEditFornecedor, Qt::Key_Tab);
            // Two Tabs are needed from the supplier's code to the folder: the picker's button lies
            // between them.
            QTest::keyClick(editor.bFornecedor, Qt::Key_Tab);
            ASSERT_EQ(Focused(&editor), editor.DBEditCaminhoArquivo);
            QTest::keyClick(editor.DBEditCaminhoArquivo, key);
            // Exactly one request shows that the key opened the chooser once; the Space below must
            // bring the count to two.
            ASSERT_EQ(folders.asked.size(), 1u);
            EXPECT_EQ(editor.DBEditCaminhoArquivo->text().toStdString(), folders.chosen);

            // The "..." buttons themselves, reached by Tab, act on Space.
            folders.chosen = (dir.Path() / "espaco").string();
            QTest::keyClick(editor.DBEditCaminhoArquivo, Qt::Key_Tab);
            ASSERT_EQ(Focused(&editor), editor.bCaminho);
            QTest::keyClick(editor.bCaminho, Qt::Key_Space);
            EXPECT_EQ(folders.asked.size(), 2u);
            EXPECT_EQ(editor.DBEditCaminhoArquivo->text().toStdString(), folders.chosen);
            // The answer goes to `folders`, because it is the one in charge when the editor is
            // left.
            folders.answers.push_back(framework::mrNo);  // leaving: not stored
        });
    }
    framework::SetDialogs(&dialogs);
}

// The folder chooser opens where the integration writes, or at the user's
// home: never at the program's own folder.
TEST_F(KeyboardTest, FolderChooserOpensAtTheIntegrationsFolderOrTheHome) {
    FolderDialogs folders;
    framework::SetDialogs(&folders);
    struct Case {
        const char* name;
        QString typed;  // in the folder box first
        std::string asked;
    };
    // The slash at the end is kept on purpose in the expected value: the chooser must get the
    // folder as it stands in the box.
    const std::string saida = (dir.Path() / "saida").string() + "/";
    const Case cases[] = {
        {"the integration's folder", QString::fromStdString(saida), saida},
        {"no folder: the home", QString(), QDir::homePath().toStdString()},
        {"a folder not from the root: the home", QStringLiteral("saida relativa"), QDir::homePath().toStdString()},
    };
    // One editor serves all three cases, since choosing nothing stores nothing; the single No at
    // the end covers the changes of all of them.
    InEditor(false, [&](TF_IntegracaoNeoGridUnileverDetalhe& editor) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            folders.asked.clear();
            editor.DBEditCaminhoArquivo->setFocus();
            editor.DBEditCaminhoArquivo->selectAll();
            // Needed for the case without a folder, where typing an empty text would leave the
            // selected one in place.
            QTest::keyClick(editor.DBEditCaminhoArquivo, Qt::Key_Delete);
            QTest::keyClicks(editor.DBEditCaminhoArquivo, c.typed);
            QTest::keyClick(editor.DBEditCaminhoArquivo, Qt::Key_F3);  // cancelled: chosen is empty
            // Comparing the whole list also proves that the chooser opened once and no more.
            EXPECT_EQ(folders.asked, std::vector<std::string>{c.asked});
        }
        folders.answers.push_back(framework::mrNo);  // leaving: not stored
    });
    framework::SetDialogs(&dialogs);
}

TEST_F(KeyboardTest, InsertAddsDeleteRemovesAndSpaceSwitchesInTheLists) {
    // Queries the table anew at each call. A row reads as product, colon, flag, such as "57:1",
    // and the order by id puts the newest last, so products().back().back() is the flag of the
    // product just added.
    const auto products = [&] {
        return Rows(
            "select sequencial_produto || ':' || integracao_ativa from korax_ven.produto_neogrid "
            "where id_integracao_neogrid = 1 order by id_produto_neogrid");
    };
    const auto branches = [&] {
        return Rows(
            "select codigo_fornecedor from korax_ven.integracao_neogrid_filiais "
            "where id_integracao_neogrid = 1 order by codigo_fornecedor");
    };
    const std::vector<std::string> productsBefore = products();
    const std::vector<std::string> branchesBefore = branches();
    InEditor(false, [&](TF_IntegracaoNeoGridUnileverDetalhe& editor) {
        // Products: Alt+P takes the focus into their list; Insert picks one, Space
        // switches the current one, Delete removes it.
        PressAlt(editor.DBEditFornecedor, Qt::Key_P);
        // Lets pending events run, so that a focus change made after the key press is done before
        // it is checked.
        QTest::qWait(0);
        ASSERT_EQ(Focused(&editor), editor.cxGridProdutos) << Name(Focused(&editor));
        std::vector<std::string> offered;
        frameworktest::WhenShown([&] {
            auto* picker = framework::F_PesquisaGlobalXE;
            // Column 0 holds the code by which the product is found again in the editor's list
            // below.
            offered = GridColumn(*picker->DBGrid1, 0);
            picker->DBGrid1->setFocus();
            QTest::keyClick(picker->DBGrid1, Qt::Key_Return);  // the first offered
        });
        QTest::keyClick(editor.cxGridProdutos, Qt::Key_Insert);
        ASSERT_FALSE(offered.empty());
        // The row is already in the table while the editor is open and without Grava: the lists
        // store at once, apart from the header. This is also why no answer is queued for leaving.
        EXPECT_EQ(products().size(), productsBefore.size() + 1);
        EXPECT_EQ(products().back().back(), '1');

        // Space and Delete act on the current row, so the new product is made current first
        // instead of relying on where Insert left the list.
        ASSERT_TRUE(editor.Q_Produtos.Locate("CODIGO_PRODUTO", {data::Value::Text(offered[0])}));
        QTest::keyClick(editor.cxGridProdutos, Qt::Key_Space);
        EXPECT_EQ(products().back().back(), '0');
        // A second Space switches the flag back, which shows that the key toggles rather than just
        // turning off.
        QTest::keyClick(editor.cxGridProdutos, Qt::Key_Space);
        EXPECT_EQ(products().back().back(), '1');

        ASSERT_TRUE(editor.Q_Produtos.Locate("CODIGO_PRODUTO", {data::Value::Text(offered[0])}));
        dialogs.answers = {framework::mrYes};
        QTest::keyClick(editor.cxGridProdutos, Qt::Key_Delete);
        // Only the beginning is compared, as the text after the dash depends on the product
        // offered first.
        EXPECT_TRUE(
            dialogs.boxes.back().text.starts_with("Deseja excluir da integração o produto " + offered[0] + " - "))
            << dialogs.boxes.back().text;
        EXPECT_EQ(products(), productsBefore);

        // Branches: Alt+F shows their page with the focus in the list.
        PressAlt(editor.cxGridProdutos, Qt::Key_F);
        QTest::qWait(0);
        EXPECT_EQ(editor.PageControl1->currentWidget(), editor.TabSheet1);
        ASSERT_EQ(Focused(&editor), editor.cxGridFiliais) << Name(Focused(&editor));
        PickWhenShown(0, "102");
        QTest::keyClick(editor.cxGridFiliais, Qt::Key_Insert);
        std::vector<std::string> expected = branchesBefore;
        expected.push_back("102");
        // Sorted by number to match the query's order: as text, "1000" would come before "102".
        std::sort(expected.begin(), expected.end(),
                  [](const std::string& a, const std::string& b) { return std::stoi(a) < std::stoi(b); });
        EXPECT_EQ(branches(), expected);
        ASSERT_TRUE(editor.Q_Filiais.Locate("CODIGO_FORNECEDOR", {data::Value::Number(102)}));
        // One answer for each Delete below: the first is declined and changes nothing, the second
        // removes the branch.
        dialogs.answers = {framework::mrNo, framework::mrYes};
        QTest::keyClick(editor.cxGridFiliais, Qt::Key_Delete);  // declined
        EXPECT_EQ(branches(), expected);
        QTest::keyClick(editor.cxGridFiliais, Qt::Key_Delete);
        EXPECT_EQ(branches(), branchesBefore);
    });
}

TEST_F(KeyboardTest, EscLeavesTheEditorAskingOnlyWhenSomethingChanged) {
    const auto sigla = [&] {
        return Rows("select sigla_nome_arquivo from korax_ven.integracao_neogrid where id_integracao_neogrid = 1")[0];
    };
    // Read before any case runs. The case that stores "ABC" comes last, because the ones before it
    // compare with this value.
    const std::string original = sigla();
    struct Case {
        const char* name;
        const char* typed;         // into the file-name tag, nothing when empty
        std::vector<int> answers;  // to "Dados alterados", one per Esc
        std::string stored;
    };
    const Case cases[] = {
        {"nothing changed: closes at once", "", {}, original},
        {"changed, Cancel then No: stays, then closes without storing",
         "XYZ",
         {framework::mrCancel, framework::mrNo},
         original},
        {"changed, Yes: stores and closes", "ABC", {framework::mrYes}, "ABC"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.boxes.clear();
        InEditor(false, [&](TF_IntegracaoNeoGridUnileverDetalhe& editor) {
            // An empty `typed` leaves the field untouched, so the editor has no change to ask
            // about.
            if (*c.typed) {
                editor.DBEditSiglaNomeArquivo->setFocus();
                editor.DBEditSiglaNomeArquivo->selectAll();
                QTest::keyClicks(editor.DBEditSiglaNomeArquivo, c.typed);
            }
            // One Esc per answer, and at least one, so that the case without questions presses it
            // too.
            for (std::size_t i = 0; i < std::max<std::size_t>(c.answers.size(), 1); ++i) {
                if (i < c.answers.size()) dialogs.answers.push_back(c.answers[i]);
                QTest::keyClick(Focused(&editor), Qt::Key_Escape);
                // The editor must stay open until the last Esc. With two answers, 1 < 2 keeps it
                // open after the first and 2 < 2 closes it after the second; with none, 1 < 0 is
                // false and it closes at once.
                EXPECT_EQ(editor.isVisible(), i + 1 < c.answers.size()) << "Esc " << i + 1;
            }
        });
        // No box, two boxes and one box for the three cases, so an unchanged record must close
        // without a question.
        EXPECT_EQ(dialogs.boxes.size(), c.answers.size());
        for (const auto& box : dialogs.boxes) EXPECT_EQ(box.text, "Dados alterados. Deseja gravar o registro?");
        EXPECT_EQ(sigla(), c.stored);
    }
}

TEST_F(KeyboardTest, EscCancelsThePeriodDialog) {
    auto dialog = framework::CreateForm<TF_IntegracaoNeoGridUnileverPeriodoSelecionado>();
    dialog->vid_integracao_neogrid = 1;
    // Starts as true, so that false afterwards is the work of Esc and not the initial value.
    dialog->v_confirmar = true;
    WhenShown([&] {
        for (QWidget* control :
             std::initializer_list<QWidget*>{dialog->cxDateEditInicial, dialog->ChckBxResumoVendas}) {
            control->setFocus();
            QTest::keyClick(control, Qt::Key_Escape);
            // The check box gets its turn only if Esc on the date left the dialog open; a closed
            // dialog must not be sent more keys.
            if (!dialog->isVisible()) break;
        }
        EXPECT_FALSE(dialog->isVisible());
    });
    dialog->ShowModal();
    EXPECT_FALSE(dialog->v_confirmar);
    EXPECT_TRUE(dialogs.boxes.empty());
    // A run would leave an entry in the history with today's date; cancelling must leave none.
    EXPECT_TRUE(
        Rows("select * from korax_ven.historico_neogrid where trunc(data_integracao) = trunc(sysdate)").empty());
}

// The product picker by keyboard, as the user changes what to search by:
// Shift+Tab to the column list, Alt+Down, Down, Enter chooses "Descrição"
// there (the picker stays open, nothing is added), Enter goes on through the
// operator to the text, the search lists two, Down and Enter take the second:
// only that product is stored.
TEST_F(KeyboardTest, OnlyTheProductChosenInThePickerIsStored) {
    // Joined with the product table to give the code, the same value the picker shows in column 0.
    // The newest row comes last.
    const auto products = [&] {
        return Rows(
            "select p.codigo_produto from korax_ven.produto_neogrid pn, korax_ven.produto p "
            "where p.sequencial_produto = pn.sequencial_produto and pn.id_integracao_neogrid = 1 "
            "order by pn.id_produto_neogrid");
    };
    const std::vector<std::string> before = products();
    std::vector<std::string> titles, offered, columns;
    std::string chosen;
    // These values are noted while the picker is open and compared after the editor has closed.
    bool openAfterListEnter = false;
    std::size_t storedWhileOpen = 0;
    InEditor(false, [&](TF_IntegracaoNeoGridUnileverDetalhe& editor) {
        PressAlt(editor.DBEditFornecedor, Qt::Key_P);
        QTest::qWait(0);
        WhenShown([&] {
            auto* picker = framework::F_PesquisaGlobalXE;
            titles = GridTitles(*picker->DBGrid1);
            // Titles and model columns share the same index, hidden ones included, so the hidden
            // ones are filtered out here to get what the user sees.
            for (int i = 0; i < picker->DBGrid1->model()->columnCount(); ++i)
                if (!picker->DBGrid1->isColumnHidden(i)) columns.push_back(titles[static_cast<std::size_t>(i)]);
            QTest::keyClick(picker->Word_Search, Qt::Key_Backtab);
            QTest::keyClick(picker->ComboBox2, Qt::Key_Backtab);
            ASSERT_EQ(picker->focusWidget(), picker->ComboBox1) << Name(picker->focusWidget());
            QTest::keyClick(picker->ComboBox1, Qt::Key_Down, Qt::AltModifier);
            // While the drop-down is open its keys go to the list inside it, not to the combo box.
            QTest::keyClick(picker->ComboBox1->view(), Qt::Key_Down);
            QTest::keyClick(picker->ComboBox1->view(), Qt::Key_Return);
            // Gives the drop-down time to close and lets a stray effect of Enter show itself
            // before the next two values are noted.
            QTest::qWait(20);
            openAfterListEnter = picker->isVisible();
            storedWhileOpen = products().size();
            // Back from its list the picker has the keyboard again (the offscreen platform needs telling).
            picker->activateWindow();
            EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == picker; }));
            // Enter on the column moves to the operator, and Enter there to the text.
            QTest::keyClick(picker->ComboBox1, Qt::Key_Return);
            QTest::keyClick(picker->ComboBox2, Qt::Key_Return);
            ASSERT_EQ(picker->focusWidget(), picker->Word_Search) << Name(picker->focusWidget());
            QTest::keyClicks(picker->Word_Search, "desinfetante lavanda");
            QTest::keyClick(picker->Word_Search, Qt::Key_Return);
            offered = GridColumn(*picker->DBGrid1, 0);
            // Both rows must be there, as the second one is read below.
            ASSERT_EQ(offered.size(), 2u);
            // Enter in the text ran the search; Down goes from the first row found to the second.
            QTest::keyClick(picker->DBGrid1, Qt::Key_Down);
            chosen = offered[1];
            QTest::keyClick(picker->DBGrid1, Qt::Key_Return);
        });
        QTest::keyClick(editor.cxGridProdutos, Qt::Key_Insert);
    });
    EXPECT_EQ(columns, (std::vector<std::string>{"Código", "Descrição"}));  // the key means nothing to the user
    EXPECT_TRUE(openAfterListEnter);
    // Enter in the column list must not have been taken as choosing a product.
    EXPECT_EQ(storedWhileOpen, before.size());
    std::vector<std::string> expected = before;
    expected.push_back(chosen);
    EXPECT_EQ(products(), expected);
}

TEST_F(KeyboardTest, AltLettersThatAreNoShortcutOfTheScreenTypeNothing) {
    struct Case {
        const char* name;
        // A function instead of a pointer, because the editor does not exist yet when the table of
        // cases is built.
        QLineEdit* (*box)(TF_IntegracaoNeoGridUnileverDetalhe&);
        Qt::Key key;
    };
    const Case cases[] = {
        {"Alt+E, the console's key, on the supplier's code of the products page",
         [](TF_IntegracaoNeoGridUnileverDetalhe& e) -> QLineEdit* { return e.DBEditFornecedor; }, Qt::Key_E},
        {"Alt+X in the file-name tag",
         [](TF_IntegracaoNeoGridUnileverDetalhe& e) -> QLineEdit* { return e.DBEditSiglaNomeArquivo; }, Qt::Key_X},
        {"Alt+Q in the file-name tag",
         [](TF_IntegracaoNeoGridUnileverDetalhe& e) -> QLineEdit* { return e.DBEditSiglaNomeArquivo; }, Qt::Key_Q},
        {"Alt+1 in the folder",
         [](TF_IntegracaoNeoGridUnileverDetalhe& e) -> QLineEdit* { return e.DBEditCaminhoArquivo; }, Qt::Key_1},
    };
    InEditor(false, [&](TF_IntegracaoNeoGridUnileverDetalhe& editor) {
        // E is a letter of the Histórico page, so on this page it must do nothing in the editor;
        // the first case depends on that.
        ASSERT_EQ(editor.PageControl1->currentWidget(), editor.tbProdutos);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            QLineEdit* box = c.box(editor);
            const QString before = box->text();
            box->setFocus();
            // With everything selected, a single character typed by mistake would replace the
            // whole text, so it cannot go unnoticed.
            box->selectAll();
            PressAlt(box, c.key);
            EXPECT_EQ(box->text(), before);
            EXPECT_EQ(Focused(&editor), box) << Name(Focused(&editor));
        }
        // A letter of the screen still acts, and plain letters still type.
        PressAlt(editor.DBEditSiglaNomeArquivo, Qt::Key_F);
        // The page change is checked after pending events have run.
        QTest::qWait(0);
        EXPECT_EQ(editor.PageControl1->currentWidget(), editor.TabSheet1);
        editor.DBEditSiglaNomeArquivo->setFocus();
        editor.DBEditSiglaNomeArquivo->selectAll();
        QTest::keyClicks(editor.DBEditSiglaNomeArquivo, "xq");
        EXPECT_EQ(editor.DBEditSiglaNomeArquivo->text().toStdString(), "xq");
        dialogs.answers.push_back(framework::mrNo);  // leaving: not stored
    });
    // The search dialog alike: Alt+X types nothing, Alt+C cancels.
    std::string typed;
    // Here the dialog is opened directly, without an editor, so the callback is registered before
    // Open.
    WhenShown([&] {
        auto* picker = framework::F_PesquisaGlobalXE;
        QTest::keyClicks(picker->Word_Search, "ab");
        PressAlt(picker->Word_Search, Qt::Key_X);
        // Noted before Alt+C closes the dialog.
        typed = picker->Word_Search->text().toStdString();
        PressAlt(picker->Word_Search, Qt::Key_C);
    });
    // A cancelled search returns a null value.
    EXPECT_TRUE(framework::F_PesquisaGlobalXE
                    ->Open("select codigo_fornecedor from korax_mat.fornecedor", 1, 1, 1,
                           framework::TF_PesquisaGlobalXE::pgWordSearch, "")
                    .IsNull());
    EXPECT_EQ(typed, "ab");
}

TEST_F(KeyboardTest, FocusedCheckBoxAndRadioButtonShowTheirFocus) {
    InEditor(false, [&](TF_IntegracaoNeoGridUnileverDetalhe& editor) {
        QAbstractButton* radio = editor.cxDBRadioGroupLayout->Item(0);
        // Both pictures are taken before either control has the focus, to serve as the plain look
        // in the comparisons below.
        const QImage checkBoxAlone = editor.DBCheckBox1->grab().toImage();
        const QImage radioAlone = radio->grab().toImage();
        // Reached by Enter, as the user moves through the header.
        editor.DBEditSiglaNomeArquivo->setFocus();
        QTest::keyClick(editor.DBEditSiglaNomeArquivo, Qt::Key_Return);
        ASSERT_EQ(Focused(&editor), editor.DBCheckBox1) << Name(Focused(&editor));
        // Focus has to change the drawing itself; which pixels differ does not matter.
        EXPECT_NE(editor.DBCheckBox1->grab().toImage(), checkBoxAlone);
        // Reached by Tab.
        QTest::keyClick(editor.DBCheckBox1, Qt::Key_Tab);
        ASSERT_EQ(Focused(&editor), radio) << Name(Focused(&editor));
        EXPECT_NE(radio->grab().toImage(), radioAlone);
        EXPECT_EQ(editor.DBCheckBox1->grab().toImage(), checkBoxAlone);  // the frame went with the focus
    });
}

}  // namespace
}  // namespace consoletest
