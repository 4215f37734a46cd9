#pragma once

#include <QKeySequence>
#include <functional>

class QAbstractButton;
class QWidget;

namespace framework {

// Gives `key` to `handler` while `widget` has the focus, as a list's Insert
// and Delete or a picker field's F3. The widget claims the key before any
// shortcut of its window sees it, so the same key may mean something else
// elsewhere on the screen. The handler runs as a screen's handler does (a
// failure shows in the error box). Several keys may be bound to one widget.
void BindKey(QWidget* widget, const QKeySequence& key, std::function<void()> handler);

// Runs `handler` once `widget` has acted on one of its Alt letters, as a page
// tab that shows its page, so that the focus can follow to what it showed.
void AfterAltLetter(QWidget* widget, std::function<void()> handler);

// The button's Alt letter presses it at once, as the tool-bar buttons'
// letters do: Qt's own press would act a moment later, after the keys the
// user types next.
void ClickAtOnce(QAbstractButton* button);

}  // namespace framework
