// The data-aware controls, driven by keys and clicks over real data sets.
#include <QApplication>
#include <QCalendarWidget>
#include <QPushButton>
#include <QTest>
#include <cmath>
#include <QVBoxLayout>

#include "DBCheckBox.h"
#include "DataError.h"
#include "Handlers.h"
#include "DBEdit.h"
#include "DBGrid.h"
#include "DBLookupComboBox.h"
#include "DBRadioGroup.h"
#include "DateEdit.h"
#include "FrameworkFixture.h"
#include "Value.h"

namespace frameworktest {
namespace {

using data::DataSetState;
using framework::DataSource;

// A window holding the controls under test, over the integration row.
class ControlsTest : public FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        integration = std::make_unique<data::Query>(library->DBXConnection(), "MainTable");
        integration->SetSQLText("select * from korax_ven.integracao_neogrid");
        integration->SetCachedUpdates(true);
        integration->Open();
        source.SetDataSet(integration.get());
        window = std::make_unique<QWidget>();
        layout = new QVBoxLayout(window.get());
    }
    void TearDown() override {
        window.reset();
        source.SetDataSet(nullptr);
        integration.reset();
        FrameworkTest::TearDown();
    }

    template <class Control>
    Control* Add(Control* control) {
        layout->addWidget(control);
        return control;
    }
    void ShowActive() {
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    std::string Field(const char* name) { return integration->FieldByName(name).AsText(); }

    std::unique_ptr<data::Query> integration;
    DataSource source;
    std::unique_ptr<QWidget> window;
    QVBoxLayout* layout = nullptr;
};

TEST_F(ControlsTest, EditBoxWritesWhenItLosesTheFocusThenRunsItsLeaveHandler) {
    auto* sigla = Add(new framework::DBEdit);
    sigla->SetDataSource(&source);
    sigla->SetDataField("sigla_nome_arquivo");
    auto* other = Add(new QLineEdit);
    std::string seenByHandler;
    sigla->OnExit = [&](QObject* sender) {
        EXPECT_EQ(sender, sigla);
        seenByHandler = Field("SIGLA_NOME_ARQUIVO");
    };
    ShowActive();
    EXPECT_EQ(sigla->text(), "UNI");

    sigla->setFocus();
    sigla->selectAll();
    QTest::keyClicks(sigla, "LVR");
    EXPECT_EQ(Field("SIGLA_NOME_ARQUIVO"), "UNI");  // nothing written while typing
    QTest::keyClick(sigla, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), other);
    EXPECT_EQ(integration->State(), DataSetState::Edit);  // the box put the row into edit mode
    EXPECT_EQ(Field("SIGLA_NOME_ARQUIVO"), "LVR");
    EXPECT_EQ(seenByHandler, "LVR");  // the handler runs after the text is in the row

    // a detached handler does not run; leaving without typing writes nothing
    sigla->OnExit = nullptr;
    integration->Cancel();
    sigla->setFocus();
    other->setFocus();
    EXPECT_EQ(integration->State(), DataSetState::Browse);
    EXPECT_EQ(sigla->text(), "UNI");  // the cancelled row is shown again
    EXPECT_TRUE(dialogs.boxes.empty());
}

TEST_F(ControlsTest, EditBoxShowsARefusedValueInTheErrorBox) {
    auto* ativo = Add(new framework::DBEdit);
    ativo->SetDataSource(&source);
    ativo->SetDataField("ATIVO");
    Add(new QLineEdit);
    ShowActive();
    ativo->setFocus();
    ativo->selectAll();
    QTest::keyClicks(ativo, "sim");
    QTest::keyClick(ativo, Qt::Key_Tab);
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(dialogs.boxes[0].style, framework::MessageStyle::Error);
    EXPECT_NE(dialogs.boxes[0].text.find("campo ATIVO de MainTable"), std::string::npos) << dialogs.boxes[0].text;
    EXPECT_EQ(Field("ATIVO"), "1");
    QApplication::processEvents();  // the focus change ends, then the focus returns
    EXPECT_EQ(QApplication::focusWidget(), ativo);
    EXPECT_EQ(ativo->text(), "sim");  // kept for the user to correct
}

