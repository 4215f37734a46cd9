#pragma once

namespace data {

// How long the module waits for a lock that another process or run holds
// (a database write, an integration being generated) before it gives up and
// says so: as long as a person would wait, the same everywhere.
inline constexpr int kLockWaitMilliseconds = 30000;

}  // namespace data
