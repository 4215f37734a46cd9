#pragma once

struct pg_conn;

namespace data {

// Whether TERM or INT waits, held back by the process (a set of files being
// put in place): a statement under way is then cancelled, so that the one
// who held the signal gets the server's answer soon and can honour it.
bool StopRequested();

// Asks the server to cancel what the connection runs, without waiting for
// the postmaster's reply: a stopped postmaster never gives one, and libpq's
// cancel request has no time limit of its own.
void SendCancel(pg_conn* connection);

}  // namespace data
