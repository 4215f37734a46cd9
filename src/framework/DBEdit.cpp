#include "DBEdit.h"

#include <QFocusEvent>

namespace framework {

DBEdit::DBEdit(QWidget* parent) : QLineEdit(parent), link_(this, [this] { ShowField(); }) {}

void DBEdit::ShowField() {
    const data::Field* field = link_.GetField();
    setText(field ? QString::fromStdString(field->AsText()) : QString());  // clears the modified flag
}

void DBEdit::UpdateRecord() {
    if (!isModified()) return;
    // Taken first: going into edit mode shows the field again.
    const std::string typed = text().toStdString();
    link_.FieldForWriting().SetText(typed);
    setModified(false);
}

void DBEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    // Switching to another window (a message box, say) is not leaving the box.
    if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason) return;
    RunHandler([this] {
        UpdateRecord();
        if (OnExit) OnExit(this);
    });
}

}  // namespace framework
