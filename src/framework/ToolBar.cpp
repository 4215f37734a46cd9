#include "ToolBar.h"

namespace framework {

ToolBar::ToolBar(QWidget* parent) : QFrame(parent), row_(new QHBoxLayout(this)) {
    row_->setContentsMargins(0, 0, 0, 0);
    row_->setSpacing(0);
    row_->addStretch();
}

void ToolBar::AddControl(QWidget* control) { row_->insertWidget(row_->count() - 1, control); }

QWidget* ToolBar::AddSeparator(const QString& name, int width) {
    auto* gap = new QWidget(this);
    gap->setObjectName(name);
    gap->setFixedWidth(width);
    AddControl(gap);
    return gap;
}

}  // namespace framework
