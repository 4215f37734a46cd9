#pragma once

#include <QAction>
#include <QMenu>
#include <QToolButton>

#include "Handlers.h"

namespace framework {

// A tool-bar button: flat, 65 x 26, bold navy caption under its image, with
// its click handler as a property that a layout binds and a screen may
// hand over to another component. Tab reaches it, a click does not take the
// focus, and Space presses it when focused.
class SpeedButton : public QToolButton {
    Q_OBJECT
public:
    SpeedButton(const QString& caption, const QString& hint, QWidget* parent = nullptr);

    // Runs the click handler, as the button's click does (enabled or not).
    void Click();

    NotifyEvent OnClick;

protected:
    bool event(QEvent* event) override;
};

// A menu item with its click handler as a property ("-" makes a separator).
class MenuItem : public QAction {
    Q_OBJECT
public:
    MenuItem(const QString& caption, const QKeySequence& shortCut, QObject* parent);
    // A new item named `name`, owned by `owner`, at the end of `menu`.
    static MenuItem* Add(QMenu* menu, QObject* owner, const char* name, const char* caption,
                         const QKeySequence& shortCut = {});

    void Click();

    NotifyEvent OnClick;
};

}  // namespace framework
