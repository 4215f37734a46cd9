/* The module's entry points, as the ERP host calls them (C linkage).
 *
 * Every entry point returns 0 on success and non-zero on failure; the
 * failure's text is then available from UltimoErro(). No entry point ends
 * the host's process or keeps its caller waiting on itself.
 *
 * Threads. Until the user interface starts (the first
 * Ex_F_IntegracaoNeoGridUnilever that gets as far as the screens), the entry
 * points may be called from any thread: they run one at a time, a call
 * waiting while another thread's runs. From then on until LibExit (or until
 * the host destroys its QApplication), the module's windows live on the
 * thread that started it (a host with its own QApplication: that
 * application's thread), and only that thread may call: a call from any
 * other returns non-zero at once, and UltimoErro() on that other thread says
 * so. On the user interface's thread, while
 * Ex_F_IntegracaoNeoGridUnilever has not returned (a modal console or a
 * message of the module is open, and the host's timers and slots run from
 * its event loop), UltimoErro() answers and every other entry point returns
 * non-zero with a text naming the call still running; after it returns, all
 * work again. While a non-modal console is open, every entry point works on
 * that thread.
 *
 * Unloading. dlclose without LibExit, or the end of the process (returning
 * from main, exit) without it, releases what LibExit releases. A host that
 * destroys its own QApplication while the module's windows live takes them
 * with it (the module's session stays); the next opening starts the user
 * interface again. */
#ifndef INTEGRACAO_NEOGRID_ENTRY_POINTS_H
#define INTEGRACAO_NEOGRID_ENTRY_POINTS_H

#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Connects the module's session with the host's connection text ("SERVER
 * NAME=", "USER NAME=", "PASSWORD=", "DEFAULT COMPANY=" lines). Called again,
 * it closes the session and connects anew with the new text: it succeeds only
 * when the new parameters work. A SERVER NAME holding a password, or longer
 * than 4,096 characters, is refused. On a server, a text without PASSWORD
 * lets the module's settings file choose: its administrator's password goes
 * only to the server, port and database it was made for. */
int DBSyncXE(int32_t reserved1, int32_t reserved2, const char* parameters);

/* Selects the company the session works with. */
int SetEmpresa(double codigo_empresa);

/* Opens the integration console on the connected session. The first call
 * starts the user-interface platform: it uses the host's QApplication (the
 * call must come from that application's thread), or creates one when the
 * host has none. Before creating one it checks that Qt's platform can start
 * (QT_QPA_PLATFORM, or the X server of DISPLAY, or the Wayland compositor):
 * when none can, the call fails and UltimoErro() says why, instead of Qt
 * ending the process; the other entry points work on. Modal: the
 * console opens only when the server's clock and this computer's are at most
 * 3 hours apart (else a warning is shown), and the call returns once it is
 * closed and released. Not modal: the call returns at once and the console
 * lives on the host's event loop, hidden when closed, until LibExit. */
int Ex_F_IntegracaoNeoGridUnilever(int32_t ignored, bool modal);

/* Releases everything the module holds: the consoles, the search dialogs, the
 * session and its database, and last the application object if the module
 * made it (the host's stays). No other entry point works after it;
 * UltimoErro() still answers. */
int LibExit(void);

/* The text of the last failure, "" after a success. The text belongs to the
 * module and stays valid until the next call of any entry point (from any
 * thread); copy it to keep it. On a thread refused for not being the user
 * interface's, the text of that refusal. */
const char* UltimoErro(void);

#ifdef __cplusplus
}
#endif

#endif
