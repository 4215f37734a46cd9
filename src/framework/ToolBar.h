#pragma once

#include <QFrame>
#include <QHBoxLayout>

namespace framework {

// A row of tool-bar buttons and fixed-width separators, left to right.
// (A plain widget row rather than QToolBar, so that screens show and hide
// the buttons themselves.)
class ToolBar : public QFrame {
    Q_OBJECT
public:
    explicit ToolBar(QWidget* parent = nullptr);

    void AddControl(QWidget* control);
    // An empty gap of `width` pixels, reachable by name.
    QWidget* AddSeparator(const QString& name, int width);
    // Puts the bar's buttons after every other control of its window in the
    // tab order, left to right as they stand: Tab goes through the fields,
    // then the actions, then back to the first field.
    void PutLastInTabOrder();

private:
    QHBoxLayout* row_;
};

}  // namespace framework
