#pragma once

class QWidget;

namespace framework {

// In `window`, an Alt combination that none of its shortcuts takes types
// nothing: without this a box inserts the letter of a mistyped or foreign
// Alt key (Alt+E, the console's key, typing "e" over a supplier's code).
// Alt with Ctrl (AltGr on some keyboards) still types.
void IgnoreUnboundAltLetters(QWidget* window);

}  // namespace framework
