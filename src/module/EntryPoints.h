/* The module's entry points, as the ERP host calls them (C linkage).
 *
 * Every entry point returns 0 on success and non-zero on failure; the
 * failure's text is then available from UltimoErro(). The entry points may be
 * called from any thread: one lock makes them run one at a time. */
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
 * when the new parameters work. */
int DBSyncXE(int32_t reserved1, int32_t reserved2, const char* parameters);

/* Selects the company the session works with. */
int SetEmpresa(double codigo_empresa);

/* Opens the integration console on the connected session. The first call
 * starts the user-interface platform: it uses the host's QApplication, or
 * creates one when the host has none (a display is needed then). Modal: the
 * console opens only when the server's clock and this computer's are at most
 * 3 hours apart (else a warning is shown), and the call returns once it is
 * closed and released. Not modal: the call returns at once and the console
 * lives on the host's event loop, hidden when closed, until LibExit. */
int Ex_F_IntegracaoNeoGridUnilever(int32_t ignored, bool modal);

/* Releases everything the module holds; unloading the library without it
 * releases the same. No other entry point works after it. A host with its own
 * QApplication calls it while that application still exists: the module's
 * windows are destroyed here. */
int LibExit(void);

/* The text of the last failure, "" after a success. The text belongs to the
 * module and stays valid until the next call of any entry point (from any
 * thread); copy it to keep it. */
const char* UltimoErro(void);

#ifdef __cplusplus
}
#endif

#endif
