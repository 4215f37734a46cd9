/*
 * Retries a lost database session about once a second until it succeeds, a stop is requested or
 * the wait runs out.
 */
#include "ServerReconnection.h"

#include <chrono>
#include <thread>

#include "Connection.h"
#include "GenerationError.h"
#include "LockWait.h"
#include "PgWait.h"

namespace generation {

void ReconnectWithinWait(data::Connection& connection) {
    using Clock = std::chrono::steady_clock;
    // A steady clock keeps the deadline unaffected by changes to the system time.
    const auto giveUpAt = Clock::now() + std::chrono::milliseconds(data::kLockWaitMilliseconds);
    for (;;) {
        try {
            connection.Reconnect();
            return;
        } catch (const std::exception& error) {
            // Tested only after a failed attempt, so at least one is made even when a stop is
            // already requested.
            if (data::StopRequested() || Clock::now() >= giveUpAt)
                throw GenerationError("a conexão com o servidor foi perdida e não foi restabelecida em " +
                                      std::to_string(data::kLockWaitMilliseconds / 1000) + " s: " + error.what());
        }
        std::this_thread::sleep_for(std::chrono::seconds(1));
    }
}

}  // namespace generation
