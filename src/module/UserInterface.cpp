#include "UserInterface.h"

#include <QApplication>
#include <cstdlib>
#include <memory>
#include <stdexcept>

#include "C_PesquisaGlobal7.h"
#include "C_PesquisaGlobalXE.h"

namespace module {

namespace {

// The application object the module made for a host that had none. Qt keeps
// references to argc and argv for the object's whole life.
int applicationArgc = 1;
char applicationName[] = "integracao_neogrid";
char* applicationArgv[] = {applicationName, nullptr};
std::unique_ptr<QApplication> ownApplication;

bool HasEnvironment(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

// Qt ends the process when its platform cannot start; a host without a
// display gets an error instead.
void RequireDisplay() {
    if (HasEnvironment("QT_QPA_PLATFORM") || HasEnvironment("DISPLAY") || HasEnvironment("WAYLAND_DISPLAY")) return;
    throw std::runtime_error(
        "Não foi possível abrir a interface do módulo: nenhuma tela disponível (DISPLAY e WAYLAND_DISPLAY não "
        "definidos)");
}

}  // namespace

void StartUserInterface() {
    if (!QCoreApplication::instance()) {
        RequireDisplay();
        ownApplication = std::make_unique<QApplication>(applicationArgc, applicationArgv);
    } else if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        throw std::runtime_error(
            "Não foi possível abrir a interface do módulo: o aplicativo hospedeiro não tem interface gráfica "
            "(QCoreApplication sem QApplication)");
    }
    if (!framework::F_PesquisaGlobal7) framework::F_PesquisaGlobal7 = new framework::TF_PesquisaGlobal7;
    if (!framework::F_PesquisaGlobalXE) framework::F_PesquisaGlobalXE = new framework::TF_PesquisaGlobalXE;
}

void ReleaseSearchDialogs() {
    framework::TF_PesquisaGlobalXE* xe = framework::F_PesquisaGlobalXE;
    framework::F_PesquisaGlobalXE = nullptr;
    delete xe;
    framework::TF_PesquisaGlobal7* seven = framework::F_PesquisaGlobal7;
    framework::F_PesquisaGlobal7 = nullptr;
    delete seven;
}

void StopUserInterface() { ownApplication.reset(); }

}  // namespace module
