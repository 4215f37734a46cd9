/*
 * Supplies the two halves that the form tests put together: a list that owns a query with cached
 * updates, and an editor whose boxes are bound to that list's data source. The editor is handed
 * the source by reference and points its boxes at it, so the list has to be built first and
 * destroyed last. Suppliers come from a second query that the editor owns itself and both of its
 * grids share.
 */
#pragma once

#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "C_DetailGridXE.h"
#include "DBCheckBox.h"
#include "DBEdit.h"
#include "DBGrid.h"
#include "DataSource.h"
#include "SharedConnection.h"

namespace frameworktest {

// The list screen's side of a record editor: the integration list with its
// cached updates; a new row gets its key and company at insert.
struct IntegrationList {
    IntegrationList() : MainTable(framework::DBXConnection(), "MainTable") {
        MainTable.SetSQLText("select * from korax_ven.integracao_neogrid order by id_integracao_neogrid");
        MainTable.SetCachedUpdates(true);
        MainTable.Options().keyFields = "ID_INTEGRACAO_NEOGRID";
        // The handler captures this, so the list must stay at the address where it was built. The
        // counter is raised before use: starting from 50, the first new row gets key 51 and the
        // next 52.
        MainTable.AfterInsert = [this](data::Query& q) {
            q.FieldByName("ID_INTEGRACAO_NEOGRID").SetNumber(++lastId);
            q.FieldByName("CODIGO_EMPRESA").SetNumber(1);
            q.FieldByName("CODIGO_FORNECEDOR").SetNumber(100);
        };
        dsMainTable.SetDataSet(&MainTable);
        MainTable.Open();
    }
    // Detaches the source while both members are still alive.
    ~IntegrationList() { dsMainTable.SetDataSet(nullptr); }

    data::Query MainTable;
    framework::DataSource dsMainTable;
    int lastId = 50;
};

// A record editor as the module's screens derive one: edit boxes bound to the
// list's source, a multi-line box, a check box, a plain grid and another grid
// over a child list, its own show handler calling the base FormShow.
class EditorIntegracao : public framework::TCF_DetailGridXE {
public:
    explicit EditorIntegracao(framework::DataSource& source)
        : fornecedores(framework::DBXConnection(), "q_Fornecedores") {
        setWindowTitle(QStringLiteral("Integração NeoGrid"));
        auto* column = new QVBoxLayout(ClientArea);
        id = new framework::DBEdit(ClientArea);
        id->setObjectName(QStringLiteral("id"));
        id->SetDataSource(&source);
        id->SetDataField("ID_INTEGRACAO_NEOGRID");
        sigla = new framework::DBEdit(ClientArea);
        sigla->setObjectName(QStringLiteral("sigla"));
        sigla->SetDataSource(&source);
        sigla->SetDataField("SIGLA_NOME_ARQUIVO");
        caminho = new framework::DBEdit(ClientArea);
        caminho->setObjectName(QStringLiteral("caminho"));
        caminho->SetDataSource(&source);
        caminho->SetDataField("INTEGRACAO_NEOGRID_CAMINHO");
        memo = new QPlainTextEdit(ClientArea);
        ativo = new framework::DBCheckBox(QStringLiteral("Ativo"), ClientArea);
        ativo->SetDataSource(&source);
        ativo->SetDataField("ATIVO");
        fornecedores.SetSQLText("select codigo_fornecedor, razao_social, cidade from korax_mat.fornecedor");
        dsFornecedores.SetDataSet(&fornecedores);
        grid = new framework::DBGrid(ClientArea);
        grid->SetDataSource(&dsFornecedores);
        view = new framework::DBTableView(ClientArea);
        view->SetDataSource(&dsFornecedores);
        // The element type is spelled out because the pointers have different classes and no
        // common type could be deduced. The order here is the order on screen from top to bottom.
        for (QWidget* control : std::initializer_list<QWidget*>{id, sigla, caminho, memo, ativo, grid, view})
            column->addWidget(control);
        fornecedores.Open();
        ActiveControl = sigla;
        setTabOrder(id, sigla);
        // Set in the constructor and not in BindAll, so a form without the optional bindings still
        // has a show handler that the lock can detach and give back.
        OnShow = [this](QObject* Sender) {
            ++shows;
            FormShow(Sender);
        };
    }
    ~EditorIntegracao() override { dsFornecedores.SetDataSet(nullptr); }

    // The optional bindings of the base layout.
    void BindAll() {
        OnCreate = [this](QObject* Sender) { FormCreate(Sender); };
        OnClose = [this](QObject* Sender, framework::TCloseAction& Action) { FormClose(Sender, Action); };
        OnActivate = [this](QObject* Sender) { FormActivate(Sender); };
        Novo1->OnClick = [this](QObject* Sender) { Novo1Click(Sender); };
        Grava1->OnClick = [this](QObject* Sender) { Grava1Click(Sender); };
        Sair1->OnClick = [this](QObject* Sender) { Sair1Click(Sender); };
        // Without this binding a click on a title never reaches CliqueTitulo, so a test of sorting
        // has to call BindAll first.
        grid->OnColumnTitleClick = [this](framework::TColumn Column) { CliqueTitulo(Column); };
    }

    // The widgets are children of ClientArea and Qt deletes them with their parent, so these plain
    // pointers must not be deleted here.
    framework::DBEdit* id;
    framework::DBEdit* sigla;
    framework::DBEdit* caminho;
    QPlainTextEdit* memo;
    framework::DBCheckBox* ativo;
    data::Query fornecedores;
    framework::DataSource dsFornecedores;
    framework::DBGrid* grid;
    framework::DBTableView* view;
    int shows = 0;
};

}  // namespace frameworktest
