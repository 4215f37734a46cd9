#include "ConsoleOpening.h"

#include <vector>

#include "Dialogs.h"
#include "U_KORAX7.h"
#include "Value.h"

namespace module {

namespace {

// Consoles of non-modal openings, alive until the module is finalised.
std::vector<std::unique_ptr<framework::TCF_Global_FormXE>> openConsoles;

}  // namespace

Clocks SystemClocks() { return {session::DataHoraServidor, data::LocalNow}; }

bool RelogiosDivergem(double servidor, double local) {
    const double tolerance = kToleranciaRelogio;
    return servidor - tolerance > local || servidor + tolerance < local;
}

void ExibeConsole(std::unique_ptr<framework::TCF_Global_FormXE> console, bool modal, const Clocks& clocks) {
    const double servidor = clocks.server();
    const double local = clocks.local();
    if (!modal) {
        console->show();
        openConsoles.push_back(std::move(console));
        return;
    }
    if (RelogiosDivergem(servidor, local)) {
        framework::MessageDlg("Data/hora do servidor é muito diferente do computador local.",
                              framework::MessageStyle::Warning, framework::MessageButtons::OK);
        return;
    }
    console->ShowModal();
}

void ReleaseConsoles() {
    std::vector<std::unique_ptr<framework::TCF_Global_FormXE>> consoles;
    consoles.swap(openConsoles);
    while (!consoles.empty()) consoles.pop_back();
}

}  // namespace module
