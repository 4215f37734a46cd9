// The base form: Enter moving through the controls, and the field roles for
// the statements of cached changes.
#include <QPlainTextEdit>
#include <QTest>
#include <QVBoxLayout>

#include "C_Global_FormXE.h"
#include "DBEdit.h"
#include "DBGrid.h"
#include "DataError.h"
#include "FrameworkFixture.h"
#include "SharedConnection.h"

namespace frameworktest {
namespace {

using framework::DBEdit;
using framework::DBGrid;

// Counts the Enter keys a control itself receives.
class EnterCounter : public QObject {
public:
    int count = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            // Qt reports the main Enter key as Key_Return and the keypad's as Key_Enter, so both
            // are counted.
            if (key == Qt::Key_Return || key == Qt::Key_Enter) ++count;
        }
        // False lets the event go on to the control, so counting does not change how it reacts.
        return false;
    }
};

// A screen with an edit box, a multi-line box and a plain grid, in tab order.
template <class Base>
class NavigationForm : public Base {
public:
    NavigationForm() : list(framework::DBXConnection(), "Q_Integracoes") {
        // Three columns make 2 the grid's last index, which the wrap-around case below depends on.
        list.SetSQLText(
            "select id_integracao_neogrid, codigo_fornecedor, layout_integracao "
            "from korax_ven.integracao_neogrid");
        source.SetDataSet(&list);
        // ClientArea comes from a base class that is a template parameter, so it is found only
        // through this->.
        auto* column = new QVBoxLayout(this->ClientArea);
        edit = new DBEdit(this->ClientArea);
        edit->SetDataSource(&source);
        edit->SetDataField("LAYOUT_INTEGRACAO");
        memo = new QPlainTextEdit(this->ClientArea);
        grid = new DBGrid(this->ClientArea);
        grid->SetDataSource(&source);
        // The element type is spelled out because the three pointers differ in type and could not
        // be deduced as one list. Qt's default tab order follows the order of creation above:
        // edit, memo, grid.
        for (QWidget* control : std::initializer_list<QWidget*>{edit, memo, grid}) {
            column->addWidget(control);
            control->installEventFilter(&enters[control]);
        }
        list.Open();
    }

    data::Query list;
    framework::DataSource source;
    DBEdit* edit;
    QPlainTextEdit* memo;
    DBGrid* grid;
    // Each control has its own counter, installed on it by address. A std::map does not move its
    // entries when others are added, so those addresses stay valid.
    std::map<QWidget*, EnterCounter> enters;
};

class GlobalFormTest : public FrameworkTest {};

// Shows the form and makes it the active window, as a user would find it.
template <class Form>
void ShowActive(Form& form) {
    form.show();
    form.activateWindow();
    // ASSERT_TRUE returns from the function it stands in, which is why this helper has to be void.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
}

TEST_F(GlobalFormTest, EnterMovesToTheNextControlExceptInAPlainGrid) {
    NavigationForm<framework::TCF_Global_FormXE> form;
    ShowActive(form);
    struct Case {
        const char* name;
        QWidget* from;
        int gridColumn;  // selected column before the key, for the grid
        QWidget* focusAfter;
        int enterSeen;  // Enter keys the control itself received
        int gridColumnAfter;
    };
    const Case cases[] = {
        {"edit box: on to the next control, the box never sees the Enter", form.edit, 0, form.memo, 0, 0},
        {"multi-line box: on as well, no new line", form.memo, 0, form.grid, 0, 0},
        {"plain grid: next column, the grid keeps the Enter", form.grid, 0, form.grid, 1, 1},
        {"plain grid on its last column: back to column 0", form.grid, 2, form.grid, 1, 0},
    };
    // The cases share one form, so each sets the grid column and the focus it starts from. The
    // column after the key is compared just for the grid; the zeros in the first two cases are
    // fillers.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        form.grid->SetSelectedIndex(c.gridColumn);
        c.from->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), c.from);
        // The grid is used by two cases. Without this reset the second would see 2 Enter keys
        // instead of 1.
        form.enters[c.from].count = 0;
        QTest::keyClick(c.from, Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), c.focusAfter);
        EXPECT_EQ(form.enters[c.from].count, c.enterSeen);
        if (c.from == form.grid) {
            EXPECT_EQ(form.grid->SelectedIndex(), c.gridColumnAfter);
        }
    }
    EXPECT_EQ(form.memo->toPlainText(), "");
    EXPECT_EQ(form.edit->text(), "N");  // the Enter changed nothing in the box either
}

// The counterpart of the test above: letters typed in the multi-line box must arrive there and
// leave the focus alone.
TEST_F(GlobalFormTest, OtherKeysReachTheFocusedControl) {
    NavigationForm<framework::TCF_Global_FormXE> form;
    ShowActive(form);
    form.memo->setFocus();
    QTest::keyClicks(form.memo, "abc");
    EXPECT_EQ(form.memo->toPlainText(), "abc");
    EXPECT_EQ(QApplication::focusWidget(), form.memo);
}

