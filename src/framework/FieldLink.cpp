/*
 * Keeps a control showing one field of a data source. Changing the source or the name redraws at
 * once, and later change signals redraw through Changed. The field is looked up by name on every
 * use, so no pointer to it is stored.
 */
#include "FieldLink.h"

#include "DataError.h"

namespace framework {

FieldLink::FieldLink(QObject* control, std::function<void()> show) : QObject(control), show_(std::move(show)) {}

void FieldLink::SetDataSource(DataSource* source) {
    if (source_) disconnect(source_, nullptr, this, nullptr);
    source_ = source;
    if (source_) connect(source_, &DataSource::DataChanged, this, &FieldLink::Changed);
    show_();
}

void FieldLink::SetFieldName(const std::string& name) {
    fieldName_ = name;
    show_();
}

data::Query* FieldLink::DataSet() const { return source_ ? source_->DataSet() : nullptr; }

data::Field* FieldLink::GetField() const {
    data::Query* dataSet = DataSet();
    if (!dataSet || !dataSet->Active() || fieldName_.empty()) return nullptr;
    return dataSet->FindField(fieldName_);
}

data::Field& FieldLink::FieldForWriting() {
    data::Field* field = GetField();
    if (!field) throw data::DataError("Campo '" + fieldName_ + "' não disponível para edição");
    data::Query& dataSet = *DataSet();
    if (dataSet.State() == data::DataSetState::Browse) dataSet.Edit();
    return *field;
}

void FieldLink::Changed(const data::DataSetChange& change) {
    // A change to another field is skipped: linked to index 2, a change of field 5 draws nothing.
    // Other kinds of change redraw whatever the field.
    if (change.kind == data::DataSetChangeKind::FieldChanged) {
        const data::Field* field = GetField();
        if (!field || field->Index() != change.field) return;
    }
    show_();
}

}  // namespace framework
