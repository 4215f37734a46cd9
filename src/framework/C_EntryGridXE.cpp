/*
 * Builds the common part of a list screen and keeps its actions in step with the rows of
 * MainTable. The constructor lays out the tool bar and the popup menu, binds the data set's events
 * and prepares the company query, but opens neither query. Once a derived screen opens MainTable,
 * each open, post or delete leads to AtualizaBotoes, which sets the buttons first and then copies
 * their state to the menu items. FormCreate runs later, from the create event, and settles which
 * filter items are shown.
 */
#include "C_EntryGridXE.h"

#include <QHBoxLayout>

#include "BarraFiltro.h"
#include "SharedConnection.h"

namespace framework {

TCF_EntryGridXE::TCF_EntryGridXE(QWidget* parent)
    : TCF_Global_FormXE(parent), MainTable(DBXConnection(), "MainTable"), qryEmpresa(DBXConnection(), "qryEmpresa") {
    SetupLayout();
}

void TCF_EntryGridXE::SetupLayout() {
    setObjectName(QStringLiteral("CF_EntryGridXE"));
    ToolBar1->setFixedHeight(29);
    // Creates a button without placing it: the position in the bar comes from the AddControl calls
    // below, so btnNovo stands first although it is created third.
    const auto button = [this](const char* name, const char* caption, const char* hint) {
        auto* b = new SpeedButton(QString::fromUtf8(caption), QString::fromUtf8(hint), ToolBar1);
        b->setObjectName(QString::fromUtf8(name));
        return b;
    };
    btnAltera = button("btnAltera", "&Altera", "Altera o registro corrente");
    btnExclui = button("btnExclui", "&Exclui", "Exclui o registro corrente");
    btnNovo = button("btnNovo", "&Novo", "Cria um novo registro");
    btnLocaliza = button("btnLocaliza", "&Localiza", "Localiza um registro");
    btnPesquisa = button("btnPesquisa", "&Pesquisa", "Localiza um registro");
    btnPesquisa->hide();
    btnFiltro = button("btnFiltro", "&Filtro", "Filtra os dados");
    btnImprime = button("btnImprime", "&Imprime", "Imprime relatório de conferência");
    btnSair = button("btnSair", "&Sair", "Fechar a janela");
    // The lambda calls a virtual method, so a derived screen changes the action by overriding
    // btnSairClick, without binding the event again.
    btnSair->OnClick = [this](QObject* Sender) { btnSairClick(Sender); };

    ToolBar1->AddControl(btnNovo);
    ToolBar1->AddControl(btnAltera);
    ToolBar1->AddControl(btnExclui);
    Template_Separator2 = ToolBar1->AddSeparator(QStringLiteral("Template_Separator2"), 8);
    ToolBar1->AddControl(btnLocaliza);
    ToolBar1->AddControl(btnPesquisa);
    ToolBar1->AddControl(btnFiltro);
    ToolBar1->AddControl(btnImprime);
    Template_Separator3 = ToolBar1->AddSeparator(QStringLiteral("Template_Separator3"), 8);
    ToolBar1->AddControl(btnSair);

    cxButton1 = new QToolButton(Panel_ToolBar);
    cxButton1->setObjectName(QStringLiteral("cxButton1"));
    cxButton1->setFixedWidth(38);
    cxButton1->setAutoRaise(true);
    // Takes no focus, so a click on it leaves the focus in the control the user was working in.
    cxButton1->setFocusPolicy(Qt::NoFocus);
    cxButton1->hide();
    ToolBarRow()->addWidget(cxButton1);

    // These go through virtual handlers too. An override has to call the base or AtualizaBotoes
    // itself, or the buttons stop following the rows.
    MainTable.AfterOpen = [this](data::Query& DataSet) { MainTableAfterOpen(DataSet); };
    MainTable.AfterPost = [this](data::Query& DataSet) { MainTableAfterPost(DataSet); };
    MainTable.AfterDelete = [this](data::Query& DataSet) { MainTableAfterDelete(DataSet); };
    dsMainTable.setObjectName(QStringLiteral("dsMainTable"));
    dsEmpresa.setObjectName(QStringLiteral("dsEmpresa"));
    // The format '09' pads to two digits and keeps a blank for the sign, so code 7 gives "( 07) "
    // before the name, and a code above 99 shows as # signs. The plain name stays available as
    // desc_empresa_faturamento. Only companies for which permissao_empresa returns 1 are listed.
    qryEmpresa.SetSQL({"select codigo_empresa,", "       uf,",
                       "       '('||to_char(codigo_empresa,'09')||') '||razao_social razao_social,",
                       "       razao_social desc_empresa_faturamento,", "       nome_fantasia",
                       "from korax_fis.empresa", "where korax.permissao_empresa(codigo_empresa) = 1",
                       "order by razao_social"});

    // Neither attached to the form nor bound: its shortcuts reach nothing
    // unless a screen attaches it.
    Main_PopupMenu = new QMenu(this);
    Main_PopupMenu->setObjectName(QStringLiteral("Main_PopupMenu"));
    const auto item = [this](const char* name, const char* caption, const QKeySequence& shortCut) {
        return MenuItem::Add(Main_PopupMenu, this, name, caption, shortCut);
    };
    Novo1 = item("Novo1", "&Novo", QKeySequence(Qt::Key_Insert));
    Altera1 = item("Altera1", "&Altera", QKeySequence(Qt::ALT | Qt::Key_Return));
    Exclui1 = item("Exclui1", "&Exclui", QKeySequence(Qt::CTRL | Qt::Key_Delete));
    N3 = item("N3", "-", {});
    Localizar = item("Localizar", "Localizar", QKeySequence(Qt::Key_F9));
    LimparFiltro = item("LimparFiltro", "Limpar Filtro", QKeySequence(Qt::Key_F10));
    N1 = item("N1", "-", {});
    Imprime1 = item("Imprime1", "&Imprime", QKeySequence(Qt::CTRL | Qt::Key_P));
    N2 = item("N2", "-", {});
    Sair1 = item("Sair1", "&Sair", QKeySequence(Qt::CTRL | Qt::Key_F4));

    // Only bound here; AfterConstruction runs it once the whole screen exists. A direct call from
    // this constructor would not reach a derived FormCreate.
    OnCreate = [this](QObject* Sender) { FormCreate(Sender); };
}

void TCF_EntryGridXE::FormCreate(QObject* /*Sender*/) {
    Localizar->setVisible(LocalizaFiltro());
    LimparFiltro->setVisible(Localizar->isVisible());
}

// The framework:: prefix is needed: inside the class the plain name finds this member, which takes
// no arguments and hides the free function.
bool TCF_EntryGridXE::LocalizaFiltro() { return framework::LocalizaFiltro(*this, *Localizar, *LimparFiltro); }

// Goes through the close event, so an OnClose handler can still keep the screen open with caNone.
void TCF_EntryGridXE::btnSairClick(QObject* /*Sender*/) { Close(); }

void TCF_EntryGridXE::MainTableAfterOpen(data::Query& /*DataSet*/) { AtualizaBotoes(); }
void TCF_EntryGridXE::MainTableAfterPost(data::Query& /*DataSet*/) { AtualizaBotoes(); }
void TCF_EntryGridXE::MainTableAfterDelete(data::Query& /*DataSet*/) { AtualizaBotoes(); }

void TCF_EntryGridXE::AtualizaBotoes() {
    // Depends on notInsert alone and not on the rows, so an empty list can still get its first
    // record.
    btnNovo->setEnabled(!notInsert);
    // Hidden buttons keep their state: the screen does not use them.
    if (MainTable.IsEmpty()) {
        // isHidden tells a button hidden on purpose from one whose window is not shown yet.
        // isVisible would be false for both, and opening MainTable before the form is shown would
        // then skip all three buttons.
        for (SpeedButton* b : {btnAltera, btnExclui, btnImprime})
            if (!b->isHidden()) b->setEnabled(false);
    } else {
        if (!btnAltera->isHidden()) btnAltera->setEnabled(true);
        if (!btnExclui->isHidden() && !notDelete) btnExclui->setEnabled(true);
        if (!btnImprime->isHidden()) btnImprime->setEnabled(true);
    }
    // Must come after the buttons are set, since the items copy the result. With an empty
    // MainTable and all buttons in use, Altera1, Exclui1 and Imprime1 end up disabled, while Novo1
    // follows btnNovo.
    Novo1->setEnabled(btnNovo->isEnabled());
    Altera1->setEnabled(btnAltera->isEnabled());
    Exclui1->setEnabled(btnExclui->isEnabled());
    Imprime1->setEnabled(btnImprime->isEnabled());
}

}  // namespace framework
