#pragma once

namespace module {

// The user-interface platform of the module, started on the first call that
// shows a screen, never at load: hosts that only connect or generate need no
// display. Starting it makes sure an application object exists (the host's,
// or one of the module's own when the host has none), then creates the two
// search dialogs, F_PesquisaGlobal7 then F_PesquisaGlobalXE. Raises when no
// display can be reached. Does nothing once started.
void StartUserInterface();

// Releases F_PesquisaGlobalXE, then F_PesquisaGlobal7, each reference cleared
// before its dialog goes.
void ReleaseSearchDialogs();

// Ends the application object when the module created it; the host's stays.
void StopUserInterface();

}  // namespace module
