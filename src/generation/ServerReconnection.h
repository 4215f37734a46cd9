#pragma once

namespace data {
class Connection;
}

namespace generation {

// A new session in place of one whose server went away (a restart, a
// server that stopped answering), with the logon's set-up run again:
// tried until the module's wait has passed, since a restarting server
// answers again within seconds. Raises GenerationError naming the last
// refusal when the server could not be reached within the wait, or at once
// when TERM or INT waits (the run is ending).
void ReconnectWithinWait(data::Connection& connection);

}  // namespace generation
