#pragma once

#include <QMenu>

#include "C_Global_FormXE.h"
#include "SpeedButton.h"

namespace framework {

// The base of the simple dialogs: one panel of controls under the strip, a
// tool-bar button that closes the dialog and a popup menu with "Localizar",
// "Limpar Filtro" and "&Sair". A dialog may relabel B_Sair and take over
// B_SairClick; "&Sair" in the menu (Ctrl+F4) then runs that action.
class TCF_Single_FormXE : public TCF_Global_FormXE {
    Q_OBJECT
public:
    explicit TCF_Single_FormXE(QWidget* parent = nullptr);

    SpeedButton* B_Sair;
    QMenu* Main_PopupMenu;
    MenuItem* Localizar;
    MenuItem* LimparFiltro;
    MenuItem* N2;
    MenuItem* Sair1;

    virtual void FormCreate(QObject* Sender);
    virtual void B_SairClick(QObject* Sender);
    virtual void Sair1Click(QObject* Sender);
    bool LocalizaFiltro();

private:
    void SetupLayout();
};

}  // namespace framework
