// TCF_DetailGridXE: layout, entry operations and storing.
#include "C_DetailGridXE.h"

#include "DataError.h"
#include "Dialogs.h"
#include "SharedConnection.h"
#include "Storing.h"

namespace framework {

namespace {

// NVL turns a flag that was never set into 0, which LeProibicoes reads as "not prohibited".
const char* const kProibicoes =
    "SELECT NVL(korax.pkg_korax.get_NO_INSERT,0) NO_INSERT, NVL(korax.pkg_korax.get_NO_UPDATE,0) NO_UPDATE, "
    "NVL(korax.pkg_korax.get_NO_DELETE,0) NO_DELETE from DUAL";

}  // namespace

TCF_DetailGridXE::TCF_DetailGridXE(QWidget* parent) : TCF_Global_FormXE(parent) { SetupLayout(); }

void TCF_DetailGridXE::SetupLayout() {
    setObjectName(QStringLiteral("CF_DetailGridXE"));
    // CustomizeWindowHint drops the default title bar buttons, so only those listed appear: there
    // is no maximize button, in keeping with the fixed size.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setFixedSize(624, 379);

    const auto item = [this](QMenu* menu, const char* name, const char* caption, const QKeySequence& shortCut) {
        return MenuItem::Add(menu, this, name, caption, shortCut);
    };
    // The form's own menu: its shortcuts act while the form is active.
    Detail_PopupMenu = new QMenu(this);
    Detail_PopupMenu->setObjectName(QStringLiteral("Detail_PopupMenu"));
    Novo1 = item(Detail_PopupMenu, "Novo1", "&Novo", QKeySequence(Qt::Key_Insert));
    Grava1 = item(Detail_PopupMenu, "Grava1", "&Grava", QKeySequence(Qt::CTRL | Qt::Key_S));
    N1 = item(Detail_PopupMenu, "N1", "-", {});
    Sair1 = item(Detail_PopupMenu, "Sair1", "&Sair", QKeySequence(Qt::CTRL | Qt::Key_F4));
    addActions(Detail_PopupMenu->actions());
    setContextMenuPolicy(Qt::CustomContextMenu);
    // The requested position is relative to the form, while popup expects screen coordinates.
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { Detail_PopupMenu->popup(mapToGlobal(at)); });

    // For child lists; attached to nothing here.
    Child_PopupMenu = new QMenu(this);
    Child_PopupMenu->setObjectName(QStringLiteral("Child_PopupMenu"));
    Adiciona1 = item(Child_PopupMenu, "Adiciona1", "&Adiciona", QKeySequence(Qt::CTRL | Qt::Key_Insert));
    Modifica1 = item(Child_PopupMenu, "Modifica1", "&Modifica", QKeySequence(Qt::CTRL | Qt::Key_Return));
    Exclui1 = item(Child_PopupMenu, "Exclui1", "&Exclui", QKeySequence(Qt::CTRL | Qt::Key_Delete));

    B_Novo = new SpeedButton(QStringLiteral("&Novo"), QStringLiteral("Gravar e inserir um registro"), ToolBar1);
    B_Novo->setObjectName(QStringLiteral("B_Novo"));
    B_Grava = new SpeedButton(QStringLiteral("&Grava"), QStringLiteral("Gravar e fechar a tela"), ToolBar1);
    B_Grava->setObjectName(QStringLiteral("B_Grava"));
    B_Sair = new SpeedButton(QStringLiteral("&Sair"), QStringLiteral("Fechar a janela"), ToolBar1);
    B_Sair->setObjectName(QStringLiteral("B_Sair"));
    ToolBar1->AddControl(B_Novo);
    ToolBar1->AddControl(B_Grava);
    Template_Separator2 = ToolBar1->AddSeparator(QStringLiteral("Template_Separator2"), 8);
    ToolBar1->AddControl(B_Sair);
    B_Novo->OnClick = [this](QObject* Sender) { B_NovoClick(Sender); };
    B_Grava->OnClick = [this](QObject* Sender) { B_GravaClick(Sender); };
    B_Sair->OnClick = [this](QObject* Sender) { B_SairClick(Sender); };
    EscapeButton = B_Sair;  // Esc leaves as "&Sair" does, asking about unsaved changes
}

// ---- prohibitions and entry operations ----

void TCF_DetailGridXE::LeProibicoes() {
    data::Query query(DBXConnection(), "Query");
    query.SetSQLText(kProibicoes);
    query.Open();
    NO_Insert = query.FieldByName("NO_INSERT").AsInteger() == 1;
    NO_Update = query.FieldByName("NO_UPDATE").AsInteger() == 1;
    NO_Delete = query.FieldByName("NO_DELETE").AsInteger() == 1;
}

// Returns once the form is closed. A row still in edit mode by then was not stored, and its
// pending input is dropped, so the caller's dataset is not left half edited.
void TCF_DetailGridXE::ShowForRow() {
    ShowModal();
    if (MainTable && MainTable->Editing()) MainTable->Cancel();
}

void TCF_DetailGridXE::NovoRegistro(data::Query& MTable) {
    MainTable = &MTable;
    LeProibicoes();
    // Departs from the ERP's design: the prohibition is enforced here, not only shown.
    if (NO_Insert) {
        MessageDlg("Usuário sem permissão para incluir registros.", MessageStyle::Warning, MessageButtons::OK);
        return;
    }
    DesfazBloqueio();
    Novo();
    ShowForRow();
}

