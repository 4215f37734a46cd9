#include "DBEdit.h"

#include <QFocusEvent>
#include <QHelpEvent>
#include <QTimer>
#include <QToolTip>

namespace framework {

DBEdit::DBEdit(QWidget* parent) : QLineEdit(parent), link_(this, [this] { ShowField(); }) {}

void DBEdit::ShowField() {
    const data::Field* field = link_.GetField();
    setText(field ? QString::fromStdString(field->AsText()) : QString());  // clears the modified flag
}

void DBEdit::UpdateRecord() {
    if (!isModified()) return;
    // Taken first: going into edit mode shows the field again.
    const QString typed = text();
    try {
        link_.FieldForWriting().SetText(typed.toStdString());
    } catch (...) {
        setText(typed);  // kept for the user to correct
        setModified(true);
        throw;
    }
    setModified(false);
}

void DBEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    // Switching to another window (a message box, say) is not leaving the box.
    if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason) return;
    const bool done = RunHandler([this] {
        UpdateRecord();
        if (OnExit) OnExit(this);
    });
    // A refused value or a failing leave handler keeps the user in the box;
    // the focus comes back once the focus change under way is over.
    if (!done) QTimer::singleShot(0, this, [this] { setFocus(Qt::OtherFocusReason); });
}

bool DBEdit::event(QEvent* event) {
    if (event->type() != QEvent::ToolTip || !toolTip().isEmpty()) return QLineEdit::event(event);
    // The room for text: the box less its frame and the line edit's own margins.
    const int room = contentsRect().width() - textMargins().left() - textMargins().right() - 4;
    if (fontMetrics().horizontalAdvance(text()) > room)
        QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), text(), this);
    else
        QToolTip::hideText();
    return true;
}

}  // namespace framework
