#pragma once

#include <QMenu>
#include <QToolButton>

#include "C_Global_FormXE.h"
#include "DataSource.h"
#include "SpeedButton.h"

namespace framework {

// The base of the list screens: the bar of list actions, the main data set
// MainTable with its source, the company list, and a popup menu mirroring the
// buttons. It keeps the change, delete and print buttons in step with
// whether MainTable holds rows; the derived screen supplies the rest (the
// statement, the grid, what the buttons do).
class TCF_EntryGridXE : public TCF_Global_FormXE {
    Q_OBJECT
public:
    explicit TCF_EntryGridXE(QWidget* parent = nullptr);

    SpeedButton* btnAltera;
    SpeedButton* btnExclui;
    SpeedButton* btnNovo;
    QWidget* Template_Separator2;
    SpeedButton* btnLocaliza;
    SpeedButton* btnPesquisa;
    SpeedButton* btnFiltro;
    SpeedButton* btnImprime;
    QWidget* Template_Separator3;
    SpeedButton* btnSair;
    QToolButton* cxButton1;

    // Declared before their sources, so the sources unlink first.
    data::Query MainTable;
    DataSource dsMainTable;
    data::Query qryEmpresa;
    DataSource dsEmpresa;

    QMenu* Main_PopupMenu;
    MenuItem* Novo1;
    MenuItem* Altera1;
    MenuItem* Exclui1;
    MenuItem* N3;
    MenuItem* Localizar;
    MenuItem* LimparFiltro;
    MenuItem* N1;
    MenuItem* Imprime1;
    MenuItem* N2;
    MenuItem* Sair1;

    virtual void FormCreate(QObject* Sender);
    virtual void btnSairClick(QObject* Sender);
    virtual void MainTableAfterOpen(data::Query& DataSet);
    virtual void MainTableAfterPost(data::Query& DataSet);
    virtual void MainTableAfterDelete(data::Query& DataSet);

protected:
    void AtualizaBotoes();
    bool LocalizaFiltro();

private:
    void SetupLayout();

    bool notInsert = false;
    bool notUpdate = false;
    bool notDelete = false;
};

}  // namespace framework
