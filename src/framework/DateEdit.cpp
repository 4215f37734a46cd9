#include "DateEdit.h"

#include <QAction>
#include <QCalendarWidget>
#include <QFocusEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLayout>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStyleOption>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>
#include <functional>

#include "Dialogs.h"
#include "Handlers.h"

namespace framework {

namespace {

const QDate kDayZero(1899, 12, 30);
const QString kFormat = QStringLiteral("dd/MM/yyyy");
// Dates before it are typing mistakes ("0024" for "2024"), not dates of the ERP.
constexpr int kFirstYear = 1900;

struct Place {
    int start;
    int length;
};

// Where each section of "dd/mm/aaaa" stands in the box.
Place PlaceOf(int section) {
    static const Place places[] = {{0, 2}, {3, 2}, {6, 4}};
    return places[section];
}

bool IsDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

int DigitsIn(const QString& text) {
    int digits = 0;
    for (const QChar c : text) digits += IsDigit(c) ? 1 : 0;
    return digits;
}

const QLocale& Portuguese() {
    static const QLocale locale(QLocale::Portuguese, QLocale::Brazil);
    return locale;
}

// The drop-down arrow of the calendar button, drawn by the style in use.
QIcon DropDownIcon(const QWidget& box) {
    QPixmap arrow(12, 12);
    arrow.fill(Qt::transparent);
    QPainter painter(&arrow);
    QStyleOption option;
    option.initFrom(&box);
    option.rect = arrow.rect();
    box.style()->drawPrimitive(QStyle::PE_IndicatorArrowDown, &option, &painter, &box);
    return QIcon(arrow);
}

}  // namespace

QDate DateEdit::ToQDate(double days) { return kDayZero.addDays(static_cast<qint64>(std::floor(days))); }

double DateEdit::ToDays(const QDate& date) { return static_cast<double>(kDayZero.daysTo(date)); }

DateEdit::DateEdit(QWidget* parent) : QLineEdit(parent), link_(this, [this] { ShowField(); }) {
    // The slashes stand in the box; blanks show where digits go.
    setInputMask(QStringLiteral("99/99/9999; "));
    setText(QString());
    QAction* drop = addAction(DropDownIcon(*this), QLineEdit::TrailingPosition);
    drop->setObjectName(QStringLiteral("Calendario"));
    drop->setToolTip(QStringLiteral("Calendário (F4)"));
    connect(drop, &QAction::triggered, this, [this] { ShowCalendar(); });
    SetupCalendar();
}

void DateEdit::SetupCalendar() {
    popup_ = new QFrame(this, Qt::Popup);
    popup_->setFrameShape(QFrame::StyledPanel);
    auto* frame = new QVBoxLayout(popup_);
    frame->setContentsMargins(1, 1, 1, 1);
    calendar_ = new QCalendarWidget(popup_);
    // Month and day names in the screens' language.
    calendar_->setLocale(Portuguese());
    calendar_->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    frame->addWidget(calendar_);

    auto* row = new QWidget(calendar_);
    auto* buttons = new QHBoxLayout(row);
    buttons->setContentsMargins(4, 2, 4, 4);
    const auto button = [&](const char* name, const std::function<std::optional<QDate>()>& date) {
        auto* b = new QPushButton(QString::fromUtf8(name), row);
        b->setObjectName(QString::fromUtf8(name));
        connect(b, &QPushButton::clicked, this, [this, date] {
            popup_->hide();  // the drop-down closes, as a chosen day closes it
            Take(date());
        });
        buttons->addWidget(b);
    };
    button("Limpar", [] { return std::nullopt; });
    button("Hoje", [] { return QDate::currentDate(); });
    calendar_->layout()->addWidget(row);
    // The calendar sizes itself for its own rows only.
    calendar_->setMinimumSize(calendar_->sizeHint() + QSize(0, row->sizeHint().height()));

    const auto chosen = [this](const QDate& date) {
        popup_->hide();
        Take(date);
    };
    connect(calendar_, &QCalendarWidget::clicked, this, chosen);
    connect(calendar_, &QCalendarWidget::activated, this, chosen);
}

QSize DateEdit::sizeHint() const {
    // Room for the date and the calendar button, not for a sentence.
    QSize hint = QLineEdit::sizeHint();
    hint.setWidth(fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000")) + 36);
    return hint;
}

std::optional<double> DateEdit::Date() const {
    if (!date_) return std::nullopt;
    return ToDays(*date_);
}

void DateEdit::SetDate(std::optional<double> days) { Take(days ? std::optional<QDate>(ToQDate(*days)) : std::nullopt); }

void DateEdit::Take(std::optional<QDate> date) {
    const bool changed = date != date_;
    date_ = date;
    ShowDate();
    if (changed && !showing_ && link_.Source()) {
        if (!RunHandler([this] { Store(); })) ShowField();
    }
}

void DateEdit::ShowDate() { setText(date_ ? date_->toString(kFormat) : QString()); }

void DateEdit::ShowField() {
    const data::Field* field = link_.GetField();
    showing_ = true;
    date_ = field && !field->IsNull() ? std::optional<QDate>(ToQDate(field->AsDateTime())) : std::nullopt;
    ShowDate();
    showing_ = false;
}

void DateEdit::Store() {
    data::Field& field = link_.FieldForWriting();
    date_ ? field.SetDateTime(ToDays(*date_)) : field.Clear();
}

namespace {

// What is wrong with a date's parts, the parts not yet known left out.
struct Problem {
    int section;
    QString why;
};

std::optional<Problem> Check(std::optional<int> day, std::optional<int> month, std::optional<int> year,
                             const QString& typed) {
    if (day && (*day < 1 || *day > 31))
        return Problem{0, QStringLiteral("Dia inválido: %1. O dia vai de 01 a 31.").arg(*day, 2, 10, QLatin1Char('0'))};
    if (month && (*month < 1 || *month > 12))
        return Problem{1,
                       QStringLiteral("Mês inválido: %1. O mês vai de 01 a 12.").arg(*month, 2, 10, QLatin1Char('0'))};
    if (year && *year < kFirstYear)
        return Problem{2, QStringLiteral("Ano inválido: %1. Digite o ano com quatro algarismos, de %2 em diante.")
                              .arg(*year, 4, 10, QLatin1Char('0'))
                              .arg(kFirstYear)};
    if (day && month && year && !QDate(*year, *month, *day).isValid())
        return Problem{0, QStringLiteral("Data inválida: %1 não existe; %2 de %3 tem %4 dias.")
                              .arg(typed, Portuguese().monthName(*month), QString::number(*year))
                              .arg(QDate(*year, *month, 1).daysInMonth())};
    return std::nullopt;
}

}  // namespace

bool DateEdit::AcceptTyped() {
    const QString shown = displayText();
    if (DigitsIn(shown) == 0) {
        Take(std::nullopt);
        return true;
    }
    if (date_ && shown == date_->toString(kFormat)) return true;
    // Each part as typed, blanks aside: a day or month of one digit, a year
    // of two (this century) or four.
    const auto part = [&](int section) {
        return shown.mid(PlaceOf(section).start, PlaceOf(section).length).remove(u' ');
    };
    const QString day = part(Day), month = part(Month), year = part(Year);
    const QString typed = day + u'/' + month + u'/' + year;
    for (const auto& [section, text] : {std::pair{Day, day}, std::pair{Month, month}, std::pair{Year, year}}) {
        if (text.isEmpty() || (section == Year && text.size() != 2 && text.size() != 4)) {
            // The digits missing shown as such.
            Refuse(section, QStringLiteral("Data incompleta: %1. Digite o dia, o mês e o ano: dd/mm/aaaa.")
                                .arg(QString(shown).replace(u' ', u'_')));
            return false;
        }
    }
    const int fullYear = year.size() == 2 ? 2000 + year.toInt() : year.toInt();
    if (const auto problem = Check(day.toInt(), month.toInt(), fullYear, typed)) {
        Refuse(static_cast<Section>(problem->section), problem->why);
        return false;
    }
    Take(QDate(fullYear, month.toInt(), day.toInt()));
    return true;
}

void DateEdit::CheckCompleted(Section section) {
    const QString shown = displayText();
    // A section counts once all its digits are typed.
    const auto value = [&](int s) -> std::optional<int> {
        const QString text = shown.mid(PlaceOf(s).start, PlaceOf(s).length);
        return DigitsIn(text) == text.size() ? std::optional<int>(text.toInt()) : std::nullopt;
    };
    const std::optional<int> parts[] = {value(Day), value(Month), value(Year)};
    std::optional<int> only[3];
    only[section] = parts[section];
    // The section just typed on its own (a day past 31, a month past 12), then the whole date once the
    // typing reaches its end: a day typed over an old date is never judged against the month still shown.
    auto problem = Check(only[0], only[1], only[2], shown);
    if (!problem && section == Year) problem = Check(parts[0], parts[1], parts[2], shown);
    if (problem) Refuse(static_cast<Section>(problem->section), problem->why);
}

void DateEdit::Refuse(Section section, const QString& why) {
    refused_ = section;
    MessageDlg(why.toStdString(), MessageStyle::Warning, MessageButtons::OK);
    setSelection(PlaceOf(section).start, PlaceOf(section).length);
    if (hasFocus()) refused_.reset();  // else selected again when the focus comes back
}

void DateEdit::TypeDigit(QKeyEvent* event) {
    const QString shown = displayText();
    const bool wholeSelected = hasSelectedText() && selectionStart() == 0 && selectionLength() >= shown.size();
    const bool atEnd = !hasSelectedText() && cursorPosition() >= shown.size();
    if (DigitsIn(shown) == 0 || wholeSelected || atEnd) {
        setText(QString());
        setCursorPosition(0);
    }
    const int before = hasSelectedText() ? selectionStart() : cursorPosition();
    QLineEdit::keyPressEvent(event);
    const int after = cursorPosition();
    for (const Section section : {Day, Month, Year}) {
        const int end = PlaceOf(section).start + PlaceOf(section).length;
        if (before < end && after >= end) CheckCompleted(section);
    }
}

void DateEdit::TypeSeparator() {
    const QString shown = displayText();
    const int at = hasSelectedText() ? selectionStart() : cursorPosition();
    for (const Section section : {Day, Month}) {
        const Place place = PlaceOf(section);
        if (at <= place.start || at > place.start + place.length) continue;
        const QString text = shown.mid(place.start, place.length);
        if (at == place.start + 1 && IsDigit(text[0]) && !IsDigit(text[1])) {
            setSelection(place.start, place.length);
            insert(QStringLiteral("0") + text[0]);
            CheckCompleted(section);
        } else {
            setCursorPosition(place.start + place.length + 1);
        }
        return;
    }
}

void DateEdit::keyPressEvent(QKeyEvent* event) {
    const auto key = event->key();
    const bool alt = event->modifiers().testFlag(Qt::AltModifier);
    const bool control = event->modifiers().testFlag(Qt::ControlModifier);
    if (key == Qt::Key_F4 || (alt && key == Qt::Key_Down)) {
        ShowCalendar();
        return;
    }
    const bool wholeSelected = hasSelectedText() && selectionStart() == 0 && selectionLength() >= displayText().size();
    if (key == Qt::Key_Delete || (key == Qt::Key_Backspace && wholeSelected)) {
        Take(std::nullopt);
        return;
    }
    const QString text = event->text();
    if (!alt && !control && text.size() == 1) {
        if (IsDigit(text[0])) {
            TypeDigit(event);
            return;
        }
        if (QStringLiteral("/.-").contains(text[0])) {
            TypeSeparator();
            return;
        }
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) AcceptTyped();
    QLineEdit::keyPressEvent(event);
}

void DateEdit::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    if (refused_) {
        setSelection(PlaceOf(*refused_).start, PlaceOf(*refused_).length);
        refused_.reset();
        return;
    }
    switch (event->reason()) {
        case Qt::ActiveWindowFocusReason:
        case Qt::PopupFocusReason:
        case Qt::MouseFocusReason: break;  // a click selects once the button is released
        default: selectAll(); break;
    }
}

void DateEdit::mouseReleaseEvent(QMouseEvent* event) {
    QLineEdit::mouseReleaseEvent(event);
    // A click, in the box or into it, selects the date: what is typed next
    // is a new date. Dragging or a double click selects a part to type over.
    if (event->button() == Qt::LeftButton && !hasSelectedText()) selectAll();
}

void DateEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    // Switching to another window (a message box, the calendar) is not leaving the box.
    if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason) return;
    // A date that cannot be taken keeps the user in the box, once the focus change under way is over.
    if (!AcceptTyped()) QTimer::singleShot(0, this, [this] { setFocus(Qt::OtherFocusReason); });
}

void DateEdit::ShowCalendar() {
    if (!isEnabled() || isReadOnly()) return;
    calendar_->setSelectedDate(date_.value_or(QDate::currentDate()));
    popup_->adjustSize();
    QPoint at = mapToGlobal(QPoint(0, height()));
    // Above the box when there is no room under it.
    if (const QScreen* screen = this->screen();
        screen && at.y() + popup_->height() > screen->availableGeometry().bottom())
        at.setY(mapToGlobal(QPoint(0, 0)).y() - popup_->height());
    popup_->move(at);
    popup_->show();
    calendar_->setFocus(Qt::PopupFocusReason);
}

}  // namespace framework