TEST(HandlersTest, FailuresShowInTheErrorBoxAndAbortEndsSilently) {
    ScriptedDialogs dialogs;
    framework::SetDialogs(&dialogs);
    EXPECT_TRUE(framework::RunHandler([] {}));
    EXPECT_FALSE(framework::RunHandler([] {
        const framework::WaitCursor wait;
        throw data::DataError("Falhou");
    }));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);  // the wait cursor went with the failure
    EXPECT_FALSE(framework::RunHandler([] { throw framework::Abort(); }));
    framework::SetDialogs(nullptr);
    ASSERT_EQ(dialogs.boxes.size(), 1u);  // the Abort showed nothing
    EXPECT_EQ(dialogs.boxes[0].text, "Falhou");
    EXPECT_EQ(dialogs.boxes[0].style, framework::MessageStyle::Error);
    EXPECT_EQ(dialogs.boxes[0].buttons, framework::MessageButtons::OK);
}

TEST_F(ControlsTest, CheckBoxStoresOneOrZero) {
    auto* ativo = Add(new framework::DBCheckBox(QStringLiteral("Ativo")));
    ativo->SetDataSource(&source);
    ativo->SetDataField("ativo");
    ShowActive();
    EXPECT_TRUE(ativo->isChecked());
    QTest::mouseClick(ativo, Qt::LeftButton);
    EXPECT_FALSE(ativo->isChecked());
    EXPECT_EQ(integration->State(), DataSetState::Edit);
    EXPECT_EQ(Field("ATIVO"), "0");
    QTest::mouseClick(ativo, Qt::LeftButton);
    EXPECT_EQ(Field("ATIVO"), "1");
    integration->Cancel();
    integration->Insert();  // a null field shows unchecked
    EXPECT_FALSE(ativo->isChecked());
}

TEST_F(ControlsTest, RadioGroupStoresTheValueOfTheItemClicked) {
    auto* layoutGroup = Add(new framework::DBRadioGroup(QStringLiteral("Layout")));
    layoutGroup->SetItems({QStringLiteral("Neogrid"), QStringLiteral("Mtrix V.11"), QStringLiteral("Outro")},
                          {"N", "Mv11", "X"});
    layoutGroup->SetDataSource(&source);
    layoutGroup->SetDataField("LAYOUT_INTEGRACAO");
    ShowActive();
    EXPECT_EQ(layoutGroup->ItemIndex(), 0);
    QTest::mouseClick(layoutGroup->Item(1), Qt::LeftButton);
    EXPECT_EQ(Field("LAYOUT_INTEGRACAO"), "Mv11");
    EXPECT_EQ(layoutGroup->ItemIndex(), 1);
    integration->FieldByName("LAYOUT_INTEGRACAO").SetText("Z");  // no item has it: none checked
    EXPECT_EQ(layoutGroup->ItemIndex(), -1);
    // two columns, filled column by column
    EXPECT_EQ(layoutGroup->Item(0)->x(), layoutGroup->Item(1)->x());
    EXPECT_LT(layoutGroup->Item(0)->x(), layoutGroup->Item(2)->x());
}

TEST_F(ControlsTest, LookupListStoresTheKeyOfTheRowChosen) {
    data::Query suppliers(library->DBXConnection(), "q_Fornecedor");
    suppliers.SetSQLText("select codigo_fornecedor, razao_social from korax_mat.fornecedor order by razao_social");
    suppliers.Open();
    DataSource suppliersSource;
    suppliersSource.SetDataSet(&suppliers);
    auto* supplier = Add(new framework::DBLookupComboBox);
    supplier->SetListSource(&suppliersSource, "CODIGO_FORNECEDOR", "RAZAO_SOCIAL");
    supplier->SetDataSource(&source);
    supplier->SetDataField("CODIGO_FORNECEDOR");
    ShowActive();
    ASSERT_EQ(supplier->count(), 6);
    EXPECT_EQ(supplier->currentText(), "Unilever Brasil");
    supplier->setFocus();
    QTest::keyClick(supplier, Qt::Key_Home);  // the first name: "ABRIL Cosméticos"
    EXPECT_EQ(supplier->currentText(), "ABRIL Cosméticos");
    EXPECT_EQ(Field("CODIGO_FORNECEDOR"), "103");
    EXPECT_EQ(supplier->KeyValue().AsInteger(), 103);
    integration->Cancel();
    EXPECT_EQ(supplier->currentText(), "Unilever Brasil");
    window.reset();  // the list source goes before the list
}

