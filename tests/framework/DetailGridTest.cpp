// The detail grid form: entry operations, storing, the closing question and
// deleting, driven through the editor's controls.
#include <QApplication>
#include <QTest>

#include "DataError.h"
#include "DetailEditor.h"
#include "FrameworkFixture.h"

namespace frameworktest {
namespace {

using data::DataSetState;
using framework::CreateForm;
using framework::mrCancel;
using framework::mrNo;
using framework::mrYes;

// Each test arms WhenShown with the clicks and keys first and then calls an entry operation such
// as NovoRegistro. The steps run while that call has the form on screen, so the checks after the
// call see what is left once it has returned.
class DetailGridTest : public FrameworkTest {
protected:
    // Reads the database itself, not MainTable, so a change that is still only cached does not
    // show here. Each row comes as its columns joined by a bar, such as "1|UNI", in key order so
    // that whole lists can be compared.
    std::vector<std::string> Stored() {
        return Rows(
            "select id_integracao_neogrid, sigla_nome_arquivo from korax_ven.integracao_neogrid "
            "order by id_integracao_neogrid");
    }
    // Types into a box as the user does, replacing its text.
    static void Type(QWidget* box, const char* text) {
        // The select-all makes the first key typed replace the old text. An empty text sends no
        // keys and so would leave the box as it was.
        box->setFocus();
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box, text);
    }
};

TEST_F(DetailGridTest, GravaStoresTheNewRowAndCloses) {
    IntegrationList list;
    auto editor = CreateForm<EditorIntegracao>(list.dsMainTable);
    WhenShown([&] {
        EXPECT_EQ(list.MainTable.State(), DataSetState::Insert);
        EXPECT_EQ(QApplication::focusWidget(), editor->sigla);  // the layout's active control
        Type(editor->sigla, "LVR");
        Type(editor->caminho, "/saida/lever/");  // still in the box: Grava writes it first
        QTest::mouseClick(editor->B_Grava, Qt::LeftButton);
        EXPECT_FALSE(editor->isVisible());
    });
    editor->NovoRegistro(list.MainTable);
    // The key comes from the list's counter, whose next number here is 51;
    // RefusedRowKeepsTheFormOpenInEditMode sets that counter back to force a clash.
    EXPECT_EQ(Stored(), (std::vector<std::string>{"1|UNI", "51|LVR"}));
    EXPECT_EQ(
        Rows("select integracao_neogrid_caminho from korax_ven.integracao_neogrid where id_integracao_neogrid = 51"),
        std::vector<std::string>{"/saida/lever/"});
    EXPECT_EQ(list.MainTable.State(), DataSetState::Browse);
    EXPECT_FALSE(list.MainTable.UpdatesPending());
    EXPECT_EQ(editor->shows, 1);
    EXPECT_TRUE(dialogs.boxes.empty());
}

TEST_F(DetailGridTest, SairRightAfterNovoWritesNothing) {
    IntegrationList list;
    auto editor = CreateForm<EditorIntegracao>(list.dsMainTable);
    WhenShown([&] {
        Type(editor->sigla, "LVR");
        // The typed text must not turn the new row into one worth keeping: Sair drops it along
        // with the row.
        QTest::mouseClick(editor->B_Sair, Qt::LeftButton);
    });
    editor->NovoRegistro(list.MainTable);
    EXPECT_EQ(list.MainTable.RecordCount(), 1);  // the inserted row is gone
    EXPECT_EQ(Stored(), std::vector<std::string>{"1|UNI"});
}

TEST_F(DetailGridTest, RefusedRowKeepsTheFormOpenInEditMode) {
    IntegrationList list;
    // Counting on from 0 gives the new row key 1, which "1|UNI" already holds, so the database
    // refuses the insert with its unique-key error ORA-00001.
    list.lastId = 0;  // the new row takes the key of the stored one
    auto editor = CreateForm<EditorIntegracao>(list.dsMainTable);
    WhenShown([&] {
        Type(editor->sigla, "LVR");
        QTest::mouseClick(editor->B_Grava, Qt::LeftButton);
        ASSERT_EQ(dialogs.boxes.size(), 1u);
        EXPECT_EQ(dialogs.boxes[0].style, framework::MessageStyle::Error);
        EXPECT_NE(dialogs.boxes[0].text.find("ORA-00001"), std::string::npos) << dialogs.boxes[0].text;
        EXPECT_TRUE(editor->isVisible());
        EXPECT_EQ(list.MainTable.State(), DataSetState::Edit);  // back to editing the row
        // The refused store must not leave its transaction open, as the second Grava below stores
        // over the same connection.
        EXPECT_FALSE(library->DBXConnection().InTransaction());
        EXPECT_EQ(Stored(), std::vector<std::string>{"1|UNI"});
        Type(editor->id, "51");  // corrected, stored again
        QTest::mouseClick(editor->B_Grava, Qt::LeftButton);
        EXPECT_FALSE(editor->isVisible());
    });
    editor->NovoRegistro(list.MainTable);
    EXPECT_EQ(Stored(), (std::vector<std::string>{"1|UNI", "51|LVR"}));
}

TEST_F(DetailGridTest, NovoStoresAndStartsTheNextRow) {
    IntegrationList list;
    auto editor = CreateForm<EditorIntegracao>(list.dsMainTable);
    WhenShown([&] {
        Type(editor->sigla, "AAA");
        // Novo stores the first row as 51 and inserts the next one, 52, within the same call, so a
        // single NovoRegistro yields both rows.
        QTest::mouseClick(editor->B_Novo, Qt::LeftButton);
        EXPECT_EQ(list.MainTable.State(), DataSetState::Insert);
        EXPECT_EQ(editor->sigla->text(), "");  // the new row
        EXPECT_EQ(editor->shows, 2);           // the show handler re-initialises the editor
        Type(editor->sigla, "BBB");
        QTest::mouseClick(editor->B_Grava, Qt::LeftButton);
    });
    editor->NovoRegistro(list.MainTable);
    EXPECT_EQ(Stored(), (std::vector<std::string>{"1|UNI", "51|AAA", "52|BBB"}));
}

TEST_F(DetailGridTest, FailingLeaveHandlerStopsStoring) {
    IntegrationList list;
    auto editor = CreateForm<EditorIntegracao>(list.dsMainTable);
    int exits = 0;
    // The handler looks at the field, not the box, so it throws only if the typed "X" has already
    // been written to the row when it runs. Storing has to stop at that exception.
    editor->sigla->OnExit = [&](QObject* sender) {
        ++exits;
        EXPECT_EQ(sender, editor->sigla);
        if (list.MainTable.FieldByName("SIGLA_NOME_ARQUIVO").AsText() == "X") throw data::DataError("Sigla inválida");
    };
    WhenShown([&] {
        Type(editor->sigla, "X");
        QTest::mouseClick(editor->B_Novo, Qt::LeftButton);
        EXPECT_EQ(exits, 1);  // run once, by hand, not again when the focus left
        ASSERT_EQ(dialogs.boxes.size(), 1u);
        EXPECT_EQ(dialogs.boxes[0].text, "Sigla inválida");
        EXPECT_EQ(Stored(), std::vector<std::string>{"1|UNI"});
        EXPECT_EQ(list.MainTable.RecordCount(), 2);  // still on the one new row
        EXPECT_EQ(QApplication::focusWidget(), editor->sigla);
        EXPECT_TRUE(static_cast<bool>(editor->sigla->OnExit));  // given back
        Type(editor->sigla, "OK");
        QTest::mouseClick(editor->B_Grava, Qt::LeftButton);
    });
    editor->NovoRegistro(list.MainTable);
    // The key is still 51: the stopped attempt stored nothing and started no further row.
    EXPECT_EQ(Stored(), (std::vector<std::string>{"1|UNI", "51|OK"}));
}

TEST_F(DetailGridTest, FormCloseAsksAboutChanges) {
    // One answer is used for each click on Sair, so the answers also set how many clicks and boxes
    // a case has.
    struct Case {
        const char* name;
        std::vector<int> answers;  // to "Dados alterados. Deseja gravar o registro?"
        std::vector<std::string> stored;
    };
    const Case cases[] = {
        {"Yes stores and closes", {mrYes}, {"1|MUDOU"}},
        {"No drops the change and closes", {mrNo}, {"1|UNI"}},
        {"Cancel keeps the form open; then No", {mrCancel, mrNo}, {"1|UNI"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The Yes case leaves "MUDOU" in the table, so the name is set back before a new list is
        // made; otherwise typing "MUDOU" again would change nothing.
        library->DBXConnection().ExecSQL("update korax_ven.integracao_neogrid set sigla_nome_arquivo = 'UNI'");
        IntegrationList list;
        auto editor = CreateForm<EditorIntegracao>(list.dsMainTable);
        editor->BindAll();
        dialogs.boxes.clear();
        dialogs.answers.assign(c.answers.begin(), c.answers.end());
        WhenShown([&] {
            Type(editor->sigla, "MUDOU");  // not yet written: the close writes it first
            for (std::size_t i = 0; i < c.answers.size(); ++i) {
                QTest::mouseClick(editor->B_Sair, Qt::LeftButton);
                // Only Cancel keeps the form up: in the third case it is still visible after the
                // first click and gone after the second, answered No.
                EXPECT_EQ(editor->isVisible(), c.answers[i] == mrCancel);
            }
        });
        editor->AlteraRegistro(list.MainTable);
        ASSERT_EQ(dialogs.boxes.size(), c.answers.size());
        EXPECT_EQ(dialogs.boxes[0].text, "Dados alterados. Deseja gravar o registro?");
        EXPECT_EQ(dialogs.boxes[0].buttons, framework::MessageButtons::YesNoCancel);
        EXPECT_EQ(Rows("select id_integracao_neogrid, sigla_nome_arquivo from korax_ven.integracao_neogrid"), c.stored);
        EXPECT_EQ(list.MainTable.State(), DataSetState::Browse);
        EXPECT_FALSE(list.MainTable.UpdatesPending());
    }
}

TEST_F(DetailGridTest, FormCloseAsksNothingWithoutChanges) {
    IntegrationList list;
    auto editor = CreateForm<EditorIntegracao>(list.dsMainTable);
    editor->BindAll();
    // The key goes to the text box, so this also shows that the menu shortcut works while the
    // focus is there. With no edit made, the close has nothing to ask.
    WhenShown([&] { QTest::keyClick(editor->sigla, Qt::Key_F4, Qt::ControlModifier); });  // "&Sair" of the menu
    editor->AlteraRegistro(list.MainTable);
    EXPECT_TRUE(dialogs.boxes.empty());
    EXPECT_FALSE(editor->isVisible());
}

TEST_F(DetailGridTest, MenuShortcutsClickTheButtons) {
    IntegrationList list;
    auto editor = CreateForm<EditorIntegracao>(list.dsMainTable);
    editor->BindAll();
    WhenShown([&] {
        Type(editor->sigla, "AAA");
        // Both keys are sent to the text box and must reach the menu rather than be taken as
        // input; the rows come out as in NovoStoresAndStartsTheNextRow, which uses the buttons.
        QTest::keyClick(editor->sigla, Qt::Key_Insert);  // "&Novo": store and start the next row
        Type(editor->sigla, "BBB");
        QTest::keyClick(editor->sigla, Qt::Key_S, Qt::ControlModifier);  // "&Grava": store and close
    });
    editor->NovoRegistro(list.MainTable);
    EXPECT_EQ(Stored(), (std::vector<std::string>{"1|UNI", "51|AAA", "52|BBB"}));
}

TEST_F(DetailGridTest, ExcluiRegistroAsksOrTakesTheGivenAnswer) {
    // With pergunta false no box appears and retorno stands in for the user's answer. With
    // pergunta true the last two cases give a retorno opposite to the scripted answer, which shows
    // that the answer decides and retorno is ignored.
    struct Case {
        const char* name;
        bool pergunta;
        int retorno;
        std::vector<int> answers;
        bool deleted;
    };
    const Case cases[] = {
        {"no question, Yes given: deleted", false, mrYes, {}, true},
        {"no question, another answer: nothing", false, mrNo, {}, false},
        {"question answered No: nothing", true, mrYes, {mrNo}, false},
        {"question answered Yes: deleted", true, mrNo, {mrYes}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        IntegrationList list;
        auto editor = CreateForm<EditorIntegracao>(list.dsMainTable);
        dialogs.boxes.clear();
        dialogs.answers.assign(c.answers.begin(), c.answers.end());
        editor->ExcluiRegistro(list.MainTable, c.pergunta, c.retorno);
        EXPECT_EQ(dialogs.boxes.size(), c.answers.size());
        if (c.pergunta) {
            EXPECT_EQ(dialogs.boxes[0].text, "Deseja excluir registro?");
            EXPECT_EQ(dialogs.boxes[0].buttons, framework::MessageButtons::YesNo);
        }
        EXPECT_EQ(Stored().size(), c.deleted ? 0u : 1u);
        EXPECT_EQ(list.MainTable.RecordCount(), c.deleted ? 0 : 1);
        EXPECT_FALSE(list.MainTable.UpdatesPending());
        // Each case counts on one stored row, so a deleted one is put back for the next case.
        if (c.deleted)
            library->DBXConnection().ExecSQL(
                "insert into korax_ven.integracao_neogrid "
                "(id_integracao_neogrid, sigla_nome_arquivo) values (1, 'UNI')");
    }
}

TEST_F(DetailGridTest, RefusedDeleteBringsTheRowBack) {
    // The list is made before the row is deleted by SQL, so it still holds a row that the table
    // has lost.
    IntegrationList list;
    auto editor = CreateForm<EditorIntegracao>(list.dsMainTable);
    // Gone from the database behind the list's back: the delete changes no row.
    library->DBXConnection().ExecSQL("delete from korax_ven.integracao_neogrid");
    try {
        editor->ExcluiRegistro(list.MainTable, false, mrYes);
        ADD_FAILURE() << "exclusão sem registro aceita";
    } catch (const data::DataError& error) {
        EXPECT_NE(std::string(error.what()).find("registro recusado"), std::string::npos) << error.what();
    }
    // The delete is undone in the list even though the database has no such row: the cached
    // removal is withdrawn, not left pending for a later store.
    EXPECT_EQ(list.MainTable.RecordCount(), 1);
    EXPECT_FALSE(list.MainTable.UpdatesPending());
    EXPECT_FALSE(library->DBXConnection().InTransaction());
}

TEST_F(DetailGridTest, ConsultaRegistroDisablesStoringForOneShowing) {
    IntegrationList list;
    auto editor = CreateForm<EditorIntegracao>(list.dsMainTable);
    // Grava starts disabled to tell restoring from plain enabling: after the showing it must be
    // disabled again while the other three are enabled.
    editor->B_Grava->setEnabled(false);
    WhenShown([&] {
        // Buttons and menu items have only QObject in common here, so the state is read through
        // the enabled property they both carry.
        for (const QObject* c :
             std::initializer_list<const QObject*>{editor->B_Grava, editor->B_Novo, editor->Grava1, editor->Novo1})
            EXPECT_FALSE(c->property("enabled").toBool()) << c->objectName().toStdString();
        EXPECT_EQ(list.MainTable.State(), DataSetState::Browse);
        QTest::mouseClick(editor->B_Sair, Qt::LeftButton);
    });
    editor->ConsultaRegistro(list.MainTable);
    EXPECT_FALSE(editor->B_Grava->isEnabled());
    EXPECT_TRUE(editor->Grava1->isEnabled());
    EXPECT_TRUE(editor->B_Novo->isEnabled());
    EXPECT_TRUE(editor->Novo1->isEnabled());
}

}  // namespace
}  // namespace frameworktest
