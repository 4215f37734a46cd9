// The data-aware controls, driven by keys and clicks over real data sets.
#include <QApplication>
#include <QCalendarWidget>
#include <QHeaderView>
#include <QHelpEvent>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QTest>
#include <QToolTip>
#include <QVBoxLayout>
#include <cmath>

#include "DBCheckBox.h"
#include "DBEdit.h"
#include "DBGrid.h"
#include "DBLookupComboBox.h"
#include "DBRadioGroup.h"
#include "DataError.h"
#include "DateEdit.h"
#include "ErpTestDatabase.h"
#include "FrameworkFixture.h"
#include "Handlers.h"
#include "PhysicalNames.h"
#include "TextUtil.h"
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

TEST_F(ControlsTest, EditBoxShowsALongValueWholeInItsTip) {
    auto* path = Add(new framework::DBEdit);
    path->SetDataSource(&source);
    path->SetDataField("INTEGRACAO_NEOGRID_CAMINHO");
    path->setFixedWidth(150);
    ShowActive();
    const auto tip = [&] {
        const QPoint at = path->rect().center();
        QHelpEvent help(QEvent::ToolTip, at, path->mapToGlobal(at));
        QApplication::sendEvent(path, &help);
        return QToolTip::isVisible() ? QToolTip::text().toStdString() : std::string();
    };
    EXPECT_EQ(path->text(), "/saida/");
    EXPECT_EQ(tip(), "");  // shown whole: no tip
    const std::string longPath = "/srv/integracoes/neogrid/distribuidora-korax/unilever/arquivos-de-saida/";
    integration->Edit();
    integration->FieldByName("INTEGRACAO_NEOGRID_CAMINHO").SetText(longPath);
    EXPECT_EQ(path->text().toStdString(), longPath);
    EXPECT_EQ(tip(), longPath);
    integration->Cancel();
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
    history.SetSQLText(
        "select id_historico_neogrid, id_integracao_neogrid, data_inicial "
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
    EXPECT_EQ(start->displayText(), "  /  /    ");  // where the digits go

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

    // F4 drops the calendar down; Enter takes its day, Esc leaves the date as it was.
    start->setFocus();
    QTest::keyClick(start, Qt::Key_F4);
    ASSERT_TRUE(calendar->isVisible());
    auto* days = calendar->findChild<QTableView*>();
    ASSERT_NE(days, nullptr);
    calendar->setSelectedDate(QDate(2024, 5, 20));
    QTest::keyClick(days, Qt::Key_Return);
    EXPECT_FALSE(calendar->isVisible());
    EXPECT_EQ(start->Date(), data::EncodeDateTime(2024, 5, 20));
    EXPECT_EQ(history.FieldByName("DATA_INICIAL").AsText(), "20/05/2024");
    QTest::keyClick(start, Qt::Key_Down, Qt::AltModifier);
    ASSERT_TRUE(calendar->isVisible());
    calendar->setSelectedDate(QDate(2024, 5, 21));
    QTest::keyClick(days, Qt::Key_Escape);
    EXPECT_FALSE(calendar->isVisible());
    EXPECT_EQ(start->Date(), data::EncodeDateTime(2024, 5, 20));
    window.reset();
}

// A date box between two other boxes, as a screen has it.
class DateBoxTest : public ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        before = Add(new QLineEdit);
        box = Add(new framework::DateEdit);
        after = Add(new QLineEdit);
        ShowActive();
    }
    static std::optional<double> Days(const QDate& date) { return framework::DateEdit::ToDays(date); }

    QLineEdit* before = nullptr;
    framework::DateEdit* box = nullptr;
    QLineEdit* after = nullptr;
};

