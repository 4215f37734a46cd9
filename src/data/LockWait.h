#pragma once

namespace data {

// How long the module waits for a lock that another process or run holds
// (a database write, an integration being generated) before it gives up and
// says so: as long as a person would wait, the same everywhere.
inline constexpr int kLockWaitMilliseconds = 30000;

// The Oracle code (ORA-00054, resource busy) of a lock waited for past that.
inline constexpr int kResourceBusy = 54;

}  // namespace data
