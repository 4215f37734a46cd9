/*
 * Builds the common button and popup menu of simple dialogs and routes their actions to virtual
 * handlers that a derived dialog can override. The menu entry Sair1 presses B_Sair rather than
 * closing the form itself, so both follow one path.
 */
#include "C_Single_FormXE.h"

#include "BarraFiltro.h"

namespace framework {

TCF_Single_FormXE::TCF_Single_FormXE(QWidget* parent) : TCF_Global_FormXE(parent) { SetupLayout(); }

void TCF_Single_FormXE::SetupLayout() {
    setObjectName(QStringLiteral("CF_Single_FormXE"));
    setWindowTitle(QStringLiteral("<coloque um título aqui>"));
    B_Sair = new SpeedButton(QStringLiteral("&Sair"), QStringLiteral("Fechar a janela"), ToolBar1);
    B_Sair->setObjectName(QStringLiteral("B_Sair"));
    ToolBar1->AddControl(B_Sair);
    B_Sair->OnClick = [this](QObject* Sender) { B_SairClick(Sender); };

    // The form's own menu: its shortcuts act while the form is active.
    Main_PopupMenu = new QMenu(this);
    Main_PopupMenu->setObjectName(QStringLiteral("Main_PopupMenu"));
    const auto item = [this](const char* name, const char* caption, const QKeySequence& shortCut) {
        return MenuItem::Add(Main_PopupMenu, this, name, caption, shortCut);
    };
    Localizar = item("Localizar", "Localizar", QKeySequence(Qt::Key_F9));
    LimparFiltro = item("LimparFiltro", "Limpar Filtro", QKeySequence(Qt::Key_F10));
    N2 = item("N2", "-", {});
    Sair1 = item("Sair1", "&Sair", QKeySequence(Qt::CTRL | Qt::Key_F4));
    Sair1->OnClick = [this](QObject* Sender) { Sair1Click(Sender); };
    // Puts the menu's actions on the form as well, so F9, F10 and Ctrl+F4 work while the popup is
    // closed.
    addActions(Main_PopupMenu->actions());
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { Main_PopupMenu->popup(mapToGlobal(at)); });

    // Stored as a handler instead of called here, because a virtual call inside this constructor
    // would not reach a derived class's FormCreate.
    OnCreate = [this](QObject* Sender) { FormCreate(Sender); };
}

void TCF_Single_FormXE::FormCreate(QObject* /*Sender*/) {
    Localizar->setVisible(LocalizaFiltro());
    // Follows Localizar, so the two filter entries appear or disappear together.
    LimparFiltro->setVisible(Localizar->isVisible());
}

// The qualifier selects the free function; the plain name would find this method again.
bool TCF_Single_FormXE::LocalizaFiltro() { return framework::LocalizaFiltro(*this, *Localizar, *LimparFiltro); }

void TCF_Single_FormXE::B_SairClick(QObject* /*Sender*/) { Close(); }

void TCF_Single_FormXE::Sair1Click(QObject* /*Sender*/) { B_Sair->Click(); }

}  // namespace framework
