/*
 * Routes message boxes and folder choices through one replaceable object. MessageDlg, and
 * ShowError through it, ask CurrentDialogs on each call, so a replacement given to SetDialogs
 * takes effect from the next box on. With none set, the static Qt implementation answers: it
 * builds a modal box, runs it and returns the code attached to the button pressed. The replacement
 * pointer is plain shared state, held without a lock.
 */
#include "Dialogs.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include "FolderDialog.h"

namespace framework {

namespace {

// Captions the platform gives its message boxes, in the module's language.
QString Caption(MessageStyle style) {
    switch (style) {
        case MessageStyle::Warning: return QStringLiteral("Aviso");
        case MessageStyle::Error: return QStringLiteral("Erro");
        case MessageStyle::Confirmation: return QStringLiteral("Confirmação");
        case MessageStyle::Information: return QStringLiteral("Informação");
    }
    return {};
}

QMessageBox::Icon Icon(MessageStyle style) {
    switch (style) {
        case MessageStyle::Warning: return QMessageBox::Warning;
        case MessageStyle::Error: return QMessageBox::Critical;
        case MessageStyle::Confirmation: return QMessageBox::Question;
        case MessageStyle::Information: return QMessageBox::Information;
    }
    return QMessageBox::NoIcon;
}

class QtDialogs final : public Dialogs {
public:
    int MessageBox(const std::string& text, MessageStyle style, MessageButtons buttons) override {
        QMessageBox box(Icon(style), Caption(style), QString::fromStdString(text), QMessageBox::NoButton,
                        QApplication::activeWindow());
        // Each button carries its mr code in a property, read back after exec, because with
        // buttons added by caption and role the value exec returns is not one of these codes.
        const auto add = [&](const char* caption, QMessageBox::ButtonRole role, int code) {
            QPushButton* button = box.addButton(QString::fromUtf8(caption), role);
            button->setProperty("answer", code);
            return button;
        };
        switch (buttons) {
            case MessageButtons::OK: box.setDefaultButton(add("OK", QMessageBox::AcceptRole, mrOk)); break;
            case MessageButtons::YesNo:
                box.setDefaultButton(add("&Sim", QMessageBox::YesRole, mrYes));
                box.setEscapeButton(add("&Não", QMessageBox::NoRole, mrNo));
                break;
            case MessageButtons::YesNoCancel:
                box.setDefaultButton(add("&Sim", QMessageBox::YesRole, mrYes));
                add("&Não", QMessageBox::NoRole, mrNo);
                box.setEscapeButton(add("Cancelar", QMessageBox::RejectRole, mrCancel));
                break;
        }
        box.exec();
        if (QAbstractButton* clicked = box.clickedButton()) return clicked->property("answer").toInt();
        // Reached when no button was recorded. A YesNo box then gives mrCancel, a code neither of
        // its buttons has, so callers should compare with mrYes rather than with mrNo.
        return buttons == MessageButtons::OK ? mrOk : mrCancel;
    }

    std::optional<std::string> ChooseFolder(const std::string& caption, const std::string& folder) override {
        return ChooseFolderDialog(caption, folder);
    }
};

QtDialogs qtDialogs;
Dialogs* current = nullptr;

}  // namespace

Dialogs& CurrentDialogs() { return current ? *current : qtDialogs; }

// The caller keeps ownership and must leave the object alive while it is set. A null result means
// the Qt dialogs were in use, and passing it back restores them.
Dialogs* SetDialogs(Dialogs* dialogs) {
    Dialogs* previous = current;
    current = dialogs;
    return previous;
}

int MessageDlg(const std::string& text, MessageStyle style, MessageButtons buttons) {
    return CurrentDialogs().MessageBox(text, style, buttons);
}

void ShowError(const std::string& text) { MessageDlg(text, MessageStyle::Error, MessageButtons::OK); }

}  // namespace framework