void TCF_DetailGridXE::AlteraRegistro(data::Query& MTable) {
    MainTable = &MTable;
    LeProibicoes();
    // B_NovoClick calls OnShow again for each further record, so the fallback taken here also
    // serves those.
    if (!OnShow) OnShow = SavedObjects[0].OnShow;
    // Unlike NO_Insert and NO_Delete, this flag does not end the call; it is handed on through
    // SaveObjectsNow before the form is shown.
    SaveObjectsNow = NO_Update;
    Altera();
    ShowForRow();
}

// Shows the row without putting it into edit mode. The menu items are disabled along with the
// buttons because their shortcuts could otherwise still start an insert or a store. The earlier
// states are restored afterwards, so the same form object can serve for editing next.
void TCF_DetailGridXE::ConsultaRegistro(data::Query& MTable) {
    MainTable = &MTable;
    const bool grava = B_Grava->isEnabled(), novo = B_Novo->isEnabled();
    const bool grava1 = Grava1->isEnabled(), novo1 = Novo1->isEnabled();
    B_Grava->setEnabled(false);
    B_Novo->setEnabled(false);
    Grava1->setEnabled(false);
    Novo1->setEnabled(false);
    ShowModal();
    B_Grava->setEnabled(grava);
    B_Novo->setEnabled(novo);
    Grava1->setEnabled(grava1);
    Novo1->setEnabled(novo1);
}

// With Pergunta true the user's answer replaces Retorno. With it false the caller's Retorno
// decides: mrYes deletes without asking, and another value leaves the row alone.
void TCF_DetailGridXE::ExcluiRegistro(data::Query& MTable, bool Pergunta, int Retorno) {
    LeProibicoes();
    // Departs from the ERP's design: the prohibition is enforced here, not only shown.
    if (NO_Delete) {
        MessageDlg("Usuário sem permissão para excluir registros.", MessageStyle::Warning, MessageButtons::OK);
        return;
    }
    if (Pergunta) Retorno = MessageDlg("Deseja excluir registro?", MessageStyle::Confirmation, MessageButtons::YesNo);
    if (Retorno != mrYes) return;
    MainTable = &MTable;
    data::Connection& connection = MainTable->GetConnection();
    // A transaction the caller already opened is used as it is, and is then committed or rolled
    // back here together with whatever else it holds.
    if (!connection.InTransaction()) connection.StartTransaction();
    try {
        MainTable->Delete();
        data::ApplyCachedChanges(*MainTable);
        if (connection.InTransaction()) connection.Commit();
    } catch (...) {
        // The failure may already have ended the transaction, so its state is tested again before
        // rolling back.
        if (connection.InTransaction()) connection.Rollback();
        Cancela();  // the deleted row comes back
        throw;
    }
    // Comes after the commit: until the database has accepted the deletion, the cached change must
    // stay pending so that Cancela can undo it.
    MainTable->CommitUpdates();
}

// ---- the row ----

void TCF_DetailGridXE::Novo() {
    MainTable->Insert();
    // What the new row holds before the user types: its key and defaults.
    valoresNovos_.clear();
    for (int i = 0; i < MainTable->FieldCount(); ++i) valoresNovos_.push_back(MainTable->Fields(i).AsText());
}

// True only while the inserted row still shows the texts Novo recorded. The comparison is by
// content, so a value typed and then put back counts as untouched.
bool TCF_DetailGridXE::NovoIntocado() const {
    if (!MainTable || MainTable->State() != data::DataSetState::Insert) return false;
    if (static_cast<int>(valoresNovos_.size()) != MainTable->FieldCount()) return false;
    for (int i = 0; i < MainTable->FieldCount(); ++i)
        if (MainTable->Fields(i).AsText() != valoresNovos_[static_cast<std::size_t>(i)]) return false;
    return true;
}

void TCF_DetailGridXE::Altera() { MainTable->Edit(); }

void TCF_DetailGridXE::Cancela() { MainTable->CancelUpdates(); }

void TCF_DetailGridXE::Grava() {
    try {
        data::StoreCachedChanges(*MainTable);  // rolls back when a row is refused
    } catch (...) {
        Altera();  // back into edit mode, so the user can correct the row and store again
        // Passing the error on stops the callers: B_NovoClick does not start another row and
        // B_GravaClick does not close the form.
        throw;
    }
}

// ---- buttons and menu items ----

void TCF_DetailGridXE::B_NovoClick(QObject* Sender) {
    // Runs before Grava, so that whatever it changes in the row is stored too.
    ExecutaOnExit();
    Grava();
    Novo();
    // The form stays open between records, so the handler is run by hand to prepare it for the new
    // row.
    if (OnShow) OnShow(Sender);
}

void TCF_DetailGridXE::B_GravaClick(QObject* /*Sender*/) {
    ExecutaOnExit();
    Grava();
    Close();
}

// Stores nothing itself; after the form closes, ShowForRow cancels a row still being edited.
void TCF_DetailGridXE::B_SairClick(QObject* /*Sender*/) { Close(); }

// The menu handlers go through the buttons' Click, so a form that replaces a button's OnClick
// changes both ways in.
void TCF_DetailGridXE::Novo1Click(QObject* /*Sender*/) { B_Novo->Click(); }
void TCF_DetailGridXE::Grava1Click(QObject* /*Sender*/) { B_Grava->Click(); }
void TCF_DetailGridXE::Sair1Click(QObject* /*Sender*/) { B_Sair->Click(); }

}  // namespace framework
