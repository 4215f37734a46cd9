#pragma once

#include <QFrame>
#include <QLabel>
#include <optional>

#include "C_EntryGridXE.h"
#include "DBLookupComboBox.h"
#include "DBTableView.h"

namespace console {

// The company chooser: tells when its drop-down has closed, once the choice
// made in it has been taken.
class CompanyChooser : public framework::DBLookupComboBox {
    Q_OBJECT
public:
    explicit CompanyChooser(QWidget* parent = nullptr) : framework::DBLookupComboBox(parent) {}
    framework::NotifyEvent OnCloseUp;
    // Between the drop-down closing and OnCloseUp running.
    bool ClosingUp() const { return closingUp_; }

protected:
    void hidePopup() override;

private:
    bool closingUp_ = false;
};

// The integration console: the integrations of one company, a company chooser
// above them, and the buttons that create, change and re-read integrations.
// The detail editor edits the current row of MainTable in place.
class TF_IntegracaoNeoGridUnilever : public framework::TCF_EntryGridXE {
    Q_OBJECT
public:
    explicit TF_IntegracaoNeoGridUnilever(QWidget* parent = nullptr);
    ~TF_IntegracaoNeoGridUnilever() override;

    QFrame* pnlFiltroEmpresa;
    QLabel* lblEmpresa;
    CompanyChooser* DBLookupComboBox1;
    framework::DBTableView* cxGridDBTV;

    virtual void FormShow(QObject* Sender);
    virtual void DBLookupComboBox1CloseUp(QObject* Sender);
    virtual void btnNovoClick(QObject* Sender);
    virtual void btnAlteraClick(QObject* Sender);
    virtual void btnLocalizaClick(QObject* Sender);
    virtual void cxGridDBTVCellDblClick(QObject* Sender);
    virtual void MainTableAfterInsert(data::Query& DataSet);
    void MainTableAfterOpen(data::Query& DataSet) override;
    void MainTableAfterPost(data::Query& DataSet) override;
    // Enter on a row of the list opens it, as "&Altera" does.
    void FormKeyPress(QObject* Sender, char16_t& Key) override;

    // The company whose integrations are listed.
    double CodigoEmpresa();
    // The company the chooser shows; 0 when it shows none.
    double EmpresaEscolhida() const;

private:
    void SetupLayout();
    void AbreLista(double codigoEmpresa);
    // Opens a fresh editor with `entrada` (NovoRegistro or AlteraRegistro),
    // then releases it and re-reads the list whatever happened, on the row
    // stored last or else the row that was current.
    template <class Entrada>
    void AbreEditor(Entrada entrada);
    // The key of the current integration; nothing when the list is empty.
    std::optional<double> IntegracaoAtual();

    // The integration the editor stored last, to show it selected afterwards.
    std::optional<double> gravada_;
};

// The console the module opened last (set by the entry point that opens it,
// cleared when it goes); null while none exists.
extern TF_IntegracaoNeoGridUnilever* F_IntegracaoNeoGridUnilever;

}  // namespace console
