#pragma once

#include <QDate>
#include <QLineEdit>
#include <optional>

#include "FieldLink.h"

class QCalendarWidget;
class QFrame;

namespace framework {

// Date box as a Brazilian user types it: dd/mm/aaaa, with or without the
// slashes ("1/4/2024", "01042024" and "01/04/24" are all 1 April 2024). A day,
// month or year out of its range is refused with a message as soon as it is
// typed; the whole date (31 June) once it is complete: its year typed, or the
// box left. A date is never turned into another one. Typing into a box whose text is
// selected (a click selects it), empty or has the cursor at its end starts a
// new date; elsewhere it overwrites digit by digit. The box can be empty: Delete, or Backspace
// over the whole text. F4 or Alt+Down opens a calendar with "Limpar" and
// "Hoje". Optionally bound to a field, which it writes when a date is taken.
class DateEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit DateEdit(QWidget* parent = nullptr);

    // The date taken, in days since 1899-12-30; nothing when empty. A date
    // still being typed counts once it is taken (leaving the box, Enter).
    std::optional<double> Date() const;
    void SetDate(std::optional<double> days);
    void Clear() { SetDate(std::nullopt); }
    bool IsEmpty() const { return !date_; }

    // Takes what was typed: a whole date that exists, or nothing. Otherwise
    // says what is wrong, keeps the text for correction and answers false.
    bool AcceptTyped();

    QCalendarWidget* calendarWidget() const { return calendar_; }
    // Drops the calendar down under the box, on the date taken (or today).
    void ShowCalendar();

    void SetDataSource(DataSource* source) { link_.SetDataSource(source); }
    void SetDataField(const std::string& name) { link_.SetFieldName(name); }

    static QDate ToQDate(double days);
    static double ToDays(const QDate& date);

    QSize sizeHint() const override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    enum Section { Day, Month, Year };

    void SetupCalendar();
    // The date taken from the calendar, its buttons or the code.
    void Take(std::optional<QDate> date);
    void ShowDate();
    void ShowField();
    void Store();
    // Typing a digit: a new date or an overwrite at the cursor; a section
    // that the digit completes is checked at once, the date with its year.
    void TypeDigit(QKeyEvent* event);
    // A separator ends the section being typed: a single digit gets its zero.
    void TypeSeparator();
    void CheckCompleted(Section section);
    // Says why and selects the section for the user to type it again.
    void Refuse(Section section, const QString& why);

    std::optional<QDate> date_;
    FieldLink link_;
    QFrame* popup_ = nullptr;
    QCalendarWidget* calendar_ = nullptr;
    bool showing_ = false;
    std::optional<Section> refused_;  // selected instead of the whole text when the focus comes back
};

}  // namespace framework
