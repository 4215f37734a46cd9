#include "UserInterface.h"

#include <QApplication>
#include <QThread>
#include <stdexcept>

#include "C_PesquisaGlobal7.h"
#include "C_PesquisaGlobalXE.h"
#include "DisplayCheck.h"

namespace module {

namespace {

// The argument list of the module's own application object. Qt keeps
// references to argc and argv for the object's whole life: plain constants.
int applicationArgc = 1;
char applicationName[] = "integracao_neogrid";
char* applicationArgv[] = {applicationName, nullptr};

const char* const kCannotOpen = "Não foi possível abrir a interface do módulo: ";

}  // namespace

UserInterface::UserInterface() = default;

UserInterface::~UserInterface() { Stop(); }

bool UserInterface::Start() {
    if (started_) return false;
    QCoreApplication* application = QCoreApplication::instance();
    if (!application) {
        // Departs from the ERP's design: the platform starts at the first opening, not at
        // load, and Qt ends the process when it cannot start: an error instead.
        if (const auto problem = DisplayProblem()) throw std::runtime_error(kCannotOpen + *problem);
        ownApplication_ = std::make_unique<QApplication>(applicationArgc, applicationArgv);
    } else if (!qobject_cast<QApplication*>(application)) {
        throw std::runtime_error(
            std::string(kCannotOpen) +
            "o aplicativo hospedeiro não tem interface gráfica (QCoreApplication sem QApplication)");
    } else if (application->thread() != QThread::currentThread()) {
        throw std::runtime_error(std::string(kCannotOpen) +
                                 "chamada de outra linha de execução (thread) que não a do QApplication do "
                                 "hospedeiro; as janelas só podem ser criadas na linha de execução dele");
    }
    if (!framework::F_PesquisaGlobal7) framework::F_PesquisaGlobal7 = new framework::TF_PesquisaGlobal7;
    if (!framework::F_PesquisaGlobalXE) framework::F_PesquisaGlobalXE = new framework::TF_PesquisaGlobalXE;
    started_ = true;
    return true;
}

void UserInterface::ReleaseScreens() {
    consoles_.Release();
    framework::TF_PesquisaGlobalXE* xe = framework::F_PesquisaGlobalXE;
    framework::F_PesquisaGlobalXE = nullptr;
    delete xe;
    framework::TF_PesquisaGlobal7* seven = framework::F_PesquisaGlobal7;
    framework::F_PesquisaGlobal7 = nullptr;
    delete seven;
    started_ = false;
}

void UserInterface::Stop() {
    ReleaseScreens();
    ownApplication_.reset();
}

}  // namespace module
