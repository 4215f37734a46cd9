#include "DateEdit.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLayout>
#include <QLocale>
#include <QPushButton>
#include <QLineEdit>
#include <cmath>
#include <functional>

#include "Handlers.h"

namespace framework {

namespace {
// The date that stands for "empty"; shown as the blank special text.
const QDate kEmpty(1752, 9, 14);
const QDate kDayZero(1899, 12, 30);
}  // namespace

QDate DateEdit::ToQDate(double days) { return kDayZero.addDays(static_cast<qint64>(std::floor(days))); }

double DateEdit::ToDays(const QDate& date) { return static_cast<double>(kDayZero.daysTo(date)); }

DateEdit::DateEdit(QWidget* parent) : QDateEdit(parent), link_(this, [this] { ShowField(); }) {
    setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    setCalendarPopup(true);
    setMinimumDate(kEmpty);
    setSpecialValueText(QStringLiteral(" "));
    setDate(kEmpty);
    AddCalendarButtons();
    connect(this, &QDateEdit::dateChanged, this, [this] {
        if (!showing_ && link_.Source()) {
            if (!RunHandler([this] { Store(); })) ShowField();
        }
    });
}

void DateEdit::AddCalendarButtons() {
    QCalendarWidget* calendar = calendarWidget();
    auto* row = new QWidget(calendar);
    auto* buttons = new QHBoxLayout(row);
    buttons->setContentsMargins(4, 2, 4, 4);
    const auto button = [&](const char* name, const char* caption, std::function<void()> action) {
        auto* b = new QPushButton(QString::fromUtf8(caption), row);
        b->setObjectName(QString::fromUtf8(name));
        connect(b, &QPushButton::clicked, this, [this, action] {
            action();
            calendarWidget()->window()->hide();  // the drop-down closes, as a chosen day closes it
        });
        buttons->addWidget(b);
    };
    button("Limpar", "Limpar", [this] { Clear(); });
    button("Hoje", "Hoje", [this] { setDate(QDate::currentDate()); });
    calendar->layout()->addWidget(row);
    // The calendar sizes itself for its own rows only.
    calendar->setMinimumSize(calendar->sizeHint() + QSize(0, row->sizeHint().height()));
    // Month and day names in the screens' language.
    calendar->setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
}

std::optional<double> DateEdit::Date() const {
    if (date() == kEmpty) return std::nullopt;
    return ToDays(date());
}

void DateEdit::SetDate(std::optional<double> days) { setDate(days ? ToQDate(*days) : kEmpty); }

void DateEdit::ShowField() {
    const data::Field* field = link_.GetField();
    showing_ = true;
    SetDate(field && !field->IsNull() ? std::optional<double>(field->AsDateTime()) : std::nullopt);
    showing_ = false;
}

void DateEdit::Store() {
    data::Field& field = link_.FieldForWriting();
    const auto days = Date();
    days ? field.SetDateTime(*days) : field.Clear();
}

void DateEdit::StartEditing() {
    if (IsEmpty()) setDate(QDate::currentDate());
}

void DateEdit::keyPressEvent(QKeyEvent* event) {
    const bool wholeText = lineEdit()->selectedText() == lineEdit()->text();
    if (event->key() == Qt::Key_Delete || (event->key() == Qt::Key_Backspace && wholeText)) {
        Clear();
        return;
    }
    if (!event->text().isEmpty() && event->text().at(0).isDigit() && IsEmpty()) {
        StartEditing();
        setSelectedSection(QDateTimeEdit::DaySection);  // typing starts with the day
    }
    QDateEdit::keyPressEvent(event);
}

void DateEdit::mousePressEvent(QMouseEvent* event) {
    StartEditing();  // the calendar opens on today rather than on the empty date
    QDateEdit::mousePressEvent(event);
}

}  // namespace framework
