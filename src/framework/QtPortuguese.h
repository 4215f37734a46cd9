#pragma once

namespace framework {

// Qt's own texts (the folder chooser, the edit boxes' menus, the calendar's
// buttons) in Portuguese, from Qt's translations when the system has them
// (Debian: qt6-translations-l10n). Installed once in the application; the
// screens call it as they are made.
void UseQtPortuguese();

}  // namespace framework
