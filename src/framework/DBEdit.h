#pragma once

#include <QLineEdit>

#include "FieldLink.h"
#include "Handlers.h"

namespace framework {

// Data-aware edit box: shows a field of the current row and writes its text
// into the row when it loses the focus, then runs its leave handler. When
// either fails, the error box shows why and the focus returns to the box. A
// value longer than the box reads whole in its tip.
class DBEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit DBEdit(QWidget* parent = nullptr);

    void SetDataSource(DataSource* source) { link_.SetDataSource(source); }
    DataSource* GetDataSource() const { return link_.Source(); }
    void SetDataField(const std::string& name) { link_.SetFieldName(name); }
    const std::string& DataField() const { return link_.FieldName(); }
    data::Field* GetField() const { return link_.GetField(); }

    // Writes the text into the current row when the user changed it (the
    // data set goes into edit mode first); raises when the field refuses it.
    void UpdateRecord();
    // Shows the field again, dropping what was typed and not written.
    void Revert() { ShowField(); }

    // The leave handler. It can be detached (set empty) and run by hand.
    NotifyEvent OnExit;

protected:
    void focusOutEvent(QFocusEvent* event) override;
    // A value longer than the box reads whole in its tip.
    bool event(QEvent* event) override;

private:
    void ShowField();

    FieldLink link_;
};

}  // namespace framework
