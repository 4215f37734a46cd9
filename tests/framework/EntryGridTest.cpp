// The entry grid form: the list buttons in step with MainTable, the company
// list, the popup menu and the filter-bar rule.
#include <QTest>
#include <QVBoxLayout>

#include "BarraFiltro.h"
#include "C_EntryGridXE.h"
#include "DBGrid.h"
#include "FrameworkFixture.h"
#include "Storing.h"

namespace frameworktest {
namespace {

using framework::TCF_EntryGridXE;

// A list screen as the console builds one: its statement, its grid, its
// "&Novo" and "&Exclui"; "&Imprime" is hidden in its layout. It takes the
// after-open event over and calls the base first.
class ListaIntegracoes : public TCF_EntryGridXE {
public:
    ListaIntegracoes() {
        MainTable.SetSQLText(
            "select * from korax_ven.integracao_neogrid where codigo_empresa = :codigo_empresa "
            "order by id_integracao_neogrid");
        MainTable.SetCachedUpdates(true);
        MainTable.Options().keyFields = "ID_INTEGRACAO_NEOGRID";
        dsMainTable.SetDataSet(&MainTable);
        grid = new framework::DBGrid(ClientArea);
        grid->SetDataSource(&dsMainTable);
        (new QVBoxLayout(ClientArea))->addWidget(grid);
        btnImprime->hide();
        btnNovo->OnClick = [this](QObject*) {
            MainTable.Append();
            MainTable.FieldByName("ID_INTEGRACAO_NEOGRID").SetNumber(++lastId);
            MainTable.FieldByName("CODIGO_EMPRESA").SetNumber(company);
            MainTable.FieldByName("CODIGO_FORNECEDOR").SetNumber(100);
            data::StoreCachedChanges(MainTable);
        };
        btnExclui->OnClick = [this](QObject*) {
            MainTable.Delete();
            data::StoreCachedChanges(MainTable);
        };
    }

    void Abre(double codigoEmpresa) {
        company = codigoEmpresa;
        MainTable.Close();
        MainTable.ParamByName("codigo_empresa").SetNumber(codigoEmpresa);
        MainTable.Open();
    }

    void MainTableAfterOpen(data::Query& DataSet) override {
        TCF_EntryGridXE::MainTableAfterOpen(DataSet);
        ++opens;
    }

