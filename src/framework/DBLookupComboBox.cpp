/*
 * Fills a drop-down from the rows of one data source and binds the choice to a field of another.
 * Items and keys_ run in parallel: ReadList rebuilds both, ShowField turns the field's value into
 * an index, and Store turns a chosen index back into a key. With no source on link_, ShowField and
 * Store do nothing and KeyValue reads the choice.
 */
#include "DBLookupComboBox.h"

#include <QSignalBlocker>

#include "Handlers.h"

namespace framework {

DBLookupComboBox::DBLookupComboBox(QWidget* parent) : QComboBox(parent), link_(this, [this] { ShowField(); }) {
    setEditable(false);
    // activated comes from the user's choice, not from setCurrentIndex, so ShowField never leads
    // back into Store.
    connect(this, &QComboBox::activated, this, [this](int index) {
        if (!RunHandler([&] { Store(index); })) ShowField();
    });
}

void DBLookupComboBox::SetListSource(DataSource* source, const std::string& keyField, const std::string& listField) {
    if (listSource_) disconnect(listSource_, nullptr, this, nullptr);
    listSource_ = source;
    keyField_ = keyField;
    listField_ = listField;
    if (listSource_) connect(listSource_, &DataSource::DataChanged, this, &DBLookupComboBox::ReadList);
    // A made-up Opened fills the list at once, as the source may have opened before it was
    // connected.
    ReadList({data::DataSetChangeKind::Opened});
}

void DBLookupComboBox::ReadList(const data::DataSetChange& change) {
    // Moving through the list changes nothing in it.
    if (change.kind == data::DataSetChangeKind::Scrolled || change.kind == data::DataSetChangeKind::StateChanged)
        return;
    // Refilling moves the current index, which must not look like a choice to listeners.
    const QSignalBlocker blocker(this);
    clear();
    keys_.clear();
    data::Query* list = listSource_ ? listSource_->DataSet() : nullptr;
    if (list && list->Active() && !list->Unidirectional()) {
        const data::Field* key = list->FindField(keyField_);
        const data::Field* shown = list->FindField(listField_);
        for (int row = 0; key && shown && row < list->RecordCount(); ++row) {
            keys_.push_back(list->RowValue(row, key->Index()));
            addItem(QString::fromStdString(list->RowValue(row, shown->Index()).AsText()));
        }
    }
    ShowField();
}

data::Value DBLookupComboBox::KeyValue() const {
    const int index = currentIndex();
    return index < 0 ? data::Value() : keys_.at(static_cast<std::size_t>(index));
}

void DBLookupComboBox::ShowField() {
    if (!link_.Source()) return;  // a chooser bound to no row keeps what the user chose
    const data::Field* field = link_.GetField();
    int match = -1;
    // Compared as text, so the key and the field may differ in type. The first of duplicate keys
    // wins; a null or unlisted value leaves -1, which shows no item.
    if (field && !field->IsNull()) {
        const std::string value = field->AsText();
        for (std::size_t i = 0; match < 0 && i < keys_.size(); ++i)
            if (keys_[i].AsText() == value) match = static_cast<int>(i);
    }
    const QSignalBlocker blocker(this);
    setCurrentIndex(match);
}

void DBLookupComboBox::Store(int index) {
    if (!link_.Source()) return;
    link_.FieldForWriting().SetValue(keys_.at(static_cast<std::size_t>(index)));
}

}  // namespace framework
