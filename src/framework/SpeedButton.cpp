#include "SpeedButton.h"

#include <QEvent>

namespace framework {

SpeedButton::SpeedButton(const QString& caption, const QString& hint, QWidget* parent) : QToolButton(parent) {
    setText(caption);
    setToolTip(hint);
    setAutoRaise(true);
    setFixedSize(65, 26);
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    // Reached by Tab, as every button of a desktop window is; a click leaves the focus in the box
    // being typed in, so that the box's leave handler runs as part of the button's action.
    setFocusPolicy(Qt::TabFocus);
    QFont bold = font();
    bold.setBold(true);
    setFont(bold);
    // Navy while usable; a disabled button keeps the platform's grey.
    QPalette navy = palette();
    navy.setColor(QPalette::Active, QPalette::ButtonText, QColor(0, 0, 128));
    navy.setColor(QPalette::Inactive, QPalette::ButtonText, QColor(0, 0, 128));
    setPalette(navy);
    connect(this, &QToolButton::clicked, this, [this] { Click(); });
}

bool SpeedButton::event(QEvent* event) {
    // Its caption's Alt key acts at once, as a click does (no animated press
    // that would act a moment later, after the next key).
    if (event->type() == QEvent::Shortcut && isEnabled()) {
        click();
        return true;
    }
    return QToolButton::event(event);
}

void SpeedButton::Click() {
    if (OnClick) RunHandler([this] { OnClick(this); });
}

MenuItem::MenuItem(const QString& caption, const QKeySequence& shortCut, QObject* parent) : QAction(parent) {
    if (caption == QLatin1String("-")) {
        setSeparator(true);
    } else {
        setText(caption);
        setShortcut(shortCut);
    }
    connect(this, &QAction::triggered, this, [this] { Click(); });
}

MenuItem* MenuItem::Add(QMenu* menu, QObject* owner, const char* name, const char* caption,
                        const QKeySequence& shortCut) {
    auto* item = new MenuItem(QString::fromUtf8(caption), shortCut, owner);
    item->setObjectName(QString::fromUtf8(name));
    menu->addAction(item);
    return item;
}

void MenuItem::Click() {
    if (OnClick) RunHandler([this] { OnClick(this); });
}

}  // namespace framework