TEST_F(ControlsTest, DateEditCanBeEmptiedAndWritesItsField) {
    data::Query history(library->DBXConnection(), "Q_Historico");
    history.SetSQLText("select id_historico_neogrid, id_integracao_neogrid, data_inicial "
                       "from korax_ven.historico_neogrid");
    history.SetCachedUpdates(true);
    history.Open();
    DataSource historySource;
    historySource.SetDataSet(&history);
    auto* start = Add(new framework::DateEdit);
    start->SetDataSource(&historySource);
    start->SetDataField("DATA_INICIAL");
    ShowActive();
    history.Append();
    EXPECT_TRUE(start->IsEmpty());
    EXPECT_EQ(start->text().trimmed(), "");

    start->SetDate(data::EncodeDateTime(2024, 6, 1));
    EXPECT_EQ(start->text(), "01/06/2024");
    EXPECT_EQ(history.FieldByName("DATA_INICIAL").AsText(), "01/06/2024");
    start->setFocus();
    QTest::keyClick(start, Qt::Key_Delete);
    EXPECT_TRUE(start->IsEmpty());
    EXPECT_TRUE(history.FieldByName("DATA_INICIAL").IsNull());

    // The drop-down calendar's own buttons.
    QCalendarWidget* calendar = start->calendarWidget();
    auto* hoje = calendar->findChild<QPushButton*>(QStringLiteral("Hoje"));
    auto* limpar = calendar->findChild<QPushButton*>(QStringLiteral("Limpar"));
    ASSERT_TRUE(hoje && limpar);
    EXPECT_EQ(hoje->text(), "Hoje");
    hoje->click();
    EXPECT_EQ(start->Date(), std::floor(data::LocalNow()));
    EXPECT_EQ(history.FieldByName("DATA_INICIAL").AsDateTime(), std::floor(data::LocalNow()));
    limpar->click();
    EXPECT_TRUE(start->IsEmpty());
    EXPECT_TRUE(history.FieldByName("DATA_INICIAL").IsNull());
    window.reset();
}

TEST_F(ControlsTest, GridFollowsTheCursorAndMovesIt) {
    data::Query suppliers(library->DBXConnection(), "q_Fornecedor");
    suppliers.SetSQLText("select codigo_fornecedor, razao_social, 1 marcado from korax_mat.fornecedor "
                         "order by codigo_fornecedor");
    suppliers.Open();
    DataSource suppliersSource;
    suppliersSource.SetDataSet(&suppliers);
    auto* grid = Add(new framework::DBTableView);
    grid->SetDataSource(&suppliersSource);
    grid->Model().SetCheckBoxField("MARCADO");
    grid->Model().SetTitle("RAZAO_SOCIAL", QStringLiteral("Razão Social"));
    std::vector<int> titles;
    grid->OnTitleClick = [&](int column) { titles.push_back(column); };
    ShowActive();

    ASSERT_EQ(grid->model()->rowCount(), 6);
    EXPECT_EQ(grid->model()->headerData(1, Qt::Horizontal).toString(), "Razão Social");
    EXPECT_EQ(grid->model()->headerData(0, Qt::Horizontal).toString(), "CODIGO_FORNECEDOR");
    EXPECT_EQ(grid->model()->index(1, 1).data().toString(), "abacate Ltda");
    EXPECT_EQ(grid->model()->index(1, 2).data(Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_FALSE(grid->model()->index(1, 2).data().isValid());  // a check box shows no text
    EXPECT_EQ(grid->currentIndex().row(), 0);

    // a click moves the data set; the data set moving moves the grid
    ClickCell(*grid, 2, 1);
    EXPECT_EQ(suppliers.RecNo(), 3);
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_Down);
    EXPECT_EQ(suppliers.FieldByName("RAZAO_SOCIAL").AsText(), "ABRIL Cosméticos");
    suppliers.Last();
    EXPECT_EQ(grid->currentIndex().row(), 5);

    // title clicks reach the handler with the column
    ClickTitle(*grid, 1);
    EXPECT_EQ(titles, std::vector<int>{1});

    // a closed data set shows nothing; reopened, all again
    suppliers.Close();
    EXPECT_EQ(grid->model()->rowCount(), 0);
    suppliers.Open();
    EXPECT_EQ(grid->model()->rowCount(), 6);
    window.reset();
}

}  // namespace
}  // namespace frameworktest
