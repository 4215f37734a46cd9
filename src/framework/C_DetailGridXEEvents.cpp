// TCF_DetailGridXE: the form's events, the leave handler before storing and
// the re-sorting by a column title.
#include <QPlainTextEdit>
#include <QTextEdit>
#include <utility>

#include "C_DetailGridXE.h"
#include "DBEdit.h"
#include "Dialogs.h"
#include "SqlMarkers.h"
#include "U_KORAX7.h"

namespace framework {

void TCF_DetailGridXE::ExecutaOnExit() {
    QPointer<QWidget> control = focusWidget();
    QPointer<DBEdit> edit = qobject_cast<DBEdit*>(control.data());
    NotifyEvent onExit;
    if (edit) onExit = std::exchange(edit->OnExit, nullptr);
    std::exception_ptr failure;
    try {
        // Losing the focus writes the box's text into the row; written here
        // first so that a refused value stops the caller.
        if (edit) edit->UpdateRecord();
        if (control) control->clearFocus();
        if (onExit) onExit(control.data());
    } catch (...) {
        failure = std::current_exception();
    }
    if (edit) edit->OnExit = onExit;
    if (control && control->isEnabled() && control->isVisible() && control->focusPolicy() != Qt::NoFocus)
        control->setFocus();
    if (failure) std::rethrow_exception(failure);
}

void TCF_DetailGridXE::FormKeyPress(QObject* /*Sender*/, char16_t& Key) {
    if (Key != 13) return;
    QWidget* focused = focusWidget();
    if (auto* grid = qobject_cast<DBGrid*>(focused)) {
        grid->SelectNextColumn();
        return;
    }
    // Other grids and multi-line boxes take the Enter themselves.
    if (qobject_cast<DBTableView*>(focused) || qobject_cast<QPlainTextEdit*>(focused) ||
        qobject_cast<QTextEdit*>(focused))
        return;
    Key = 0;
    SelectNext();
}

void TCF_DetailGridXE::FormCreate(QObject* /*Sender*/) {
    OnCommit = [](bool) {};
    OnCancel = [] {};
    FirstTabField = ActiveControl;
}

void TCF_DetailGridXE::FormShow(QObject* /*Sender*/) {
    if (FirstTabField && FirstTabField->isEnabled() && FirstTabField->focusPolicy() != Qt::NoFocus)
        FirstTabField->setFocus();
}

void TCF_DetailGridXE::FormClose(QObject* /*Sender*/, TCloseAction& Action) {
    if (!MainTable || NO_Update) return;
    // A value the focused box holds that the row or its leave handler refuses
    // never keeps the user in: it has been said why, and the question below
    // decides (storing checks it again, not storing undoes it).
    const bool refused = MainTable->Editing() && !RunHandler([this] { ExecutaOnExit(); });
    if (!MainTable->CachedUpdates()) return;
    if (!refused) {
        if (!MainTable->UpdatesPending() && !session::RegistroAlterado(MainTable)) return;
        // Departs from the ERP's design: a new row holding only its key and defaults is nothing the user typed.
        if (!MainTable->UpdatesPending() && NovoIntocado()) return;
    }
    switch (MessageDlg("Dados alterados. Deseja gravar o registro?", MessageStyle::Confirmation,
                       MessageButtons::YesNoCancel)) {
        case mrYes:
            if (refused) ExecutaOnExit();
            Grava();
            break;
        case mrNo:
            Cancela();
            if (auto* edit = qobject_cast<DBEdit*>(focusWidget())) edit->Revert();
            break;
        default: Action = TCloseAction::caNone; break;
    }
}

void TCF_DetailGridXE::CliqueTitulo(TColumn Column) {
    const WaitCursor wait;
    const std::string field = Column.FieldName();
    DataSource* source = Column.Grid ? Column.Grid->GetDataSource() : nullptr;
    data::Query* query = source ? source->DataSet() : nullptr;
    if (!query || field.empty()) return;
    std::vector<std::string> lines = query->SQL();
    // A marker on the first line does not count.
    const auto marker = LastLineWith(lines, kOrderByMarker);
    if (marker && *marker > 0)
        lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(*marker), lines.end());
    else
        lines.push_back(kWhereMarker);
    lines.push_back(kOrderByMarker);
    lines.push_back(OrderByLine(field));
    query->SetSQL(std::move(lines));  // closes the query, so the open runs the new statement
    query->Open();
}

}  // namespace framework
