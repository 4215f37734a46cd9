#pragma once

#include <QDialog>
#include <QPointer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Handlers.h"
#include "Query.h"
#include "SpeedButton.h"
#include "ToolBar.h"

class QFrame;
class QHBoxLayout;

namespace framework {

enum class TCloseAction { caNone, caHide, caFree, caMinimize };

using CloseEvent = std::function<void(QObject* Sender, TCloseAction& Action)>;
using KeyPressEvent = std::function<void(QObject* Sender, char16_t& Key)>;

// The root of the module's forms: a white tool-bar strip across the top, Enter
// moving to the next control, and the two field-role operations.
//
// Events are properties that a layout binds to handlers, as the screens'
// designs do: the base layout binds the key press to FormKeyPress, a virtual
// handler that a derived screen takes over by overriding it (calling the base
// where it wants the base behaviour); a derived layout may bind an event the
// base leaves unbound.
class TCF_Global_FormXE : public QDialog {
    Q_OBJECT
public:
    explicit TCF_Global_FormXE(QWidget* parent = nullptr);

    QFrame* Panel_ToolBar;
    QFrame* Panel_TopToolBar;
    ToolBar* ToolBar1;
    QFrame* Bevel_Panel;
    QFrame* Panel_Separator_1;
    QWidget* Template_Separator1;
    // Below the strip: where the derived layouts place their controls.
    QWidget* ClientArea;

    NotifyEvent OnCreate;
    NotifyEvent OnShow;
    NotifyEvent OnActivate;
    CloseEvent OnClose;
    // Sees every key before the focused control (the form's key preview).
    KeyPressEvent OnKeyPress;

    // The control that has the focus when the form is created and shown.
    QWidget* ActiveControl = nullptr;
    // The button that Esc presses while it is enabled (none: Esc does nothing).
    QPointer<SpeedButton> EscapeButton;

    virtual void FormKeyPress(QObject* Sender, char16_t& Key);

    // Every field named in Keys (exact spelling) becomes {in update, in where,
    // in key}; every other field leaves the row condition. Empty Keys: no change.
    void SetFlagKey(data::Query& DataSet, std::vector<std::string> Keys);
    // The named fields (any letter case) get exactly Flags and are no longer
    // required; an unknown name raises the data set's field-not-found error.
    void SetFlagField(data::Query& DataSet, const std::vector<std::string>& Field, data::UpdateRoles Flags);

    // Runs the create event; CreateForm calls it once the whole screen exists.
    void AfterConstruction();
    // Shows the form and waits until it closes; returns the modal result.
    int ShowModal();
    // Closes the form, through the close event.
    void Close() { close(); }

protected:
    // Moves the focus to the next field in tab order, as Tab does but passing
    // over buttons (Tab and their keys reach them), and shows where it went
    // as Tab does (a check box draws its focus frame).
    void SelectNext();
    // The row of the strip that holds ToolBar1; a layout may add at its right.
    QHBoxLayout* ToolBarRow() const { return toolBarRow_; }
    // The activation of the form: runs OnActivate.
    virtual void DoActivate();

    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void SetupLayout();

    QHBoxLayout* toolBarRow_ = nullptr;
    bool placed_ = false;
};

// Creates a screen and runs its create event, once its layout is complete.
template <class Form, class... Args>
std::unique_ptr<Form> CreateForm(Args&&... args) {
    auto form = std::make_unique<Form>(std::forward<Args>(args)...);
    form->AfterConstruction();
    return form;
}

}  // namespace framework
