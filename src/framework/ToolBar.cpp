#include "ToolBar.h"

#include <algorithm>
#include <vector>

namespace framework {

ToolBar::ToolBar(QWidget* parent) : QFrame(parent), row_(new QHBoxLayout(this)) {
    row_->setContentsMargins(0, 0, 0, 0);
    row_->setSpacing(0);
    row_->addStretch();
}

void ToolBar::AddControl(QWidget* control) { row_->insertWidget(row_->count() - 1, control); }

void ToolBar::PutLastInTabOrder() {
    std::vector<QWidget*> buttons;
    for (int i = 0; i < row_->count(); ++i)
        if (QWidget* control = row_->itemAt(i)->widget(); control && (control->focusPolicy() & Qt::TabFocus))
            buttons.push_back(control);
    if (buttons.empty()) return;
    // The window's chain runs from the window round to it again; the buttons go after its last control
    // that takes the focus (Qt orders only those).
    QWidget* const window = this->window();
    QWidget* last = nullptr;
    for (QWidget* w = window->nextInFocusChain(); w && w != window; w = w->nextInFocusChain())
        if (w->window() == window && w->focusPolicy() != Qt::NoFocus &&
            std::find(buttons.begin(), buttons.end(), w) == buttons.end())
            last = w;
    if (!last) return;
    // Each goes right after that control, the rightmost first: they end up in the row's order.
    for (auto button = buttons.rbegin(); button != buttons.rend(); ++button) QWidget::setTabOrder(last, *button);
}

QWidget* ToolBar::AddSeparator(const QString& name, int width) {
    auto* gap = new QWidget(this);
    gap->setObjectName(name);
    gap->setFixedWidth(width);
    AddControl(gap);
    return gap;
}

}  // namespace framework
