#include "PostgresSessionSettings.h"

#include "LockWait.h"

namespace engine {

// Dates without time zone shifts, '.' and ',' in number models whatever the
// server's locale. A row another session holds is waited for as long as the
// module waits for a busy database, then reported (ORA-00054), never waited
// on forever. No JIT: the module's large joins call the engine's functions
// on every row, and compiling them costs more than it saves (1.6 of 6.6 s
// for the sell-out file at escala 10).
const std::string& PostgresSessionSettings() {
    static const std::string settings =
        "SET TimeZone TO 'UTC'; SET lc_numeric TO 'C'; SET jit TO off; SET lock_timeout TO " +
        std::to_string(data::kLockWaitMilliseconds);
    return settings;
}

}  // namespace engine
