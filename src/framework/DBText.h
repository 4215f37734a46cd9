#pragma once

#include <QLabel>

#include "FieldLink.h"

namespace framework {

// Data-aware text: shows a field of the current row, read only. A value
// longer than the room it has ends in "..." and reads whole in its tip.
class DBText : public QLabel {
    Q_OBJECT
public:
    explicit DBText(QWidget* parent = nullptr);
    void SetDataSource(DataSource* source) { link_.SetDataSource(source); }
    void SetDataField(const std::string& name) { link_.SetFieldName(name); }

    // The whole value, however much of it shows.
    const QString& Value() const { return value_; }
    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void ShowField();
    void ShowValue();
    FieldLink link_;
    QString value_;
};

}  // namespace framework
