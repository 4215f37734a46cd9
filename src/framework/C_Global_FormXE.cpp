#include "C_Global_FormXE.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "AltLetters.h"
#include "DBGrid.h"
#include "QtPortuguese.h"

namespace framework {

namespace {

void MakeWhite(QWidget* widget) {
    QPalette white = widget->palette();
    white.setColor(QPalette::Window, Qt::white);
    widget->setPalette(white);
    widget->setAutoFillBackground(true);
}

// The character a key press delivers, as the form's key-press handler sees
// it: Enter is 13; keys without a character give 0.
char16_t KeyChar(const QKeyEvent& key) {
    if (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) return 13;
    if (key.key() == Qt::Key_Tab || key.key() == Qt::Key_Backtab) return 0;
    const QString text = key.text();
    return text.isEmpty() ? 0 : text.at(0).unicode();
}

// A button the user presses (not a check box nor a radio button).
bool IsPushButton(const QWidget* widget) {
    return qobject_cast<const QPushButton*>(widget) || qobject_cast<const QToolButton*>(widget);
}

}  // namespace

TCF_Global_FormXE::TCF_Global_FormXE(QWidget* parent) : QDialog(parent) {
    UseQtPortuguese();
    SetupLayout();
    OnKeyPress = [this](QObject* Sender, char16_t& Key) { FormKeyPress(Sender, Key); };
    // The key preview: the form sees the keys of its focused control first.
    qApp->installEventFilter(this);
    IgnoreUnboundAltLetters(this);
}

void TCF_Global_FormXE::SetupLayout() {
    setObjectName(QStringLiteral("CF_Global_FormXE"));
    setWindowTitle(QStringLiteral("<Inserir um Título>"));
    setFixedSize(615, 335);
    setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    QPalette black = palette();
    black.setColor(QPalette::WindowText, Qt::black);
    setPalette(black);

    auto* form = new QVBoxLayout(this);
    form->setContentsMargins(0, 0, 0, 0);
    form->setSpacing(0);

    Panel_ToolBar = new QFrame(this);
    Panel_ToolBar->setObjectName(QStringLiteral("Panel_ToolBar"));
    Panel_ToolBar->setFixedHeight(37);
    MakeWhite(Panel_ToolBar);
    auto* strip = new QVBoxLayout(Panel_ToolBar);
    strip->setContentsMargins(0, 0, 0, 0);
    strip->setSpacing(0);

    Panel_TopToolBar = new QFrame(Panel_ToolBar);
    Panel_TopToolBar->setObjectName(QStringLiteral("Panel_TopToolBar"));
    Panel_TopToolBar->setFixedHeight(5);
    MakeWhite(Panel_TopToolBar);
    strip->addWidget(Panel_TopToolBar);

    toolBarRow_ = new QHBoxLayout;
    toolBarRow_->setContentsMargins(0, 0, 0, 0);
    toolBarRow_->setSpacing(0);
    ToolBar1 = new ToolBar(Panel_ToolBar);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setFixedHeight(29);
    MakeWhite(ToolBar1);
    toolBarRow_->addWidget(ToolBar1, 1);
    strip->addLayout(toolBarRow_);

    Template_Separator1 = ToolBar1->AddSeparator(QStringLiteral("Template_Separator1"), 4);
    Panel_Separator_1 = new QFrame(ToolBar1);
    Panel_Separator_1->setObjectName(QStringLiteral("Panel_Separator_1"));
    Panel_Separator_1->setFixedSize(1, 26);
    MakeWhite(Panel_Separator_1);
    ToolBar1->AddControl(Panel_Separator_1);

    strip->addStretch();
    Bevel_Panel = new QFrame(Panel_ToolBar);
    Bevel_Panel->setObjectName(QStringLiteral("Bevel_Panel"));
    Bevel_Panel->setFrameShape(QFrame::HLine);
    Bevel_Panel->setFrameShadow(QFrame::Sunken);
    Bevel_Panel->setFixedHeight(3);
    strip->addWidget(Bevel_Panel);
    form->addWidget(Panel_ToolBar);

    ClientArea = new QWidget(this);
    ClientArea->setObjectName(QStringLiteral("ClientArea"));
    form->addWidget(ClientArea, 1);
}

void TCF_Global_FormXE::AfterConstruction() {
    // The whole layout exists: the tool bar ends the tab order before the window first picks its focus.
    ToolBar1->PutLastInTabOrder();
    if (OnCreate) RunHandler([this] { OnCreate(this); });
}

int TCF_Global_FormXE::ShowModal() {
    setResult(0);
    return exec();
}

void TCF_Global_FormXE::FormKeyPress(QObject* /*Sender*/, char16_t& Key) {
    if (Key != 13) return;
    auto* grid = qobject_cast<DBGrid*>(focusWidget());
    if (!grid) {
        Key = 0;
        SelectNext();
        return;
    }
    grid->SelectNextColumn();  // a plain grid keeps the Enter
}

void TCF_Global_FormXE::SelectNext() {
    setAttribute(Qt::WA_KeyboardFocusChange);
    const QWidget* start = focusWidget();
    // At most once round the window's controls.
    for (int step = 0, controls = static_cast<int>(findChildren<QWidget*>().size()); step <= controls; ++step) {
        focusNextChild();
        const QWidget* now = focusWidget();
        if (!IsPushButton(now) || now == start) return;
    }
}

void TCF_Global_FormXE::SetFlagKey(data::Query& DataSet, std::vector<std::string> Keys) {
    if (Keys.empty()) return;
    for (int i = 0; i < DataSet.FieldCount(); ++i) {
        data::Field& field = DataSet.Fields(i);
        if (std::find(Keys.begin(), Keys.end(), field.Name()) != Keys.end()) {
            field.SetRoles(data::UpdateRoles::Key());
        } else {
            data::UpdateRoles roles = field.Roles();
            roles.inWhere = false;
            field.SetRoles(roles);
        }
    }
}

void TCF_Global_FormXE::SetFlagField(data::Query& DataSet, const std::vector<std::string>& Field,
                                     data::UpdateRoles Flags) {
    for (const std::string& name : Field) {
        data::Field& field = DataSet.FieldByName(name);
        field.SetRoles(Flags);
        field.SetRequired(false);
    }
}

void TCF_Global_FormXE::DoActivate() {
    if (OnActivate) RunHandler([this] { OnActivate(this); });
}

bool TCF_Global_FormXE::event(QEvent* event) {
    const bool handled = QDialog::event(event);
    if (event->type() == QEvent::WindowActivate) DoActivate();
    return handled;
}

bool TCF_Global_FormXE::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || !OnKeyPress) return QDialog::eventFilter(watched, event);
    // Only the key as it reaches this form's focused control, not as it rises to the parents.
    QWidget* focused = focusWidget();
    if (watched != (focused ? focused : this) || !isVisible()) return QDialog::eventFilter(watched, event);
    char16_t key = KeyChar(*static_cast<QKeyEvent*>(event));
    if (key == 0) return false;
    // A focused button takes the Enter as its press, before the form sees it.
    if (key == 13 && IsPushButton(focused)) {
        static_cast<QAbstractButton*>(focused)->click();
        return true;
    }
    RunHandler([&] { OnKeyPress(this, key); });
    return key == 0;  // a key set to 0 never reaches the control
}

void TCF_Global_FormXE::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (event->spontaneous()) return;
    if (!placed_ && !parentWidget()) {
        if (const QScreen* screen = this->screen())
            move(screen->availableGeometry().center() - QPoint(width() / 2, height() / 2));
        placed_ = true;
    }
    // Again, for an order a screen changed since it was made.
    ToolBar1->PutLastInTabOrder();
    if (ActiveControl && ActiveControl->isEnabled()) ActiveControl->setFocus();
    if (OnShow) RunHandler([this] { OnShow(this); });
}

void TCF_Global_FormXE::closeEvent(QCloseEvent* event) {
    TCloseAction action = TCloseAction::caHide;
    // A failing close handler keeps the form open, as does caNone.
    if (OnClose && !RunHandler([&] { OnClose(this, action); })) action = TCloseAction::caNone;
    if (action == TCloseAction::caNone) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void TCF_Global_FormXE::keyPressEvent(QKeyEvent* event) {
    // The forms close through their own buttons and menus only: Enter does
    // not end them as it would end a plain dialog, and Esc presses the
    // form's EscapeButton, which closes it in its own way.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        if (EscapeButton && EscapeButton->isEnabled() && EscapeButton->isVisible()) EscapeButton->Click();
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

}  // namespace framework
