/*
 * Shows a field as a check mark and writes clicks back through the field link.
 */
#include "DBCheckBox.h"

#include "Handlers.h"

namespace framework {

DBCheckBox::DBCheckBox(const QString& caption, QWidget* parent)
    : QCheckBox(caption, parent), link_(this, [this] { ShowField(); }) {
    // Uses clicked, which setChecked does not emit, so ShowField never writes to the field.
    connect(this, &QCheckBox::clicked, this, [this](bool checked) {
        if (!RunHandler([&] { Store(checked); })) ShowField();  // a refused value shows the field as it is
    });
}

void DBCheckBox::ShowField() {
    const data::Field* field = link_.GetField();
    setChecked(field && field->AsText() == ValueChecked);
}

void DBCheckBox::Store(bool checked) { link_.FieldForWriting().SetText(checked ? ValueChecked : ValueUnchecked); }

}  // namespace framework
