#pragma once

#include <QMenu>
#include <QPointer>
#include <array>
#include <string>
#include <vector>

#include "C_Global_FormXE.h"
#include "DBGrid.h"
#include "SpeedButton.h"

namespace framework {

// One control whose state the read-only lock changed, and how it was.
struct TSavedObject {
    QPointer<QObject> SavedObject;  // empty in entry 0
    std::string SavedClass;         // "TSpeedButton", "TMenuItem" or "TDBGrid"
    bool Enabled = false;           // speed buttons and menu items
    bool ReadOnly = false;          // plain data grids
    NotifyEvent OnShow;             // entry 0 only: the form's show handler while detached
};

// Entry 0 keeps the form's show handler; 1 to 512 the locked controls.
using TSavedObjects = std::array<TSavedObject, 513>;

// The base of the record editors: a modal form that edits one row of a data
// set owned by its caller (a list screen), stores it with all the data set's
// cached changes in one transaction, and honours the user's insert, change
// and delete prohibitions.
class TCF_DetailGridXE : public TCF_Global_FormXE {
    Q_OBJECT
public:
    explicit TCF_DetailGridXE(QWidget* parent = nullptr);

    QMenu* Detail_PopupMenu;
    MenuItem* Novo1;
    MenuItem* Grava1;
    MenuItem* N1;
    MenuItem* Sair1;
    QMenu* Child_PopupMenu;
    MenuItem* Adiciona1;
    MenuItem* Modifica1;
    MenuItem* Exclui1;
    SpeedButton* B_Novo;
    SpeedButton* B_Grava;
    QWidget* Template_Separator2;
    SpeedButton* B_Sair;

    // The caller's data set, set by every entry operation; never owned.
    data::Query* MainTable = nullptr;
    // The control that gets the focus when the form is shown.
    QPointer<QWidget> FirstTabField;
    std::function<void(bool)> OnCommit;
    std::function<void()> OnCancel;
    bool NO_Insert = false;
    bool NO_Update = false;
    bool NO_Delete = false;

    // Entry operations: insert a row and edit it; edit the current row; show
    // it with storing disabled; delete it (after the question when Pergunta,
    // else when Retorno is Yes).
    virtual void NovoRegistro(data::Query& MTable);
    virtual void AlteraRegistro(data::Query& MTable);
    virtual void ConsultaRegistro(data::Query& MTable);
    virtual void ExcluiRegistro(data::Query& MTable, bool Pergunta, int Retorno);

    virtual void Novo();
    virtual void Altera();
    virtual void Grava();
    virtual void Cancela();
    // Writes the focused control into the row and runs its leave handler once.
    virtual void ExecutaOnExit();

    virtual void B_NovoClick(QObject* Sender);
    virtual void B_GravaClick(QObject* Sender);
    virtual void B_SairClick(QObject* Sender);
    virtual void Novo1Click(QObject* Sender);
    virtual void Grava1Click(QObject* Sender);
    virtual void Sair1Click(QObject* Sender);

    void FormKeyPress(QObject* Sender, char16_t& Key) override;
    // Handlers a derived layout binds when it wants them.
    virtual void FormCreate(QObject* Sender);
    virtual void FormShow(QObject* Sender);
    virtual void FormActivate(QObject* Sender);
    virtual void FormClose(QObject* Sender, TCloseAction& Action);
    virtual void CliqueTitulo(TColumn Column);

    int LockedCount() const { return SavedObjectsCount; }

protected:
    // Applies a pending read-only lock also when the layout leaves the
    // activation unbound: a prohibited change must never be storable.
    void DoActivate() override;
    // ... and when the platform reports no activation, right after showing.
    void showEvent(QShowEvent* event) override;

private:
    void SetupLayout();
    void LeProibicoes();
    void DesfazBloqueio();
    void AplicaBloqueio();
    void RecordLocked(QObject* control, const char* className, bool enabled, bool readOnly);
    // Shows the form modally; a row still being inserted or edited afterwards is dropped.
    void ShowForRow();
    // The row is being inserted and holds what Novo gave it, nothing more.
    bool NovoIntocado() const;

    TSavedObjects SavedObjects;
    int SavedObjectsCount = 0;
    bool SaveObjectsNow = false;
    // The fields of the row Novo inserted, as text, right after its insertion.
    std::vector<std::string> valoresNovos_;
};

}  // namespace framework
