#include "DBText.h"

namespace framework {

DBText::DBText(QWidget* parent) : QLabel(parent), link_(this, [this] { ShowField(); }) {
    setTextFormat(Qt::PlainText);
}

void DBText::ShowField() {
    const data::Field* field = link_.GetField();
    setText(field && !field->IsNull() ? QString::fromStdString(field->AsText()) : QString());
}

}  // namespace framework
