// The detail grid form: the prohibitions, the read-only lock and its undo,
// Enter in its controls, and re-sorting a grid by its titles.
#include <QApplication>
#include <QTest>

#include "DetailEditor.h"
#include "FrameworkFixture.h"

namespace frameworktest {
namespace {

using data::DataSetState;
using framework::CreateForm;

class DetailGridLockTest : public FrameworkTest {
protected:
    // Reads the table itself and not the list's query, so a change that is still only a cached
    // update does not show up. Each row comes back as one string with its columns joined by a bar,
    // such as "1|UNI".
    std::vector<std::string> Stored() {
        return Rows(
            "select id_integracao_neogrid, sigla_nome_arquivo from korax_ven.integracao_neogrid "
            "order by id_integracao_neogrid");
    }
};

// Enabled states of the storing controls, in a fixed order:
// B_Novo B_Grava B_Sair Novo1 Grava1 Sair1 Adiciona1 Modifica1 Exclui1, then grid read-only.
std::string Locks(const EditorIntegracao& editor) {
    std::string out;
    // Goes through the Qt property by name, so one loop can serve buttons and menu items without a
    // common class that has isEnabled. An object lacking the property would count as "0". In
    // "001001000 ro" only the third and sixth entries, B_Sair and Sair1, are enabled.
    for (const QObject* c : std::initializer_list<const QObject*>{editor.B_Novo, editor.B_Grava, editor.B_Sair,
                                                                  editor.Novo1, editor.Grava1, editor.Sair1,
                                                                  editor.Adiciona1, editor.Modifica1, editor.Exclui1})
        out += c->property("enabled").toBool() ? "1" : "0";
    return out + (editor.grid->ReadOnly() ? " ro" : " rw");
}

TEST_F(DetailGridLockTest, InsertProhibitionRefusesWithAMessage) {
    Prohibit("no_insert");
    IntegrationList list;
    auto editor = CreateForm<EditorIntegracao>(list.dsMainTable);
    {
        NoDialogShown guard;
        editor->NovoRegistro(list.MainTable);
    }
    EXPECT_TRUE(editor->NO_Insert);
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(dialogs.boxes[0].text, "Usuário sem permissão para incluir registros.");
    EXPECT_EQ(dialogs.boxes[0].style, framework::MessageStyle::Warning);
    // One record in Browse state shows that no empty row is left behind in the list by the refused
    // insert.
    EXPECT_EQ(list.MainTable.RecordCount(), 1);
    EXPECT_EQ(list.MainTable.State(), DataSetState::Browse);
}

TEST_F(DetailGridLockTest, DeleteProhibitionRefusesWithAMessage) {
    Prohibit("no_delete");
    IntegrationList list;
    auto editor = CreateForm<EditorIntegracao>(list.dsMainTable);
    editor->ExcluiRegistro(list.MainTable, true, framework::mrNo);
    ASSERT_EQ(dialogs.boxes.size(), 1u);  // refused before any question
    EXPECT_EQ(dialogs.boxes[0].text, "Usuário sem permissão para excluir registros.");
    // The table and the list's own records are checked separately, because with cached updates a
    // row could vanish from the list while it is still stored.
    EXPECT_EQ(Stored(), std::vector<std::string>{"1|UNI"});
    EXPECT_EQ(list.MainTable.RecordCount(), 1);
}

TEST_F(DetailGridLockTest, UpdateProhibitionLocksTheFormWhateverItsBindings) {
    Prohibit("no_update");
    // The second pass adds the activation and close handlers; the lock has to give the same result
    // with and without them.
    for (const bool bound : {false, true}) {
        SCOPED_TRACE(bound ? "activation and close bound by the layout" : "nothing bound");
        IntegrationList list;
        auto editor = CreateForm<EditorIntegracao>(list.dsMainTable);
        if (bound) editor->BindAll();
        // The fixture's record of dialogs lives across both passes, so it is emptied here to let
        // the check below speak for this pass alone.
        dialogs.boxes.clear();
        // The steps are registered before AlteraRegistro shows the form, and they end with a click
        // on B_Sair to close it again.
        WhenShown([&] {
            QApplication::processEvents();  // the showing settles
            EXPECT_EQ(Locks(*editor), "001001000 ro");
            EXPECT_EQ(editor->LockedCount(), 1 + 2 + 6 + 1);  // the show handler, two buttons, six items, the grid
            EXPECT_FALSE(static_cast<bool>(editor->OnShow));  // detached while locked
            // the boxes stay usable, but nothing can be stored and nothing is asked
            editor->sigla->setFocus();
            // Typing gives the form something to store; the shortcut and the click on B_Grava then
            // both try to store it.
            QTest::keyClicks(editor->sigla, "X");
            QTest::keyClick(editor->sigla, Qt::Key_S, Qt::ControlModifier);
            QTest::mouseClick(editor->B_Grava, Qt::LeftButton);
            QTest::mouseClick(editor->B_Sair, Qt::LeftButton);
        });
        editor->AlteraRegistro(list.MainTable);
        EXPECT_TRUE(editor->NO_Update);
        EXPECT_TRUE(dialogs.boxes.empty());
        EXPECT_EQ(Stored(), std::vector<std::string>{"1|UNI"});
        EXPECT_EQ(list.MainTable.State(), DataSetState::Browse);
        EXPECT_FALSE(list.MainTable.UpdatesPending());
    }
}

TEST_F(DetailGridLockTest, LockAndUndoOnOneInstance) {
    Prohibit("no_update");
    IntegrationList list;
    auto editor = CreateForm<EditorIntegracao>(list.dsMainTable);
    // Makes the undo tell restoring from plain enabling: the second place must come back as "0" in
    // "101111111", although everything around it is enabled again.
    editor->B_Grava->setEnabled(false);  // a state of its own before the lock
    WhenShown([&] {
        QApplication::processEvents();
        EXPECT_EQ(Locks(*editor), "001001000 ro");
        QTest::mouseClick(editor->B_Sair, Qt::LeftButton);
    });
    editor->AlteraRegistro(list.MainTable);
    EXPECT_EQ(editor->shows, 1);

    // The permission changes in the database while the same form instance lives on, so the next
    // showing has to read it afresh to lift the lock.
    library->DBXConnection().ExecSQL("update korax.usuario set no_update = 0");
    WhenShown([&] {
        EXPECT_EQ(Locks(*editor), "101111111 rw");  // every control as it was before the lock
        EXPECT_EQ(editor->LockedCount(), 0);
        QTest::mouseClick(editor->B_Sair, Qt::LeftButton);
    });
    editor->NovoRegistro(list.MainTable);
    EXPECT_EQ(editor->shows, 2);  // the show handler is back
}

// A form with more lockable controls than the lock's table holds.
class CrowdedEditor : public EditorIntegracao {
public:
    explicit CrowdedEditor(framework::DataSource& source) : EditorIntegracao(source) {
        // The base constructor has already run, so ClientArea exists and can own the buttons. They
        // are not added to the layout; being children of ClientArea is enough for the lock to
        // reach them.
        for (int i = 0; i < 600; ++i) extra.push_back(new framework::SpeedButton(QString::number(i), {}, ClientArea));
    }
    std::vector<framework::SpeedButton*> extra;
};

TEST_F(DetailGridLockTest, LockTableNeverOverruns) {
    Prohibit("no_update");
    IntegrationList list;
    auto editor = CreateForm<CrowdedEditor>(list.dsMainTable);
    WhenShown([&] {
        QApplication::processEvents();
        // The 600 buttons alone exceed the 512 places, so at least 88 of them are locked without
        // being recorded.
        EXPECT_EQ(editor->LockedCount(), 513);  // entry 0 and 512 controls recorded
        for (const auto* button : editor->extra) EXPECT_FALSE(button->isEnabled());  // and every one locked
        QTest::mouseClick(editor->B_Sair, Qt::LeftButton);
    });
    editor->AlteraRegistro(list.MainTable);
}

TEST_F(DetailGridLockTest, EnterKeepsToMultiLineBoxesAndGrids) {
    IntegrationList list;
    auto editor = CreateForm<EditorIntegracao>(list.dsMainTable);
    WhenShown([&] {
        struct Case {
            const char* name;
            QWidget* from;
            QWidget* focusAfter;
        };
        const Case cases[] = {
            {"edit box: on to the next control", editor->sigla, editor->caminho},
            {"multi-line box: a new line", editor->memo, editor->memo},
            {"plain grid: the next column", editor->grid, editor->grid},
            {"other grid: keeps the Enter", editor->view, editor->view},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            // Focus is set anew for each case, since the Enter of the case before may have moved
            // it, as the first one does to caminho.
            c.from->setFocus();
            QTest::keyClick(c.from, Qt::Key_Return);
            EXPECT_EQ(QApplication::focusWidget(), c.focusAfter);
        }
        // The box starts empty, so exactly one line break shows that the key was neither swallowed
        // nor handled twice.
        EXPECT_EQ(editor->memo->toPlainText(), "\n");
        EXPECT_EQ(editor->grid->SelectedIndex(), 1);
        QTest::mouseClick(editor->B_Sair, Qt::LeftButton);
    });
    editor->AlteraRegistro(list.MainTable);
}

TEST_F(DetailGridLockTest, TitleClicksReorderByTheLastColumnClicked) {
    IntegrationList list;
    auto editor = CreateForm<EditorIntegracao>(list.dsMainTable);
    editor->BindAll();
    WhenShown([&] {
        // Titles are counted from 0 in the order of the select list, so 1 is razao_social and 2 is
        // cidade.
        ClickTitle(*editor->grid, 1);
        EXPECT_EQ(editor->fornecedores.SQL().back(), "ORDER BY \"RAZAO_SOCIAL\"");
        // Reading the current row shows that the query was run again with the new order, and not
        // merely that its text changed.
        EXPECT_EQ(editor->fornecedores.FieldByName("RAZAO_SOCIAL").AsText(), "ABRIL Cosméticos");
        ClickTitle(*editor->grid, 2);
        QTest::mouseClick(editor->B_Sair, Qt::LeftButton);
    });
    editor->AlteraRegistro(list.MainTable);
    // The second click replaces the first order line instead of adding to it: RAZAO_SOCIAL is
    // gone, and each marker comment appears once.
    const std::vector<std::string> expected{"select codigo_fornecedor, razao_social, cidade from korax_mat.fornecedor",
                                            "/* Clausula WHERE */", "/* Clausula ORDER BY */", "ORDER BY \"CIDADE\""};
    EXPECT_EQ(editor->fornecedores.SQL(), expected);
    std::vector<std::string> cities;
    // Rows without a city are skipped, so the expected list does not depend on where the database
    // sorts nulls. Duplicates stay, hence Recife twice.
    for (editor->fornecedores.First(); !editor->fornecedores.Eof(); editor->fornecedores.Next())
        if (!editor->fornecedores.FieldByName("CIDADE").IsNull())
            cities.push_back(editor->fornecedores.FieldByName("CIDADE").AsText());
    EXPECT_EQ(cities, (std::vector<std::string>{"Natal", "Olinda", "Recife", "Recife"}));
}

}  // namespace
}  // namespace frameworktest
