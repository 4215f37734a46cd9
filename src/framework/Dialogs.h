#pragma once

#include <optional>
#include <string>

namespace framework {

// The kinds of message box the module shows.
enum class MessageStyle { Warning, Error, Confirmation, Information };
enum class MessageButtons { OK, YesNo, YesNoCancel };

// Answer codes of a message box, as the module compares them.
inline constexpr int mrOk = 1;
inline constexpr int mrCancel = 2;
inline constexpr int mrYes = 6;
inline constexpr int mrNo = 7;

// Every question and notice of the screens goes through this one interface,
// so that a test can answer them by script. The default shows Qt's boxes.
class Dialogs {
public:
    virtual ~Dialogs() = default;
    // Shows `text` and returns the answer code of the button chosen; a box
    // closed without a button answers Cancel (or OK when OK is its only button).
    virtual int MessageBox(const std::string& text, MessageStyle style, MessageButtons buttons) = 0;
    // Lets the user pick a folder, starting at `folder`; nothing when cancelled.
    virtual std::optional<std::string> ChooseFolder(const std::string& caption, const std::string& folder) = 0;
};

// The dialogs in use: the Qt ones unless replaced.
Dialogs& CurrentDialogs();
// Replaces the dialogs in use (null: back to the Qt ones); returns the previous.
Dialogs* SetDialogs(Dialogs* dialogs);

// Shortcuts for the common boxes.
int MessageDlg(const std::string& text, MessageStyle style, MessageButtons buttons);
// The error box shown when a screen's handler fails.
void ShowError(const std::string& text);

}  // namespace framework
