#include "AltLetters.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace framework {

namespace {

// Watches every key press of the application, drops those of its window that
// carry Alt and a printable text. A shortcut is matched before the key press
// is sent, so what reaches here is a key that no shortcut took.
class AltLetterFilter : public QObject {
public:
    explicit AltLetterFilter(QWidget* window) : QObject(window), window_(window) { qApp->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType()) return false;
        if (static_cast<QWidget*>(watched)->window() != window_) return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        const Qt::KeyboardModifiers modifiers = key->modifiers();
        if (!(modifiers & Qt::AltModifier) || (modifiers & Qt::ControlModifier)) return false;
        const QString text = key->text();
        return !text.isEmpty() && text.at(0).isPrint();
    }

private:
    QWidget* window_;
};

}  // namespace

void IgnoreUnboundAltLetters(QWidget* window) { new AltLetterFilter(window); }

}  // namespace framework
