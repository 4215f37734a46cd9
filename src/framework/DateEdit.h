#pragma once

#include <QDateEdit>
#include <optional>

#include "FieldLink.h"

namespace framework {

// Date edit that can be empty: shown blank, emptied with Delete (or
// Backspace over the whole text). Optionally bound to a field, which it
// writes as the user changes the date (empty: null).
class DateEdit : public QDateEdit {
    Q_OBJECT
public:
    explicit DateEdit(QWidget* parent = nullptr);

    // Days since 1899-12-30; nothing when empty.
    std::optional<double> Date() const;
    void SetDate(std::optional<double> days);
    void Clear() { SetDate(std::nullopt); }
    bool IsEmpty() const { return !Date(); }

    void SetDataSource(DataSource* source) { link_.SetDataSource(source); }
    void SetDataField(const std::string& name) { link_.SetFieldName(name); }

    static QDate ToQDate(double days);
    static double ToDays(const QDate& date);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    // "Limpar" and "Hoje" under the drop-down calendar.
    void AddCalendarButtons();
    void ShowField();
    void Store();
    // Leaves the empty state at today's date, as the user starts to edit.
    void StartEditing();

    FieldLink link_;
    bool showing_ = false;
};

}  // namespace framework