TEST_F(DateBoxTest, TakesTheDateAsABrazilianUserTypesIt) {
    enum class Start { Tab, Click, End, Home, ClickInTheBoxInUse };
    struct Case {
        const char* name;
        std::optional<QDate> shown;  // in the box before typing
        Start start;
        const char* typed;
        QDate taken;
    };
    const QDate earlier(2023, 3, 15), april1(2024, 4, 1);
    const Case cases[] = {
        {"slashes, into the box by Tab (text selected)", earlier, Start::Tab, "01/04/2024", april1},
        {"no slashes, into the box by Tab", earlier, Start::Tab, "01042024", april1},
        {"slashes, into the box by a click", earlier, Start::Click, "01/04/2024", april1},
        {"no slashes, into the box by a click", earlier, Start::Click, "01042024", april1},
        {"empty box, by a click", std::nullopt, Start::Click, "01/04/2024", april1},
        {"empty box, by Tab", std::nullopt, Start::Tab, "01042024", april1},
        {"cursor at the end, nothing selected", earlier, Start::End, "01/04/2024", april1},
        {"a click in the box in use", earlier, Start::ClickInTheBoxInUse, "01042024", april1},
        {"a click in the box in use, with slashes", earlier, Start::ClickInTheBoxInUse, "01/04/2024", april1},
        {"cursor at the start, nothing selected: typed over", earlier, Start::Home, "01/04/2024", april1},
        {"one-digit day and month", earlier, Start::Tab, "1/4/2024", april1},
        {"two-digit year: this century", earlier, Start::Tab, "01/04/24", april1},
        {"dots for slashes", earlier, Start::Tab, "01.04.2024", april1},
        {"29 February of a leap year", earlier, Start::Tab, "29022024", QDate(2024, 2, 29)},
        {"the last day of the year", earlier, Start::Tab, "31/12/2024", QDate(2024, 12, 31)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.boxes.clear();
        box->SetDate(c.shown ? Days(*c.shown) : std::nullopt);
        before->setFocus();
        switch (c.start) {
            case Start::Tab: QTest::keyClick(before, Qt::Key_Tab); break;
            case Start::Click: QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(10, box->height() / 2)); break;
            case Start::End:
                box->setFocus();
                QTest::keyClick(box, Qt::Key_End);
                break;
            case Start::Home:
                box->setFocus();
                QTest::keyClick(box, Qt::Key_Home);
                break;
            case Start::ClickInTheBoxInUse:
                box->setFocus();
                QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() / 3, box->height() / 2));
                break;
        }
        ASSERT_EQ(QApplication::focusWidget(), box);
        QTest::keyClicks(box, QString::fromUtf8(c.typed));
        EXPECT_TRUE(dialogs.boxes.empty()) << dialogs.boxes[0].text;
        QTest::keyClick(box, Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), after);  // Tab leaves the box
        EXPECT_EQ(box->Date(), Days(c.taken));
        EXPECT_EQ(box->displayText(), c.taken.toString(QStringLiteral("dd/MM/yyyy")));
        EXPECT_TRUE(dialogs.boxes.empty());
    }
}

TEST_F(DateBoxTest, RefusesADateThatDoesNotExistAtOnceAndKeepsItForCorrection) {
    struct Case {
        const char* name;
        const char* typed;
        int refusedAfter;  // characters typed when the message shows; 0: on leaving the box
        const char* says;
        const char* correction;  // typed next, over the part the message selected
        QDate taken;
    };
    const QDate april1(2024, 4, 1);
    const Case cases[] = {
        {"day 32", "32/04/2024", 2, "Dia inválido: 32. O dia vai de 01 a 31.", "30/04/2024", QDate(2024, 4, 30)},
        {"day 00", "00", 2, "Dia inválido: 00. O dia vai de 01 a 31.", "01/04/2024", april1},
        {"month 13", "01/13/2024", 5, "Mês inválido: 13. O mês vai de 01 a 12.", "04/2024", april1},
        {"month 00", "0100", 4, "Mês inválido: 00. O mês vai de 01 a 12.", "042024", april1},
        {"31 April", "31/04/2024", 10, "Data inválida: 31/04/2024 não existe; abril de 2024 tem 30 dias.", "30",
         QDate(2024, 4, 30)},
        {"29 February of a common year", "29022023", 8,
         "Data inválida: 29/02/2023 não existe; fevereiro de 2023 tem 28 dias.", "28", QDate(2023, 2, 28)},
        {"year 0024", "01/04/0024", 10, "Ano inválido: 0024. Digite o ano com quatro algarismos, de 1900 em diante.",
         "2024", april1},
        {"year typed in part", "01/04/2", 0, "Data incompleta: 01/04/2___. Digite o dia, o mês e o ano: dd/mm/aaaa.",
         "2024", april1},
        {"no month nor year: the month is typed next", "01", 0,
         "Data incompleta: 01/__/____. Digite o dia, o mês e o ano: dd/mm/aaaa.", "04/2024", april1},
    };
    const QDate earlier(2023, 3, 15);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.boxes.clear();
        box->SetDate(Days(earlier));
        before->setFocus();
        QTest::keyClick(before, Qt::Key_Tab);
        int refusedAfter = 0;
        const QString typed = QString::fromUtf8(c.typed);
        for (int i = 0; i < typed.size() && refusedAfter == 0; ++i) {
            QTest::keyClick(box, typed.at(i).toLatin1());
            if (!dialogs.boxes.empty()) refusedAfter = i + 1;
        }
        EXPECT_EQ(refusedAfter, c.refusedAfter);
        if (refusedAfter == 0) {
            QTest::keyClick(box, Qt::Key_Tab);
            QApplication::processEvents();  // the focus change ends, then the focus returns
        }
        ASSERT_EQ(dialogs.boxes.size(), 1u);
        EXPECT_EQ(dialogs.boxes[0].text, c.says);
        EXPECT_EQ(dialogs.boxes[0].style, framework::MessageStyle::Warning);
        EXPECT_EQ(box->Date(), Days(earlier));  // never another date
        EXPECT_EQ(QApplication::focusWidget(), box);
        QTest::keyClicks(box, QString::fromUtf8(c.correction));
        QTest::keyClick(box, Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), after);
        EXPECT_EQ(box->Date(), Days(c.taken));
        EXPECT_EQ(dialogs.boxes.size(), 1u);
    }
}

