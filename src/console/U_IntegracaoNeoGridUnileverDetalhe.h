#pragma once

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <functional>

#include "C_DetailGridXE.h"
#include "DBCheckBox.h"
#include "DBEdit.h"
#include "DBRadioGroup.h"
#include "DBTableView.h"
#include "DBText.h"
#include "DataSource.h"

namespace console {

class TF_IntegracaoNeoGridUnilever;

// The editor of one integration: its header (supplier, folder, file-name
// tag, active flag, layout) edits the console's current row in place; its
// products and branches are written at once, each change on its own; its
// generation log is read only.
class TF_IntegracaoNeoGridUnileverDetalhe : public framework::TCF_DetailGridXE {
    Q_OBJECT
public:
    explicit TF_IntegracaoNeoGridUnileverDetalhe(TF_IntegracaoNeoGridUnilever& console, QWidget* parent = nullptr);
    ~TF_IntegracaoNeoGridUnileverDetalhe() override;

    QFrame* pnltopo;
    framework::DBEdit* DBEditFornecedor;
    QToolButton* bFornecedor;
    framework::DBText* DBText1;
    framework::DBEdit* DBEditCaminhoArquivo;
    QToolButton* bCaminho;
    framework::DBEdit* DBEditSiglaNomeArquivo;
    framework::DBCheckBox* DBCheckBox1;
    framework::DBRadioGroup* cxDBRadioGroupLayout;
    QTabWidget* PageControl1;
    QWidget* tbProdutos;
    QWidget* TabSheet1;
    QWidget* TabSheet2;
    framework::DBTableView* cxGridProdutos;
    framework::DBTableView* cxGridFiliais;
    framework::DBTableView* cxGridHistorico;
    QPushButton* B_Adiciona;
    QPushButton* B_Exclui;
    QPushButton* b_adicionaFilial;
    QPushButton* b_ExcluiFilial;
    QPushButton* bAdicionaIntegracao;

    // Declared before their sources, so the sources unlink first.
    data::Query Q_Produtos;
    framework::DataSource dsProdutos;
    data::Query Q_Filiais;
    framework::DataSource DsFiliais;
    data::Query q_historico;
    framework::DataSource DsHistorico;

    void FormShow(QObject* Sender) override;
    // Refuses an integration whose supplier is not registered, or whose folder
    // or file-name tag the run could not use, then stores.
    void Grava() override;

    virtual void DBEditFornecedorWExit(QObject* Sender);
    virtual void bFornecedorClick(QObject* Sender);
    virtual void bCaminhoClick(QObject* Sender);
    virtual void B_AdicionaClick(QObject* Sender);
    virtual void B_ExcluiClick(QObject* Sender);
    virtual void b_adicionaFilialClick(QObject* Sender);
    virtual void b_ExcluiFilialClick(QObject* Sender);
    virtual void bAdicionaIntegracaoClick(QObject* Sender);
    // A click in a product's "Ativo" cell switches its flag and stores it.
    virtual void AlternaProdutoAtivo(int row);

    virtual void Q_ProdutosAfterInsert(data::Query& DataSet);
    virtual void Q_ProdutosAfterPost(data::Query& DataSet);
    virtual void Q_ProdutosAfterDelete(data::Query& DataSet);
    virtual void Q_FiliaisAfterInsert(data::Query& DataSet);
    virtual void Q_FiliaisAfterPost(data::Query& DataSet);
    virtual void Q_FiliaisAfterDelete(data::Query& DataSet);

private:
    // The layout (U_IntegracaoNeoGridUnileverDetalheLayout.cpp), one part
    // each: the header (the console's row), the side buttons, the three pages
    // with their lists, then the handlers.
    void SetupLayout();
    void SetupHeader();
    void SetupButtons();
    void SetupProdutos();
    void SetupFiliais();
    void SetupHistorico();
    void BindHandlers();
    // Tab order and the keys of the pickers and lists.
    void BindKeys();
    QWidget* NewPage(const QString& caption, framework::DBTableView*& grid, framework::DataSource& source,
                     const std::vector<QPushButton*>& buttons);
    // The console's current integration, the row this editor edits.
    data::Query& Integracao();
    double IdIntegracao();
    bool EditandoIntegracao();
    // Without permission to change, a stored integration is shown locked.
    void AplicaPermissoes();
    void ReabreLista(data::Query& lista);
    // Without permission to insert: says so and answers true.
    bool RecusaInclusao();
    // True unless the company already has an integration with the supplier of
    // this one and the user declines to make another.
    bool ConfirmaOutraIntegracao();
    // Refuses a folder or a tag that the run could not use, naming the field
    // and putting the focus on it; offers to create a folder that does not exist.
    void VerificaCabecalho();
    // Shows why, puts the focus on the field and stops the storing.
    [[noreturn]] void Recusa(QWidget* campo, const std::string& texto);
    // Stores the integration when it is new (it stays open for changes).
    void GravaNovaIntegracao();
    // Adds a row to a list, filled by `preenche`, and shows the list again.
    void AdicionaNaLista(data::Query& lista, const std::function<void(data::Query&)>& preenche);
    // Asks, naming the row (`item` with its code and name), then deletes the current row of a list.
    void ExcluiDaLista(data::Query& lista, const char* item, const char* campoCodigo, const char* campoNome);

    TF_IntegracaoNeoGridUnilever& console_;
    bool cabecalhoBloqueado_ = false;
};

}  // namespace console