// Roles as "uwk" letters (in update, in where, in key), one group per field.
std::string Roles(const data::Query& query) {
    std::string out;
    for (int i = 0; i < query.FieldCount(); ++i) {
        const data::UpdateRoles roles = query.Fields(i).Roles();
        // A field that is written, compared and part of the key gives "uwk"; one with no role
        // gives "---".
        out += std::string(i ? " " : "") + (roles.inUpdate ? "u" : "-") + (roles.inWhere ? "w" : "-") +
               (roles.inKey ? "k" : "-");
    }
    return out;
}

// As soon as one key is given, fields not named in the list stay in the update but leave the row
// condition. That holds even when no name matches: the quoted lower-case alias is not
// CODIGO_EMPRESA, so both fields end as "u--".
TEST_F(GlobalFormTest, SetFlagKeyMatchesNamesExactly) {
    struct Case {
        const char* name;
        const char* select;
        std::vector<std::string> keys;
        const char* roles;
    };
    const Case cases[] = {
        {"no keys: nothing changes", "codigo_empresa, codigo_fornecedor, ativo", {}, "uw- uw- uw-"},
        {"one key: the others leave the row condition",
         "codigo_empresa, codigo_fornecedor, ativo",
         {"CODIGO_EMPRESA"},
         "uwk u-- u--"},
        {"two keys in any order",
         "codigo_empresa, codigo_fornecedor, ativo",
         {"CODIGO_FORNECEDOR", "CODIGO_EMPRESA"},
         "uwk uwk u--"},
        {"a name spelled in another case is no key",
         "codigo_empresa \"codigo_empresa\", ativo",
         {"CODIGO_EMPRESA"},
         "u-- u--"},
        {"an unknown name is ignored", "codigo_empresa, ativo", {"NAO_EXISTE", "ATIVO"}, "u-- uwk"},
    };
    framework::TCF_Global_FormXE form;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // SetFlagKey changes the roles stored in the query's fields, so each case starts from a
        // newly opened query with the default "uw-".
        data::Query list(library->DBXConnection(), "MainTable");
        list.SetSQLText(std::string("select ") + c.select + " from korax_ven.integracao_neogrid");
        list.Open();
        form.SetFlagKey(list, c.keys);
        EXPECT_EQ(Roles(list), c.roles);
    }
}

TEST_F(GlobalFormTest, SetFlagFieldSetsExactRolesAndClearsRequired) {
    framework::TCF_Global_FormXE form;
    data::Query list(library->DBXConnection(), "MainTable");
    // The first two columns belong to the integration table; the supplier's name and the constant
    // layout text are there for display.
    list.SetSQLText(
        "select i.id_integracao_neogrid, i.ativo, f.razao_social razao_social_fornecedor, "
        "'Neogrid' descricao_layout from korax_ven.integracao_neogrid i, korax_mat.fornecedor f "
        "where i.codigo_fornecedor = f.codigo_fornecedor");
    list.Open();
    // Without this precondition, the check further down that the key is no longer required would
    // prove nothing.
    ASSERT_TRUE(list.FieldByName("ID_INTEGRACAO_NEOGRID").Required());

    // An empty list touches no field, although the roles passed are None.
    form.SetFlagField(list, {}, data::UpdateRoles::None());
    EXPECT_EQ(Roles(list), "uw- uw- uw- uw-");

    // the console's call: the display columns are neither written nor compared
    form.SetFlagField(list, {"razao_social_fornecedor", "descricao_layout"}, data::UpdateRoles::None());
    EXPECT_EQ(Roles(list), "uw- uw- --- ---");

    // Roles add up over the calls: a call changes just the fields it names, so the two display
    // columns keep the "---" set before.
    form.SetFlagField(list, {"id_integracao_neogrid"}, data::UpdateRoles::Key());  // look-up ignores case
    EXPECT_EQ(Roles(list), "uwk uw- --- ---");
    EXPECT_FALSE(list.FieldByName("ID_INTEGRACAO_NEOGRID").Required());

    // an unknown name stops the rest
    try {
        // The unknown name stands first on purpose. ATIVO after it must keep "uw-", which shows
        // that the call stops there, whereas SetFlagKey skips unknown names.
        form.SetFlagField(list, {"NAO_EXISTE", "ATIVO"}, data::UpdateRoles::None());
        ADD_FAILURE() << "campo inexistente aceito";
    } catch (const data::DataError& error) {
        EXPECT_STREQ(error.what(), "MainTable: Campo 'NAO_EXISTE' não encontrado");
    }
    EXPECT_EQ(Roles(list), "uwk uw- --- ---");
}

}  // namespace
}  // namespace frameworktest