// A new date typed over an old one is judged once it is complete (its year
// typed, or the box left), never digit by digit against the month still shown.
TEST_F(DateBoxTest, TakesANewDateTypedOverAnOldOne) {
    struct Case {
        const char* name;
        QDate shown;                     // in the box, reached by Tab (all selected)
        bool home;                       // then Home: typed over from the start
        std::vector<const char*> typed;  // one after the other
        std::vector<std::string> says;   // the boxes shown, in order, leaving included
        std::optional<QDate> taken;      // nothing: refused on leaving, the date shown stays
    };
    const QDate june30(2024, 6, 30);
    const Case cases[] = {
        {"after 30/02/2024 is refused, 30/06/2024 typed over it",
         june30,
         false,
         {"30/02/2024", "30/06/2024"},
         {"Data inválida: 30/02/2024 não existe; fevereiro de 2024 tem 29 dias."},
         june30},
        {"the same without slashes",
         june30,
         false,
         {"30022024", "30062024"},
         {"Data inválida: 30/02/2024 não existe; fevereiro de 2024 tem 29 dias."},
         june30},
        {"Home, then 31072024 over 30/06/2024", june30, true, {"31072024"}, {}, QDate(2024, 7, 31)},
        {"Home, then 31/07/2024 over 30/06/2024", june30, true, {"31/07/2024"}, {}, QDate(2024, 7, 31)},
        {"Home, then a month with no 31st: refused once the year is typed",
         june30,
         true,
         {"31092024", "30"},
         {"Data inválida: 31/09/2024 não existe; setembro de 2024 tem 30 dias."},
         QDate(2024, 9, 30)},
        {"Home, only the day typed over, then Tab: judged on leaving",
         june30,
         true,
         {"31"},
         {"Data inválida: 31/06/2024 não existe; junho de 2024 tem 30 dias."},
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.boxes.clear();
        box->SetDate(Days(c.shown));
        before->setFocus();
        QTest::keyClick(before, Qt::Key_Tab);
        if (c.home) QTest::keyClick(box, Qt::Key_Home);
        for (const char* typed : c.typed) QTest::keyClicks(box, QString::fromUtf8(typed));
        QTest::keyClick(box, Qt::Key_Tab);
        QApplication::processEvents();  // a refusal brings the focus back
        std::vector<std::string> said;
        for (const auto& shown : dialogs.boxes) said.push_back(shown.text);
        EXPECT_EQ(said, c.says);
        EXPECT_EQ(box->Date(), Days(c.taken.value_or(c.shown)));
        EXPECT_EQ(QApplication::focusWidget(), c.taken ? static_cast<QWidget*>(after) : box);
    }
}

TEST_F(ControlsTest, GridFollowsTheCursorAndMovesIt) {
    data::Query suppliers(library->DBXConnection(), "q_Fornecedor");
    suppliers.SetSQLText(
        "select codigo_fornecedor, razao_social, 1 marcado from korax_mat.fornecedor "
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

// The width a cell needs to show its whole value.
int NeededWidth(const QTableView& view, const QModelIndex& index) {
    const int margin = 2 * (view.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view) + 1);
    return view.fontMetrics().horizontalAdvance(index.data().toString()) + margin;
}

int ColumnsWidth(const QTableView& view) {
    int width = 0;
    for (int column = 0; column < view.model()->columnCount(); ++column) width += view.columnWidth(column);
    return width;
}

// Asks the grid for the tip of a cell, as the mouse resting on it does; the
// tip's text, empty when none shows (a tip once shown takes a moment to go).
QString TipOf(QTableView& view, int row, int column) {
    const QPoint at = view.visualRect(view.model()->index(row, column)).center();
    QHelpEvent help(QEvent::ToolTip, at, view.viewport()->mapToGlobal(at));
    QApplication::sendEvent(view.viewport(), &help);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

TEST_F(ControlsTest, GridColumnsFitTheirValuesFillTheGridAndWidenByDragging) {
    const std::string longName(150, 'N');
    sessiontest::SqliteExec(database,
                            "update " + data::QuoteIdentifier(erp::PhysicalTableName("korax_mat", "fornecedor")) +
                                " set razao_social = 'Mercantil " + longName + "' where codigo_fornecedor = 105");
    data::Query suppliers(library->DBXConnection(), "q_Fornecedor");
    suppliers.SetSQLText(
        "select codigo_fornecedor, razao_social, cidade from korax_mat.fornecedor "
        "order by codigo_fornecedor");
    DataSource suppliersSource;
    suppliersSource.SetDataSet(&suppliers);
    auto* grid = Add(new framework::DBTableView);
    grid->SetDataSource(&suppliersSource);
    // As designed: the supplier's name is the widest; the others narrower than their values.
    grid->SetColumns({{"CODIGO_FORNECEDOR", QStringLiteral("Código"), 20},
                      {"RAZAO_SOCIAL", QStringLiteral("Razão Social"), 300},
                      {"CIDADE", QStringLiteral("Cidade"), 10}});
    window->resize(500, 300);
    ShowActive();
    suppliers.Open();
    ASSERT_EQ(grid->model()->rowCount(), 6);

    // Every value of the narrow columns shows whole; their titles too.
    for (const int column : {0, 2}) {
        for (int row = 0; row < grid->model()->rowCount(); ++row)
            EXPECT_GE(grid->columnWidth(column), NeededWidth(*grid, grid->model()->index(row, column)))
                << column << "/" << row;
        EXPECT_GE(grid->columnWidth(column), grid->horizontalHeader()->sectionSizeHint(column));
    }
    // The long name is wider than the grid: no column is, and the cut name reads whole in its tip.
    EXPECT_LE(grid->columnWidth(1), grid->viewport()->width());
    EXPECT_EQ(TipOf(*grid, 0, 1), QString());  // a value shown whole has no tip
    EXPECT_EQ(TipOf(*grid, 5, 1).toStdString(), "Mercantil " + longName);

    // Without the long name, the columns fill the grid: the name takes the room left.
    sessiontest::SqliteExec(database, "update " +
                                          data::QuoteIdentifier(erp::PhysicalTableName("korax_mat", "fornecedor")) +
                                          " set razao_social = 'Mercantil' where codigo_fornecedor = 105");
    suppliers.Close();
    suppliers.Open();
    EXPECT_EQ(ColumnsWidth(*grid), grid->viewport()->width());
    EXPECT_GT(grid->columnWidth(1), grid->columnWidth(0) + grid->columnWidth(2));
    // Wider window, wider name.
    const int name = grid->columnWidth(1);
    window->resize(700, 300);
    QApplication::processEvents();
    EXPECT_EQ(grid->columnWidth(1), name + 200);
    EXPECT_EQ(ColumnsWidth(*grid), grid->viewport()->width());

    // The city widened by dragging its title's border; the name gives the room.
    QHeaderView* header = grid->horizontalHeader();
    const int city = header->sectionSize(2);
    const QPoint from(header->sectionViewportPosition(2) + city - 1, header->height() / 2);
    const QPoint to = from + QPoint(60, 0);
    QTest::mousePress(header->viewport(), Qt::LeftButton, {}, from);
    QMouseEvent drag(QEvent::MouseMove, to, header->viewport()->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(header->viewport(), &drag);
    QTest::mouseRelease(header->viewport(), Qt::LeftButton, {}, to);
    EXPECT_EQ(header->sectionSize(2), city + 60);
    EXPECT_EQ(grid->columnWidth(1), name + 200 - 60);
    EXPECT_EQ(ColumnsWidth(*grid), grid->viewport()->width());
    window.reset();
}

}  // namespace
}  // namespace frameworktest
