#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "C_Global_FormXE.h"

namespace module {

// The two clocks the modal opening compares, in days since 1899-12-30.
struct Clocks {
    std::function<double()> server;  // the database server's (DataHoraServidor)
    std::function<double()> local;   // the workstation's
};

// DataHoraServidor on the module's session and the local wall clock.
Clocks SystemClocks();

// Largest difference, in days, between the server's and the workstation's
// clocks with which the console still opens modally: 3 hours.
inline constexpr float kToleranciaRelogio = 0.125f;

// Whether the two clocks are too far apart for a modal opening: more than
// the tolerance either way (exactly 3 hours apart still opens).
bool RelogiosDivergem(double servidor, double local);

// The consoles of non-modal openings, alive until released.
class KeptConsoles {
public:
    KeptConsoles() = default;
    ~KeptConsoles() { Release(); }
    KeptConsoles(const KeptConsoles&) = delete;
    KeptConsoles& operator=(const KeptConsoles&) = delete;

    void Keep(std::unique_ptr<framework::TCF_Global_FormXE> console);
    // Releases every console kept, the newest first.
    void Release();

private:
    std::vector<std::unique_ptr<framework::TCF_Global_FormXE>> consoles_;
};

// Shows the console. Both clocks are read first, the server's then the local
// one, in both modes. Not modal: shown without waiting and kept in `kept`,
// hidden when the user closes it, until released. Modal: when the clocks
// diverge (RelogiosDivergem) a warning is shown instead of the console; else
// the console is shown until it closes; released in both outcomes. A failure
// to read a clock reaches the caller and the console is released unseen.
void ExibeConsole(std::unique_ptr<framework::TCF_Global_FormXE> console, bool modal, KeptConsoles& kept,
                  const Clocks& clocks = SystemClocks());

}  // namespace module
