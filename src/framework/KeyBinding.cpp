#include "KeyBinding.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>
#include <utility>
#include <vector>

#include "Handlers.h"

namespace framework {

namespace {

// The keys bound to one widget; a child of it, so it goes with it.
class BoundKeys : public QObject {
    Q_OBJECT
public:
    explicit BoundKeys(QWidget* widget) : QObject(widget) { widget->installEventFilter(this); }

    void Add(const QKeySequence& key, std::function<void()> handler) { keys_.emplace_back(key, std::move(handler)); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        const auto* key = static_cast<QKeyEvent*>(event);
        // The keypad's Insert and Delete are the same keys to the user.
        const QKeySequence pressed(QKeyCombination(key->modifiers() & ~Qt::KeypadModifier, Qt::Key(key->key())));
        for (const auto& [bound, handler] : keys_) {
            if (bound != pressed) continue;
            if (event->type() == QEvent::ShortcutOverride) {
                event->accept();  // the key comes to the widget as a key press
            } else if (!key->isAutoRepeat()) {
                RunHandler(handler);
            }
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::vector<std::pair<QKeySequence, std::function<void()>>> keys_;
};

// Runs its handler after each Alt letter of the widget, once the widget has acted on it.
class AltLetterFollower : public QObject {
    Q_OBJECT
public:
    AltLetterFollower(QWidget* widget, std::function<void()> handler) : QObject(widget), handler_(std::move(handler)) {
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Shortcut) QTimer::singleShot(0, this, [this] { RunHandler(handler_); });
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> handler_;
};

// Presses its button at once on the button's Alt letter.
class ImmediateClick : public QObject {
    Q_OBJECT
public:
    explicit ImmediateClick(QAbstractButton* button) : QObject(button), button_(button) {
        button->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Shortcut || !button_->isEnabled() ||
            static_cast<QShortcutEvent*>(event)->isAmbiguous())
            return QObject::eventFilter(watched, event);
        // The focus first, as the platform's press moves it: a box being typed in is left, so it writes its text.
        if (button_->focusPolicy() & Qt::TabFocus) button_->setFocus(Qt::ShortcutFocusReason);
        button_->click();
        return true;
    }

private:
    QAbstractButton* button_;
};

}  // namespace

void ClickAtOnce(QAbstractButton* button) { new ImmediateClick(button); }

void AfterAltLetter(QWidget* widget, std::function<void()> handler) {
    new AltLetterFollower(widget, std::move(handler));
}

void BindKey(QWidget* widget, const QKeySequence& key, std::function<void()> handler) {
    auto* keys = widget->findChild<BoundKeys*>(QString(), Qt::FindDirectChildrenOnly);
    if (!keys) keys = new BoundKeys(widget);
    keys->Add(key, std::move(handler));
}

}  // namespace framework

#include "KeyBinding.moc"
