#pragma once

#include <QButtonGroup>
#include <QGroupBox>
#include <string>
#include <vector>

#include "FieldLink.h"

namespace framework {

// Data-aware radio group in two columns: each item stores its own value in
// the field; the item whose value the field holds is checked (none when no
// item matches).
class DBRadioGroup : public QGroupBox {
    Q_OBJECT
public:
    explicit DBRadioGroup(const QString& caption = {}, QWidget* parent = nullptr);

    void SetDataSource(DataSource* source) { link_.SetDataSource(source); }
    void SetDataField(const std::string& name) { link_.SetFieldName(name); }
    const std::string& DataField() const { return link_.FieldName(); }

    // Captions and the values they store, in the same order.
    void SetItems(const std::vector<QString>& captions, const std::vector<std::string>& values);
    // The checked item, -1 for none.
    int ItemIndex() const;
    QAbstractButton* Item(int index) const { return buttons_.button(index); }

private:
    void ShowField();
    void Store(int index);

    QButtonGroup buttons_;
    std::vector<std::string> values_;
    FieldLink link_;
};

}  // namespace framework
