/*
 * Shows a field's text as one checked button and writes a clicked button's value back. A button's
 * id in buttons_ is also its index in values_, which ties ShowField and Store together. SetItems
 * replaces both, then shows the field again.
 */
#include "DBRadioGroup.h"

#include <QGridLayout>
#include <QRadioButton>

#include "Handlers.h"

namespace framework {

DBRadioGroup::DBRadioGroup(const QString& caption, QWidget* parent)
    : QGroupBox(caption, parent), link_(this, [this] { ShowField(); }) {
    setLayout(new QGridLayout);
    // setChecked does not emit idClicked, so ShowField stores nothing.
    connect(&buttons_, &QButtonGroup::idClicked, this, [this](int index) {
        if (!RunHandler([&] { Store(index); })) ShowField();
    });
}

void DBRadioGroup::SetItems(const std::vector<QString>& captions, const std::vector<std::string>& values) {
    // buttons() returns a list of its own, so deleting a button, which also takes it out of the
    // group, does not disturb the loop.
    for (QAbstractButton* button : buttons_.buttons()) delete button;
    values_ = values;
    auto* grid = static_cast<QGridLayout*>(layout());
    // Rounded up: 5 captions give 3 rows, so index 3 lands in row 0 of column 1.
    const int rows = static_cast<int>((captions.size() + 1) / 2);
    for (std::size_t i = 0; i < captions.size(); ++i) {
        auto* button = new QRadioButton(captions[i], this);
        const int index = static_cast<int>(i);
        buttons_.addButton(button, index);
        grid->addWidget(button, index % rows, index / rows);  // filled column by column
    }
    ShowField();
}

int DBRadioGroup::ItemIndex() const { return buttons_.checkedId(); }

void DBRadioGroup::ShowField() {
    const data::Field* field = link_.GetField();
    // Without a field the loop below is skipped, so nothing is checked.
    const std::string value = field ? field->AsText() : std::string();
    int match = -1;
    for (std::size_t i = 0; field && match < 0 && i < values_.size(); ++i)
        if (values_[i] == value) match = static_cast<int>(i);
    // An exclusive group cannot show "none checked" otherwise.
    buttons_.setExclusive(false);
    for (QAbstractButton* button : buttons_.buttons()) button->setChecked(buttons_.id(button) == match);
    buttons_.setExclusive(true);
}

void DBRadioGroup::Store(int index) { link_.FieldForWriting().SetText(values_.at(static_cast<std::size_t>(index))); }

}  // namespace framework
