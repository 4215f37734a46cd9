/*
 * Opens a console in one of two ways: modally, after comparing two clocks, or without waiting, its
 * ownership then passing to a keeper that destroys the newest first.
 */
#include "ConsoleOpening.h"

#include "Dialogs.h"
#include "U_KORAX7.h"
#include "Value.h"

namespace module {

Clocks SystemClocks() { return {session::DataHoraServidor, data::LocalNow}; }

bool RelogiosDivergem(double servidor, double local) {
    const double tolerance = kToleranciaRelogio;
    // With the server at 10.5, local times from 10.375 to 10.625 pass, both ends included.
    return servidor - tolerance > local || servidor + tolerance < local;
}

void KeptConsoles::Keep(std::unique_ptr<framework::TCF_Global_FormXE> console) {
    consoles_.push_back(std::move(console));
}

void KeptConsoles::Release() {
    // Taken out first: a console's destruction may reach back here.
    std::vector<std::unique_ptr<framework::TCF_Global_FormXE>> consoles;
    // The member is now empty, so a nested Release finds nothing to destroy twice.
    consoles.swap(consoles_);
    while (!consoles.empty()) consoles.pop_back();
}

void ExibeConsole(std::unique_ptr<framework::TCF_Global_FormXE> console, bool modal, KeptConsoles& kept,
                  const Clocks& clocks) {
    const double servidor = clocks.server();
    const double local = clocks.local();
    if (!modal) {
        // Shown before the move, which leaves `console` null.
        console->show();
        kept.Keep(std::move(console));
        return;
    }
    if (RelogiosDivergem(servidor, local)) {
        framework::MessageDlg("Data/hora do servidor é muito diferente do computador local.",
                              framework::MessageStyle::Warning, framework::MessageButtons::OK);
        return;
    }
    console->ShowModal();
}

}  // namespace module
