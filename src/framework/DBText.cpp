/*
 * Keeps the field's whole text in value_ and derives the label's text from it, so each resize cuts
 * the full value afresh and not an already shortened one.
 */
#include "DBText.h"

#include <QResizeEvent>

namespace framework {

DBText::DBText(QWidget* parent) : QLabel(parent), link_(this, [this] { ShowField(); }) { setTextFormat(Qt::PlainText); }

void DBText::ShowField() {
    const data::Field* field = link_.GetField();
    value_ = field && !field->IsNull() ? QString::fromStdString(field->AsText()) : QString();
    ShowValue();
    // The size hint depends on value_, so the layout has to ask for it again.
    updateGeometry();
}

void DBText::ShowValue() {
    const QString shown = fontMetrics().elidedText(value_, Qt::ElideRight, contentsRect().width());
    setText(shown);
    setToolTip(shown == value_ ? QString() : value_);
}

QSize DBText::sizeHint() const {
    QSize hint = QLabel::sizeHint();
    // Measured on value_: the cut text would ask only for the width it already has.
    hint.setWidth(fontMetrics().horizontalAdvance(value_) + 2 * frameWidth() + 2 * margin());
    return hint;
}

// A long value never widens the window: it is cut, with its tip.
QSize DBText::minimumSizeHint() const {
    return {fontMetrics().averageCharWidth() * 4, QLabel::minimumSizeHint().height()};
}

void DBText::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    ShowValue();
}

}  // namespace framework