    framework::DBGrid* grid;
    double company = 0;
    int lastId = 10;
    int opens = 0;
};

// Enabled states as letters: Novo, Altera, Exclui, Imprime; buttons then menu items.
std::string States(const ListaIntegracoes& list) {
    std::string out;
    for (const QWidget* b : {static_cast<const QWidget*>(list.btnNovo), static_cast<const QWidget*>(list.btnAltera),
                             static_cast<const QWidget*>(list.btnExclui), static_cast<const QWidget*>(list.btnImprime)})
        out += b->isEnabled() ? "1" : "0";
    out += " ";
    for (const QAction* i : {static_cast<const QAction*>(list.Novo1), static_cast<const QAction*>(list.Altera1),
                             static_cast<const QAction*>(list.Exclui1), static_cast<const QAction*>(list.Imprime1)})
        out += i->isEnabled() ? "1" : "0";
    return out;
}

class EntryGridTest : public FrameworkTest {};

TEST_F(EntryGridTest, ButtonsFollowWhetherTheListHasRows) {
    auto list = framework::CreateForm<ListaIntegracoes>();
    list->show();
    EXPECT_EQ(States(*list), "1111 1111");  // the layout's states until MainTable opens

    list->Abre(2);                          // a company without integrations
    EXPECT_EQ(list->opens, 1);              // the screen's own after-open ran, after the base one
    EXPECT_EQ(States(*list), "1001 1001");  // the hidden "&Imprime" keeps its layout state, its item follows it

    QTest::mouseClick(list->btnNovo, Qt::LeftButton);  // storing a row into the empty list
    EXPECT_EQ(list->MainTable.RecordCount(), 1);
    EXPECT_EQ(States(*list), "1111 1111");

    QTest::mouseClick(list->btnExclui, Qt::LeftButton);  // deleting the last row
    EXPECT_EQ(list->MainTable.RecordCount(), 0);
    EXPECT_EQ(States(*list), "1001 1001");
    EXPECT_EQ(Rows("select count(*) from korax_ven.integracao_neogrid where codigo_empresa = 2"),
              std::vector<std::string>{"0"});

    list->Abre(1);  // a list with rows
    EXPECT_EQ(States(*list), "1111 1111");
    list->MainTable.Close();  // closing alone changes nothing
    EXPECT_EQ(States(*list), "1111 1111");
    EXPECT_TRUE(dialogs.boxes.empty());
}

TEST_F(EntryGridTest, LayoutCaptionsHintsAndMenu) {
    auto list = framework::CreateForm<ListaIntegracoes>();
    struct Button {
        framework::SpeedButton* button;
        const char* caption;
        const char* hint;
    };
    const Button buttons[] = {
        {list->btnNovo, "&Novo", "Cria um novo registro"},
        {list->btnAltera, "&Altera", "Altera o registro corrente"},
        {list->btnExclui, "&Exclui", "Exclui o registro corrente"},
        {list->btnLocaliza, "&Localiza", "Localiza um registro"},
        {list->btnPesquisa, "&Pesquisa", "Localiza um registro"},
        {list->btnFiltro, "&Filtro", "Filtra os dados"},
        {list->btnImprime, "&Imprime", "Imprime relatório de conferência"},
        {list->btnSair, "&Sair", "Fechar a janela"},
    };
    int left = -1;
    list->show();
    for (const Button& b : buttons) {
        SCOPED_TRACE(b.caption);
        EXPECT_EQ(b.button->text().toStdString(), b.caption);
        EXPECT_EQ(b.button->toolTip().toStdString(), b.hint);
        EXPECT_EQ(b.button->size(), QSize(65, 26));
        if (b.button->isVisible()) {  // left to right in this order
            EXPECT_GT(b.button->x(), left);
            left = b.button->x();
        }
    }
    EXPECT_FALSE(list->btnPesquisa->isVisible());
    EXPECT_FALSE(list->cxButton1->isVisible());

    QStringList menu;
    for (const QAction* item : list->Main_PopupMenu->actions())
        menu << (item->isSeparator() ? QStringLiteral("-") : item->text() + " " + item->shortcut().toString());
    EXPECT_EQ(menu.join(QStringLiteral(", ")).toStdString(),
              "&Novo Ins, &Altera Alt+Return, &Exclui Ctrl+Del, -, Localizar F9, Limpar Filtro F10, -, "
              "&Imprime Ctrl+P, -, &Sair Ctrl+F4");
    // no filter bar on this screen: its two items are not offered
    EXPECT_FALSE(list->Localizar->isVisible());
    EXPECT_FALSE(list->LimparFiltro->isVisible());
}

TEST_F(EntryGridTest, SairClosesTheScreen) {
    auto list = framework::CreateForm<ListaIntegracoes>();
    WhenShown([&] { QTest::mouseClick(list->btnSair, Qt::LeftButton); });
    list->ShowModal();
    EXPECT_FALSE(list->isVisible());
}

// A screen with a filter bar: the two menu items take over its buttons' clicks.
class ListaComFiltro : public ListaIntegracoes {
public:
    ListaComFiltro() {
        auto* bar = new framework::TBarraFiltro(ClientArea);
        bar->btnLocalizar->OnClick = [this](QObject*) { ++searches; };
        bar->btnLimparFiltro->OnClick = [this](QObject*) { ++clears; };
    }
    int searches = 0;
    int clears = 0;
};

TEST_F(EntryGridTest, FilterBarLendsItsClicksToTheMenu) {
    auto list = framework::CreateForm<ListaComFiltro>();
    EXPECT_TRUE(list->Localizar->isVisible());
    EXPECT_TRUE(list->LimparFiltro->isVisible());
    list->Localizar->trigger();
    list->LimparFiltro->trigger();
    list->LimparFiltro->trigger();
    EXPECT_EQ(list->searches, 1);
    EXPECT_EQ(list->clears, 2);
}

TEST_F(EntryGridTest, CompanyListHoldsThePermittedCompanies) {
    auto list = framework::CreateForm<ListaIntegracoes>();
    EXPECT_FALSE(list->qryEmpresa.Active());  // the base never opens it
    library->DBXConnection().ExecSQL(
        "insert into korax.usuario_empresa (nome_usuario, codigo_empresa) "
        "values ('KORAX$ADMIN', 2)");
    list->qryEmpresa.Open();
    std::vector<std::string> rows;
    for (; !list->qryEmpresa.Eof(); list->qryEmpresa.Next())
        rows.push_back(list->qryEmpresa.FieldByName("codigo_empresa").AsText() + "|" +
                       list->qryEmpresa.FieldByName("razao_social").AsText() + "|" +
                       list->qryEmpresa.FieldByName("desc_empresa_faturamento").AsText());
    EXPECT_EQ(rows, (std::vector<std::string>{"1|( 01) Alfa Distribuidora|Alfa Distribuidora",
                                              "2|( 02) Beta Comércio|Beta Comércio"}));
}

}  // namespace
}  // namespace frameworktest
