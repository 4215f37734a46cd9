#include "PgWait.h"

#include <libpq-fe.h>
#include <signal.h>

#include <thread>

namespace data {

bool StopRequested() {
    sigset_t pending;
    sigemptyset(&pending);
    if (sigpending(&pending) != 0) return false;
    return sigismember(&pending, SIGTERM) == 1 || sigismember(&pending, SIGINT) == 1;
}

void SendCancel(pg_conn* connection) {
    PGcancel* cancel = PQgetCancel(connection);
    if (!cancel) return;
    // The request lives apart from the connection: the connection may be
    // given up while the postmaster still has not answered.
    std::thread([cancel] {
        char ignored[256];
        PQcancel(cancel, ignored, sizeof ignored);
        PQfreeCancel(cancel);
    }).detach();
}

}  // namespace data
